/*
 * Checks two filters run as left and right pairs, the two-band ContraryBPF and the four-formant
 * VowelFilter, against hand-derived numbers. A test sets cutoff, resonance and sliders on the
 * pair's rig, and the filters read those cells through pointers. It then either calls
 * updateCoefficients() and compares the filter's fields, or takes an impulse response and compares
 * magnitudes at chosen frequencies. The knobs have to be set before updateCoefficients(), because
 * the fields under test are derived there. Stability sweeps and extreme-value runs are handed to
 * shared response helpers.
 */
#include "dsp/filters/ResponseMeasure.h"

#include "dsp/filters/ContraryBPF.h"
#include "dsp/filters/VowelFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
constexpr double sr = 48000.0;

using DuelingPair = filtertest::RigPair<ContraryBPF>;

// Adds the parameter wiring VowelFilter needs on top of the rig pair. With it, the four
// setSliders() arguments mean lips, tongue, drive and type, the order the vowel tests rely on.
struct VowelPair : filtertest::RigPair<VowelFilter>
{
    VowelPair()
    {
        // f and c are copied pointers, so the assignments reach the real filters and rig channels.
        // The filter keeps addresses of rig cells, which is why a later setSliders() takes effect
        // without wiring again.
        for (auto [f, c] : { std::pair { &left, &rig.left }, { &right, &rig.right } })
        {
            f->type = &c->sliderD;
            f->drive = &c->sliderC;
            f->lips = &c->sliderA;
            f->tongue = &c->sliderB;
            f->bindChildren();
        }
    }
};

using filtertest::label;
} // namespace

// ---------------------------------------------------------------------------------------------
// Dueling Bands

TEST (ContraryBPF, StableAcrossRatesFactorsAndSettings)
{
    // A setting holds label, knob, resonance and the four sliders, which start with poles, spread
    // and drive. The first loop visits the four pole positions; the second crosses the extremes of
    // the rest at poles 0.5, between two positions, giving 4 + 16 = 20 settings.
    std::vector<filtertest::Setting> settings;
    for (double poles : { 0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0 })
        settings.push_back ({ label ("duel poles", { poles }), 0.5, 1.2, poles, 0.0, 1.0, 0.0 });
    for (double knob : { 0.0, 1.0 })
        for (double r : { 0.0, 1.2 })
            for (double spread : { 0.0, 1.0 })
                for (double drive : { 0.0, 1.0 })
                    settings.push_back ({ label ("duel", { knob, r, spread, drive }), knob, r, 0.5, spread, drive, 0.0 });
    // Resonance 1 and above leaves the second stages undamped: they ring on within the limiters.
    response::expectStable<DuelingPair> (settings, 1.0, [] (const filtertest::Setting& s) { return s.resonance >= 1.0; });
}

TEST (ContraryBPF, CoefficientCases)
{
    DuelingPair p;
    p.rig.setCutoffHz (1000.0, sr, 1);
    p.rig.setResonance (1.0);
    p.rig.setSliders (1.0, 1.0, 1.0, 0);
    p.left.updateCoefficients();
    EXPECT_DOUBLE_EQ (p.left.damping, 0.0);
    EXPECT_NEAR (p.left.inputGain, 0.1, 1e-15);
    EXPECT_EQ (p.left.inputDrive, 3.0);
    EXPECT_EQ (p.left.outputDrive, 7.0);
    EXPECT_DOUBLE_EQ (p.left.outputCompensation, 0.25);
    // Poles 1.0 must land exactly on the last of the four settings, index 3 with nothing left
    // over, and not run one past it.
    EXPECT_EQ (p.left.poleIndex, 3);
    EXPECT_EQ (p.left.poleFraction, 0.0);
    EXPECT_NEAR (p.left.spreadFactor, 16.0, 1e-6);

    // Damping bends at resonance 1. It falls from 0.5 to 0 between 0 and 1, and a straight
    // continuation would reach -0.1 at 1.2, yet -1/70 is expected. Spread 0 still keeps the bands
    // slightly apart, with S about 1.047.
    p.rig.setResonance (1.2);
    p.rig.setSliders (0.0, 0.0, 0.0, 0);
    p.left.updateCoefficients();
    EXPECT_NEAR (p.left.damping, -1.0 / 70.0, 1e-12);
    EXPECT_NEAR (p.left.spreadFactor, std::exp2 (0.066666666666), 1e-5);

    // A cutoff above 1/S pins the upper band at the top of the tan table; cutoff 0 silences both.
    response::setNormalisedCutoff (p.rig, 0.99);
    // Spread is still 0, so 1/S is about 0.955. A cutoff of 0.99 would put the upper band at 1.037
    // of Nyquist, so its g has to equal the table entry at index 4000.
    p.left.updateCoefficients();
    EXPECT_EQ (p.left.high.g, p.left.tanTable.data[4000]);
    response::setNormalisedCutoff (p.rig, 0.0);
    FilterRig::preparePair (p.left, p.right, sr, 1);
    const auto out = p.rig.run (p.left, p.right, filtertest::noise (2000), 1);
    EXPECT_TRUE (filtertest::allFinite (out));
    // Compared with exactly 0.0: at cutoff 0 the noise must not leak through even at rounding
    // level. The limit is infinite there, hence the separate check that no infinity or NaN reaches
    // the output.
    EXPECT_EQ (filtertest::peak (out), 0.0);
    EXPECT_TRUE (std::isinf (p.left.low.limit));
}

