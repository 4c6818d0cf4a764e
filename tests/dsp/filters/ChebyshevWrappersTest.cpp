/*
 * Checks three wrappers around the Chebyshev cascades: one selects among four resonant children,
 * one among ten table-driven children in a low-pass and a high-pass bank, and one blends a
 * low-pass and a high-pass with separate cutoffs. The pairs bind the children to a rig slot, the
 * sliders choose response and order, and updateCoefficients() moves the crossfade on towards the
 * chosen child. Selection tests therefore call it many times before reading the index. Levels come
 * from impulse responses, and shared helpers sweep rates, extreme values and runs against single
 * sub-sample calls.
 */
#include "dsp/filters/ResponseMeasure.h"
#include "dsp/filters/RunsAgainstSubSamples.h"

#include "dsp/filters/MultiChebyshev.h"
#include "dsp/filters/MultiDoubleChebyshev.h"
#include "dsp/filters/MultiExtremeChebyshev.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sr = 48000.0;

/** A wrapper whose cascades write the slot's output and read the slot's cutoff. */
template <class Wrapper>
struct CascadeWrapperPair : filtertest::RigPair<Wrapper>
{
    // The slot addresses go to the children, so a pair must not be moved after construction. The
    // this-> is required because the members belong to a base class that depends on the template
    // parameter.
    CascadeWrapperPair()
    {
        this->left.bindChildren (&this->rig.left.output, &this->rig.left.cutoffNormalised);
        this->right.bindChildren (&this->rig.right.output, &this->rig.right.cutoffNormalised);
    }
};

using BrickWallPair = CascadeWrapperPair<MultiExtremeChebyshev>;
using RipplesPair = CascadeWrapperPair<MultiChebyshev>;

// Only the output is bound here. The wrapper works out lowCutoff and highCutoff itself from the
// slot's cutoff and the spread slider, so the children cannot read the slot's cutoff directly.
struct DoubleSlitPair : filtertest::RigPair<MultiDoubleChebyshev>
{
    DoubleSlitPair()
    {
        left.bindChildren (&rig.left.output);
        right.bindChildren (&rig.right.output);
    }
};

using filtertest::label;

