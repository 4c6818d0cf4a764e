/*
 * Runs the whole processor through ProcessorHarness and checks the single synth voice: latency,
 * oversampling, filter routing, output gain, clipping, bad input and resets. Most tests set
 * parameters by id in real units and read the audio or the voice's state afterwards. Filter types
 * and wiring change over several blocks, partly on builder threads, so audio tests with filters
 * call wetOnly to make the slots plain gains and then settle before they measure. Steady inputs
 * are used for exact gain checks because latency cannot shift them.
 */
#include "core/OutputStage.h"
#include "dsp/engine/FilterVoice.h"
#include "harness/ProcessorHarness.h"
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include "catalogue/FilterCatalogue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <limits>

using namespace testsignals;

namespace
{
// Uses EXPECT because ASSERT works only in functions that return void.
FilterVoice& voiceOf (ProcessorHarness& h)
{
    auto* v = dynamic_cast<FilterVoice*> (h.morrowglade().getSynth().getVoice (0));
    EXPECT_NE (v, nullptr);
    return *v;
}

// Takes the value in the parameter's own units and normalises it, since setValue expects 0 to 1.
// The ASSERT leaves only this helper, so the calling test goes on after an unknown id.
void setReal (ProcessorHarness& h, const juce::String& id, double real)
{
    auto* p = dynamic_cast<VelaParam*> (h.findParameter (id));
    ASSERT_NE (p, nullptr) << id;
    p->setValue (p->normalise (real));
}

// A missing parameter gives NaN, which fails any comparison made with it later.
double realOf (ProcessorHarness& h, const juce::String& id)
{
    auto* p = dynamic_cast<VelaParam*> (h.findParameter (id));
    return p != nullptr ? p->get() : std::nan ("");
}

// With one channel the right value is ignored.
juce::AudioBuffer<float> constant (int channels, int samples, float left, float right)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int i = 0; i < samples; ++i)
    {
        b.setSample (0, i, left);
        if (channels > 1)
            b.setSample (1, i, right);
    }
    return b;
}

/** Renders a constant input until the voice is wired and faded in, no slot is building and at least
    minSeconds have passed, letting the builder threads run between blocks. Returns the last block. */
juce::AudioBuffer<float> settle (ProcessorHarness& h, float left, float right, double minSeconds = 0.25)
{
    const int channels = h.layout().mainIn;
    const auto block = constant (channels, h.blockSize(), left, right);
    // The minimum counts rendered audio, not elapsed time: 0.25 s at 48 kHz is 12000 samples, or
    // 47 blocks of 256.
    const int minSamples = (int) (minSeconds * h.sampleRate());
    // A wall-clock limit, so a voice that never settles cannot hang the run. On timeout the last
    // block is returned without a failure here, and the caller's own checks have to catch it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    int rendered = 0;
    juce::AudioBuffer<float> out;
    while (std::chrono::steady_clock::now() < until)
    {
        out = h.processBlock (block);
        rendered += h.blockSize();
        auto& v = voiceOf (h);
        bool idle = v.getRewireState() == 0 && v.getRewireGain() == 1.0 && v.getResetState() == 0;
        // The type comparison is needed beside the state: a slot whose requested type is not yet
        // the current one still has a change ahead of it, even if its state reads 0.
        for (int s = 0; s < 3; ++s)
            idle = idle && v.getSlot (s).getTypeChangeState() == 0
                   && v.getSlot (s).getCurrentTypeId() == v.getSlot (s).getRequestedTypeId();
        if (idle && rendered >= minSamples)
            break;
        // Sleeps only while something is pending, which gives the builder threads time; once idle,
        // the remaining blocks render at full speed.
        if (! idle)
            std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    return out;
}

/** Wet only, unity Main Out, no clipping, every slot on the pass-through type: the output is the slots'
    gains and routing through the anti-alias filters. */
void wetOnly (ProcessorHarness& h)
{
    for (int s = 1; s <= 3; ++s)
        setReal (h, "F" + juce::String (s) + " Selected Filter", FilterCatalogue::bypassId);
    setReal (h, " Wet", 1.0);
    setReal (h, " Main Out", 0.75);
    setReal (h, " Clipping Style", 0.0);
}
} // namespace

