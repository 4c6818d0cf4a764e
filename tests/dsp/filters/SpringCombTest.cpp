/*
 * Drives a left and a right SpringComb, bound to the cells of one rig, and checks first the
 * coefficients and then the sound they give. A test writes sliders, cutoff or resonance into the
 * rig, then either calls updateCoefficients and reads the filter's members, or renders a buffer
 * with run and measures it. Polarities glide over 4800 updates at 48 kHz, so a test that needs a
 * settled TYPE has to spend at least that many updates before it measures.
 */
#include "dsp/filters/SpringComb.h"

#include "CombStress.h"

#include <gtest/gtest.h>

using namespace combtest;

namespace
{
// The right instance needs channel 1 to get mirrored odd and even weights; StereoWeightsMirror
// depends on it.
struct SpringPair : BoundPair<SpringComb>
{
    SpringPair() { r.channel = 1; }
};

/** TYPE slider value in the middle of step n (0..5). */
double typeValue (int n) { return -1.0 + 0.4 * n; }
} // namespace

TEST (SpringComb, TypeStepsAndPolarities)
{
    // A step includes its lower edge: -0.81 is still step 0 and -0.8 is already step 1. The top
    // step takes in 1.0 instead of starting a seventh.
    const std::pair<double, int> steps[] = { { -1.0, 0 }, { -0.81, 0 }, { -0.8, 1 }, { -0.001, 2 }, { 0.0, 3 },
                                             { 0.4, 4 }, { 0.8, 5 }, { 1.0, 5 } };
    for (auto [ty, n] : steps)
        EXPECT_EQ (SpringComb::typeIndex (ty), n) << ty;

    // After a full glide the polarities are those of the TYPE table.
    const double expected[6][3] = { { -1, 1, 1 }, { -1, 1, -1 }, { -1, -1, -1 }, { 1, -1, -1 }, { 1, 1, -1 }, { 1, 1, 1 } };
    SpringPair p;
    p.prepare (48000.0, 1);
    for (int n = 0; n < 6; ++n)
    {
        p.rig.left.sliderD = typeValue (n);
        // 4800 updates are the whole 0.1 s glide at 48 kHz; with fewer, the exact comparisons
        // below would see values on their way.
        for (int i = 0; i < 4800; ++i)
            p.l.updateCoefficients();
        for (int s = 0; s < 3; ++s)
            EXPECT_DOUBLE_EQ (p.l.polarity[s], expected[n][s]) << "type " << n << " s" << s + 1;
        EXPECT_DOUBLE_EQ (p.l.delayMultiplier, expected[n][0] > 0 ? 2.0 : 1.0);
    }
}

TEST (SpringComb, PolarityGlidesOverATenthOfASecondAtAnyFactor)
{
    // The same 4800 updates must complete the glide at factors 1 and 8, so its length counts
    // updates and does not grow with oversampling.
    for (int factor : { 1, 8 })
    {
        SpringPair p;
        p.prepare (48000.0, factor);
        p.rig.left.sliderD = typeValue (5);
        for (int i = 0; i < 4800; ++i)
            p.l.updateCoefficients();
        ASSERT_DOUBLE_EQ (p.l.polarity[0], 1.0);

        p.rig.left.sliderD = typeValue (0); // s1 from +1 to -1
        double last = 1.0;
        for (int i = 1; i <= 4800; ++i)
        {
            p.l.updateCoefficients();
            EXPECT_LE (p.l.polarity[0], last);
            last = p.l.polarity[0];
            if (i == 2400) // half way along the quadratic: (1 - 0.5)^2 of the way left
                EXPECT_NEAR (p.l.polarity[0], 0.25 * 1.0 + 0.75 * -1.0, 1e-9);
        }
        EXPECT_DOUBLE_EQ (p.l.polarity[0], -1.0);
    }
}

TEST (SpringComb, StereoWeightsMirror)
{
    SpringPair p;
    p.rig.setSliders (0.0, 0.0, 1.0, 0.0);
    p.l.updateCoefficients();
    p.r.updateCoefficients();
    EXPECT_EQ (p.l.oddWeight, 1.0);
    EXPECT_EQ (p.l.evenWeight, 0.0);
    EXPECT_EQ (p.r.oddWeight, 0.0);
    EXPECT_EQ (p.r.evenWeight, 1.0);
    p.rig.setSliders (0.0, 0.0, 0.0, 0.0);
    p.l.updateCoefficients();
    p.r.updateCoefficients();
    EXPECT_EQ (p.l.oddWeight, 0.5);
    EXPECT_EQ (p.r.evenWeight, 0.5);
}

