// Whole-processor render cost: nanoseconds per stereo frame at 48 kHz, block 512.
// Arguments: filter slots switched on (1: the Init settings, 3: all), quality 0..2 (factor 2, 4, 8).
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

static void BM_ProcessorBlock (benchmark::State& state)
{
    constexpr int blockSize = 512;
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    auto& morrowglade = dynamic_cast<MorrowgladeAudioProcessor&> (*processor);
    auto& params = morrowglade.getParams();
    const int slotsOn = (int) state.range (0);
    for (int s = 0; s < Params::numFilterSlots; ++s)
        params.filterPower[s]->setValue (s < slotsOn ? 1.0f : 0.0f);
    params.cpuQuality = (int) state.range (1);

    processor->setRateAndBufferSizeDetails (48000.0, blockSize);
    processor->prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> noise (4, blockSize), buffer (4, blockSize);
    juce::Random random (1);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (ch, i, random.nextFloat() - 0.5f);
    juce::MidiBuffer midi;

    // Warm-up: the slots build their filters and the voice wires and fades in.
    for (int b = 0; b < 60; ++b)
    {
        buffer.makeCopyOf (noise, true);
        processor->processBlock (buffer, midi);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    for (auto _ : state)
    {
        buffer.makeCopyOf (noise, true);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    // Reported in seconds per frame with an SI prefix ("n" = nanoseconds).
    state.counters["per_frame"] = benchmark::Counter (static_cast<double> (state.iterations() * blockSize),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    processor->releaseResources();
}
BENCHMARK (BM_ProcessorBlock)
    ->ArgNames ({ "slotsOn", "quality" })
    ->ArgsProduct ({ { 1, 3 }, { 0, 1, 2 } })
    ->Unit (benchmark::kMicrosecond);
