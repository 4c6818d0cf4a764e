#include "dsp/filters/ResonantDecimator.h"

#include "CombStress.h"

#include <gtest/gtest.h>

using namespace combtest;

namespace
{
using DecimatorPair = BoundPair<ResonantDecimator>;

/** Runs a mono signal through the left instance with fixed bound values, one process per sample. */
std::vector<double> render (DecimatorPair& p, const std::vector<double>& in)
{
    std::vector<double> out;
    for (double x : in)
    {
        p.l.updateCoefficients();
        p.rig.left.input = x;
        out.push_back (p.l.process());
    }
    return out;
}
} // namespace

TEST (ResonantDecimator, SettingsDecodeAsDescribed)
{
    DecimatorPair p;
    struct Case
    {
        double intrpl, smpl, crush, pos;
        int mode, placement;
        bool sqrtLaw, preFilter, averaging;
    };
    const Case cases[] = {
        { 0.0, 0.0, 0.5, -1.0, 0, 0, false, false, false },
        { 1.0, 1.0 / 3.0, 0.5, -0.6, 9, 1, true, true, false }, // INTRPL 1 selects mode 9
        { 0.5, 2.0 / 3.0, 0.5, 0.0, 4, 3, true, false, true },
        { 5.0 / 9.0, 1.0, 0.5, 1.0, 5, 5, true, true, true },
        { 0.99, 0.16, 0.5, 0.39, 8, 3, true, false, false },
    };
    for (const auto& c : cases)
    {
        p.rig.setSliders (c.intrpl, c.smpl, c.crush, c.pos);
        p.l.updateCoefficients();
        EXPECT_EQ (p.l.mode, c.mode);
        EXPECT_EQ (p.l.placement, c.placement);
        EXPECT_EQ (p.l.squareRootLaw, c.sqrtLaw);
        EXPECT_EQ (p.l.preFilter, c.preFilter);
        EXPECT_EQ (p.l.averaging, c.averaging);
    }
    // Resonance law and the averaging gain that high INTRPL and cutoff push towards 1.
    p.rig.setResonance (1.0);
    p.rig.left.cutoffNormalised = 0.5;
    p.rig.setSliders (1.0, 2.0 / 3.0, 0.0, 0.0);
    p.l.updateCoefficients();
    EXPECT_DOUBLE_EQ (p.l.k, 1.0);
    EXPECT_DOUBLE_EQ (p.l.modeGain, 1.0);
    p.rig.left.cutoffNormalised = 0.1;
    p.l.updateCoefficients();
    EXPECT_DOUBLE_EQ (p.l.modeGain, 1.7);
}

TEST (ResonantDecimator, QuantiserLevelsAndPlacement)
{
    // Cutoff 1: a hold on every sample after the first, plain hold reconstruction, no feedback.
    std::vector<double> ramp;
    for (int i = 0; i < 200; ++i)
        ramp.push_back (-1.0 + 2.0 * i / 199.0);

    struct Case
    {
        double crush, pos;
        double step; // expected quantisation step of the output, 0 = untouched
    };
    const Case cases[] = {
        { 0.0, 1.0, 0.0 },   // CRUSH 0 disables both quantisers whatever POS says
        { 1.0, -0.4, 0.5 },  // placement 2: output, linear, 2 levels per unit
        { 1.0, -1.0, 0.5 },  // placement 0: input, linear
        { 1.0 / 15.0, 0.0, 1.0 / 32768.0 }, // placement 3: output, square-root law, 2^15 levels
    };
    for (const auto& c : cases)
    {
        DecimatorPair p;
        p.rig.left.cutoffNormalised = 1.0;
        p.rig.setSliders (2.0 / 9.0, 0.0, c.crush, c.pos);
        const auto out = render (p, ramp);
        for (size_t i = 1; i < out.size(); ++i)
        {
            if (c.step == 0.0)
                EXPECT_DOUBLE_EQ (out[i], ramp[i]);
            else if (c.pos < 0.0)
            {
                const double q = out[i] / c.step;
                EXPECT_NEAR (q, std::round (q), 1e-12) << out[i];
                EXPECT_LE (std::abs (out[i] - ramp[i]), 0.5 * c.step + 1e-12);
            }
            else
            {
                EXPECT_NEAR (out[i], ramp[i], 0.01); // fine square-root law quantisation
                const double root = std::sqrt (std::abs (out[i])) * 32768.0;
                EXPECT_NEAR (root, std::round (root), 1e-6);
            }
        }
    }
}

TEST (ResonantDecimator, HoldRateIsTwiceTheCutoff)
{
    // Count the holds of a plain-hold decimator on a rising input: one every 1/cutoff samples.
    const double cutoffs[] = { 0.5, 0.25, 0.1, 0.01 };
    for (double c : cutoffs)
    {
        DecimatorPair p;
        p.rig.left.cutoffNormalised = c;
        p.rig.setSliders (2.0 / 9.0, 0.0, 0.0, 0.0);
        std::vector<double> in;
        for (int i = 0; i < 4000; ++i)
            in.push_back (i / 4000.0);
        const auto out = render (p, in);
        int changes = 0;
        for (size_t i = 1; i < out.size(); ++i)
            changes += out[i] != out[i - 1];
        EXPECT_NEAR (changes, c * 4000.0, 2.0) << c;
    }
}

TEST (ResonantDecimator, FeedbackIsClampedWithTheInput)
{
    DecimatorPair p;
    p.rig.left.cutoffNormalised = 0.3;
    p.rig.setResonance (1.0);
    p.rig.setSliders (2.0 / 9.0, 0.0, 0.0, 0.0);
    std::vector<double> in (2000, 0.9);
    for (size_t i = 0; i < in.size(); i += 2)
        in[i] = -0.9;
    for (double y : render (p, in))
        EXPECT_LE (std::abs (y), 1.0);
}

