/*
 * Tests a left and right StringComb pair at two levels. Coefficients are checked by writing values
 * into the shared rig, calling updateCoefficients and reading the strings' fields. Sound is
 * checked by running impulses, noise or silence through the pair and measuring the output. Rig
 * values must be set before the update or run that is meant to see them.
 */
#include "dsp/filters/StringComb.h"

#include "CombStress.h"

#include <gtest/gtest.h>

using namespace combtest;

namespace
{
struct StringPair : BoundPair<StringComb, PooledPair>
{
    // Must be set before the first coefficient update: with equal signs both channels would detune
    // the same way instead of moving apart.
    StringPair() { r.detuneSign = -1.0; }
    long long capacityFor (double sr, int factor) const override { return linesFor (4, 4.0, sr, factor); }
};
} // namespace

TEST (StringComb, CoefficientLaws)
{
    StringPair p;
    p.prepare (48000.0, 1);
    p.rig.left.cutoffNormalised = p.rig.right.cutoffNormalised = 0.05;
    p.rig.setResonance (1.0);
    p.rig.setSliders (0.0, 0.0, 0.5, 0.0);
    // Only the left instance is refreshed here; the right one keeps its old coefficients until its
    // own update further down.
    p.l.updateCoefficients();
    EXPECT_DOUBLE_EQ (p.l.loopGain, 1.0);
    EXPECT_DOUBLE_EQ (p.l.outputGain, 0.25);
    EXPECT_NEAR (p.l.strings[0].corner, 0.05, 1e-9); // TIMBRE 0.5 puts the all-pass corner on the string
    EXPECT_DOUBLE_EQ (p.l.strings[0].firstDelay, p.l.strings[0].secondDelay); // POSITION 0: middle pickup

    p.rig.left.sliderA = 1.0;
    p.rig.left.sliderC = 0.0; // ten octaves up, clamped at 0.99 of Nyquist
    p.l.updateCoefficients();
    // Ten octaves above 0.05 is 0.05 * 1024 = 51.2, so only the clamp can give this value.
    EXPECT_DOUBLE_EQ (p.l.strings[0].corner, 0.99);
    EXPECT_NEAR (p.l.strings[0].secondDelay / p.l.strings[0].loopDelay, 0.01, 1e-12);

    // DETUNE 1: one octave up on the left, down on the right.
    p.rig.setSliders (0.0, 0.0, 0.5, 1.0);
    p.l.updateCoefficients();
    p.r.updateCoefficients();
    // From 0.05, one octave up is 0.1 and one octave down is 0.025; only the second string is
    // checked for the shift.
    EXPECT_NEAR (p.l.strings[1].frequency, 0.1, 1e-9);
    EXPECT_NEAR (p.r.strings[1].frequency, 0.025, 1e-9);

    // Near Nyquist the loop delay may fall below zero; cutoff 0 stays finite.
    p.rig.left.cutoffNormalised = 1.0;
    p.l.updateCoefficients();
    EXPECT_LT (p.l.strings[0].loopDelay, 1.0);
    p.rig.left.cutoffNormalised = 0.0;
    p.l.updateCoefficients();
    EXPECT_TRUE (std::isfinite (p.l.strings[0].loopDelay));
}

