/*
 * Measures three phaser filters, either by rendering an impulse or noise through a stereo pair or
 * by stepping updateCoefficients and reading coefficients, counts and fade state. Each pair
 * couples two filters to a rig whose channel records hold the control values, so a test changes a
 * slider or the cutoff and the filters pick it up on the next update. Fades advance with the
 * update calls, which is why several tests loop over updateCoefficients without processing audio.
 * Stability and extreme-value checks go to shared helpers that take the pair type as a template
 * argument.
 */
#include "dsp/filters/ResponseMeasure.h"

#include "dsp/filters/MultiPhaser.h"
#include "dsp/filters/NestedAllpassPhaser.h"
#include "dsp/filters/ZFPhaser.h"
#include "dsp/filters/RunsAgainstSubSamples.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sr = 48000.0;

struct StagePair : filtertest::RigPair<ZFPhaser>
{
    // The default of 2 matches stage 0 of MultiPhaser (peakCount 2, stageCount 4), which the
    // sample-by-sample comparison of the two filters relies on.
    int loopSections = 2;
    StagePair()
    {
        // depth and spread are not among the names bindChannel covers, so they are pointed at
        // sliders D and B here. The pointers lead into rig, which must therefore outlive both
        // filters.
        for (auto [f, c] : { std::pair { &left, &rig.left }, { &right, &rig.right } })
        {
            f->depth = &c->sliderD;
            f->spread = &c->sliderB;
        }
    }
    // The second count is twice the first, the same ratio the stages of MultiPhaser keep. Changing
    // loopSections has no effect on the filters until this runs.
    void configure()
    {
        left.setSectionCounts (loopSections, 2 * loopSections);
        right.setSectionCounts (loopSections, 2 * loopSections);
    }
};

struct NextPhasePair : filtertest::RigPair<MultiPhaser>
{
    NextPhasePair()
    {
        // The last two arguments are sliders D and B, the same ones StagePair uses for depth and
        // spread, so equal slider settings drive both kinds of pair alike. Slider A is left free
        // to select the stage.
        for (auto [f, c] : { std::pair { &left, &rig.left }, { &right, &rig.right } })
            f->bindChildren (&c->input, &c->output, &c->cutoffNormalised, &c->resonance, &c->sliderD, &c->sliderB);
    }
};

using NestedPair = filtertest::RigPair<NestedAllpassPhaser>;

using filtertest::label;

