/*
 * Drives a left and a right GranularTempoDelay through a TempoDelayHost and checks delay length,
 * grain phase and feedback fades, using the rendered audio and the getters. A test sets tempo and
 * knobs on the host, calls start on the pair and then renders buffers; a knob moved between
 * renders takes effect in the next one. State carries over from render to render, so later checks
 * depend on the earlier passes having settled the heads. Where a change has to be seen in
 * progress, a callback given to render records it.
 */
#include "TempoDelayHost.h"

#include "dsp/filters/TempoDelayMath.h"

#include <gtest/gtest.h>

using namespace tempotest;
using filtertest::silence;

namespace
{
struct GranularPair
{
    GranularTempoDelay left, right;
};

// Inverse of timeStepFor for whole steps: step 4 gives 0.5, and 0.5 * 8 is 4 again.
double timeKnobForStep (int step) { return step / 8.0; }
double divSliderFor (int division) { return division - 1.0; } // -1 dotted, 0 straight, 1 triplet
} // namespace

TEST (GranularTempoDelay, StepAndDivisionMapping)
{
    struct Case
    {
        double value;
        int step, division;
    };
    // The step is value * 8 rounded and held to 0..8: 0.49 gives 3.92 and so 4, 0.43 gives 3.44
    // and so 3, and the tie at 0.0625 goes up to 1. The division switches at -0.5 and 0.5, each
    // edge belonging to the upper one.
    const Case cases[] = { { -1.0, 0, 0 }, { -0.51, 0, 0 }, { -0.5, 0, 1 }, { 0.0, 0, 1 }, { 0.49, 4, 1 }, { 0.43, 3, 1 },
                           { 0.5, 4, 2 }, { 1.0, 8, 2 }, { 1.5, 8, 2 }, { 0.0625, 1, 1 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (GranularTempoDelay::timeStepFor (c.value), c.step) << c.value;
        EXPECT_EQ (GranularTempoDelay::divisionFor (c.value), c.division) << c.value;
    }
    // NaN has to be caught before any conversion, because turning NaN into an int is undefined in
    // C++; both functions settle on index 0.
    EXPECT_EQ (GranularTempoDelay::timeStepFor (std::nan ("")), 0);
    EXPECT_EQ (GranularTempoDelay::divisionFor (std::nan ("")), 0);
}

TEST (GranularTempoDelay, EchoAtTheNoteLengthOnceBothHeadsHaveTakenIt)
{
    struct Case
    {
        double bpm;
        int step, division;
        double bars;
    };
    // Step n stands for 2 / 2^n bars, scaled by 3/2, 1 or 2/3 for the division. Step 3 dotted is
    // 1/4 * 3/2 = 3/8, and step 7 triplet is 1/64 * 2/3 = 1/96.
    const Case cases[] = { { 60, 4, 1, 1.0 / 8 }, { 120, 4, 1, 1.0 / 8 }, { 174, 4, 1, 1.0 / 8 }, { 120, 3, 0, 3.0 / 8 },
                           { 174, 2, 2, 1.0 / 3 }, { 60, 7, 2, 1.0 / 96 }, { 120, 0, 0, 3.0 } };
    for (const auto& c : cases)
    {
        TempoDelayHost host (48000.0, 1);
        host.setTempo (c.bpm);
        host.setTime (timeKnobForStep (c.step));
        host.rig.setSliders (0.0, 0.0, 0.0, divSliderFor (c.division));
        GranularPair p;
        host.start (p.left, p.right);

        const double d = host.samplesFor (c.bars) - 1.0;
        // A grain cycle lasts 10 / bpm seconds, 4000 samples at 120 bpm, so there the impulse
        // enters at sample 8010. Sent earlier, it could meet a head that has not yet taken the
        // delay.
        const int settle = (int) (2 * 10.0 / c.bpm * 48000.0) + 10; // two grain cycles
        auto in = impulse (settle + (int) d + 100, settle, 0.5, 0.5);
        const auto out = host.render (p.left, p.right, in);
        EXPECT_NEAR (p.left.getDelaySamples(), d, 1e-6 * d);
        EXPECT_DOUBLE_EQ (p.left.getHeadDelay (0), p.left.getDelaySamples());
        EXPECT_DOUBLE_EQ (p.left.getHeadDelay (1), p.left.getDelaySamples());
        const int echo = peakIndex (out, 0);
        // d can be fractional, so the peak may fall on either neighbouring sample.
        EXPECT_NEAR (echo - settle, d, 1.0) << c.bpm << " bpm, step " << c.step << ", division " << c.division;
        EXPECT_NEAR (out.getSample (0, echo), 0.5, 0.1);
    }
}

TEST (GranularTempoDelay, TempoAtOrBelowThirtyCountsAsThirty)
{
    double delays[2];
    for (int k = 0; k < 2; ++k)
    {
        TempoDelayHost host (44100.0, 1);
        // Both passes differ in tempo alone, so equal delays show that 12 bpm was raised to 30.
        host.setTempo (k == 0 ? 12.0 : 30.0);
        GranularPair p;
        host.start (p.left, p.right);
        host.render (p.left, p.right, silence (64));
        delays[k] = p.left.getDelaySamples();
    }
    EXPECT_DOUBLE_EQ (delays[0], delays[1]);
}

TEST (GranularTempoDelay, PlayStartKeepsTheDelayOfUnchangedSettings)
{
    // A play start clears the line and the delay; the next host sample brings the delay back even
    // though no setting moved.
    TempoDelayHost host (48000.0, 1);
    host.setTime (timeKnobForStep (4));
    GranularPair p;
    host.start (p.left, p.right);
    host.render (p.left, p.right, noise (512));
    const double before = p.left.getDelaySamples();
    // If the delay were zero here, the comparison after play() would pass without anything having
    // been restored.
    ASSERT_GT (before, 1.0);
    host.play();
    host.render (p.left, p.right, noise (64));
    EXPECT_EQ (p.left.getDelaySamples(), before);
    EXPECT_EQ (p.right.getDelaySamples(), before);
}

TEST (GranularTempoDelay, TimeChangeReachesTheHeadsOneAtATime)
{
    TempoDelayHost host (48000.0, 1);
    host.setTime (timeKnobForStep (4));
    GranularPair p;
    host.start (p.left, p.right);
    host.render (p.left, p.right, noise (12000));
    const double before = p.left.getHeadDelay (0);

    host.setTime (timeKnobForStep (5));
    std::vector<std::pair<double, double>> heads;
    host.render (p.left, p.right, noise (12000), [&] (int) { heads.emplace_back (p.left.getHeadDelay (0), p.left.getHeadDelay (1)); });
    const double after = p.left.getDelaySamples();
    ASSERT_NE (before, after);

    // The != between two bools works as an exclusive or: it holds while exactly one head is on the
    // new delay. If both heads moved on the same sample, the flag would stay false.
    bool sawOneHeadChanged = false;
    for (const auto& h : heads)
        sawOneHeadChanged = sawOneHeadChanged || ((h.first == after) != (h.second == after));
    EXPECT_TRUE (sawOneHeadChanged);
    EXPECT_EQ (heads.back().first, after);
    EXPECT_EQ (heads.back().second, after);
}

TEST (GranularTempoDelay, ShortDelayFadesTheFeedbackOutAndPassesTheInputAtZeroDelay)
{
    TempoDelayHost host (48000.0, 1);
    host.setTempo (120.0);
    host.rig.setResonance (1.0);
    host.setTime (timeKnobForStep (4));
    GranularPair p;
    host.start (p.left, p.right);
    EXPECT_EQ (p.left.getFadeState(), GranularTempoDelay::bothShort) << "feedback off until the first grain restart";
    // 12000 samples are three grain cycles at 120 bpm, enough to reach the restart that turns the
    // feedback on.
    host.render (p.left, p.right, silence (12000));
    EXPECT_EQ (p.left.getFadeState(), GranularTempoDelay::normal);

    host.setTime (1.0); // step 8: zero length
    std::vector<int> states;
    // The fade is a passing state, so the states are collected during the render; reading the
    // getter afterwards would show just the final bothShort.
    host.render (p.left, p.right, silence (12000), [&] (int) { states.push_back (p.left.getFadeState()); });
    EXPECT_DOUBLE_EQ (p.left.getDelaySamples(), 0.0);
    EXPECT_TRUE (p.left.shortFlag);
    EXPECT_NE (std::find (states.begin(), states.end(), (int) GranularTempoDelay::fadingToOff), states.end());
    EXPECT_EQ (states.back(), GranularTempoDelay::bothShort);

    // With zero delay the impulse leaves at the index it entered, 100. Resonance is still 1, so a
    // repeat after sample 200 would mean that feedback is getting through.
    const auto out = host.render (p.left, p.right, impulse (4000, 100, 0.5, 0.5));
    EXPECT_EQ (peakIndex (out, 0), 100);
    EXPECT_NEAR (out.getSample (0, 100), 0.5, 0.01);
    EXPECT_LT (peakLevel (out, 0, 200, 4000), 0.01) << "no feedback while short";
}

TEST (GranularTempoDelay, OneSideGettingLongFadesItsFeedbackBackIn)
{
    TempoDelayHost host (48000.0, 1);
    host.rig.setResonance (0.5);
    host.rig.setSliders (0.0, 0.0, 0.5, 0.0);
    host.setTime (1.0);
    GranularPair p;
    host.start (p.left, p.right);
    host.render (p.left, p.right, silence (8000));
    ASSERT_EQ (p.left.getFadeState(), GranularTempoDelay::bothShort);
    ASSERT_EQ (p.right.getFadeState(), GranularTempoDelay::bothShort);

    // Writing one side's knob directly leaves the right side at zero length while the left goes to
    // step 4.
    host.rig.left.cutoffKnob = timeKnobForStep (4);
    std::vector<int> left, right;
    host.render (p.left, p.right, silence (8000), [&] (int)
    {
        left.push_back (p.left.getFadeState());
        right.push_back (p.right.getFadeState());
    });
    const auto passed = [] (const std::vector<int>& v, int state) { return std::find (v.begin(), v.end(), state) != v.end(); };
    // The sides end differently: the left returns to normal although its partner is short, while
    // the right, still short itself, passes through fadingOffToCross to ownShort.
    EXPECT_TRUE (passed (left, GranularTempoDelay::fadingOffToNormal));
    EXPECT_EQ (left.back(), GranularTempoDelay::normal);
    EXPECT_TRUE (passed (right, GranularTempoDelay::fadingOffToCross));
    EXPECT_EQ (right.back(), GranularTempoDelay::ownShort);
}

TEST (GranularTempoDelay, GrainsFollowTheSongPositionSixPerBeat)
{
    TempoDelayHost host (44100.0, 2, 128);
    host.setTempo (174.0);
    host.play (3.3);
    GranularPair p;
    host.start (p.left, p.right);
    std::vector<double> distances;
    host.render (p.left, p.right, noise (44100), [&] (int i)
    {
        if (i % 128 == 0)
        {
            // Six cycles per beat over a phase range of 2: beat 3.3 gives 19.8 cycles, a fraction
            // of 0.8 and so a phase of 0.6.
            const double beats = host.transport.ppqPosition;
            const double expected = 2.0 * (6.0 * beats - std::floor (6.0 * beats)) - 1.0;
            // Phases just above -1 and just below 1 are neighbours, so the difference is wrapped
            // before its size is taken.
            distances.push_back (std::abs (tempodelay::wrapPhase (p.left.getPhase().getPhase() - expected)));
        }
    });
    for (double d : distances)
        ASSERT_LT (d, 1e-6);
    // 174 * 0.1 is 17.4 cycles per second; times the range of 2, divided by 88200 oversampled
    // samples per second, that is the phase step per sample.
    EXPECT_NEAR (p.left.getGrainRate(), 174.0 * 0.1 * 2.0 / (2 * 44100.0), 1e-15);
}
