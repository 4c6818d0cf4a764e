#include "core/ChangeMark.h"
#include "harness/ProcessorHarness.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using namespace testsignals;

namespace
{
juce::AudioProcessor::BusesLayout makeLayout (juce::AudioChannelSet in, juce::AudioChannelSet sc, juce::AudioChannelSet out)
{
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (in);
    l.inputBuses.add (sc);
    l.outputBuses.add (out);
    return l;
}

using Settings = std::vector<std::pair<const char*, float>>;

/** A harness with these parameters set (by ID, normalised) and its filter slots built. */
std::unique_ptr<ProcessorHarness> harnessWith (const Settings& settings)
{
    auto h = std::make_unique<ProcessorHarness>();
    for (const auto& [id, value] : settings)
        if (! h->setParameter (id, value))
        {
            ADD_FAILURE() << "no parameter " << id;
            return nullptr;
        }
    return h->waitForFilterSlots() ? std::move (h) : nullptr;
}

int blocksPerSecond (const ProcessorHarness& h) { return (int) std::ceil (h.sampleRate() / h.blockSize()); }

/** Renders blocks of silence: which of them marked the editor's shared timer. */
std::vector<bool> marksOverSilence (ProcessorHarness& h, int blocks)
{
    const auto quiet = silence (2, h.blockSize());
    std::vector<bool> marked;
    for (int i = 0; i < blocks; ++i)
    {
        ChangeMark::take();
        h.processBlock (quiet);
        marked.push_back (ChangeMark::take());
    }
    return marked;
}

/** Seconds from the first block to the end of the last one that marked. */
double secondsMarked (const std::vector<bool>& marked, int perSecond)
{
    const auto last = std::find (marked.rbegin(), marked.rend(), true);
    return (double) std::distance (last, marked.rend()) / perSecond;
}
} // namespace

TEST (AudioCallbacks, AcceptedAndRefusedBusLayouts)
{
    MorrowgladeAudioProcessor p;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto off = juce::AudioChannelSet::disabled();
    const auto quad = juce::AudioChannelSet::quadraphonic();

    const struct
    {
        juce::AudioChannelSet in, sc, out;
        bool accepted;
    } cases[] = {
        { stereo, stereo, stereo, true },
        { mono, mono, mono, true },
        { mono, stereo, stereo, true },
        { stereo, mono, stereo, true },
        { stereo, stereo, mono, false },
        { stereo, off, stereo, false },
        { off, stereo, stereo, false },
        { stereo, stereo, off, false },
        { quad, stereo, quad, false },
        { stereo, quad, stereo, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (p.checkBusesLayoutSupported (makeLayout (c.in, c.sc, c.out)), c.accepted)
            << c.in.getDescription() << " / " << c.sc.getDescription() << " / " << c.out.getDescription();

    juce::AudioProcessor::BusesLayout noSideChainBus;
    noSideChainBus.inputBuses.add (stereo);
    noSideChainBus.outputBuses.add (stereo);
    EXPECT_FALSE (p.checkBusesLayoutSupported (noSideChainBus));
}

TEST (AudioCallbacks, HostFacingAnswers)
{
    ProcessorHarness h;
    auto& p = h.processor();
    EXPECT_EQ (p.getName(), "Morrowglade");
    EXPECT_EQ (p.getLatencySamples(), 7);
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 36.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_TRUE (p.getProgramName (0).isEmpty());
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());
    EXPECT_EQ (p.getBypassParameter(), nullptr);

    ASSERT_EQ (p.getBusCount (true), 2);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (true, 1)->getName(), "SideChain");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
}