TEST (ContraryBPF, MeasuredBands)
{
    // Small level, no drive, resonance 0 (stage-2 damping R = 0.5): POLES "1" is 2 (BP(fA) - BP(fB)) with
    // BP = s / (s^2 + s + 1) at each band's prewarped frequency, so each band peaks at 2.
    auto bandDifference = [] (double hz, double fA, double fB)
    {
        // centre is a fraction of Nyquist, hence the division by 2, while hz is in hertz. At the
        // centre s equals j, so s * s + 1 cancels and the band-pass is exactly 1.
        auto bp = [&] (double centre)
        {
            const std::complex<double> s (0.0, std::tan (M_PI * hz / sr) / std::tan (M_PI * centre / 2.0));
            return s / (s * s + s + 1.0);
        };
        // The bands are subtracted as complex numbers before the magnitude is taken. At spread 0
        // they sit near 955 and 1047 Hz and largely cancel, which depends on their phases as well
        // as their sizes.
        return 2.0 * std::abs (bp (fA) - bp (fB));
    };
    for (double spread : { 0.0, 0.5, 1.0 })
    {
        DuelingPair p;
        p.rig.setCutoffHz (1000.0, sr, 1);
        p.rig.setSliders (0.0, spread, 0.0, 0.0);
        const auto h = response::impulseResponse (p, sr, 1, 1 << 16, 1.0e-4, 16);
        p.left.updateCoefficients();
        // Cutoff and S are read back so that the model places its bands where the filter does. At
        // 1 kHz x is 1/24, and S = 16 gives bands at 62.5 Hz and 16 kHz.
        const double x = p.rig.left.cutoffNormalised, S = p.left.spreadFactor;
        for (double hz : { x / S * sr / 2, x * sr / 2, std::min (x * S, 1.0) * sr / 2 * 0.999, 100.0, 5000.0 })
            EXPECT_NEAR (response::magnitudeAt (h, sr, hz), bandDifference (hz, x / S, std::min (x * S, 1.0)), 0.01)
                << label ("spread", { spread, hz });
    }

    // Spread 1 (S = 16): the other pole settings.
    const struct
    {
        double poles, hz, expected, tolerance;
    } cases[] = {
        { 1.0 / 3.0, 1000.0, 2.0, 0.02 }, // "2": low-pass difference passes the band between 62.5 Hz and 16 kHz
        { 1.0 / 3.0, 0.0, 0.0, 1e-6 },    // and cancels at DC
        { 2.0 / 3.0, 62.5, 2.0, 0.02 },   // "3": band-pass after band-pass peaks at the band
        { 2.0 / 3.0, 1000.0, 0.0, 0.01 },
    };
    // The last row is small rather than zero. At 1 kHz, 16 times above the lower band, one
    // band-pass lets about 1/16 through; two in a row times the gain of 2 leave roughly 0.008,
    // just inside the tolerance of 0.01.
    for (const auto& c : cases)
    {
        DuelingPair p;
        p.rig.setCutoffHz (1000.0, sr, 1);
        p.rig.setSliders (c.poles, 1.0, 0.0, 0.0);
        const auto h = response::impulseResponse (p, sr, 1, 1 << 16, 1.0e-4, 16);
        EXPECT_NEAR (response::magnitudeAt (h, sr, c.hz), c.expected, c.tolerance) << label ("poles", { c.poles, c.hz });
    }
}

TEST (ContraryBPF, SelfOscillatesAboveResonanceOne)
{
    // Resonance 1.2 makes the damping slightly negative, so the impulse sets off ringing that
    // feeds itself. The rms bound asks for lasting output and the peak bound for growth that stops
    // at 1.
    DuelingPair p;
    p.rig.setCutoffHz (500.0, sr, 4);
    p.rig.setResonance (1.2);
    p.rig.setSliders (0.0, 0.5, 0.0, 0);
    FilterRig::preparePair (p.left, p.right, sr, 4);
    auto in = filtertest::impulse (48000, 0.5);
    const auto out = p.rig.run (p.left, p.right, in, 4);
    EXPECT_TRUE (filtertest::allFinite (out));
    EXPECT_GT (filtertest::rms (out, 0, 40000), 0.01);
    EXPECT_LE (filtertest::peak (out), 1.0);
}

// ---------------------------------------------------------------------------------------------
// Vowel