TEST (VoiceProcessor, OneSoundOneVoice)
{
    ProcessorHarness h;
    auto& synth = h.morrowglade().getSynth();
    EXPECT_EQ (synth.getNumSounds(), 1);
    EXPECT_EQ (synth.getNumVoices(), 1);
    EXPECT_EQ (h.morrowglade().getParams().noteManager, &synth.getNoteManager());
    EXPECT_EQ (h.processor().getLatencySamples(), 7);
}

TEST (VoiceProcessor, PowerOffGivesTheInputSevenSamplesLate)
{
    const ProcessorHarness::Layout layouts[] = { { 2, 2, 2 }, { 1, 2, 1 }, { 1, 1, 1 } };
    for (const auto& layout : layouts)
    {
        ProcessorHarness h (48000.0, 256, layout);
        setReal (h, ".Power Btn", 0.0);
        h.render (whiteNoise (layout.mainIn, 4800, 0.5f, 3)); // 100 ms: the 50 ms power fade is over

        auto in = whiteNoise (2, 1024, 0.5f, 11);
        auto out = h.render (in);
        EXPECT_EQ (h.processor().getLatencySamples(), 7);
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
        {
            const int source = layout.mainIn == 1 ? 0 : ch;
            // Starts at 7 because the first samples still belong to the previous render: output
            // sample 7 must equal input sample 0.
            for (int i = 7; i < 1024; ++i)
            {
                float expected = in.getSample (source, i - 7);
                if (layout.mainOut == 1 && layout.mainIn == 2)
                    expected = 0.5f * (in.getSample (0, i - 7) + in.getSample (1, i - 7));
                ASSERT_FLOAT_EQ (out.getSample (ch, i), expected) << "layout " << layout.mainIn << "/" << layout.mainOut << " ch " << ch << " i " << i;
            }
        }
    }
}

// The factor depends on both quality and sample rate. At quality 2, for example, 96 kHz gets 4 and
// 192 kHz gets 2, both giving 384 kHz, while 44.1 kHz gets 8, or 352.8 kHz.
TEST (VoiceProcessor, OversamplingFactorFollowsQualityAndRate)
{
    ProcessorHarness h (48000.0, 128);
    auto& voice = voiceOf (h);
    auto& params = h.morrowglade().getParams();
    EXPECT_EQ (voice.getOversampling(), 4);
    EXPECT_EQ (params.transport.oversamplingFactor, 4);

    h.prepare (96000.0, 128); // a new rate chooses again
    EXPECT_EQ (voice.getOversampling(), 2);
    EXPECT_DOUBLE_EQ (params.transport.oversampledRate, 192000.0);

    params.cpuQuality = 2;
    // No prepare here: a changed quality has to be picked up by the next processed block.
    h.processBlock (silence (2, 128));
    EXPECT_EQ (voice.getOversampling(), 4);
    h.prepare (192000.0, 128);
    EXPECT_EQ (voice.getOversampling(), 2);
    h.prepare (44100.0, 128);
    EXPECT_EQ (voice.getOversampling(), 8);

    for (int bad : { -3, 3, 99 })
    {
        params.cpuQuality = bad; // outside the table: clamped
        h.processBlock (silence (2, 128));
        // The rate is still 44.1 kHz. -3 acts as the lowest quality and gives 2; 3 and 99 act as
        // quality 2 and give 8, as above.
        EXPECT_EQ (voice.getOversampling(), bad < 0 ? 2 : 8) << bad;
    }
}