// Advances the crossfade without processing audio. The default 3000 calls exceed the 552 fade-out
// steps counted in BankSwitchAndSelection by enough for the fade back in.
template <class Pair>
void settle (Pair& p, int hostSamples = 3000)
{
    for (int i = 0; i < hostSamples; ++i)
    {
        p.left.updateCoefficients();
        p.right.updateCoefficients();
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Brick Wall

TEST (MultiExtremeChebyshev, StableAcrossRatesFactorsAndSettings)
{
    std::vector<filtertest::Setting> settings;
    for (double knob : { 0.0, 1.0 })
        for (double type : { 0.0, 1.0 })
            for (double poles : { 0.0, 1.0 })
                for (double r : { 0.0, 1.0 })
                    settings.push_back ({ label ("brick", { knob, type, poles, r }), knob, r, type, poles, 0.0, 0.0 });
    settings.push_back ({ "brick mid", 0.5, 0.5, 0.0, 1.0, 0.0, 0.0 });
    settings.push_back ({ "brick mid HP", 0.5, 0.9, 1.0, 0.0, 0.0, 0.0 });
    // Resonance 1 puts a peak of about 1000 on the cutoff; at 20 Hz that rings for seconds.
    response::expectStable<BrickWallPair> (settings, 2.0e4, [] (const filtertest::Setting& s) { return s.knob == 0.0 && s.resonance == 1.0; },
                                           1024, 0.4); // 12 poles at 20 Hz answer late
}

TEST (MultiExtremeChebyshev, SelectsChildAndMapsResonance)
{
    const struct
    {
        double type, poles;
        // The child is 2 for high-pass plus 1 for the higher order, and both sliders switch at
        // 0.5: two values of 0.49 give child 0, two of 0.5 give child 3.
        int child;
    } cases[] = { { 0.0, 0.0, 0 }, { 0.0, 1.0, 1 }, { 1.0, 0.0, 2 }, { 1.0, 1.0, 3 }, { 0.49, 0.49, 0 }, { 0.5, 0.5, 3 } };
    for (const auto& c : cases)
    {
        BrickWallPair p;
        p.rig.setSliders (c.type, c.poles, 0, 0);
        settle (p);
        EXPECT_EQ (p.left.crossfade.activeIndex, c.child) << c.type << " " << c.poles;
        EXPECT_EQ (p.left.crossfade.fadeGain, 1.0);
    }
    BrickWallPair p;
    // The mapping is 2r / (r + 1), capped at 0.999: 0.5 gives 1 / 1.5, and 0.9995 would give
    // 0.99975 without the cap. The cap keeps the lift 1 / (1 - q) at 1000 or less.
    for (auto [r, mapped] : { std::pair { 0.0, 0.0 }, { 0.5, 2.0 / 3.0 }, { 1.0, 0.999 }, { 0.9995, 0.999 } })
    {
        p.rig.setResonance (r);
        p.left.updateCoefficients();
        EXPECT_NEAR (p.left.mappedResonance, mapped, 1e-12) << r;
    }
    EXPECT_EQ (p.left.getNumChildren(), 4);
    // A reset resonant cascade is a low-pass with sign -1, so these values show that the wrapper
    // has configured its high-pass child itself.
    EXPECT_EQ (p.left.highPass12.responseMode, 0);
    EXPECT_EQ (p.left.highPass12.outputSign, 1.0);
}

TEST (MultiExtremeChebyshev, MeasuredLevels)
{
    // 1.1 x 0.99 = 1.089 in the pass band; the resonant section multiplies the cutoff by 1/(1 - 2r/(r+1)).
    const struct
    {
        double type, poles, r;
        double dc, nyquist, cutoffOverPassband;
    } cases[] = {
        { 0, 0, 0.0, 1.089, 0.0, 0.99 },  { 0, 1, 0.0, 1.089, 0.0, 0.99 },  { 1, 0, 0.0, 0.0, 1.089, 0.99 },
        { 1, 1, 0.0, 0.0, 1.089, 0.99 },  { 0, 0, 0.5, 1.089, 0.0, 2.97 },  { 1, 1, 0.5, 0.0, 1.089, 2.97 },
        { 0, 1, 0.8, 1.089, 0.0, 0.99 * 9.0 },
    };
    for (const auto& c : cases)
    {
        BrickWallPair p;
        p.rig.setCutoffHz (2000.0, sr, 1);
        p.rig.setResonance (c.r);
        p.rig.setSliders (c.type, c.poles, 0, 0);
        const auto h = response::impulseResponse (p, sr, 1, 1 << 15, 1.0);
        const std::string what = label ("case", { c.type, c.poles, c.r });
        EXPECT_NEAR (response::magnitudeAt (h, sr, 0.0), c.dc, 2e-3) << what;
        EXPECT_NEAR (response::magnitudeAt (h, sr, 0.5 * sr), c.nyquist, 2e-3) << what;
        // Dividing by 1.1 removes the fixed output gain, so the table can state the lift on 0.99
        // directly.
        EXPECT_NEAR (response::magnitudeAt (h, sr, p.rig.left.cutoffNormalised * sr * 0.5) / 1.1, c.cutoffOverPassband,
                     0.01 * c.cutoffOverPassband)
            << what;
        // 12 poles: two octaves above (low-pass) or below (high-pass) the cutoff are far down.
        const double stopHz = c.type < 0.5 ? 8000.0 : 500.0;
        EXPECT_LT (response::db (response::magnitudeAt (h, sr, stopHz)), c.poles > 0.5 ? -120.0 : -60.0) << what;
    }
}

TEST (MultiExtremeChebyshev, FullScaleInputIsNotClipped)
{
    BrickWallPair p;
    p.rig.setCutoffHz (10000.0, sr, 1);
    FilterRig::preparePair (p.left, p.right, sr, 1);
    const auto out = p.rig.run (p.left, p.right, filtertest::sine (100.0, sr, 20000, 1.0), 1);
    // The 100 Hz tone lies far below the 10 kHz cutoff, so a full-scale sine should peak at the
    // pass-band gain. The first 10000 samples are left out to skip the onset.
    EXPECT_NEAR (filtertest::peak (out, 10000), 1.089, 0.01);
}

// ---------------------------------------------------------------------------------------------
// Ripples

TEST (MultiChebyshev, StableAcrossRatesFactorsAndSettings)
{
    std::vector<filtertest::Setting> settings;
    for (double peaks : { 0.0, 0.25, 0.5, 0.75, 1.0 })
        for (double type : { 0.0, 1.0 })
            settings.push_back ({ label ("ripples", { type, peaks }), 0.5, 1.0, type, peaks, 1.0, 0.0 });
    // Knob 0 goes with full resonance and drive, knob 1 with neither, so four settings cover both
    // ends of the range in both responses.
    for (double knob : { 0.0, 1.0 })
        for (double type : { 0.0, 1.0 })
            settings.push_back ({ label ("ripples12", { knob, type }), knob, knob > 0.5 ? 0.0 : 1.0, type, 1.0, knob > 0.5 ? 0.0 : 1.0, 0.0 });
    response::expectStable<RipplesPair> (settings, 1.01, {}, 1024, 0.3);
}

TEST (MultiChebyshev, BankSwitchAndSelection)
{
    RipplesPair p;
    p.rig.setSliders (0.49, 1.0, 0, 0);
    settle (p);
    // Each bank holds five children: index 4 is the last low-pass and index 9 the last high-pass.
    EXPECT_EQ (p.left.crossfade.activeIndex, 4);
    EXPECT_EQ (p.left.getNumChildren(), 10);

    // 0.5 switches to the high-pass bank through a full fade: down to 0, one silent switch, back up.
    p.rig.setSliders (0.5, 1.0, 0, 0);
    double lowest = 1.0;
    int samplesToSwitch = 0;
    for (int i = 0; i < 3000; ++i)
    {
        p.left.updateCoefficients();
        lowest = std::min (lowest, p.left.crossfade.fadeGain);
        // The count is taken after the update, so the call that makes the switch is not included;
        // the old child is still active after 553 calls.
        if (p.left.crossfade.activeIndex == 4)
            ++samplesToSwitch;
    }
    EXPECT_EQ (lowest, 0.0);
    EXPECT_EQ (p.left.crossfade.activeIndex, 9);
    EXPECT_EQ (p.left.crossfade.fadeGain, 1.0);
    EXPECT_EQ (samplesToSwitch, 1 + 552 + 0); // one steady call, then 552 fade-out steps at 44.1 kHz
    // The response belongs to the child and does not change with the selection: high-pass children
    // keep mode 0 and low-pass children mode 1.
    EXPECT_EQ (p.left.highPass8.responseMode, 0);
    EXPECT_EQ (p.left.lowPass8.responseMode, 1);
}

TEST (MultiChebyshev, ClipsInputAtZeroDriveAndSetsGains)
{
    RipplesPair p;
    p.step (1.0);
    // Even with no drive the input stage bends the signal, so 1 enters the cascades as about
    // 0.918. The small impulse in MeasuredLevels avoids this.
    EXPECT_DOUBLE_EQ (p.left.driveInput, 1.0 - 0.08192000838);
    EXPECT_EQ (p.left.postGain, 1.0);
    EXPECT_EQ (p.left.makeupGain, 1.0);

    p.rig.setSliders (0, 0, 1.0, 0);
    p.rig.setResonance (1.0);
    p.left.updateCoefficients();
    EXPECT_EQ (p.left.postGain, 17.0);
    EXPECT_DOUBLE_EQ (p.left.makeupGain, 0.25);
    EXPECT_DOUBLE_EQ (p.left.mappedResonance, 1.0);
}

TEST (MultiChebyshev, MeasuredLevels)
{
    // Small levels: the pass band sits at (rho + 1) / (2 rho) with rho from the mapped resonance.
    for (double type : { 0.0, 1.0 })
        for (double peaks : { 0.0, 0.5, 1.0 })
            for (double r : { 0.0, 0.5 })
            {
                RipplesPair p;
                p.rig.setCutoffHz (1500.0, sr, 1);
                p.rig.setResonance (r);
                p.rig.setSliders (type, peaks, 0, 0);
                const auto h = response::impulseResponse (p, sr, 1, 1 << 15, 1.0e-4);
                // For r = 0.5 this is 1.25 / 1.75 = 0.714, so rho is 3.5 and the pass band sits at
                // 4.5 / 7 = 0.643. For r = 0 the clamp below gives x = 0.001 and a level of
                // 0.9995.
                const double mapped = 2.5 * r / (1.5 * r + 1.0);
                // The same limits as the tables, whose distinct rows run from 1 to 999; without
                // the upper one, x = 1 would divide by zero in rho.
                const double x = std::min (std::max (mapped * 1000.0, 1.0), 999.0) / 1000.0;
                const double rho = 1.0 / (1.0 - x);
                const double pass = (rho + 1.0) / (2.0 * rho);
                const std::string what = label ("ripples", { type, peaks, r });
                EXPECT_NEAR (response::magnitudeAt (h, sr, type < 0.5 ? 0.0 : 0.5 * sr), pass, 2e-3) << what;
                // Both test frequencies are about three octaves into the stop band of the 1500 Hz
                // cutoff, far enough for the lowest order to pass -60 dB.
                EXPECT_LT (response::db (response::magnitudeAt (h, sr, type < 0.5 ? 12000.0 : 190.0)), -60.0) << what;
            }
}

// ---------------------------------------------------------------------------------------------
// Double-Slit

TEST (MultiDoubleChebyshev, StableAcrossRatesFactorsAndSettings)
{
    std::vector<filtertest::Setting> settings;
    for (double type : { 0.0, 0.25, 0.5, 0.75, 1.0 })
        settings.push_back ({ label ("slit", { type }), 0.5, 1.0, type, 1.0, 1.0, 1.0 });
    for (double knob : { 0.0, 1.0 })
        for (double spread : { -1.0, 1.0 })
            for (double r : { 0.0, 1.0 })
                settings.push_back ({ label ("slit", { knob, spread, r }), knob, r, 0.6, r, 0.0, spread });
    response::expectStable<DoubleSlitPair> (settings, 1.01, {}, 1024, 0.3);
}

TEST (MultiDoubleChebyshev, CoefficientCases)
{
    DoubleSlitPair p;
    p.rig.setCutoffHz (1000.0, sr, 1);
    p.rig.setSliders (1.0, 0.0, 0.0, 0.0);
    p.left.updateCoefficients();
    EXPECT_EQ (p.left.pairGain, 0.0); // the high-pass has not been updated before
    EXPECT_EQ (p.left.typeIndex, 4);
    EXPECT_EQ (p.left.typeFraction, 0.0);
    EXPECT_EQ (p.left.lowCutoff, p.rig.left.cutoffNormalised);
    EXPECT_EQ (p.left.highCutoff, p.rig.left.cutoffNormalised);
    // pairGain uses the child's pass-band gain from the previous update, so it lags by one call.
    // The second call sees rho = 1.001001001 and gives 0.9995.
    p.left.updateCoefficients();
    EXPECT_NEAR (p.left.pairGain, (1.001001001 + 1) / (2 * 1.001001001), 1e-9);

    response::setNormalisedCutoff (p.rig, 0.5);
    for (double spread : { 1.0, -1.0 })
    {
        p.rig.setSliders (0.0, 0.0, 0.0, spread);
        p.left.updateCoefficients();
        // Full spread moves the two cutoffs three octaves apart from the centre in opposite
        // directions. From 0.5, one would reach 4 and is held at 1, while the other falls to 0.5 /
        // 8 = 0.0625. A negative spread swaps them.
        EXPECT_EQ (spread > 0 ? p.left.highCutoff : p.left.lowCutoff, 1.0);
        EXPECT_NEAR (spread > 0 ? p.left.lowCutoff : p.left.highCutoff, 0.0625, 1e-6);
    }
    p.rig.setResonance (1.0);
    p.left.updateCoefficients();
    // The resonance is capped at 0.999 before it is mapped, so a setting of 1 gives 2.4975 /
    // 2.4985 = 0.9996 and not 1.
    EXPECT_NEAR (p.left.mappedResonance, 2.5 * 0.999 / (1.5 * 0.999 + 1.0), 1e-12);
}

TEST (MultiDoubleChebyshev, FiveResponsesMeasured)
{
    // Cutoff 250 Hz spread three octaves each way (31 Hz and 2 kHz), 4 poles, no ripple: DC is below both
    // cutoffs, 250 Hz between them, Nyquist above both; the levels follow the idealised response table.
    const struct
    {
        double type, below, between, above;
    } cases[] = {
        { 0.0, 1.0, 0.5, 0.0 }, { 0.25, 1.0, 0.5, 1.0 }, { 0.5, 0.0, 0.5, 0.0 }, { 0.75, 1.0, 0.0, 1.0 }, { 1.0, 0.0, 0.5, 1.0 },
        { 0.125, 1.0, 0.5, 0.5 }, // halfway between M0 and M1
    };
    const double pass = (1.001001001 + 1) / (2 * 1.001001001);
    for (const auto& c : cases)
    {
        DoubleSlitPair p;
        p.rig.setCutoffHz (250.0, sr, 1);
        p.rig.setSliders (c.type, 0.0, 0.0, 1.0);
        // The recording lasts about 1.4 s, as the lower cutoff of 31 Hz responds slowly.
        const auto h = response::impulseResponse (p, sr, 1, 1 << 16, 1.0e-4);
        const std::string what = label ("type", { c.type });
        EXPECT_NEAR (response::magnitudeAt (h, sr, 0.0), c.below * pass, 0.005) << what;
        EXPECT_NEAR (response::magnitudeAt (h, sr, 250.0), c.between * pass, 0.005) << what;
        EXPECT_NEAR (response::magnitudeAt (h, sr, 0.5 * sr), c.above * pass, 0.005) << what;
    }
}

TEST (MultiExtremeChebyshev, SurvivesOutOfRangeValuesAndHugeInputs) { response::expectSurvivesWildValues<BrickWallPair>(); }
TEST (MultiChebyshev, SurvivesOutOfRangeValuesAndHugeInputs) { response::expectSurvivesWildValues<RipplesPair>(); }
TEST (MultiDoubleChebyshev, SurvivesOutOfRangeValuesAndHugeInputs) { response::expectSurvivesWildValues<DoubleSlitPair>(); }

TEST (ChebyshevWrappers, RunsMatchSubSampleCalls)
{
    // Brick Wall, Ripples and Double-Slit step a run section by section: a cutoff sweep with TYPE, the order
    // and DRIVE moving (the model fades, channels apart for a while, so no lanes), loud input so that the
    // saturating cascades clamp.
    for (int typeId : { 4, 8, 9 })
    {
        SCOPED_TRACE (typeId);
        filtertest::expectRunsMatchSubSampleCalls (typeId, 4000, 3.0,
                                                   [] (TypePairRig& rig, int ch, int i)
                                                   {
                                                       // The knob stays within 0.05 to 0.95, and adding ch
                                                       // shifts the channels by one radian so that their
                                                       // cutoffs differ.
                                                       rig.setCutoffKnob (ch, 0.5 + 0.45 * std::sin (i / 300.0 + ch));
                                                       auto& v = rig.channel[ch];
                                                       v.resonance = i < 2000 ? 0.95 : 0.4;
                                                       // TYPE crosses 0.5 at sample 1000, which starts a
                                                       // fade in the selecting models. From 3000 on the
                                                       // channels sit at 0.2 and 0.8, on different sides of
                                                       // the switch.
                                                       v.slider[0] = i < 1000 ? 0.2 : (i < 3000 ? 0.8 : 0.2 + 0.6 * ch);
                                                       // Sweeps the full 0 to 1 range, so the order changes
                                                       // while the cutoff is moving.
                                                       v.slider[1] = 0.5 + 0.5 * std::sin (i / 700.0);
                                                       v.slider[2] = i < 2500 ? 0.7 : 0.1;
                                                       v.slider[3] = 0.3 * std::sin (i / 900.0);
                                                   });
    }
}
