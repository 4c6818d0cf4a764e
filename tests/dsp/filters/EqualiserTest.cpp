/*
 * Checks the equaliser filters against closed-form gains: the combined MultiEq, the peaking and
 * shelving blocks, and ZFPeakingShelf, which moves between low-pass, peak and high-pass. Most
 * tests set knobs on a rig pair, take an impulse response and read its magnitude at DC, at the
 * cutoff or near Nyquist. Others call updateCoefficients() after setting the knobs and read the
 * derived fields. The shelf blocks are wired by hand to local variables and run sample by sample.
 */
#include "dsp/filters/ResponseMeasure.h"

#include "dsp/filters/MultiEq.h"
#include "dsp/filters/ZFPeakingEq.h"
#include "dsp/filters/ZFPeakingShelf.h"
#include "dsp/filters/ZFShelfEq.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct EqPair : filtertest::RigPair<MultiEq>
{
    EqPair()
    {
        left.bindChildren();
        right.bindChildren();
    }
};

using GlassPair = filtertest::RigPair<ZFPeakingShelf>;

// Reuses rig cells for other meanings: in tests on this pair setResonance() sets the linear peak
// gain, where 1 is neutral, and the first slider sets the bandwidth.
struct PeakPair : filtertest::RigPair<ZFPeakingEq>
{
    PeakPair()
    {
        for (auto [f, c] : { std::pair { &left, &rig.left }, { &right, &rig.right } })
        {
            f->gain = &c->resonance;     // linear gain
            f->bandwidth = &c->sliderA; // damping
        }
    }
};

constexpr double sr = 48000.0;
} // namespace

TEST (MultiEq, StableAcrossRatesFactorsAndSettings)
{
    // The settings pair full cut with Q 0 and full boost with Q 1 instead of crossing them, so the
    // sweep holds 3 * 3 * 2 = 18 entries. Type 0 is the low shelf, 0.5 the bell and 1 the high
    // shelf.
    std::vector<filtertest::Setting> settings;
    for (double knob : { 0.0, 0.5, 1.0 })
        for (double type : { 0.0, 0.5, 1.0 })
            for (auto [gain, q] : { std::pair { -1.0, 0.0 }, { 1.0, 1.0 } })
                settings.push_back ({ "eq k" + std::to_string (knob) + " t" + std::to_string (type) + " g" + std::to_string (gain)
                                          + " q" + std::to_string (q),
                                      knob, q, type, 0.0, 0.0, gain });
    response::expectStable<EqPair> (settings, 40.0);
}

TEST (MultiEq, MeasuredLevels)
{
    // TYPE, GAIN and Q against the levels at DC, at the cutoff and near Nyquist (1 kHz cutoff).
    // Shelves reach F^2 = 9 (+19.1 dB) with F = 2^1.585; the peak reaches 8 (+18.1 dB).
    const double nine = std::pow (2.0, 2 * 1.585);
    const struct
    {
        double type, gain, q;
        double dc, atCutoff, top; // linear gains; < 0 means "not checked"
        double tolerance;
    } cases[] = {
        { 0.0, 1.0, 0.5, nine, -1, 1.0, 0.02 },         // LO boost
        { 0.0, -1.0, 0.5, 1.0 / nine, -1, 1.0, 0.02 },  // LO cut
        { 1.0, 1.0, 0.5, 1.0, -1, nine, 0.02 },         // HI boost
        { 1.0, -1.0, 0.5, 1.0, -1, 1.0 / nine, 0.02 },  // HI cut
        { 0.5, 1.0, 0.5, 1.0, 8.0, 1.0, 0.02 },         // BELL boost
        { 0.5, -1.0, 0.5, 1.0, 0.125, 1.0, 0.02 },      // BELL cut
        { 0.5, 1.0, 0.0, -1, 8.0, -1, 0.02 },           // broad bell (bandwidth 6.25)
        { 0.5, 1.0, 1.0, 1.0, 8.0, 1.0, 0.02 },         // narrow bell (bandwidth 1/16)
        { 0.25, 1.0, 0.5, 0.5 * nine + 0.5, -1, 1.0, 0.05 }, // half low shelf, half bell
        { 0.0, 0.0, 0.5, 1.0, 1.0, 1.0, 1e-6 },         // flat at zero gain
        { 0.5, 0.0, 0.7, 1.0, 1.0, 1.0, 1e-6 },
        { 1.0, 0.0, 0.2, 1.0, 1.0, 1.0, 1e-6 },
    };
    // For type 0.25 the expected DC level comes from an even mix: the low shelf gives 9 and the
    // bell 1 at DC, so 0.5 * 9 + 0.5 = 5.
    for (const auto& c : cases)
    {
        // A new pair for each case keeps filter state and knob values of one row out of the next.
        EqPair p;
        p.rig.setCutoffHz (1000.0, sr, 1);
        p.rig.setResonance (c.q);
        p.rig.setSliders (c.type, 0.0, 0.0, c.gain);
        const auto h = response::impulseResponse (p, sr, 1, 1 << 16, 1.0, 16);
        // The cutoff is read back from the rig, so the peak is measured where the filter was
        // really told to put it.
        const double fc = p.rig.left.cutoffNormalised * sr * 0.5;
        const std::string what = "type " + std::to_string (c.type) + " gain " + std::to_string (c.gain) + " q " + std::to_string (c.q);
        // Measured gain is divided by the expected one, which makes the tolerance relative: 0.02
        // means two percent for a boost to 9 and for a cut to 1/9 alike. DC is probed at 1 Hz.
        if (c.dc >= 0)
            EXPECT_NEAR (response::magnitudeAt (h, sr, 1.0) / c.dc, 1.0, c.tolerance) << what << " DC";
        if (c.atCutoff >= 0)
            EXPECT_NEAR (response::magnitudeAt (h, sr, fc) / c.atCutoff, 1.0, c.tolerance) << what << " cutoff";
        // The tolerance is raised to at least 0.01 up here, which loosens the three flat rows from
        // 1e-6 and leaves the others as they are.
        if (c.top >= 0)
            EXPECT_NEAR (response::magnitudeAt (h, sr, 0.49 * sr) / c.top, 1.0, std::max (c.tolerance, 0.01)) << what << " top";
    }
}