TEST (SpringComb, DelaysFormAGeometricSeries)
{
    SpringPair p;
    p.rig.left.cutoffNormalised = 0.01;
    p.rig.setSliders (1.0, 0.0, 0.0, typeValue (5));
    for (int i = 0; i < 5000; ++i)
        p.l.updateCoefficients();
    // Type 5 has a positive first polarity, hence delay multiplier 2, and 2 * (1 / 0.01) - 1 =
    // 199.
    EXPECT_NEAR (p.l.delays[0], 199.0, 1e-9);
    const double ratio = 1.151;
    // The series zigzags between the two halves of the array: delays[0] = 199, delays[8] = 229.05,
    // delays[1] = 263.64 and so on up to delays[15], the longest.
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_NEAR (p.l.delays[k + 8] / p.l.delays[k], ratio, 1e-12);
        if (k < 7)
            EXPECT_NEAR (p.l.delays[k + 1] / p.l.delays[k + 8], ratio, 1e-12);
    }
    p.rig.left.cutoffNormalised = 0.0;
    p.l.updateCoefficients();
    EXPECT_TRUE (std::isfinite (p.l.delays[15]));
}

TEST (SpringComb, LowestResonanceAtTheCutoffInBothPolarities)
{
    const double sr = 48000.0;
    SpringPair p;
    p.prepare (sr, 1);
    // Types 0 and 2 have a negative first polarity, 3 and 5 a positive one. A negative comb first
    // resonates at half the frequency of a positive one of equal delay, so the doubled delay of
    // the positive types puts both on the cutoff.
    for (int type : { 0, 2, 3, 5 })
        for (double hz : { 200.0, 1000.0 })
        {
            p.transportStart();
            p.rig.setCutoffHz (hz, sr, 1);
            p.rig.setResonance (0.9);
            p.rig.setSliders (0.0, 0.3, 0.0, typeValue (type));
            p.run (silence (6000), 1); // let the polarities settle
            const auto ir = p.run (impulse (16384, 0.1), 1);
            // The sixteen combs spread up to 1.5 % below the first one.
            EXPECT_NEAR (peakFrequency (ir, 0, 0.5 * hz, 1.5 * hz, sr, 0.002 * hz), 0.993 * hz, 0.015 * hz) << "type " << type << " at " << hz;
        }
}

TEST (SpringComb, TransportStartEmptiesAllLines)
{
    SpringPair p;
    p.prepare (48000.0, 1);
    p.rig.setCutoffHz (200.0, 48000.0, 1);
    p.rig.setResonance (1.0);
    p.run (noise (3000), 1);
    // Stopping must leave the tail ringing. This also proves that the lines still hold sound,
    // without which the silence after transportStart would show nothing.
    p.l.playStateChanged (false);
    p.r.playStateChanged (false);
    EXPECT_GT (peak (p.run (silence (300), 1)), 1e-4);
    p.transportStart();
    EXPECT_LT (peak (p.run (silence (2000), 1)), 1e-12);
}

TEST (SpringComb, StressAllRatesAndSettings)
{
    std::vector<Setting> settings;
    for (double knob : { 0.0, 0.5, 1.0 })
        for (double res : { 0.0, 1.0 })
            settings.push_back ({ knob, res, 0.0, 0.0, 0.0, typeValue (0) });
    for (int type = 1; type < 6; ++type)
        settings.push_back ({ 0.6, 1.0, type % 2 == 0 ? 1.0 : 0.0, type < 3 ? 1.0 : 0.0, 1.0, typeValue (type) });
    settings.push_back ({ 2.0, 3.0, -2.0, 5.0, -3.0, 4.0 }); // bound values outside their ranges
    StressOptions options { 768, 2.0, true };
    options.reusePair = true;
    stressPair ([] { return std::make_unique<SpringPair>(); }, settings, options);
    stressPair ([] { return std::make_unique<SpringPair>(); }, { { 0.5, 0.0 }, { 0.8, 0.8, 0.5, 0.5, 0.5, 0.2 } },
                { 768, 2.0, false, { 48000.0 }, { 1, 2 } });
}
