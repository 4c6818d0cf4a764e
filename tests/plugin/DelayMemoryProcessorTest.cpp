// Delay types chosen right after the host prepares the plug-in, at the rates hosts use: the type change
// costs its fades and nothing more, in real time and offline, and the memory was there before the build.
#include "dsp/engine/FilterVoice.h"
#include "dsp/slots/FilterBindings.h"
#include "harness/ProcessorHarness.h"
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace testsignals;

namespace
{
constexpr double fadeSeconds = 0.03; // one way of a type change
constexpr float silenceThreshold = 1.0e-3f;
constexpr float soundingLevel = 0.05f; // the 0.5 sine in has clearly arrived
constexpr int comb = 25, reverb = 35, tempoDelay = 45;

struct Case
{
    double rate;
    int type;
};

constexpr Case cases[] = {
    { 44100.0, comb }, { 44100.0, reverb }, { 44100.0, tempoDelay },
    { 48000.0, comb }, { 48000.0, reverb }, { 48000.0, tempoDelay },
    { 96000.0, comb }, { 96000.0, reverb }, { 96000.0, tempoDelay },
};

FilterVoice& voiceOf (ProcessorHarness& h)
{
    return dynamic_cast<FilterVoice&> (*h.morrowglade().getSynth().getVoice (0));
}

void chooseType (ProcessorHarness& h, int slot, int type)
{
    auto* selected = dynamic_cast<VelaParam*> (h.findParameter ("F" + juce::String (slot + 1) + " Selected Filter"));
    ASSERT_NE (selected, nullptr);
    selected->setValueNotifyingHost (selected->normalise (type));
}

/** Renders silence until the start-up fade and wiring are over and every slot is idle. */
bool settleRunning (ProcessorHarness& h)
{
    auto& voice = voiceOf (h);
    for (int i = 0; i < 2000; ++i)
    {
        if (! h.waitForFilterSlots())
            return false;
        if (voice.getRewireState() == 0 && voice.getRewireGain() == 1.0)
            return true;
    }
    return false;
}

/** Longest run of samples below the silence threshold in channel 0, counted from the first sample at a
    sounding level (a fresh instance is quiet until its start-up wiring is done). */
int longestSilence (const juce::AudioBuffer<float>& b)
{
    int longest = 0, run = 0;
    const int first = firstAbove (b, 0, soundingLevel);
    for (int i = juce::jmax (0, first); i < b.getNumSamples(); ++i)
    {
        run = std::abs (b.getSample (0, i)) < silenceThreshold ? run + 1 : 0;
        longest = juce::jmax (longest, run);
    }
    return first < 0 ? b.getNumSamples() : longest;
}

/** Renders block by block; in real time each block is handed over no earlier than a host would. */
juce::AudioBuffer<float> render (ProcessorHarness& h, const juce::AudioBuffer<float>& in, bool paced)
{
    juce::AudioBuffer<float> out (in.getNumChannels(), in.getNumSamples());
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < in.getNumSamples(); s += h.blockSize())
    {
        const int n = juce::jmin (h.blockSize(), in.getNumSamples() - s);
        juce::AudioBuffer<float> block (in.getNumChannels(), n);
        for (int ch = 0; ch < in.getNumChannels(); ++ch)
            block.copyFrom (ch, 0, in, ch, s, n);
        const auto result = h.processBlock (block);
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.copyFrom (ch, s, result, ch, 0, n);
        if (paced)
            std::this_thread::sleep_until (start + std::chrono::duration<double> ((s + n) / h.sampleRate()));
    }
    return out;
}

std::string describe (const Case& c, bool offline)
{
    return "type " + std::to_string (c.type) + " at " + std::to_string ((int) c.rate) + (offline ? " offline" : " in real time");
}
} // namespace

TEST (DelayMemoryThroughProcessor, TypeChosenRightAfterPrepareCostsOnlyItsFades)
{
    for (const bool offline : { false, true })
    {
        // One running instance, re-prepared for each case as a host does when its rate changes.
        ProcessorHarness h (44100.0, 256);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (describe (c, offline));
            h.processor().setNonRealtime (false);
            chooseType (h, 0, 0);
            ASSERT_TRUE (settleRunning (h));

            h.prepare (c.rate, 256);
            h.processor().setNonRealtime (offline);
            const auto& pool = voiceOf (h).getDelayPool (0);
            const double* memory = pool.banks[0];
            ASSERT_NE (memory, nullptr); // prepare reserved it
            chooseType (h, 0, c.type);

            const auto out = render (h, sine (2, (int) (0.25 * c.rate), 440.0, c.rate), ! offline);
            ASSERT_TRUE (allFinite (out));
            EXPECT_LE (longestSilence (out), (int) (fadeSeconds * c.rate));
            if (offline)
                EXPECT_EQ (voiceOf (h).getSlot (0).getActiveTypeId(), c.type);

            ASSERT_TRUE (h.waitForFilterSlots());
            EXPECT_EQ (pool.banks[0], memory) << "the build allocated";
            EXPECT_GE (pool.getCapacity(), pool.used);
        }
    }
}