TEST (AudioCallbacks, BypassedPathDelaysBySevenSamplesAcrossBlocks)
{
    ProcessorHarness h (44100.0, 5); // blocks shorter than the delay exercise the carried positions
    auto in = whiteNoise (2, 40);
    auto out = h.render (in, nullptr, {}, true);
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (out.getSample (ch, i), 0.0f);
        for (int i = 7; i < 40; ++i)
            ASSERT_EQ (out.getSample (ch, i), in.getSample (ch, i - 7)) << "ch " << ch << " i " << i;
    }

    // Processing in between does not touch the bypass line: it continues from its stored samples.
    auto more = whiteNoise (2, 10, 0.5f, 7);
    h.render (whiteNoise (2, 10, 0.5f, 9));
    auto resumed = h.render (more, nullptr, {}, true);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (resumed.getSample (0, i), in.getSample (0, 33 + i));
    EXPECT_EQ (resumed.getSample (0, 7), more.getSample (0, 0));

    // A new prepare clears it.
    h.prepare (48000.0, 16);
    auto afterPrepare = h.render (impulse (2, 16), nullptr, {}, true);
    EXPECT_EQ (firstAbove (afterPrepare, 0, 0.5f), 7);
}

TEST (AudioCallbacks, MonoInStereoOutBypassLeavesSecondChannelSilent)
{
    ProcessorHarness h (48000.0, 64, { 1, 2, 1 });
    auto out = h.render (impulse (1, 64), nullptr, {}, true);
    ASSERT_EQ (out.getNumChannels(), 2);
    EXPECT_EQ (firstAbove (out, 0, 0.5f), 7);
    EXPECT_EQ (peak (out, 1), 0.0f);
}

TEST (AudioCallbacks, ProcessedPathWithPowerOffIsLatencyAligned)
{
    for (auto layout : { ProcessorHarness::Layout { 2, 2, 2 }, ProcessorHarness::Layout { 1, 1, 1 }, ProcessorHarness::Layout { 1, 2, 2 } })
    {
        ProcessorHarness h (48000.0, 32, layout);
        if (auto* power = h.findParameter (".Power Btn"))
            power->setValue (0.0f);
        h.render (silence (layout.mainIn, 4800)); // the 50 ms power fade
        auto out = h.render (impulse (layout.mainIn, 64, 3));
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            EXPECT_EQ (firstAbove (out, ch, 0.5f), 10) << "channels in " << layout.mainIn << " out " << layout.mainOut;
    }
}

TEST (AudioCallbacks, ZeroSampleBlockChangesNothing)
{
    ProcessorHarness h (48000.0, 16);
    h.render (impulse (2, 3), nullptr, {}, true);
    h.processBlock (juce::AudioBuffer<float> (2, 0), nullptr, {}, true);
    auto out = h.render (silence (2, 8), nullptr, {}, true);
    EXPECT_EQ (firstAbove (out, 0, 0.5f), 4) << "the impulse stored before the empty block comes out on time";
}

TEST (AudioCallbacks, TransportFlagsFollowTheHost)
{
    ProcessorHarness h (48000.0, 480);
    auto& t = h.morrowglade().getTransport();
    auto& head = h.playHead();
    const auto block = silence (2, 480);

    auto step = [&] (bool playing, double ppq) {
        head.setPlaying (playing);
        head.setPpq (ppq);
        h.processBlock (block);
    };

    step (false, 0.0);
    EXPECT_FALSE (t.isPlaying);
    EXPECT_FALSE (t.started);

    step (true, 0.0);
    EXPECT_TRUE (t.started);
    EXPECT_FALSE (t.stopped);
    step (true, 0.02);
    EXPECT_FALSE (t.started);
    EXPECT_FALSE (t.jumped);

    step (true, 2.02); // exactly two quarter notes forwards is not a jump
    EXPECT_FALSE (t.jumped);
    step (true, 4.03);
    EXPECT_TRUE (t.jumped);
    step (true, 1.0); // loop back
    EXPECT_TRUE (t.jumped);
    EXPECT_DOUBLE_EQ (t.wholeNotePosition, 0.25);

    step (false, 1.0);
    EXPECT_TRUE (t.stopped);
    step (false, 1.0);
    EXPECT_FALSE (t.stopped);
    step (true, 1.0);
    EXPECT_TRUE (t.started);
}

