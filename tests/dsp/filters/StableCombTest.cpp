/*
 * Checks StableComb's gain, damping and delay laws, then measures its pitch, channel coupling,
 * reset and behaviour when delay memory runs short. Both channels take their lines from one pool
 * and each reads what the other exports, so they have to be linked before they run. The pitch test
 * confirms by ear-independent measurement what the coefficient test only implies: shortening the
 * loop for the damping pole keeps the first peak on the cutoff.
 */
#include "dsp/filters/StableComb.h"

#include "CombStress.h"

#include <gtest/gtest.h>

using namespace combtest;

namespace
{
// Each side's partner points into the other side, so both instances must stay in place for as long
// as the pair is used.
struct StablePair : BoundPair<StableComb, PooledPair>
{
    StablePair()
    {
        l.partner = &r.exported;
        r.partner = &l.exported;
    }
    long long capacityFor (double sr, int factor) const override { return linesFor (1, 4.0, sr, factor); }
};
} // namespace

TEST (StableComb, CoefficientLaws)
{
    StablePair p;
    p.prepare (48000.0, 2);
    p.rig.setCutoffHz (1000.0, 48000.0, 2);
    // Resonance may go past 1, but the gain then rises more slowly: 1.2 gives about 1.043, which
    // is still above unity.
    for (auto [res, gain] : { std::pair { 0.0, 0.0 }, { 1.0, 1.0 }, { 1.2, 1.0434783 } })
    {
        p.rig.setResonance (res);
        p.l.updateCoefficients();
        EXPECT_NEAR (p.l.feedbackGain, gain, 1e-7);
    }
    // DAMP 0 barely damps; a stronger DAMP lengthens the compensation, never below 0 delay.
    p.rig.setSliders (0.0, 0.0, 0.0, 0.0);
    p.l.updateCoefficients();
    const double lightDelay = p.l.loopDelay;
    EXPECT_LT (p.l.pole, 0.3);
    p.rig.setSliders (0.0, 1.0, 0.0, 0.0);
    p.l.updateCoefficients();
    EXPECT_GT (p.l.pole, 0.9);
    // The damping pole delays the signal too, so the line gives up that much to keep the whole
    // loop at one period.
    EXPECT_LT (p.l.loopDelay, lightDelay);
    EXPECT_GE (p.l.loopDelay, 0.0);

    // Cutoff 0 needs an infinite delay: it is finite and reads clamp at the line's maximum.
    p.rig.left.cutoffNormalised = 0.0;
    p.l.updateCoefficients();
    EXPECT_TRUE (std::isfinite (p.l.loopDelay));
}

TEST (StableComb, FundamentalSitsOnTheCutoff)
{
    // Measured on the impulse response at factor 1: the first comb peak is at the cutoff, whatever the damping.
    const double sr = 48000.0;
    struct Case
    {
        double hz, damp;
    };
    const Case cases[] = { { 200.0, 0.0 }, { 1000.0, 0.0 }, { 1000.0, 0.6 }, { 3000.0, 0.3 }, { 3000.0, 0.8 }, { 500.0, 1.0 } };
    for (const auto& c : cases)
    {
        // A new pair for each case keeps the tail of the previous one out of the impulse response.
        StablePair p;
        p.prepare (sr, 1);
        p.rig.setCutoffHz (c.hz, sr, 1);
        p.rig.setResonance (0.9);
        p.rig.setSliders (0.0, c.damp, 0.0, 0.0);
        const auto ir = p.run (impulse (16384, 0.1), 1);
        // The search range leaves out the next comb peak at twice the cutoff: for 1000 Hz it
        // covers 700 to 1300 Hz.
        const double found = peakFrequency (ir, 0, 0.7 * c.hz, 1.3 * c.hz, sr);
        EXPECT_NEAR (found, c.hz, 0.015 * c.hz) << c.hz << " Hz, damp " << c.damp;
        // 1.5 times the cutoff lies midway between the first two peaks, where a comb is weakest.
        EXPECT_GT (toDb (responseAt (ir, 0, c.hz, sr)) - toDb (responseAt (ir, 0, 1.5 * c.hz, sr)), 6.0)
            << c.hz << " Hz, damp " << c.damp;
    }
}

