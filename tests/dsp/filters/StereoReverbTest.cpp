#include "dsp/filters/MiniSkeld.h"

#include "CombStress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace combtest;

namespace
{
struct ReverbPair : PooledPair
{
    ReverbPair()
    {
        bind (l, rig.left);
        bind (r, rig.right);
        l.network.partner = &r.network.exported;
        r.network.partner = &l.network.exported;
        l.network.shareLinesWith (r.network);
    }
    template <typename W>
    void bind (W& w, FilterRig::Channel& c)
    {
        w.input = &c.input;
        w.sliderD = &c.sliderD;
        w.bpm = &bpm;
        auto& n = w.network;
        n.output = &c.output;
        n.cutoffNormalised = &c.cutoffNormalised;
        n.resonance = &c.resonance;
        n.sliderA = &c.sliderA;
        n.sliderB = &c.sliderB;
        n.sliderC = &c.sliderC;
        n.roomTone = &roomTone;
        n.dryShare = &dryShare;
    }
    long long capacityFor (double sr, int factor) const override
    {
        return linesFor (CrossFDNReverb::numLines, 1.5, sr, factor) + 2LL * (23LL * (int) sr * factor + 5);
    }
    int effectiveFactor (int) const override { return 1; }
    FilterBaseClass& left() override { return l; }
    FilterBaseClass& right() override { return r; }

    double bpm = 120.0, roomTone = 0.25, dryShare = -1.0;
    MiniSkeldLeft l;
    MiniSkeldRight r;
};

/** Samples until the smoothed envelope of the left output falls 40 dB below its peak. */
int decayTime (const juce::AudioBuffer<double>& out)
{
    double env = 0.0, top = 0.0;
    int topAt = 0, below = -1;
    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        env = std::max (std::abs (out.getSample (0, i)), env * 0.999);
        if (env > top)
        {
            top = env;
            topAt = i;
            below = -1;
        }
        else if (below < 0 && env < top * 0.01)
            below = i;
    }
    return below < 0 ? out.getNumSamples() : below - topAt;
}
} // namespace

TEST (StereoReverb, RightNetworkHasItsOwnFactors)
{
    CrossFDNReverb left;
    CrossFDNReverbR right;
    EXPECT_DOUBLE_EQ (left.diffusionFactors[0], 0.113318741084534);
    EXPECT_DOUBLE_EQ (right.diffusionFactors[0], 0.6401875863825904);
    EXPECT_DOUBLE_EQ (right.unitFactors[0][0], 0.7966876141650325);
    EXPECT_DOUBLE_EQ (right.unitFactors[2][1], 0.18999565896001522);
    EXPECT_DOUBLE_EQ (right.unitFactors[4][0], 0.6906590996954839);
    EXPECT_DOUBLE_EQ (right.unitFactors[6][2], 0.07106876473188671);
    int differ = 0;
    for (int i = 0; i < 3; ++i)
        differ += left.diffusionFactors[i] != right.diffusionFactors[i];
    for (int d = 0; d < 8; ++d)
        for (int j = 0; j < 3; ++j)
            differ += left.unitFactors[d][j] != right.unitFactors[d][j];
    EXPECT_EQ (differ, 7);
}

TEST (StereoReverb, CoefficientLaws)
{
    ReverbPair p;
    p.prepare (48000.0, 1);
    struct Case
    {
        double diffuse, res, allPass, gain;
    };
    for (const auto& c : { Case { 0.0, 0.0, -0.25, 0.0 }, Case { 1.0, 1.0, -0.5, 0.5005 }, Case { 0.5, 0.5, -0.375, 0.375375 } })
    {
        p.rig.setResonance (c.res);
        p.rig.setSliders (c.diffuse, 0.0, 0.0, 0.0);
        p.l.updateCoefficients();
        EXPECT_DOUBLE_EQ (p.l.network.allPassCoefficient, c.allPass);
        EXPECT_NEAR (p.l.network.matrixGain, c.gain, 1e-12);
        EXPECT_EQ (p.l.network.dry, 0.0);
    }
    p.rig.setSliders (0.0, 0.0, 0.0, 0.0);
    p.l.updateCoefficients();
    EXPECT_EQ (p.l.network.diffusionScale, 0.0); // DIFFUSE 0: no diffusion delay
    EXPECT_EQ (p.l.network.depth[0], 0.0);       // DETUNE 0: no modulation
    p.rig.left.cutoffNormalised = 0.0;
    p.l.updateCoefficients();
    EXPECT_TRUE (std::isfinite (p.l.network.roomScale));
}