TEST (StringComb, StringRingsAtTheCutoff)
{
    const double sr = 48000.0;
    struct Case
    {
        double hz, damp, timbre, position;
    };
    const Case cases[] = {
        { 110.0, 0.0, 0.5, 0.0 }, { 440.0, 0.0, 0.5, 0.5 }, { 440.0, 0.7, 0.5, 0.0 }, { 1000.0, 0.3, 0.0, 0.2 },
        { 1000.0, 0.3, 1.0, 0.2 }, { 2500.0, 0.5, 0.5, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.hz << " Hz damp " << c.damp << " timbre " << c.timbre);
        StringPair p;
        p.prepare (sr, 1);
        p.rig.setCutoffHz (c.hz, sr, 1);
        p.rig.setResonance (0.9);
        p.rig.setSliders (c.position, c.damp, c.timbre, 0.0);
        const auto ir = p.run (impulse (16384, 0.05), 1);
        // The tolerance is 1.2 percent of the pitch, for example 5.28 Hz either side of 440 Hz,
        // searched between 352 and 528 Hz.
        EXPECT_NEAR (peakFrequency (ir, 0, 0.8 * c.hz, 1.2 * c.hz, sr), c.hz, 0.012 * c.hz);
        // One and a half times the pitch lies midway between the first two harmonics, where a
        // ringing string should respond weakly.
        EXPECT_GT (toDb (responseAt (ir, 0, c.hz, sr)) - toDb (responseAt (ir, 0, 1.5 * c.hz, sr)), 10.0);
    }
}

TEST (StringComb, DetuneSpreadsTheChannels)
{
    const double sr = 48000.0;
    StringPair p;
    p.prepare (sr, 1);
    p.rig.setCutoffHz (800.0, sr, 1);
    p.rig.setResonance (0.9);
    p.rig.setSliders (0.0, 0.2, 0.5, 1.0);
    const auto ir = p.run (impulse (16384, 0.05), 1);
    // The right instance's second string sits an octave below; the left one has nothing there.
    EXPECT_GT (toDb (responseAt (ir, 1, 400.0, sr)) - toDb (responseAt (ir, 0, 400.0, sr)), 15.0);

    // DETUNE 0: the left and right instances are tuned alike (same response to the same input).
    auto mono = noise (2000);
    // Both channels need identical input, or the sample-exact comparison below would fail on the
    // noise itself.
    mono.copyFrom (1, 0, mono, 0, 0, 2000);
    StringPair twin;
    twin.prepare (sr, 1);
    twin.rig.setCutoffHz (800.0, sr, 1);
    twin.rig.setResonance (0.9);
    const auto both = twin.run (mono, 1);
    for (int i = 0; i < both.getNumSamples(); ++i)
        ASSERT_EQ (both.getSample (0, i), both.getSample (1, i));
}

TEST (StringComb, TransportStartSilencesAndStopKeepsRinging)
{
    StringPair p;
    p.prepare (48000.0, 2);
    p.rig.setCutoffHz (300.0, 48000.0, 2);
    p.rig.setResonance (1.0);
    p.run (noise (2000), 2);
    p.l.playStateChanged (false);
    p.r.playStateChanged (false);
    // Proves that the strings still sound after the stop, so the silence checked after
    // transportStart cannot come from a natural decay.
    EXPECT_GT (peak (p.run (silence (500), 2)), 1e-3);
    p.transportStart();
    EXPECT_LT (peak (p.run (silence (1000), 2)), 1e-12);
}

TEST (StringComb, StressAllRatesAndSettings)
{
    std::vector<Setting> settings;
    // Three knob positions times two resonances give six settings; the four pushed afterwards make
    // ten.
    for (double knob : { 0.0, 0.5, 1.0 })
        for (double res : { 0.0, 1.0 })
            settings.push_back ({ knob, res, 0.0, 0.0, 0.5, 0.0 });
    settings.push_back ({ 1.0, 1.0, 1.0, 1.0, 0.0, 1.0 });
    settings.push_back ({ 0.9, 1.0, 1.0, 0.0, 1.0, -1.0 });
    settings.push_back ({ 0.2, 1.0, 0.5, 1.0, 1.0, 1.0 });
    settings.push_back ({ 2.0, 3.0, -2.0, 5.0, -3.0, 4.0 }); // bound values outside their ranges
    stressPair ([] { return std::make_unique<StringPair>(); }, settings, { 768, 4.0, true });
    stressPair ([] { return std::make_unique<StringPair>(); }, { { 0.5, 0.0 }, { 0.7, 0.8, 0.3, 0.5, 0.2, 0.4 } },
                { 768, 4.0, false, { 96000.0 }, { 1, 2 } });
}