TEST (MultiEq, OwnValuesFollowTheKnobs)
{
    EqPair p;
    p.rig.setSliders (0.75, 0, 0, 1.0);
    p.rig.setResonance (0.005);
    p.left.updateCoefficients();
    // Q 0.005 gives the same 6.25 that the broad bell above has at Q 0, so the bandwidth stops
    // widening at low Q.
    EXPECT_EQ (p.left.peakBandwidth, 6.25);
    EXPECT_EQ (p.left.shelfGain, 1.0);
    EXPECT_NEAR (p.left.peakGain, 8.0, 1e-4);
    // The type slider spans two steps: 0.75 * 2 = 1.5 splits into index 1 and fraction 0.5,
    // halfway from bell to high shelf. At 1.0 the index is 2 with no fraction.
    EXPECT_EQ (p.left.typeIndex, 1);
    EXPECT_DOUBLE_EQ (p.left.typeFraction, 0.5);
    p.rig.setResonance (1.0);
    p.rig.setSliders (1.0, 0, 0, -1.0);
    p.left.updateCoefficients();
    EXPECT_EQ (p.left.peakBandwidth, 0.0625);
    // Gain -1 gives 2^-3 = 0.125, the reciprocal of the 8 at gain 1, so boost and cut mirror each
    // other.
    EXPECT_NEAR (p.left.peakGain, 0.125, 1e-5);
    EXPECT_EQ (p.left.typeIndex, 2);
    EXPECT_EQ (p.left.typeFraction, 0.0);
}

TEST (ZFPeakingEq, UnityGainPassesInputAndZeroGainStaysFinite)
{
    for (double bandwidth : { 0.0, 0.0625, 1.0, 6.25 })
    {
        PeakPair p;
        p.rig.setCutoffHz (700.0, sr, 1);
        // Resonance is the linear gain on this pair, so 1.0 asks for no change. The output must
        // then match the input sample by sample whatever the bandwidth, including 0.
        p.rig.setResonance (1.0);
        p.rig.setSliders (bandwidth, 0, 0, 0);
        FilterRig::preparePair (p.left, p.right, sr, 1);
        const auto in = filtertest::noise (4000);
        const auto out = p.rig.run (p.left, p.right, in, 1);
        for (int i = 0; i < in.getNumSamples(); ++i)
            ASSERT_NEAR (out.getSample (0, i), in.getSample (0, i), 1e-9) << bandwidth;
    }

    // A full cut (gain 0) is floored just above zero: no division by zero, a deep wide notch.
    PeakPair p;
    p.rig.setCutoffHz (1000.0, sr, 1);
    p.rig.setResonance (0.0);
    p.rig.setSliders (0.5, 0, 0, 0);
    const auto h = response::impulseResponse (p, sr, 1, 1 << 15, 1.0, 16);
    for (double v : h)
        ASSERT_TRUE (std::isfinite (v));
    // 1e-4 is -80 dB, so the floor on the gain must be low enough to keep the notch at least that
    // deep.
    EXPECT_LT (response::magnitudeAt (h, sr, p.rig.left.cutoffNormalised * sr * 0.5), 1e-4);

    // Gain in dB at the cutoff equals the setting, for boost and cut alike.
    for (double gain : { 0.25, 0.5, 2.0, 4.0 })
    {
        PeakPair q;
        q.rig.setCutoffHz (1000.0, sr, 1);
        q.rig.setResonance (gain);
        q.rig.setSliders (0.3, 0, 0, 0);
        const auto hq = response::impulseResponse (q, sr, 1, 1 << 15, 1.0, 16);
        // The tolerance scales with the gain, which holds a cut to 0.25 to the same relative
        // accuracy as a boost to 4.
        EXPECT_NEAR (response::magnitudeAt (hq, sr, q.rig.left.cutoffNormalised * sr * 0.5), gain, 1e-3 * gain);
    }
}