/** Smallest and largest magnitude over a log grid from 30 Hz to 20 kHz. */
std::pair<double, double> magnitudeRange (const std::vector<double>& h, double rate)
{
    // The 301 points include both ends, and each lies about 2.2 % above the one before; i = 150
    // falls at about 775 Hz. The starting values are beyond reach on either side, so the first
    // point replaces both.
    double lo = 1e30, hi = 0.0;
    for (int i = 0; i <= 300; ++i)
    {
        const double m = response::magnitudeAt (h, rate, 30.0 * std::pow (20000.0 / 30.0, i / 300.0));
        lo = std::min (lo, m);
        hi = std::max (hi, m);
    }
    return { lo, hi };
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Phaser stage

TEST (ZFPhaser, DepthTurnsTheAllPassIntoNotches)
{
    // Depth 0: the section chain alone, flat in magnitude. Depth +-1: dry +- all-pass, with the level
    // 0.75 applied before the chain and again at the output, so the magnitude swings between 0 and 1.125.
    for (int n : { 2, 5, 8 })
        for (double depth : { 0.0, 1.0, -1.0 })
        {
            StagePair p;
            p.loopSections = n;
            p.rig.setCutoffHz (1000.0, sr, 1);
            p.rig.setSliders (0.0, 0.3, 0.0, depth);
            const auto h = response::impulseResponse (p, sr, 1, 1 << 14, 1.0e-4, 16, [&] { p.configure(); });
            const auto [lo, hi] = magnitudeRange (h, sr);
            const std::string what = label ("stage", { (double) n, depth });
            if (depth == 0.0)
            {
                EXPECT_NEAR (lo, 1.0, 1e-3) << what;
                EXPECT_NEAR (hi, 1.0, 1e-3) << what;
            }
            else
            {
                // A notch seldom falls exactly on a grid point, so the minimum is only required to
                // come close to 0.
                EXPECT_LT (lo, 0.05) << what;
                EXPECT_NEAR (hi, 2.0 * 0.75 * 0.75, 0.01) << what;
            }
        }
}

TEST (ZFPhaser, ResonanceRaisesPeaksAndStaysBounded)
{
    double previous = 0.0;
    // Depth stays 0, where the chain alone is flat without feedback, so growth in the maximum
    // comes from resonance. Each step must add more than 0.1, not merely differ.
    for (double r : { 0.0, 0.5, 0.9 })
    {
        StagePair p;
        p.loopSections = 4;
        p.rig.setCutoffHz (1000.0, sr, 1);
        p.rig.setResonance (r);
        p.rig.setSliders (0.0, 0.0, 0.0, 0.0);
        const auto h = response::impulseResponse (p, sr, 1, 1 << 15, 1.0e-4, 16, [&] { p.configure(); });
        const double hi = magnitudeRange (h, sr).second;
        EXPECT_GT (hi, previous + 0.1) << r;
        previous = hi;
    }
}

TEST (ZFPhaser, CoefficientsAndCounts)
{
    StagePair p;
    EXPECT_EQ (p.left.peakCount, 16);
    EXPECT_EQ (p.left.stageCount, 32);
    // Only the level changes with depth: either sign at full depth gives 0.75, and depth 0 gives
    // 1. Loop gain and damping must come out the same in all three cases.
    for (auto [depth, level] : { std::pair { 1.0, 0.75 }, { -1.0, 0.75 }, { 0.0, 1.0 } })
    {
        p.rig.setSliders (0, 1.0, 0, depth);
        p.rig.setResonance (1.0);
        p.left.updateCoefficients();
        EXPECT_EQ (p.left.level, level);
        EXPECT_DOUBLE_EQ (p.left.loopGain, 1.0);
        EXPECT_DOUBLE_EQ (p.left.damping, 8.0);
    }
    // Resonance is still 1 from the loop above, so the normaliser is checked for a finite value
    // with cutoff and feedback both at 1.
    response::setNormalisedCutoff (p.rig, 1.0);
    p.left.updateCoefficients();
    EXPECT_EQ (p.left.g, p.left.tanTable.data[4000]);
    EXPECT_TRUE (std::isfinite (p.left.loopNormaliser));
}

// ---------------------------------------------------------------------------------------------
// Next Phase

TEST (MultiPhaser, StableAcrossRatesFactorsAndSettings)
{
    std::vector<filtertest::Setting> settings;
    // k / 6 lands exactly on each of the seven stages, and the sign of the depth alternates with
    // k, so neighbouring stages are tried with opposite polarity.
    for (int k = 0; k <= 6; ++k)
        settings.push_back ({ label ("peaks", { (double) k }), 0.5, 1.0, k / 6.0, 1.0, 0.0, k % 2 ? -1.0 : 1.0 });
    for (double knob : { 0.0, 1.0 })
        for (double r : { 0.0, 1.0 })
            for (double spread : { 0.0, 1.0 })
                settings.push_back ({ label ("next", { knob, r, spread }), knob, r, 1.0, spread, 0.0, -1.0 });
    response::expectStable<NextPhasePair> (settings, 1.0);
}

TEST (MultiPhaser, SelectsStageAndConfiguresCounts)
{
    // The stage is the selector times 6, rounded: 0.08 gives 0.48 and stays at 0, while 0.09 gives
    // 0.54 and moves to 1.
    const struct
    {
        double selector;
        int stage;
    } cases[] = { { 0.0, 0 }, { 0.08, 0 }, { 0.09, 1 }, { 0.5, 3 }, { 1.0, 6 } };
    for (const auto& c : cases)
    {
        NextPhasePair p;
        FilterRig::preparePair (p.left, p.right, sr, 4);
        p.rig.setSliders (c.selector, 0, 0, 0);
        // A switch needs about 1200 calls at 48 kHz, 600 down and 600 up, so 2500 let it finish
        // before the stage and the full gain are checked.
        for (int i = 0; i < 2500; ++i)
            p.left.updateCoefficients();
        EXPECT_EQ (p.left.fade.activeIndex, c.stage) << c.selector;
        EXPECT_EQ (p.left.fade.fadeGain, 1.0);
    }
    NextPhasePair p;
    for (int k = 0; k < 7; ++k)
    {
        EXPECT_EQ (p.left.stages[k].peakCount, k + 2);
        EXPECT_EQ (p.left.stages[k].stageCount, 2 * (k + 2));
    }
    EXPECT_EQ (p.left.getNumChildren(), 7);
}

TEST (MultiPhaser, SwitchFadesThroughSilenceAndResetsEveryStage)
{
    NextPhasePair p;
    FilterRig::preparePair (p.left, p.right, sr, 1);
    p.rig.setCutoffHz (800.0, sr, 1);
    auto noise = filtertest::noise (4000, 5, 0.5);
    p.rig.run (p.left, p.right, noise, 1);
    // Shows that the noise left something in the state of stage 0; otherwise the later check that
    // the switch clears it would prove nothing.
    EXPECT_NE (p.left.stages[0].s1[0], 0.0);

    // Ask for 8 peaks: one full-gain call, 600 steps down, one silent switch (all stages cleared), 600 up.
    p.rig.setSliders (1.0, 0, 0, 0);
    std::vector<double> gains;
    bool clearedAtSwitch = false;
    // Call 0 is still at full gain, calls 1 to 600 step down, call 601 switches, and the rise ends
    // at call 1201. The request for stage 0 made at 700 can only start a new fade after that, and
    // the 98 calls left are far too few to reach its switch, so stage 6 is still active at the
    // end.
    for (int i = 0; i < 1300; ++i)
    {
        p.left.updateCoefficients();
        gains.push_back (p.left.fade.fadeGain);
        if (p.left.fade.activeIndex == 6 && ! clearedAtSwitch)
            clearedAtSwitch = p.left.stages[0].s1[0] == 0.0 && p.left.stages[6].s2[0] == 0.0;
        if (i == 700)
            p.rig.setSliders (0.0, 0, 0, 0); // ignored while fading in
    }
    EXPECT_EQ (gains[0], 1.0);
    EXPECT_EQ (gains[600], 0.0);
    EXPECT_EQ (gains[601], 0.0);
    EXPECT_TRUE (clearedAtSwitch);
    // Each step is 80 / sr, or 1/600 at 48 kHz. Call 900 is 299 steps after the switch, so the
    // gain is about 0.498.
    EXPECT_NEAR (gains[900], (900 - 601) * 80.0 / sr, 1e-9);
    EXPECT_EQ (p.left.fade.activeIndex, 6);
    for (size_t i = 1; i < 600; ++i)
        ASSERT_LE (gains[i], gains[i - 1]);
}

TEST (MultiPhaser, OutputIsTheActiveStageTimesTheFade)
{
    NextPhasePair p;
    StagePair reference;
    p.rig.setCutoffHz (1200.0, sr, 2);
    reference.rig.setCutoffHz (1200.0, sr, 2);
    for (auto* rig : { &p.rig, &reference.rig })
    {
        rig->setResonance (0.6);
        rig->setSliders (0.0, 0.4, 0.0, -0.7);
    }
    FilterRig::preparePair (p.left, p.right, sr, 2);
    FilterRig::preparePair (reference.left, reference.right, sr, 2);
    reference.configure();
    const auto in = filtertest::noise (3000, 9, 0.8);
    const auto a = p.rig.run (p.left, p.right, in, 2);
    const auto b = reference.rig.run (reference.left, reference.right, in, 2);
    // Exact equality is possible because selector 0 keeps stage 0 active with the fade at 1, so
    // both filters do the same arithmetic on the same input. Any extra gain or rounding step in
    // MultiPhaser would show here.
    for (int i = 0; i < in.getNumSamples(); ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << i;
}

// ---------------------------------------------------------------------------------------------
// Zazedoded

TEST (NestedAllpassPhaser, StableAcrossRatesFactorsAndSettings)
{
    std::vector<filtertest::Setting> settings;
    for (double knob : { 0.0, 1.0 })
        for (double r : { 0.0, 1.0 })
            for (double depth : { 0.0, 1.0 })
                settings.push_back ({ label ("nested", { knob, r, depth }), knob, r, 0.4, 0.2, depth, knob > 0.5 ? 1.0 : -1.0 });
    settings.push_back ({ "nested full", 0.5, 1.0, 1.0, 1.0, 1.0, 1.0 });
    settings.push_back ({ "nested full pinch-", 0.7, 0.8, 1.0, 1.0, 0.5, -1.0 });
    response::expectStable<NestedPair> (settings, 1.0, [] (const filtertest::Setting& s) { return s.resonance >= 1.0; }, 1024, 0.12,
                                        { { 44100.0, 1 }, { 48000.0, 4 }, { 192000.0, 1 } });
}

TEST (NestedAllpassPhaser, CountsAndStartUpChange)
{
    // Counts move in steps of two: inner is 2 + 2 * round (5 * nests), outer is 1 + 2 * round (5 *
    // peaks). For 0.5 the product 2.5 rounds to 3, giving 8 and 7; 0.09 gives 0.45 and leaves
    // inner at 2, while 0.11 gives 0.55 and raises outer to 3.
    const struct
    {
        double nests, peaks;
        int inner, outer;
    } cases[] = { { 0, 0, 2, 1 }, { 1, 1, 12, 11 }, { 0.5, 0.5, 8, 7 }, { 0.09, 0.11, 2, 3 } };
    for (const auto& c : cases)
    {
        NestedPair p;
        FilterRig::preparePair (p.left, p.right, sr, 4);
        // Preparing leaves both counts at 0, so the first real counts arrive as a change and pass
        // through the fade. The 1300 calls below cover its roughly 1200 steps.
        EXPECT_EQ (p.left.innerCount, 0);
        EXPECT_EQ (p.left.outerCount, 0);
        p.rig.setSliders (c.nests, c.peaks, 0, 0);
        for (int i = 0; i < 1300; ++i)
            p.left.updateCoefficients();
        EXPECT_EQ (p.left.innerCount, c.inner);
        EXPECT_EQ (p.left.outerCount, c.outer);
        EXPECT_EQ (p.left.fade.fadeGain, 1.0);
        EXPECT_EQ (p.left.tapIndex, 3);
    }
}

TEST (NestedAllpassPhaser, CoefficientLimits)
{
    NestedPair p;
    FilterRig::preparePair (p.left, p.right, sr, 8);
    response::setNormalisedCutoff (p.rig, 0.5); // 8 x 0.5 = 4: held at 0.95
    p.rig.setSliders (0, 0, 0, -1.0);
    p.rig.setResonance (0.7);
    p.left.updateCoefficients();
    // With the product held at 0.95 the cosine argument stays short of pi, so the inner
    // coefficient is about 0.9968 and not 1. The outer one is likewise held at -0.95 although
    // slider D asks for -1.
    EXPECT_DOUBLE_EQ (p.left.innerCoefficient, -std::cos (M_PI * std::sqrt (0.95)));
    EXPECT_DOUBLE_EQ (p.left.outerCoefficient, -0.95);
    EXPECT_EQ (p.left.feedback, 0.7);
}

TEST (NestedAllpassPhaser, DryPathIsAnAllPassAndDepthMakesNotches)
{
    // Resonance 0, DEPTH 0: the output is the delayed all-pass chain, flat in magnitude.
    // DEPTH 1: dry minus the delayed chain, 0 to 2.
    for (double depth : { 0.0, 1.0 })
    {
        NestedPair p;
        p.rig.setCutoffHz (2000.0, sr, 1);
        p.rig.setSliders (0.4, 0.4, depth, 0.6);
        const auto h = response::impulseResponse (p, sr, 1, 1 << 14, 1.0e-3);
        const auto [lo, hi] = magnitudeRange (h, sr);
        if (depth == 0.0)
        {
            EXPECT_NEAR (lo, 1.0, 1e-3);
            EXPECT_NEAR (hi, 1.0, 1e-3);
        }
        else
        {
            EXPECT_LT (lo, 0.1);
            EXPECT_GT (hi, 1.9);
        }
    }
}

TEST (NestedAllpassPhaser, EveryDelayIsOneHostSampleAtAnyFactor)
{
    // The response at factor 4 is the factor-1 response with its taps four sub-samples apart.
    auto responseAt = [] (int factor)
    {
        NestedPair p;
        p.rig.setCutoffHz (1500.0, sr, factor);
        p.rig.setResonance (0.5);
        p.rig.setSliders (0.6, 0.2, 0.7, 0.3);
        return response::impulseResponse (p, sr, factor, 512, 1.0e-3);
    };
    const auto h1 = responseAt (1);
    for (int factor : { 2, 4, 8 })
    {
        const auto hf = responseAt (factor);
        // At factor 4, hf[8] must equal h1[2], and hf[9] must be exactly 0. A delay that was not a
        // whole number of host samples would put energy between the multiples of the factor.
        for (size_t i = 0; i < hf.size(); ++i)
        {
            if (i % (size_t) factor == 0)
                ASSERT_NEAR (hf[i], h1[i / (size_t) factor], 1e-9) << factor << " " << i;
            else
                ASSERT_EQ (hf[i], 0.0) << factor << " " << i;
        }
    }
}

TEST (NestedAllpassPhaser, RunsMatchSubSampleCallsAtEveryFactor)
{
    // A run takes two sub-samples at a time where the taps allow: limiter engaged (loud input, high
    // feedback), channels at the same stage counts, then NESTS apart, then PEAKS moved.
    filtertest::expectRunsMatchSubSampleCalls (19, 3000, 2.0,
                                               [] (TypePairRig& rig, int ch, int i)
                                               {
                                                   // The channel index shifts the phase of the sweep,
                                                   // so the two channels have different cutoffs at the
                                                   // same moment even while their stage counts agree.
                                                   rig.setCutoffKnob (ch, 0.6 + 0.35 * std::sin (i / 300.0 + ch));
                                                   auto& v = rig.channel[ch];
                                                   v.resonance = 0.97;
                                                   v.slider[0] = i < 1000 ? 0.5 : 0.3 + 0.4 * ch; // NESTS
                                                   v.slider[1] = i < 2000 ? 0.5 : 0.9;            // PEAKS
                                                   v.slider[2] = 0.8;
                                                   v.slider[3] = 0.9;
                                               });
}

TEST (NestedAllpassPhaser, InputClipAndCountChangeFade)
{
    // An input of 10 is clipped to 1.875 and shaped to about 1.5 before the loop.
    auto firstOutput = [] (double x)
    {
        NestedPair p;
        FilterRig::preparePair (p.left, p.right, sr, 1);
        // Lets the start-up change of counts finish, so that the single process call below runs at
        // full gain. Its delays are still empty then, and only the dry part reaches the output.
        for (int i = 0; i < 1300; ++i)
            p.left.updateCoefficients();
        p.rig.setSliders (0, 0, 0.5, 0);
        p.left.updateCoefficients();
        p.rig.left.input = x;
        return p.left.process();
    };
    const double shaped = 1.875 - 0.01618173 * std::pow (1.875, 5);
    EXPECT_NEAR (shaped, 1.5, 1e-3);
    // At DEPTH 0.5 the dry share is half of 1.5, so y is about 0.75. The output limiter divides it
    // by about 1.033, which leaves about 0.726.
    const double y = 0.5 * shaped;
    EXPECT_DOUBLE_EQ (firstOutput (10.0), y / (0.10546875 * y * y * y * y + 1.0));
    EXPECT_EQ (firstOutput (10.0), firstOutput (1.875));

    // A change of NESTS fades out for 12.5 ms, clears every state, and fades back in.
    NestedPair p;
    FilterRig::preparePair (p.left, p.right, sr, 1);
    p.rig.setSliders (0.2, 0.2, 0.5, 0.5);
    // The 3000 samples outlast the start-up fade, so the change of NESTS that follows begins from
    // full gain.
    p.rig.run (p.left, p.right, filtertest::noise (3000, 4, 0.5), 1);
    p.rig.setSliders (0.8, 0.2, 0.5, 0.5);
    int silentAt = -1;
    for (int i = 0; i < 1300; ++i)
    {
        p.left.updateCoefficients();
        if (p.left.fade.fadeState == ModelCrossfade::FadingIn && silentAt < 0)
            silentAt = i;
    }
    // One call at full gain, then 600 steps down (12.5 ms at 48 kHz), puts the turn to fading in
    // at index 601. NESTS 0.8 gives 2 + 2 * 4 = 10 inner stages.
    EXPECT_EQ (silentAt, 601);
    EXPECT_EQ (p.left.innerCount, 10);
    EXPECT_EQ (p.left.fade.fadeGain, 1.0);
}

TEST (MultiPhaser, SurvivesOutOfRangeValuesAndHugeInputs) { response::expectSurvivesWildValues<NextPhasePair>(); }
TEST (NestedAllpassPhaser, SurvivesOutOfRangeValuesAndHugeInputs) { response::expectSurvivesWildValues<NestedPair>(); }
TEST (ZFPhaser, SurvivesOutOfRangeValuesAndHugeInputs) { response::expectSurvivesWildValues<StagePair>(); }