TEST (AudioCallbacks, TempoAndDerivedRates)
{
    ProcessorHarness h (48000.0, 256);
    auto& t = h.morrowglade().getTransport();
    const auto block = silence (2, 256);

    h.playHead().setTempo (174.0);
    h.processBlock (block);
    EXPECT_DOUBLE_EQ (t.bpm, 174.0);
    EXPECT_DOUBLE_EQ (t.wholeNotesPerSecond, 174.0 / 240.0);
    EXPECT_NEAR (t.normalisedWholeNoteRate, (174.0 / 240.0) * 2.0 / 48000.0, 1e-15);
    EXPECT_NEAR (t.samplesPerTwoBeats, 48000.0 * 120.0 / 174.0, 1e-9);
    EXPECT_DOUBLE_EQ (t.sampleRate, 48000.0);
    EXPECT_EQ (t.blockSize, 256);
    EXPECT_DOUBLE_EQ (t.twoOverSampleRate, 2.0 / 48000.0);

    for (double ignored : { 0.0, 1.0, -60.0, std::numeric_limits<double>::infinity(), std::nan ("") })
    {
        h.playHead().setTempo (ignored);
        h.processBlock (block);
        EXPECT_DOUBLE_EQ (t.bpm, 174.0) << ignored;
    }

    // Without a position nothing moves, flags included.
    h.playHead().setTempo (90.0);
    h.playHead().setPlaying (true);
    h.playHead().present = false;
    h.processBlock (block);
    EXPECT_DOUBLE_EQ (t.bpm, 174.0);
    EXPECT_FALSE (t.isPlaying);
}

TEST (AudioCallbacks, ChannelCountsPerLayout)
{
    ProcessorHarness h (48000.0, 64, { 1, 2, 1 });
    h.processBlock (silence (1, 64));
    auto& t = h.morrowglade().getTransport();
    EXPECT_EQ (t.mainInputChannels, 1);
    EXPECT_EQ (t.sideChainChannels, 1);
    EXPECT_EQ (t.mainOutputChannels, 2);
}

// The engine's display values (meters, modulation outputs, live knob positions, the pitch and random
// displays) mark the editor's shared timer only when they change: a silent Init patch, once settled, marks
// nothing, so an idle editor keeps its thinned ticks; a signal marks every block.
TEST (AudioCallbacks, DisplayValuesMarkTheEditorsTimerOnlyWhenTheyChange)
{
    ProcessorHarness h;
    ASSERT_TRUE (h.waitForFilterSlots());
    const auto quiet = silence (2, h.blockSize());
    for (int i = 0; i < 100; ++i) // a second and more: every smoother has arrived
        h.processBlock (quiet);

    int marked = 0;
    for (int i = 0; i < 50; ++i)
    {
        ChangeMark::take();
        h.processBlock (quiet);
        marked += ChangeMark::take() ? 1 : 0;
    }
    EXPECT_EQ (marked, 0);

    const auto tone = sine (2, h.blockSize(), 440.0, h.sampleRate());
    ChangeMark::take();
    h.processBlock (tone);
    EXPECT_TRUE (ChangeMark::take()) << "the output meter moved";
}