TEST (ZFShelfEq, FactorOnePassesInputUnchanged)
{
    // Both shelves point at the same variables, so one assignment to in feeds both. They also
    // share the output cell, which is why the checks below use the values returned by process().
    // The neutral gain setting expected here is 0.5.
    double in = 0.0, out = 0.0, cutoff = 0.1, gain = 0.5, shape = 0.2;
    ZFHighShelfEq high;
    ZFLowShelfEq low;
    high.input = low.input = &in;
    high.output = low.output = &out;
    high.cutoff = low.cutoff = &cutoff;
    high.gain = low.gain = &gain;
    high.shape = low.shape = &shape;
    high.updateCoefficients();
    low.updateCoefficients();
    // The fixed seed makes the 2000 input samples the same on each run. Cutoff, gain and shape
    // stay put meanwhile, so one coefficient update before the loop is enough.
    juce::Random rnd (3);
    for (int i = 0; i < 2000; ++i)
    {
        in = rnd.nextDouble() * 2 - 1;
        ASSERT_NEAR (high.process(), in, 1e-6);
        ASSERT_NEAR (low.process(), in, 1e-6);
    }
    // A shape past 1 + sqrt 2 would make the coefficient divisor vanish; the damping stops at zero.
    shape = 2.4142135623730951;
    // The new shape reaches the coefficients through this second update; without it the checks
    // would look at the old a0 values.
    high.updateCoefficients();
    low.updateCoefficients();
    EXPECT_TRUE (std::isfinite (high.a0));
    EXPECT_TRUE (std::isfinite (low.a0));
}

// ---------------------------------------------------------------------------------------------

TEST (ZFPeakingShelf, StableAcrossRatesFactorsAndSettings)
{
    std::vector<filtertest::Setting> settings;
    for (double knob : { 0.0, 1.0 })
        for (double type : { 0.0, 0.25, 1.0 })
            for (double r : { 0.0, 1.0 })
                settings.push_back ({ "glass k" + std::to_string (knob) + " t" + std::to_string (type) + " r" + std::to_string (r),
                                      knob, r, type, 1.0, 1.0, 0.0 });
    settings.push_back ({ "glass PK", 0.5, 1.0, 0.5, 0.0, 0.0, 0.0 });
    settings.push_back ({ "glass mid", 0.5, 0.5, 0.75, 0.0, 0.0, 0.0 });
    response::expectStable<GlassPair> (settings, 200.0);
}

TEST (ZFPeakingShelf, OpenEndsPassTheInput)
{
    // Low-pass above 21 kHz, high-pass below 20 Hz, or "PK" at zero resonance: output equals input.
    for (int factor : { 1, 2, 4, 8 })
    {
        const struct
        {
            double cutoffHz, type;
        } cases[] = { { 21500.0, 0.0 }, { 15.0, 1.0 }, { 1000.0, 0.5 }, { 30.0, 0.5 } };
        for (const auto& c : cases)
        {
            GlassPair p;
            // Converts hertz into a fraction of the oversampled Nyquist: 21500 Hz at factor 4 is
            // 43000 / 192000, about 0.224. Resonance is left at the rig's starting value.
            response::setNormalisedCutoff (p.rig, c.cutoffHz * 2.0 / (factor * 48000.0));
            p.rig.setSliders (c.type, 0, 0, 0);
            const auto h = response::impulseResponse (p, 48000.0, factor, 2048, 1.0, 16);
            // A filter that passes its input has an impulse response of 1 followed by zeros. The
            // first sample is checked here and the largest of the rest below.
            EXPECT_NEAR (h[0], 1.0, 1e-9) << c.cutoffHz << " x" << factor;
            double rest = 0.0;
            for (size_t i = 1; i < h.size(); ++i)
                rest = std::max (rest, std::abs (h[i]));
            EXPECT_LT (rest, 1e-9) << c.cutoffHz << " x" << factor;
        }
    }
}