TEST (StereoReverb, DetuneDepthFollowsTheKnobAndTheRate)
{
    // The depth is kept while DETUNE holds: it must still follow every move and a new rate.
    ReverbPair p;
    struct Step
    {
        double rate, detune;
    };
    for (const auto& s : { Step { 48000.0, 0.0 }, Step { 48000.0, 0.8 }, Step { 48000.0, 0.0 }, Step { 48000.0, 0.3 },
                           Step { 96000.0, 0.3 }, Step { 44100.0, 1.0 } })
    {
        if (s.rate != p.l.sampleRate)
            p.prepare (s.rate, 1);
        p.rig.setSliders (0.5, 0.5, s.detune, 0.0);
        p.l.updateCoefficients();
        const double o = 0.012 * s.detune * s.detune;
        const double k = o / (2.0 + o);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ (p.l.network.depth[i], (1.0 - k) * o / p.l.network.increment[i]) << s.rate << " " << s.detune << " " << i;
    }
}

TEST (StereoReverb, PreDelayTargets)
{
    ReverbPair p;
    p.prepare (48000.0, 1);
    struct Case
    {
        double pd, bpm, samples;
    };
    const Case cases[] = {
        { -1.0, 120.0, 96000.0 },      // whole note at 120 bpm
        { -0.5, 120.0, 18000.0 },      // dotted eighth
        { -2.0, 60.0, 192000.0 },      // below -1 counts as -1
        { 0.0, 120.0, 0.0 },           // exactly 0 is free time
        { 0.5, 120.0, 12000.0 },       // 250 ms
        { 1.0, 120.0, 96000.0 },       // 2 s
        { -1.0, 0.0, 23.0 * 48000.0 }, // tempo 0: the longest the line holds
        { -1.0, 10.0, 23.0 * 48000.0 },
    };
    for (const auto& c : cases)
    {
        p.rig.left.sliderD = c.pd;
        p.bpm = c.bpm;
        EXPECT_NEAR (p.l.preDelayTarget(), c.samples, 1e-6) << c.pd << " at " << c.bpm;
    }
}

TEST (StereoReverb, PreDelayGlidesAndTransportStartJumps)
{
    const double sr = 48000.0;
    ReverbPair p;
    p.prepare (sr, 1);
    p.rig.setSliders (0.5, 0.2, 0.0, -1.0);
    p.transportStart();
    EXPECT_DOUBLE_EQ (p.l.current, 96000.0);

    p.bpm = 240.0; // tempo change: glide along 0.25 s instead of jumping
    std::vector<double> path;
    p.rig.run (p.l, p.r, silence (13000), 1, 512, [&] (int) { path.push_back (p.l.current); });
    EXPECT_NEAR (path[1], 96000.0, 100.0);
    EXPECT_NEAR (path[6000], 0.25 * 96000.0 + 0.75 * 48000.0, 50.0); // half way along the quadratic
    EXPECT_DOUBLE_EQ (path.back(), 48000.0);
}

TEST (StereoReverb, PreDelayHoldsTheSoundBack)
{
    const double sr = 44100.0;
    ReverbPair p;
    p.prepare (sr, 1);
    p.rig.setCutoffHz (1000.0, sr, 1);
    p.rig.setResonance (0.5);
    p.rig.setSliders (0.5, 0.2, 0.0, 0.5);
    p.transportStart();
    const auto out = p.run (concat (impulse (64, 0.5), silence (16000)), 1);
    const int delay = (int) (0.25 * sr);
    EXPECT_EQ (peak (out, 0, delay - 1), 0.0);
    EXPECT_GT (peak (out, delay, out.getNumSamples()), 1e-3);
}