TEST (VowelFilter, StableAcrossRatesFactorsAndSettings)
{
    std::vector<filtertest::Setting> settings;
    for (double lips : { 0.0, 0.5, 1.0 })
        for (double tongue : { 0.0, 1.0 })
            settings.push_back ({ label ("vowel", { lips, tongue }), 0.5, 1.2, lips, tongue, 1.0, lips > 0.5 ? 1.0 : -1.0 });
    // Type follows resonance here and lips in the loop above, which brings in more responses
    // without another nesting level. No setting has a resonance of exactly 1, so > and >= would
    // select the same ones in the predicate below.
    for (double knob : { 0.0, 1.0 })
        for (double r : { 0.0, 1.2 })
            settings.push_back ({ label ("vowel", { knob, r }), knob, r, 0.3, 0.7, 0.0, r > 1.0 ? 1.0 / 3.0 : -1.0 });
    settings.push_back ({ "vowel HP", 0.5, 0.5, 0.3, 0.7, 0.5, 1.0 });
    response::expectStable<VowelPair> (settings, 1.0, [] (const filtertest::Setting& s) { return s.resonance > 1.0; });
}

TEST (VowelFilter, TableRowsGainsAndChildren)
{
    VowelPair p;
    response::setNormalisedCutoff (p.rig, 0.1);
    const struct
    {
        double lips, tongue;
        int row;
    } cases[] = { { 0.0, 1.0, 0 }, { 1.0, 0.0, 5 }, { 0.5, 1.0, 1 }, { 0.5, 0.0, 4 }, { 1.0, 1.0, 2 } };
    // The five corners chosen fit row = 2 * lips + 3 * (1 - tongue), for example lips 0.5 and
    // tongue 0 give 1 + 3 = 4. They fall on whole rows, so the expected cutoffs need no mixing
    // between rows.
    for (const auto& c : cases)
    {
        p.rig.setSliders (c.lips, c.tongue, 0, 0);
        p.left.updateCoefficients();
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR (p.left.formantCutoff[k], std::min (1.0, 0.1 * VowelFilter::vowelTable[c.row][k]), 1e-12) << c.row << k;
    }
    response::setNormalisedCutoff (p.rig, 0.5); // upper formants pile up at the top of the table
    p.left.updateCoefficients();
    EXPECT_EQ (p.left.formantCutoff[3], 1.0);

    p.rig.setSliders (0, 0, 0, 0);
    p.left.updateCoefficients();
    EXPECT_EQ (p.left.outputGain, 1.0);
    EXPECT_EQ (p.left.formantGain, 1.0);
    EXPECT_EQ (p.left.outputCompensation, 1.0);
    // Full drive raises outputGain to 9 while the compensation drops to 0.2, a net factor of 1.8
    // against 1 without drive.
    p.rig.setResonance (1.0);
    p.rig.setSliders (0, 0, 1.0, 0);
    p.left.updateCoefficients();
    EXPECT_EQ (p.left.outputGain, 9.0);
    EXPECT_EQ (p.left.formantGain, 1.0);
    EXPECT_DOUBLE_EQ (p.left.outputCompensation, 0.2);
    EXPECT_DOUBLE_EQ (p.left.formantResonance, 1.0);

    // Repeated resets must leave the list at four children instead of adding to it.
    for (int i = 0; i < 3; ++i)
        p.left.reset();
    EXPECT_EQ (p.left.getNumChildren(), 4);
}

TEST (VowelFilter, MeasuredTypeResponses)
{
    // Small level, no drive: DC carries 0.5 x F1's low-pass, Nyquist 0.5 x 0.25 x F4's high-pass.
    const struct
    {
        double type;
        const char* name;
        double dc, nyquist;
    } cases[] = { { -1.0, "LP", 0.5, 0.0 }, { -1.0 / 3.0, "PK", 0.5, 0.125 }, { 1.0 / 3.0, "BP", 0.0, 0.0 }, { 1.0, "HP", 0.0, 0.125 } };
    for (const auto& c : cases)
    {
        VowelPair p;
        p.rig.setCutoffHz (500.0, sr, 1);
        p.rig.setSliders (0.0, 1.0, 0.0, c.type);
        const auto h = response::impulseResponse (p, sr, 1, 1 << 15, 1.0e-4, 16);
        EXPECT_NEAR (response::magnitudeAt (h, sr, 0.0), c.dc, 1e-3) << c.name;
        EXPECT_NEAR (response::magnitudeAt (h, sr, 0.5 * sr), c.nyquist, 1e-3) << c.name;
        // Of the four types this lets through 1/3, the band-pass. With a 500 Hz cutoff f1 is about
        // 259 Hz and the gap is probed near 65 Hz, where the gain has to be at least ten times
        // smaller.
        if (c.type > 0.0 && c.type < 0.5)
        {
            // All band-pass: the first formant (0.519 x cutoff) stands well above the gap below it.
            const double f1 = 0.5187319885 * p.rig.left.cutoffNormalised * sr * 0.5;
            EXPECT_GT (response::db (response::magnitudeAt (h, sr, f1)), response::db (response::magnitudeAt (h, sr, f1 / 4.0)) + 20.0);
            EXPECT_NEAR (response::magnitudeAt (h, sr, f1), 0.5, 0.1);
        }
    }
}

TEST (ContraryBPF, SurvivesOutOfRangeValuesAndHugeInputs) { response::expectSurvivesWildValues<DuelingPair>(); }
TEST (VowelFilter, SurvivesOutOfRangeValuesAndHugeInputs) { response::expectSurvivesWildValues<VowelPair>(); }
