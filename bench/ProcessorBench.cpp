// Whole-processor render cost: nanoseconds per stereo frame at 48 kHz, block 512.
#include "plugin/MorrowgladeAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

static void BM_ProcessorBlock (benchmark::State& state)
{
    constexpr int blockSize = 512;
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    processor->setRateAndBufferSizeDetails (48000.0, blockSize);
    processor->prepareToPlay (48000.0, blockSize);

    juce::AudioBuffer<float> noise (4, blockSize), buffer (4, blockSize);
    juce::Random random (1);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (ch, i, random.nextFloat() - 0.5f);
    juce::MidiBuffer midi;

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
BENCHMARK (BM_ProcessorBlock)->Unit (benchmark::kMicrosecond);