TEST (ResonantDecimator, AliasedToneAppearsBelowTheHoldRate)
{
    // A 9 kHz tone sampled-and-held at 12 kHz (cutoff 6 kHz) folds to 3 kHz.
    const double sr = 48000.0;
    DecimatorPair p;
    p.rig.left.cutoffNormalised = 6000.0 * 2.0 / sr;
    p.rig.setSliders (2.0 / 9.0, 0.0, 0.0, 0.0);
    const auto tone = sine (8192, 9000.0, sr);
    std::vector<double> in (tone.getReadPointer (0), tone.getReadPointer (0) + 8192);
    const auto out = render (p, in);
    juce::AudioBuffer<double> b (1, 8192);
    for (int i = 0; i < 8192; ++i)
        b.setSample (0, i, out[(size_t) i]);
    EXPECT_GT (toDb (magnitudeAt (b, 0, 3000.0, sr)) - toDb (magnitudeAt (b, 0, 5000.0, sr)), 20.0);
    EXPECT_GT (toDb (magnitudeAt (b, 0, 3000.0, sr)), toDb (magnitudeAt (b, 0, 9000.0, sr)) - 6.0);
}

TEST (ResonantDecimator, StressAllRatesAndSettings)
{
    std::vector<Setting> settings;
    for (double knob : { 0.0, 0.5, 1.0 })
        for (double res : { 0.0, 1.0 })
            settings.push_back ({ knob, res, 0.0, 0.0, 0.0, -1.0 });
    for (int m = 0; m <= 9; ++m)
        settings.push_back ({ 0.6, 0.8, m / 9.0, (m % 4) / 3.0, (m % 3) / 2.0, -1.0 + (m % 6) * 0.4 });
    settings.push_back ({ 1.0, 1.0, 1.0, 1.0, 1.0, 1.0 });
    // Full resonance sustains the held signal (loop gain 1 and more), so the tail may ring; see below.
    settings.push_back ({ 2.0, 3.0, -2.0, 5.0, -3.0, 4.0 }); // bound values outside their ranges
    stressPair ([] { return std::make_unique<DecimatorPair>(); }, settings, { 512, 2.5, true });
}

TEST (ResonantDecimator, SilenceAfterSoundWithoutResonance)
{
    for (double smpl : { 0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0 })
    {
        DecimatorPair p;
        p.rig.left.cutoffNormalised = 0.05;
        p.rig.setSliders (0.5, smpl, 0.3, 0.0);
        auto noiseIn = noise (2000);
        std::vector<double> in (noiseIn.getReadPointer (0), noiseIn.getReadPointer (0) + 2000);
        in.resize (6000, 0.0);
        const auto out = render (p, in);
        for (size_t i = 5000; i < out.size(); ++i)
            EXPECT_NEAR (out[i], 0.0, 1e-6) << smpl;
    }
}

TEST (ResonantDecimator, FullResonanceRingsAtTheHoldRate)
{
    DecimatorPair p;
    p.rig.left.cutoffNormalised = 0.1;
    p.rig.setResonance (1.0);
    p.rig.setSliders (2.0 / 9.0, 0.0, 0.0, 0.0);
    std::vector<double> in (4000, 0.0);
    for (int i = 0; i < 40; ++i)
        in[(size_t) i] = 0.5;
    const auto out = render (p, in);
    // The held value flips sign on every hold and keeps its size.
    double late = 0.0;
    int flips = 0;
    for (size_t i = 3000; i < out.size(); ++i)
    {
        late = std::max (late, std::abs (out[i]));
        flips += (out[i] > 0.0) != (out[i - 1] > 0.0);
    }
    EXPECT_GT (late, 0.2);
    EXPECT_LE (late, 1.0);
    EXPECT_NEAR (flips, 100, 2);
}

TEST (ResonantDecimator, PreFilterIsAFourPoleLowPassAtTheCutoff)
{
    // Output level of a tone with the pre-filter on against off (point sampling, plain hold). Four one-poles
    // at the cutoff: 4 x 10 log10 (1 + (f / fc)^2) dB down, tones kept below the hold rate's zeros.
    const double sr = 48000.0, cutoffHz = 2400.0;
    struct Case
    {
        double toneHz, minDb, maxDb;
    };
    const Case cases[] = { { 300.0, -0.8, 0.2 }, { 1200.0, -5.5, -2.5 }, { 1920.0, -10.5, -7.0 } };
    for (const auto& c : cases)
    {
        double level[2];
        for (int filtered = 0; filtered < 2; ++filtered)
        {
            DecimatorPair p;
            p.rig.left.cutoffNormalised = cutoffHz * 2.0 / sr;
            p.rig.setSliders (2.0 / 9.0, filtered ? 1.0 / 3.0 : 0.0, 0.0, 0.0);
            const auto tone = sine (8192, c.toneHz, sr);
            const auto out = render (p, std::vector<double> (tone.getReadPointer (0), tone.getReadPointer (0) + 8192));
            double sum = 0.0;
            for (size_t i = 4096; i < out.size(); ++i)
                sum += out[i] * out[i];
            level[filtered] = std::sqrt (sum / 4096.0);
        }
        const double db = toDb (level[1] / level[0]);
        EXPECT_GT (db, c.minDb) << c.toneHz;
        EXPECT_LT (db, c.maxDb) << c.toneHz;
    }
}
