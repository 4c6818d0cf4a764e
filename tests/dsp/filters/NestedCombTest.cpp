/*
 * Drives a stereo pair of NestedComb filters through a shared rig and checks the computed delays
 * and topology, then the rendered audio. The rig's left and right records hold the control values,
 * and the filters read them when updateCoefficients runs, so the coefficient tests set a value,
 * call it and inspect the fields directly. The audio tests prepare the pair first, set the
 * controls, then run a generated buffer. The last test hands a pair factory and a settings list to
 * a shared stress helper.
 */
#include "dsp/filters/NestedComb.h"

#include "CombStress.h"

#include <gtest/gtest.h>

using namespace combtest;

namespace
{
struct NestedPair : BoundPair<NestedComb, PooledPair>
{
    long long capacityFor (double sr, int factor) const override { return linesFor (12, 1.5, sr, factor); }
};
} // namespace

TEST (NestedComb, DelaysFollowCutoffAndSymmetry)
{
    NestedPair p;
    p.prepare (48000.0, 1);
    struct Case
    {
        double fc, symmetry, outer, inner;
    };
    // The total is 1/fc - 2, never below 0, and symmetry divides it: outer takes (1 - symmetry),
    // inner takes symmetry. For fc 0.1 and symmetry 0.25 the total is 8, giving 6 and 2.
    const Case cases[] = {
        { 0.5, 0.3, 0.0, 0.0 }, { 0.9, 0.0, 0.0, 0.0 }, // at or above half Nyquist every delay is 0
        { 0.01, 0.0, 98.0, 0.0 }, { 0.01, 1.0, 0.0, 98.0 }, { 0.1, 0.25, 6.0, 2.0 },
    };
    for (const auto& c : cases)
    {
        p.rig.left.cutoffNormalised = c.fc;
        p.rig.setSliders (0.0, 0.0, c.symmetry, 0.0);
        p.l.updateCoefficients();
        EXPECT_NEAR (p.l.outerDelay, c.outer, 1e-9);
        EXPECT_NEAR (p.l.innerDelay, c.inner, 1e-9);
    }
    // A cutoff of 0 would make 1/fc infinite, so this holds the filter to a finite delay.
    p.rig.left.cutoffNormalised = 0.0;
    p.l.updateCoefficients();
    EXPECT_TRUE (std::isfinite (p.l.outerDelay));
}

TEST (NestedComb, TypeRoundsToTheNearestTopology)
{
    NestedPair p;
    // The slider times 19, rounded: 0.026 gives 0.494 and stays at 0, 0.027 gives 0.513 and moves
    // to 1, and the tie 9.5 goes up to 10.
    const std::pair<double, int> cases[] = { { 0.0, 0 }, { 0.026, 0 }, { 0.027, 1 }, { 0.5, 10 }, { 0.97, 18 }, { 1.0, 19 } };
    for (auto [ty, topology] : cases)
    {
        p.rig.left.sliderA = ty;
        p.l.updateCoefficients();
        EXPECT_EQ (p.l.requestedTopology, topology) << ty;
    }
}

TEST (NestedComb, TopologyChangeFadesThroughSilence)
{
    const double sr = 48000.0;
    NestedPair p;
    p.prepare (sr, 2);
    p.rig.setCutoffHz (500.0, sr, 2);
    p.rig.setResonance (0.5);
    p.rig.setSliders (1.0, 0.2, 0.5, 0.5);
    std::vector<double> gains;
    std::vector<int> topologies;
    p.rig.run (p.l, p.r, noise (4000), 2, 512, [&] (int) {
        gains.push_back (p.l.gain);
        topologies.push_back (p.l.currentTopology);
    });
    // 30 ms down (1440 samples), the switch at silence, 30 ms up.
    int switchAt = -1;
    for (size_t i = 1; i < topologies.size(); ++i)
        if (topologies[i] != topologies[i - 1])
            switchAt = (int) i;
    ASSERT_GT (switchAt, 0);
    EXPECT_NEAR (switchAt, 1442, 3);
    EXPECT_EQ (gains[(size_t) switchAt - 1], 0.0);
    EXPECT_EQ (topologies.back(), 19);
    EXPECT_NEAR (gains[(size_t) switchAt + 720], 0.5, 0.01);
    EXPECT_EQ (gains.back(), 1.0);
    // One step of a 1440-sample ramp is 33.33 / sr, so the bound admits that slope and catches a
    // jump in either direction.
    for (size_t i = 1; i < gains.size(); ++i)
        EXPECT_LE (std::abs (gains[i] - gains[i - 1]), 33.34 / sr);
}

TEST (NestedComb, EchoArrivesAfterTheLoopDelay)
{
    // Resonance 0: chain 0 is the outer comb's delayed, damped copy; the first echo is at 1/fc samples.
    const double sr = 48000.0;
    for (double fc : { 0.01, 0.02, 0.05 })
    {
        NestedPair p;
        p.prepare (sr, 1);
        p.rig.left.cutoffNormalised = p.rig.right.cutoffNormalised = fc;
        p.rig.setSliders (0.0, 0.0, 0.0, 0.0);
        const auto out = p.run (impulse (1000, 0.5), 1);
        int first = -1;
        // Sample 0 is skipped so that an immediate response is not taken for the echo.
        for (int i = 1; i < out.getNumSamples() && first < 0; ++i)
            if (std::abs (out.getSample (0, i)) > 0.05)
                first = i;
        EXPECT_NEAR (first, 1.0 / fc, 2.0) << fc;
    }
}

TEST (NestedComb, TransportStartEmptiesEverything)
{
    NestedPair p;
    p.prepare (44100.0, 1);
    p.rig.setCutoffHz (300.0, 44100.0, 1);
    p.rig.setResonance (1.0);
    p.rig.setSliders (1.0, 0.0, 0.5, 1.0);
    p.run (noise (5000), 1);
    p.transportStart();
    EXPECT_LT (peak (p.run (silence (1000), 1)), 1e-12);
}

TEST (NestedComb, StressAllRatesAndSettings)
{
    std::vector<Setting> settings;
    for (double knob : { 0.0, 0.5, 1.0 })
        for (double res : { 0.0, 1.0 })
            settings.push_back ({ knob, res, 0.0, 0.0, 0.0, 0.0 });
    for (double ty : { 0.25, 0.5, 1.0 })
        settings.push_back ({ 0.6, 1.0, ty, 1.0, 1.0, -1.0 });
    settings.push_back ({ 0.4, 1.0, 1.0, 0.0, 0.5, 1.0 });
    settings.push_back ({ 2.0, 3.0, -2.0, 5.0, -3.0, 4.0 }); // bound values outside their ranges
    stressPair ([] { return std::make_unique<NestedPair>(); }, settings, { 768, 12.0, true });
    stressPair ([] { return std::make_unique<NestedPair>(); }, { { 0.5, 0.0 }, { 0.8, 0.7, 0.6, 0.3, 0.5, 0.5 } },
                { 768, 12.0, false, { 48000.0 }, { 1, 4 } });
}