TEST (VoiceProcessor, RoutingAndOrderGiveProductsAndSums)
{
    ProcessorHarness h (32000.0, 256);
    h.morrowglade().getParams().cpuQuality = 0;
    wetOnly (h);
    const char* outIds[] = { "F1  Filter Out", "F2  Filter Out", "F3  Filter Out" };
    // Three different positions give three different gains, so a slot in the wrong place changes
    // the result wherever its place matters.
    const double positions[] = { 0.6, 0.9, 0.5 };
    double g[3];
    for (int s = 0; s < 3; ++s)
    {
        setReal (h, juce::String ("F") + juce::String (s + 1) + " Filter Power", 1.0);
        setReal (h, juce::String ("F") + juce::String (s + 1) + "  Filter Wet", 1.0);
        setReal (h, outIds[s], positions[s]);
        // The gain is worked out from the value read back, so any rounding in the parameter is
        // part of the expectation too.
        g[s] = outputstage::gainLaw (realOf (h, outIds[s]));
    }

    // Each row lists which slot comes first, second and third. Row 3 is { 1, 2, 0 }, so routing 2
    // expects g[1] * (g[2] + g[0]).
    const int orders[6][3] = { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } };
    for (int routing = 0; routing < 5; ++routing)
    {
        for (int order = 0; order < 6; ++order)
        {
            setReal (h, " Filter Routing", routing);
            setReal (h, " Filter Order", order);
            auto out = settle (h, 0.1f, -0.05f);

            const double p0 = g[orders[order][0]], p1 = g[orders[order][1]], p2 = g[orders[order][2]];
            const double expected[] = { p0 * p1 * p2, p0 + p1 + p2, p0 * (p1 + p2), (p0 + p1) * p2, p0 * p1 + p2 };
            const int last = out.getNumSamples() - 1;
            // Left and right carry different levels and signs, so swapped or mixed channels would
            // show.
            EXPECT_NEAR (out.getSample (0, last), 0.1 * expected[routing], 1e-4) << "routing " << routing << " order " << order;
            EXPECT_NEAR (out.getSample (1, last), -0.05 * expected[routing], 1e-4) << "routing " << routing << " order " << order;
            // Asked of the voice because the audio cannot tell: a plain product or sum, as in
            // routings 0 and 1, is the same in each order.
            EXPECT_EQ (voiceOf (h).getCurrentOrder(), order);
            EXPECT_EQ (voiceOf (h).getCurrentRouting(), routing);
        }
    }
}

// A switched-off slot must not apply its gain, and parallel branches that are all off must not add
// up to several copies of the input.
TEST (VoiceProcessor, SwitchedOffSlotsPassTheSignalOnce)
{
    ProcessorHarness h (32000.0, 256);
    h.morrowglade().getParams().cpuQuality = 0;
    wetOnly (h);
    setReal (h, "F1  Filter Out", 0.9); // gain 2.57 when on
    const struct
    {
        int routing;
        bool on[3];
        double expectedGain;
    } cases[] = {
        { 1, { false, false, false }, 1.0 },
        { 1, { true, false, false }, outputstage::gainLaw (0.9) },
        { 3, { false, false, true }, 1.0 },
        { 4, { false, false, true }, 1.0 },
        { 4, { false, false, false }, 1.0 },
        { 0, { false, false, false }, 1.0 },
        { 2, { false, false, false }, 1.0 },
    };
    for (const auto& c : cases)
    {
        setReal (h, " Filter Routing", c.routing);
        for (int s = 0; s < 3; ++s)
            setReal (h, juce::String ("F") + juce::String (s + 1) + " Filter Power", c.on[s] ? 1.0 : 0.0);
        auto out = settle (h, 0.1f, 0.1f);
        EXPECT_NEAR (out.getSample (0, out.getNumSamples() - 1), 0.1 * c.expectedGain, 1e-4)
            << "rewire " << voiceOf (h).getRewireState() << " " << voiceOf (h).getRewireGain() << " pt " << voiceOf (h).isPassThrough (0)
            << voiceOf (h).isPassThrough (1) << voiceOf (h).isPassThrough (2) << " out " << voiceOf (h).isOutputSlot (0)
            << " routing " << c.routing << " on " << c.on[0] << c.on[1] << c.on[2];
    }
}

