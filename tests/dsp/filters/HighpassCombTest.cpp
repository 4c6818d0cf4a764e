/*
 * Checks HighpassComb through the coefficients it derives from the bound controls, the gain read
 * from its impulse responses, and its behaviour under noise, extreme settings and full resonance.
 * Tests write the controls on the pair's rig, then either call updateCoefficients and read the
 * fields or push a buffer through run. Filter state survives from one run to the next, which the
 * reset test relies on.
 */
#include "dsp/filters/HighpassComb.h"

#include "CombStress.h"

#include <gtest/gtest.h>

using namespace combtest;

namespace
{
struct HighpassPair : BoundPair<HighpassComb, PooledPair>
{
    long long capacityFor (double sr, int factor) const override { return linesFor (8, 2.0, sr, factor); }
};
} // namespace

TEST (HighpassComb, CoefficientLaws)
{
    HighpassPair p;
    p.prepare (48000.0, 1);
    p.rig.setResonance (1.2);
    p.rig.left.cutoffNormalised = 0.1;
    p.rig.setSliders (1.0 / 3.0, 0.0, 0.0, 0.0);
    p.l.updateCoefficients();
    // k follows 3r / (2r + 1): resonance 1 gives exactly 1, and 1.2 goes a little above it.
    EXPECT_NEAR (p.l.k, 3.6 / 3.4, 1e-12); // about 1.0588
    EXPECT_LT (p.l.damping, 0.05);
    // A normalised cutoff of 0.1 asks for 1 / 0.1 = 10 samples, before the reduction.
    EXPECT_NEAR (p.l.combDelay, 10.0 - 0.25, 0.01); // DAMP 0: compensation near 0
    EXPECT_EQ (p.l.outputIndex, 1);

    p.rig.left.sliderA = 1.0;
    p.l.updateCoefficients();
    EXPECT_EQ (p.l.outputIndex, 3);

    p.rig.left.cutoffNormalised = 0.0; // the delay is limited by the line's maximum, not infinite
    p.l.updateCoefficients();
    EXPECT_TRUE (std::isfinite (p.l.combDelay));
}

TEST (HighpassComb, PeaksAtTheCutoffNotchesAtItsOctave)
{
    const double sr = 48000.0;
    struct Case
    {
        double hz, poles, res, damp;
        double atCutoffMin, atCutoffMax; // dB at the cutoff
        double halfCutoffMax;            // dB at half the cutoff
    };
    const Case cases[] = {
        { 1000.0, 0.0, 0.0, 0.0, -0.5, 0.5, -2.5 },   // one comb: sin (pi/4) at half the cutoff, -3 dB
        { 1000.0, 1.0, 0.0, 0.0, -0.5, 0.5, -20.0 },  // eight combs: -24 dB at half the cutoff
        { 3000.0, 1.0 / 3.0, 0.0, 0.0, -0.5, 0.5, -5.0 },
        { 500.0, 1.0, 0.7, 0.0, 6.0, 60.0, -20.0 },   // resonance lifts the peak
        { 2000.0, 1.0, 0.7, 0.6, 3.0, 60.0, -20.0 },
    };
    // A comb that subtracts a copy delayed by half a period peaks at the cutoff and cancels at DC
    // and one octave up. For 1000 Hz at 48000 the delay is 24 samples and the notch lies at 48000
    // / 24 = 2000 Hz.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.hz << " Hz poles " << c.poles << " res " << c.res << " damp " << c.damp);
        HighpassPair p;
        p.prepare (sr, 1);
        p.rig.setCutoffHz (c.hz, sr, 1);
        p.rig.setResonance (c.res);
        p.rig.setSliders (c.poles, c.damp, 0.0, 0.0);
        const auto ir = p.run (impulse (32768, 0.01), 1);
        const double at = toDb (responseAt (ir, 0, c.hz, sr) / 0.01);
        EXPECT_GT (at, c.atCutoffMin);
        EXPECT_LT (at, c.atCutoffMax);
        EXPECT_LT (toDb (responseAt (ir, 0, 0.5 * c.hz, sr) / 0.01), c.halfCutoffMax);
        // Measured against the peak and not against 0 dB, so one limit serves the resonant rows
        // too.
        EXPECT_LT (toDb (responseAt (ir, 0, 2.0 * c.hz, sr) / 0.01), at - 20.0); // notch an octave up
        EXPECT_LT (toDb (responseAt (ir, 0, 5.0, sr) / 0.01), at - 20.0);       // and at DC
    }
}

TEST (HighpassComb, ResetKeepsTheLoopTransportStartClearsIt)
{
    HighpassPair p;
    p.prepare (48000.0, 1);
    p.rig.setCutoffHz (400.0, 48000.0, 1);
    p.rig.setResonance (1.0);
    p.run (noise (3000), 1);
    p.l.reset();
    p.r.reset();
    // After reset the signal already in the loop must still be heard although the input is silent;
    // the same silence after transportStart must give practically nothing.
    EXPECT_GT (peak (p.run (silence (500), 1)), 1e-4);
    p.transportStart();
    EXPECT_LT (peak (p.run (silence (1000), 1)), 1e-12);
}

TEST (HighpassComb, StressAllRatesAndSettings)
{
    // Eleven settings: six knob and resonance pairs, four POLES positions, of which 0.5 lies
    // between two stages, and one with values out of range.
    std::vector<Setting> settings;
    for (double knob : { 0.0, 0.5, 1.0 })
        for (double res : { 0.0, 1.2 })
            settings.push_back ({ knob, res, 1.0, 0.0 });
    for (double poles : { 0.0, 1.0 / 3.0, 2.0 / 3.0, 0.5 })
        settings.push_back ({ 0.7, 1.2, poles, 1.0 });
    settings.push_back ({ 2.0, 3.0, -2.0, 5.0, -3.0, 4.0 }); // bound values outside their ranges
    stressPair ([] { return std::make_unique<HighpassPair>(); }, settings, { 768, 8.0, true });
    stressPair ([] { return std::make_unique<HighpassPair>(); }, { { 0.5, 0.0 }, { 0.9, 0.8, 1.0, 0.5 } },
                { 768, 8.0, false, { 44100.0 }, { 1, 8 } });
}

TEST (HighpassComb, FullResonanceRingsBounded)
{
    const double sr = 48000.0;
    HighpassPair p;
    const auto out = expectFullResonanceRingsBounded (p, sr, 1.0); // all eight combs
    // Measuring the last 16384 samples leaves out the start of the ring. 750 Hz lies midway
    // between the peak at 500 and the notch at 1000.
    const int n = out.getNumSamples();
    // The ring sits on the cutoff.
    EXPECT_GT (magnitudeAt (out, 0, 500.0, sr, n - 16384, n), 10.0 * magnitudeAt (out, 0, 750.0, sr, n - 16384, n));
}