TEST (ZFPeakingShelf, MeasuredLevels)
{
    // 1 kHz cutoff at 48 kHz: 12 dB/oct Butterworth edges (-3 dB at the cutoff) and the resonant peak.
    const struct
    {
        double type, r, hz, expectedDb, tolerance;
    } cases[] = {
        { 0.0, 0.0, 1.0, 0.0, 0.01 },         // LP: flat below
        { 0.0, 0.0, 0.0, -3.0103, 0.01 },     // LP: -3 dB at the cutoff (hz 0 = at the cutoff)
        { 1.0, 0.0, 0.0, -3.0103, 0.01 },     // HP: -3 dB at the cutoff
        { 1.0, 0.0, 23000.0, 0.0, 0.05 },     // HP: flat far above
        { 0.5, 1.0, 0.0, 36.12, 0.05 },       // PK at full resonance: 64 at the cutoff
        { 0.5, 0.5, 0.0, 6.0 * 0.375 * 6.0206, 0.05 }, // A = 0.375: 2^(6A)
        { 0.0, 1.0, 0.0, 36.12 - 3.0103, 0.05 },       // LP with the peak on top
        { 0.25, 0.0, 0.0, response::db (std::abs (std::complex<double> (0.5, -0.5 / std::sqrt (2.0)))), 0.01 },
    };
    // The last row mixes low-pass and peak evenly. At the cutoff the low-pass is -j / sqrt (2) and
    // the peak at resonance 0 is 1, so the sum is 0.5 - 0.354j, about 0.612 or -4.26 dB. Adding
    // magnitudes would miss the 90 degree phase shift.
    for (const auto& c : cases)
    {
        GlassPair p;
        p.rig.setCutoffHz (1000.0, sr, 1);
        p.rig.setResonance (c.r);
        p.rig.setSliders (c.type, 0, 0, 0);
        const auto h = response::impulseResponse (p, sr, 1, 1 << 16, 1.0, 16);
        const double hz = c.hz > 0.0 ? c.hz : p.rig.left.cutoffNormalised * sr * 0.5;
        EXPECT_NEAR (response::db (response::magnitudeAt (h, sr, hz)), c.expectedDb, c.tolerance)
            << "type " << c.type << " r " << c.r << " at " << hz;
    }

    // Slope: an octave apart well above the cutoff of the low-pass (100 Hz cutoff, 1.6 and 3.2 kHz).
    GlassPair p;
    p.rig.setCutoffHz (100.0, sr, 1);
    const auto h = response::impulseResponse (p, sr, 1, 1 << 16, 1.0, 16);
    // Two poles divide the gain by four per octave, about 12.04 dB. The probes lie 16 and 32 times
    // above the cutoff, where the bend around it no longer matters.
    EXPECT_NEAR (response::db (response::magnitudeAt (h, sr, 1600.0)) - response::db (response::magnitudeAt (h, sr, 3200.0)), 12.0, 0.3);
}

TEST (ZFPeakingShelf, EdgeFadesAreInHertzAtEveryFactor)
{
    for (int factor : { 1, 2, 4, 8 })
    {
        GlassPair p;
        // Preparing comes first because a normalised cutoff says nothing about hertz by itself: 20
        // kHz is 0.833 at factor 1 and 0.104 at factor 8. The filter needs rate and factor to find
        // the same halfway point, 20 kHz for lowFade and 35 Hz for highFade.
        FilterRig::preparePair (p.left, p.right, 48000.0, factor);
        response::setNormalisedCutoff (p.rig, 20000.0 * 2.0 / (factor * 48000.0));
        p.left.updateCoefficients();
        EXPECT_NEAR (p.left.lowFade, 0.5, 1e-9) << factor;
        response::setNormalisedCutoff (p.rig, 35.0 * 2.0 / (factor * 48000.0));
        p.left.updateCoefficients();
        EXPECT_NEAR (p.left.highFade, 0.5, 1e-9) << factor;
    }
}

TEST (MultiEq, SurvivesOutOfRangeValuesAndHugeInputs) { response::expectSurvivesWildValues<EqPair>(); }
TEST (ZFPeakingShelf, SurvivesOutOfRangeValuesAndHugeInputs) { response::expectSurvivesWildValues<GlassPair>(); }
TEST (ZFPeakingEq, SurvivesOutOfRangeValuesAndHugeInputs) { response::expectSurvivesWildValues<PeakPair>(); }