TEST (VoiceProcessor, MainOutLawAndRamp)
{
    ProcessorHarness h (48000.0, 480);
    wetOnly (h);
    auto settled = settle (h, 0.01f, 0.01f);
    EXPECT_NEAR (settled.getSample (0, settled.getNumSamples() - 1), 0.01, 1e-6) << "0.75 is unity";

    // The slots are already settled, so this render holds just the gain ramp, beginning with its
    // first sample.
    setReal (h, " Main Out", 1.0);
    auto ramp = h.render (constant (2, 4800, 0.01f, 0.01f));
    // 50 ms at 48 kHz: 2400 steps from 0.75 to 1, the gain following the law along the way.
    EXPECT_NEAR (ramp.getSample (0, 1199), 0.01 * outputstage::gainLaw (0.75 + 0.25 * 1200.0 / 2400.0), 1e-6);
    EXPECT_LT (ramp.getSample (0, 2000), 0.08f);
    EXPECT_NEAR (ramp.getSample (0, 2399), 0.08, 1e-6);
    EXPECT_NEAR (ramp.getSample (0, 4799), 0.08, 1e-6) << "1 gives x8, +18.06 dB";
    EXPECT_NEAR (20.0 * std::log10 (ramp.getSample (0, 4799) / 0.01), 18.06, 0.01);

    setReal (h, " Main Out", 0.0);
    auto off = h.render (constant (2, 4800, 0.5f, 0.5f));
    // Exactly zero is required: position 0 is silence and not just a very low gain.
    EXPECT_EQ (off.getSample (0, 4799), 0.0f);
    EXPECT_EQ (off.getSample (1, 4799), 0.0f);
}

TEST (VoiceProcessor, ClippingStyles)
{
    ProcessorHarness h (48000.0, 480);
    wetOnly (h);
    setReal (h, " Main Out", 1.0); // x8
    // Half a second for each style, with only the last sample checked, long after the switch.
    const auto loud = constant (2, 24000, 0.5f, -0.0625f); // 4.0 and -0.5 after the gain

    setReal (h, " Clipping Style", 1.0);
    settle (h, 0.5f, -0.0625f);
    auto hard = h.render (loud);
    EXPECT_FLOAT_EQ (hard.getSample (0, 23999), 1.0f);
    // -0.5 lies inside the limits, so hard clipping has to leave it alone.
    EXPECT_NEAR (hard.getSample (1, 23999), -0.5f, 1e-5);

    setReal (h, " Clipping Style", 2.0);
    auto soft = h.render (loud);
    EXPECT_NEAR (soft.getSample (0, 23999), 0.99999996, 1e-6);
    // Below the limit the soft curve is x - 0.05665279428 * x^7. For 0.5 that takes away about
    // 0.00044, leaving about 0.49956, negated for the right channel.
    EXPECT_NEAR (soft.getSample (1, 23999), -(0.5 - 0.05665279428 * std::pow (0.5, 7.0)), 1e-5);

    setReal (h, " Clipping Style", 0.0);
    auto none = h.render (loud);
    EXPECT_NEAR (none.getSample (0, 23999), 4.0f, 1e-4);
}

TEST (VoiceProcessor, NonFiniteInputGivesFiniteOutputAndRecovers)
{
    ProcessorHarness h (48000.0, 256);
    wetOnly (h);
    settle (h, 0.1f, 0.1f);

    auto bad = whiteNoise (2, 2048, 0.5f, 5);
    // Every seventh sample is bad, so bad values turn up throughout the render with good ones
    // between them.
    for (int i = 0; i < 2048; i += 7)
    {
        bad.setSample (0, i, std::numeric_limits<float>::quiet_NaN());
        bad.setSample (1, i, std::numeric_limits<float>::infinity());
    }
    juce::AudioBuffer<float> side (2, 2048);
    side.clear();
    side.setSample (0, 10, -std::numeric_limits<float>::infinity());
    auto out = h.render (bad, &side);
    EXPECT_TRUE (allFinite (out));

    // Finite output alone is not enough: a NaN kept in a recursive filter would spoil all later
    // samples. 200 ms of clean input must bring the exact level back.
    auto after = h.render (constant (2, 9600, 0.1f, 0.1f));
    EXPECT_NEAR (after.getSample (0, 9599), 0.1, 1e-4);
    EXPECT_NEAR (after.getSample (1, 9599), 0.1, 1e-4);
}