TEST (DelayMemoryThroughProcessor, OfflineRenderOfAFreshInstanceHoldsNoBuildSilence)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c, true));
        ProcessorHarness h (c.rate, 512);
        h.processor().setNonRealtime (true);
        chooseType (h, 0, c.type);

        const auto out = render (h, sine (2, (int) (0.4 * c.rate), 440.0, c.rate), false);
        // Only the start-up fade and wiring (about 100 + 30 + 30 ms) keep it quiet: the build is waited
        // for, however long it takes in wall-clock time.
        const int sounding = firstAbove (out, 0, soundingLevel);
        EXPECT_GE (sounding, 0);
        EXPECT_LT (sounding, (int) (0.2 * c.rate));
        EXPECT_LE (longestSilence (out), (int) (fadeSeconds * c.rate));
        EXPECT_EQ (voiceOf (h).getSlot (0).getActiveTypeId(), c.type);
    }
}

TEST (DelayMemoryThroughProcessor, OfflineTypeChangeMidRenderLeavesNoGap)
{
    ProcessorHarness h (48000.0, 512);
    h.processor().setNonRealtime (true);
    const auto in = sine (2, 24000, 440.0, 48000.0);
    auto& slot = voiceOf (h).getSlot (0);

    juce::AudioBuffer<float> song (2, 0);
    const auto append = [&song] (const juce::AudioBuffer<float>& part)
    {
        const int at = song.getNumSamples();
        song.setSize (2, at + part.getNumSamples(), true);
        for (int ch = 0; ch < 2; ++ch)
            song.copyFrom (ch, at, part, ch, 0, part.getNumSamples());
    };

    for (const int type : { reverb, tempoDelay, comb, 0, reverb })
    {
        chooseType (h, 0, type);
        append (render (h, in, false));
        // 30 ms out and 30 ms in fit in the half second; the build was waited for at the first block.
        EXPECT_EQ (slot.getActiveTypeId(), type);
        EXPECT_EQ (slot.getTypeChangeState(), 0);
    }
    EXPECT_LE (longestSilence (song), (int) (fadeSeconds * 48000.0));
}

TEST (DelayMemoryThroughProcessor, QualityRaisedWhilePlayingTakesMemoryOnlyOffTheAudioThread)
{
    // 4x to 8x doubles every type's memory. The audio thread only picks the quality up: the amp still fits
    // in the pool prepare reserved (the builder touches more of it), the comb does not (the builder brings
    // a block for every type at 8x with the rebuilt pair). 22.05 kHz keeps the memory small.
    constexpr double rate = 22050.0;
    constexpr int amp = 36;
    const auto largest = [] (int factor)
    { return filterbindings::largestDelayMemory (filterbindings::table(), filterbindings::tableSize(), factor, rate); };

    for (const int type : { amp, comb })
    {
        SCOPED_TRACE (type);
        ProcessorHarness h (rate, 512);
        h.processor().setNonRealtime (true);
        chooseType (h, 0, type);
        const auto in = sine (2, 6000, 440.0, rate);
        render (h, in, false);
        auto& voice = voiceOf (h);
        const auto& pool = voice.getDelayPool (0);
        ASSERT_EQ (pool.getCapacity(), largest (4));

        h.morrowglade().getParams().cpuQuality = 2;
        const auto after = render (h, in, false);
        ASSERT_TRUE (h.waitForFilterSlots());
        ASSERT_TRUE (allFinite (after));
        const int need = filterbindings::delayMemoryFor (filterbindings::find (type), 8, rate);
        EXPECT_EQ (voice.getSlot (0).getFactor(), 8);
        EXPECT_EQ (pool.getCapacity(), need > largest (4) ? largest (8) : largest (4));
        EXPECT_EQ (pool.getTouched(), need);
        EXPECT_LE (longestSilence (after), (int) (fadeSeconds * rate));
    }
}