TEST (StableComb, CrossFeedbackCouplesTheChannels)
{
    for (double cross : { 0.0, 1.0 })
    {
        StablePair p;
        p.prepare (48000.0, 1);
        p.rig.setCutoffHz (2000.0, 48000.0, 1);
        p.rig.setResonance (0.8);
        p.rig.setSliders (0.0, 0.2, cross, 0.0);
        auto in = impulse (4000, 0.5);
        // With the right input silent, sound on the right can only have come through the partner
        // link. At cross 0 it must be exactly zero, not just quiet.
        in.clear (1, 0, in.getNumSamples());
        const auto out = p.run (in, 1);
        if (cross == 0.0)
            EXPECT_EQ (rms (out, 1), 0.0);
        else
            EXPECT_GT (rms (out, 1), 1e-4);
    }
}

TEST (StableComb, TransportStartEmptiesTheLoop)
{
    StablePair p;
    p.prepare (48000.0, 1);
    p.rig.setCutoffHz (300.0, 48000.0, 1);
    p.rig.setResonance (1.0);
    p.run (noise (4000), 1);
    p.transportStart();
    EXPECT_LT (peak (p.run (silence (2000), 1)), 1e-12);
}

TEST (StableComb, PoolTooSmallIsRefusedNotOverrun)
{
    StablePair p;
    // The pair is set up by hand here, so that the pool can be given less memory than two lines
    // need.
    p.l.setDelayPool (&p.pool);
    p.r.setDelayPool (&p.pool);
    FilterRig::preparePair (p.l, p.r, 48000.0, 1);
    DelayMemoryPool::Block block;
    // One line takes 48000 * 4 + 5 = 192005 samples. The left allocates first and fits; the 100
    // samples left over cannot hold the right's line, yet the right must still run and give finite
    // output.
    ASSERT_TRUE (block.allocate (48000 * 4 + 5 + 100)); // room for one line, not two
    p.pool.adopt (block);
    p.l.allocateDelayLines (1, 48000.0);
    p.r.allocateDelayLines (1, 48000.0);
    EXPECT_LE (p.pool.used, p.pool.capacity);
    p.rig.setResonance (1.0);
    const auto out = p.run (noise (3000), 1);
    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (rms (out, 0), 0.0);
}

TEST (StableComb, StressAllRatesAndSettings)
{
    std::vector<Setting> settings;
    for (double knob : { 0.0, 0.5, 1.0 })
        for (double res : { 0.0, 1.2 })
            settings.push_back ({ knob, res, 0.0, 0.0, 0.0, 0.0 });
    settings.push_back ({ 0.3, 1.2, 1.0, 1.0, 1.0, 0.0 });
    settings.push_back ({ 0.8, 1.0, 0.5, 0.5, 0.5, 0.0 });
    settings.push_back ({ 1.0, 1.2, 1.0, 0.0, 1.0, 0.0 });
    settings.push_back ({ 2.0, 3.0, -2.0, 5.0, -3.0, 4.0 }); // bound values outside their ranges
    // These settings include resonance 1.2, where the feedback gain is above 1, so no decay can be
    // expected of them.
    stressPair ([] { return std::make_unique<StablePair>(); }, settings, { 768, 8.0, true });

    // Below full resonance the comb decays.
    stressPair ([] { return std::make_unique<StablePair>(); }, { { 0.5, 0.0 }, { 0.9, 0.7, 1.0, 0.5, 0.5 } },
                { 768, 8.0, false, { 48000.0 }, { 1, 4 } });
}

TEST (StableComb, FullResonanceRingsBounded)
{
    StablePair p;
    expectFullResonanceRingsBounded (p, 48000.0, 0.0);
}