TEST (StereoReverb, LowerCutoffMeansALargerRoomAndResonanceALongerTail)
{
    const double sr = 48000.0;
    const auto tail = [sr] (double hz, double res) {
        ReverbPair p;
        p.prepare (sr, 1);
        p.rig.setCutoffHz (hz, sr, 1);
        p.rig.setResonance (res);
        p.rig.setSliders (0.6, 0.3, 0.0, 0.0);
        p.transportStart();
        const auto out = p.run (concat (impulse (16, 0.5), silence (64000)), 1);
        EXPECT_TRUE (allFinite (out));
        return decayTime (out);
    };
    const int small = tail (4000.0, 0.8), large = tail (1000.0, 0.8);
    EXPECT_GT (large, 2 * small);
    EXPECT_GT (tail (2000.0, 0.95), 2 * tail (2000.0, 0.0));
}

TEST (StereoReverb, NetworksExchangeUnitFour)
{
    ReverbPair p;
    p.prepare (48000.0, 1);
    p.rig.setCutoffHz (2000.0, 48000.0, 1);
    p.rig.setResonance (0.8);
    p.rig.setSliders (0.5, 0.2, 0.0, 0.0);
    p.transportStart();
    auto in = concat (impulse (16, 0.5), silence (8000));
    in.clear (1, 0, in.getNumSamples());
    const auto out = p.run (in, 1);
    EXPECT_GT (rms (out, 1), 1e-5); // sound fed to the left only reaches the right through the exchange

    // Unlinked networks stay apart.
    ReverbPair apart;
    apart.l.network.partner = &apart.l.network.exported;
    apart.r.network.partner = &apart.r.network.exported;
    apart.prepare (48000.0, 1);
    apart.rig.setCutoffHz (2000.0, 48000.0, 1);
    apart.rig.setResonance (0.8);
    apart.rig.setSliders (0.5, 0.2, 0.0, 0.0);
    apart.transportStart();
    EXPECT_EQ (rms (apart.run (in, 1), 1), 0.0);
}

TEST (StereoReverb, StressAllRatesAndSettings)
{
    std::vector<Setting> settings;
    for (double knob : { 0.0, 0.5, 1.0 })
        for (double res : { 0.0, 1.0 })
            settings.push_back ({ knob, res, 0.0, 0.0, 0.0, 0.0 });
    settings.push_back ({ 0.3, 1.0, 1.0, 1.0, 1.0, -1.0 });
    settings.push_back ({ 0.8, 1.0, 1.0, 0.0, 1.0, 1.0 });
    settings.push_back ({ 0.6, 0.7, 0.5, 0.5, 0.5, -0.5 });
    settings.push_back ({ 2.0, 3.0, -2.0, 5.0, -3.0, 4.0 }); // bound values outside their ranges
    StressOptions options { 768, 4.0, true };
    options.factors = { 1 }; // the slot runs this type at factor 1 whatever the quality
    stressPair ([] { return std::make_unique<ReverbPair>(); }, settings, options);
}

