// Whole-processor cost of the engine's reference settings: nanoseconds per stereo frame at 48 kHz,
// block 512, stereo noise in, the quality preference's default (factor 4).
#include "../tests/dsp/engine/EnginePatches.h"
#include "dsp/engine/FilterVoice.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// Each benchmark passes runProcessor a function that writes parameters. runProcessor builds a new
// processor, applies that function before prepareToPlay, renders untimed blocks until the slots
// have settled and a note has been sent, and then times processBlock together with its input copy.
// Every block starts from the same stored noise, because processing works in place.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
void runProcessor (benchmark::State& state, const std::function<void (Params&)>& setup, int modulatorsOn = 0)
{
    constexpr int blockSize = 512;
    constexpr double rate = 48000.0;
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    auto& morrowglade = dynamic_cast<MorrowgladeAudioProcessor&> (*processor);
    auto& params = morrowglade.getParams();
    params.cpuQuality = 1;
    setup (params);

    processor->setRateAndBufferSizeDetails (rate, blockSize);
    processor->prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> noise (4, blockSize), buffer (4, blockSize);
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (ch, i, random.nextFloat() - 0.5f);
    noise.clear (2, 0, blockSize); // side chain silent
    noise.clear (3, 0, blockSize);
    juce::MidiBuffer midi;

    // Warm-up: the slots build their filters, every fade ends.
    auto& voice = dynamic_cast<FilterVoice&> (*morrowglade.getSynth().getVoice (0));
    // A slot counts as settled only when both hold: no change is in progress (state 0) and the
    // current type is the requested one.
    const auto idle = [&voice]
    {
        for (int s = 0; s < FilterVoice::numSlots; ++s)
            if (voice.getSlot (s).getTypeChangeState() != 0 || voice.getSlot (s).getCurrentTypeId() != voice.getSlot (s).getRequestedTypeId())
                return false;
        return true;
    };
    // The sleep gives the filter builds time to finish; the cap of 5000 blocks ends the wait in
    // any case.
    for (int b = 0; b < 5000 && ! idle(); ++b)
    {
        buffer.makeCopyOf (noise, true);
        processor->processBlock (buffer, midi);
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    // Turns a count into a last index, so the default count of 0 passes -1.
    enginepatches::modulatorsOn (params, 0, modulatorsOn - 1);
    // Sent once, at the start of the next block: midi.clear() below keeps it from repeating, and
    // no note-off follows, so the key stays down while timing.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    for (int b = 0; b < 60; ++b)
    {
        buffer.makeCopyOf (noise, true);
        processor->processBlock (buffer, midi);
        midi.clear();
    }

    for (auto _ : state)
    {
        buffer.makeCopyOf (noise, true);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Inverted rate, so seconds per frame: 1000 iterations in 0.1 s are 512000 frames, about 195
    // ns each.
    state.counters["per_frame"] = benchmark::Counter (static_cast<double> (state.iterations() * blockSize),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    processor->releaseResources();
}
} // namespace

static void BM_EngineInit (benchmark::State& state)
{
    runProcessor (state, [] (Params&) {});
}
BENCHMARK (BM_EngineInit)->Unit (benchmark::kMicrosecond);

static void BM_EngineFullPatch (benchmark::State& state)
{
    // The count goes to modulatorsOn, which is called only after the slots have settled with the
    // patch.
    runProcessor (state, enginepatches::fullPatch, Params::numModSlots);
}
BENCHMARK (BM_EngineFullPatch)->Unit (benchmark::kMicrosecond);

static void BM_EnginePoweredOff (benchmark::State& state)
{
    runProcessor (state, [] (Params& p) { enginepatches::setReal (p.power, 0.0); });
}
BENCHMARK (BM_EnginePoweredOff)->Unit (benchmark::kMicrosecond);

static void BM_EngineAllSlotsOff (benchmark::State& state)
{
    runProcessor (state, enginepatches::allSlotsOff);
}
BENCHMARK (BM_EngineAllSlotsOff)->Unit (benchmark::kMicrosecond);