TEST (VoiceProcessor, MissingOrMonoSideChainReadsNoMissingChannel)
{
    // Mono main with a mono side-chain: the side-chain sits in channel 1, which the output then overwrites.
    ProcessorHarness h (48000.0, 256, { 1, 1, 1 });
    wetOnly (h);
    settle (h, 0.1f, 0.0f);
    auto side = constant (1, 9600, 0.25f, 0.0f);
    auto out = h.render (constant (1, 9600, 0.1f, 0.0f), &side);
    EXPECT_NEAR (out.getSample (0, 9599), 0.1, 1e-4) << "the side-chain never reaches the main path";

}

TEST (VoiceProcessor, BufferWithoutSideChainChannelsReadsSilence)
{
    // The buses claim a stereo side-chain, but the host hands only the two main channels.
    ProcessorHarness h (48000.0, 256, { 2, 2, 2 });
    wetOnly (h);
    settle (h, 0.1f, 0.1f);
    auto& p = h.processor();
    juce::AudioBuffer<float> narrow (2, 256);
    juce::MidiBuffer midi;
    for (int b = 0; b < 40; ++b)
    {
        // Refilled for each block because processBlock writes its output into the same buffer.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                narrow.setSample (ch, i, 0.1f);
        p.processBlock (narrow, midi);
        ASSERT_TRUE (allFinite (narrow));
    }
    EXPECT_NEAR (narrow.getSample (0, 255), 0.1f, 1e-4);
    EXPECT_NEAR (narrow.getSample (1, 255), 0.1f, 1e-4);
}

// Two triggers, one fade: an all-sound-off message and the panic parameter must each start the
// reset, which has to be over within the next 100 ms.
TEST (VoiceProcessor, ControllerResetAndPanicRunTheResetFade)
{
    ProcessorHarness h (48000.0, 256);
    auto& voice = voiceOf (h);
    settle (h, 0.0f, 0.0f);
    EXPECT_EQ (voice.getResetState(), 0);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::allSoundOff (1), 10);
    h.processBlock (silence (2, 256), nullptr, midi);
    // The state must change in the very block that carries the message, at sample 10 of 256.
    EXPECT_EQ (voice.getResetState(), 1);
    EXPECT_LT (voice.getResetGain(), 1.0);
    h.render (silence (2, 4800));
    EXPECT_EQ (voice.getResetState(), 0);
    EXPECT_EQ (voice.getResetGain(), 1.0);

    setReal (h, ".Panic", 1.0);
    h.processBlock (silence (2, 256));
    EXPECT_EQ (voice.getResetState(), 1);
    h.render (silence (2, 4800));
    EXPECT_EQ (voice.getResetState(), 0);
    h.processBlock (silence (2, 256)); // still held: no second reset
    EXPECT_EQ (voice.getResetState(), 0);
}

TEST (VoiceProcessor, SelectedFilterReachesItsSlot)
{
    ProcessorHarness h (48000.0, 256);
    auto& voice = voiceOf (h);
    for (int s = 0; s < 3; ++s)
    {
        auto* p = dynamic_cast<VelaParam*> (h.findParameter (juce::String ("F") + juce::String (s + 1) + " Selected Filter"));
        ASSERT_NE (p, nullptr);
        p->setValue (p->normalise (5.0 + s));
        // No audio is rendered, so only the requested type is checked: setting the parameter has
        // to reach the slot directly. The ids 5, 6 and 7 differ, so mixed-up slots would show.
        EXPECT_EQ (voice.getSlot (s).getRequestedTypeId(), 5 + s);
    }
}