// The pair runs both networks in lanes, in the lines' first pass and past it: each channel must get exactly
// what running the left network and then the right one gives, with the channels' settings apart (one room
// beyond the lines, DETUNE moving one channel's inner delays only), rooms and diffusion moving and then
// holding (the lanes keep their weights), DETUNE off on both sides while the room holds, a NaN input, the
// pre-delays equal and apart, and a restart of the transport that sends the lines back to their first pass
// over stale memory (left by another type: different in the two pools, so a stale tap read would show).
// Both channels' lines share one memory, side by side: stretches with both channels at one room and
// diffusion (each tap one slot of both; once with the fractions a hair apart) and stretches where the
// lanes pair runs its channels one by one and then goes back to lanes, in the first pass and past it.
TEST (StereoReverb, LanesMatchChannelByChannelPastTheFirstPass)
{
    constexpr double sr = 8000.0; // short lines: the first pass ends after 12,005 samples
    ReverbPair lanes, plain;
    for (auto* p : { &lanes, &plain })
    {
        p->prepare (sr, 1);
        p->transportStart();
    }

    std::uint32_t seed = 7u;
    const auto noise = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return (double) seed / 4294967296.0 - 0.5;
    };
    const auto identical = [] (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; };

    bool sawLanes = false;
    int mismatches = 0;
    for (int i = 0; i < 36000 && mismatches < 5; ++i)
    {
        if (i == 26000)
        {
            for (auto* p : { &lanes, &plain })
            {
                auto& pool = p->pool;
                for (int k = 0; k < pool.capacity; ++k)
                    pool.banks[0][k] = p == &lanes ? std::numeric_limits<double>::quiet_NaN() : 1.0e3 * (k % 7 - 3);
                p->transportStart();
            }
        }

        const double l = noise(), r = i == 20000 ? std::numeric_limits<double>::quiet_NaN() : noise();
        for (auto* p : { &lanes, &plain })
        {
            auto& rig = p->rig;
            const double phase = i / 3000.0;
            // One room and diffusion on both channels (DETUNE off): in the first pass, past it, and with the
            // right channel's delays a hair longer (mostly the same whole samples, other weights).
            const bool shared = (i >= 9500 && i < 11000) || (i >= 23000 && i < 26500);
            const bool hair = i >= 24000 && i < 25000;
            const double sharedRoom = 0.03 + 0.01 * std::sin (2.9 * phase);
            rig.left.cutoffNormalised = shared ? sharedRoom : i < 15000 ? 0.02 + 0.015 * std::sin (phase) : 1.0e-4; // later past the lines
            const bool held = i >= 15000 && i < 19000;
            rig.right.cutoffNormalised = shared ? sharedRoom * (hair ? 1.0 - 1.0e-9 : 1.0) : held ? 0.05 : 0.05 + 0.03 * std::sin (1.7 * phase);
            rig.left.resonance = 0.9;
            rig.right.resonance = 0.5 + 0.4 * std::sin (phase);
            rig.left.sliderA = 0.6;
            rig.right.sliderA = shared ? 0.6 : held ? 0.4 : 0.5 + 0.5 * std::sin (2.3 * phase);
            rig.left.sliderB = 0.3;
            rig.right.sliderB = i < 30000 ? 0.7 : 0.2;
            rig.left.sliderC = 0.0;
            rig.right.sliderC = shared || (i >= 17000 && i < 19000) ? 0.0 : 0.8; // modulated inner delays on the right only
            // Both pre-delays at 128 samples (one read of both lines), apart for a while (two reads).
            const bool apart = (i >= 8000 && i < 9000) || (i >= 21000 && i < 22000);
            rig.left.sliderD = 0.2;
            rig.right.sliderD = apart ? 0.3 : 0.2;
            p->l.updateCoefficients();
            p->r.updateCoefficients();
            rig.left.input = l;
            rig.right.input = r;
        }
        sawLanes = sawLanes || (lanes.l.network.lanesReady() && lanes.r.network.lanesReady());
        const bool oneByOne = (i >= 10000 && i < 10300) || (i >= 24500 && i < 24800) || i == 12003; // and the sample before the wrap, which runs in lanes
        if (oneByOne)
        {
            lanes.l.process();
            lanes.r.process();
        }
        else
        {
            lanes.l.processStereo (lanes.r);
        }
        plain.l.process();
        plain.r.process();
        for (const bool right : { false, true })
        {
            const double got = right ? lanes.rig.right.output : lanes.rig.left.output;
            const double want = right ? plain.rig.right.output : plain.rig.left.output;
            if (! identical (got, want))
            {
                ++mismatches;
                ADD_FAILURE() << "sample " << i << (right ? " right: " : " left: ") << got << " vs " << want;
            }
        }
    }
    EXPECT_TRUE (sawLanes);
    EXPECT_FALSE (lanes.l.network.lanesReady()) << "the restart's first pass is still running";
}