// After a sound, the display values stop changing once no meter or display can draw the difference: an
// untouched editor goes back to its thinned ticks within seconds of silence, not after the meters' float
// underflow half a minute later. A modulator that keeps moving keeps marking. Counted on blocks.
TEST (AudioCallbacks, MarksStopWithinSecondsOfSilenceUnlessModulationMoves)
{
    const struct
    {
        const char* what;
        Settings parameters;
        bool keepsMoving;
    } cases[] = {
        { "the Init sound", {}, false },
        { "an envelope follower following the input", { { "M2  Mod. Power", 1.0f } }, false },
        { "a pitch detector", { { "M8  Mod. Power", 1.0f } }, false },
        { "a random generator", { { "M6  Mod. Power", 1.0f } }, true },
        { "an oscillator", { { "M7  Mod. Power", 1.0f } }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto h = harnessWith (c.parameters);
        ASSERT_TRUE (h != nullptr);
        const int perSecond = blocksPerSecond (*h);
        marksOverSilence (*h, perSecond * 2);

        h->processBlock (sine (2, h->blockSize(), 440.0, h->sampleRate()));
        const auto marked = marksOverSilence (*h, perSecond * 8);
        if (c.keepsMoving)
            EXPECT_GT (std::count (marked.end() - perSecond, marked.end(), true), 0);
        else
            EXPECT_LT (secondsMarked (marked, perSecond), 5.0);
    }
}

// A modulator coming to rest nears its rest value geometrically: a follower's release, a meta knob's glide.
// The rings and the meta knob's dial draw the modulated values, so they mark while the picture moves and
// stop once no ring can draw the difference, not when the double underflows minutes later. A value that
// swings around 0 while it fades (an oscillator scaled by the follower, on a knob at its centre) rounds
// to -0 and +0 in turn: one picture, no marks.
TEST (AudioCallbacks, ModulatedValuesStopMarkingOnceTheRingsCannotShowTheDifference)
{
    const Settings followerOn { { "M2  Mod. Power", 1.0f } };
    const Settings intoMainOut { { "MG Main Out Mod2 Left", 1.0f }, { "MG Main Out Mod2 Right", 1.0f } };
    const auto with = [] (Settings a, const Settings& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    };
    const Settings oscillatorTimesFollower = with (followerOn, { { "M7  Mod. Power", 1.0f }, { "Slot 7 Mod 2", 1.0f } });
    const struct
    {
        const char* what;
        Settings setUp, change;
        bool toneFirst;
    } cases[] = {
        { "follower into Main Out at 0.75", with (followerOn, intoMainOut), {}, true },
        { "follower into Main Out at 0", with (with (followerOn, intoMainOut), { { " Main Out", 0.0f } }), {}, true },
        { "follower into slot 1's cutoff", with (followerOn, { { "F1  Cutoff Mod2 Left", 1.0f }, { "F1  Cutoff Mod2 Right", 1.0f } }), {}, true },
        { "meta knob gliding from 1 to 0", { { "M1  Mod. Power", 1.0f }, { "M1  Meta Glide", 0.5f }, { "M1  Meta Knob", 1.0f } },
          { { "M1  Meta Knob", 0.0f } }, false },
        { "oscillator times follower into slot 1's pan at C",
          with (oscillatorTimesFollower, { { "F1  Pan Mod7 Left", 1.0f }, { "F1  Pan Mod7 Right", 1.0f } }), {}, true },
        { "oscillator times follower into a meta knob at 0",
          with (oscillatorTimesFollower, { { "M1  Mod. Power", 1.0f }, { "M1 Meta Knob Mod 7", 1.0f } }), {}, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto h = harnessWith (c.setUp);
        ASSERT_TRUE (h != nullptr);
        const int perSecond = blocksPerSecond (*h);
        marksOverSilence (*h, perSecond * 4); // the glide up to 1 has arrived

        if (c.toneFirst)
            h->render (sine (2, h->blockSize() * (perSecond / 2), 440.0, h->sampleRate()));
        for (const auto& [id, value] : c.change)
            ASSERT_TRUE (h->setParameter (id, value)) << id;

        // The first half second moves by pixels: every block marks. Then the marks stop.
        const auto marked = marksOverSilence (*h, perSecond * 12);
        EXPECT_EQ (std::count (marked.begin(), marked.begin() + perSecond / 2, true), perSecond / 2);
        EXPECT_LT (secondsMarked (marked, perSecond), 6.0);
    }
}
