/*
 * Checks MultiSVF against the analytic response of two cascaded state-variable sections, then its
 * drive stage, self-oscillation, output limits and block processing. The response tests use a new
 * pair per reading and a very small sine, so the linear formulas apply. The sweep looks for
 * non-finite or oversized output over many settings. The last test feeds two identically set rigs
 * the same input, one sub-sample at a time and in runs of four, and demands matching results even
 * after their state has been made non-finite.
 */
#include "FilterTestSignals.h"

#include "dsp/filters/MultiSVF.h"
#include "harness/TypePairRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>

using namespace filtertest;

namespace
{
using SvfPair = filtertest::RigPair<MultiSVF>;

using Complex = std::complex<double>;
} // namespace

TEST (MultiSVF, SmallSignalResponseTable)
{
    constexpr double sr = 48000.0, fc = 1000.0;
    // Section responses with damping R; the 4-pole setting cascades the first section (damping 1, band
    // doubled) into the second.
    auto section = [] (double type, double R, bool first, Complex s)
    {
        // Doubling the band of the first section gives it unity gain at the cutoff, where s / (s +
        // 1)^2 alone reaches 1/2.
        const Complex den = s * s + 2.0 * R * s + 1.0;
        const Complex lp = 1.0 / den, bp = s / den * (first ? 2.0 : 1.0), hp = s * s / den;
        // TYPE blends neighbouring entries in the order low-pass, notch, band-pass, peak,
        // high-pass: 0.125 is m = 0.5, halfway from low-pass to notch. The sixth entry is there
        // because TYPE 1 gives i = 4 and still reads r[5], with weight 0.
        const Complex r[6] = { lp, hp + lp, bp, hp - lp, hp, 0.0 };
        const double m = 4.0 * type;
        const int i = (int) m;
        const double f = m - i;
        return (1.0 - f) * r[i] + f * r[i + 1];
    };
    struct Case
    {
        double type, poles, res, hz;
    };
    const Case cases[] = {
        { 0.0, 0.0, 0.0, 1000.0 }, { 0.0, 0.0, 0.0, 4000.0 }, { 0.0, 0.0, 0.0, 8000.0 }, { 0.0, 1.0, 0.0, 1000.0 },
        { 0.0, 1.0, 0.0, 4000.0 }, { 0.0, 1.0, 0.0, 8000.0 }, { 0.0, 0.0, 0.5, 1000.0 }, { 0.0, 0.0, 0.9, 1000.0 },
        { 0.5, 0.0, 0.0, 1000.0 }, { 0.5, 0.0, 0.5, 1000.0 }, { 0.5, 1.0, 0.0, 250.0 },  { 1.0, 0.0, 0.0, 1000.0 },
        { 1.0, 0.0, 0.0, 250.0 },  { 1.0, 1.0, 0.0, 250.0 },  { 1.0, 1.0, 0.0, 125.0 },  { 0.75, 0.0, 0.5, 1000.0 },
        { 0.75, 0.0, 0.0, 100.0 }, { 0.125, 0.0, 0.0, 2000.0 }, { 0.5, 0.5, 0.3, 700.0 },
    };
    for (const auto& c : cases)
    {
        SvfPair p;
        p.rig.setCutoffHz (fc, sr, 1);
        p.rig.setResonance (c.res);
        p.rig.setSliders (c.type, c.poles, 0.0, 0.0);
        FilterRig::preparePair (p.left, p.right, sr, 1);
        const double measured = sineGainDb ([&] (double x) { return p.step (x); }, c.hz, sr, 1e-3);

        const double w = std::tan (M_PI * c.hz / sr) / std::tan (M_PI * fc / sr);
        const Complex s (0.0, w);
        // Damping falls from 1 at resonance 0 to 0.143 at 0.5 and to 0 at 1; beyond that it is
        // negative and the filter feeds its own oscillation.
        const double R = 1.0 - 6.0 * c.res / (5.0 * c.res + 1.0);
        const Complex y1 = section (c.type, 1.0, true, s);
        // POLES fades the input of the second section from the dry signal to the output of the
        // first, so 0 leaves a two-pole response and 1 a four-pole one.
        const Complex e = c.poles * y1 + (1.0 - c.poles);
        const double expected = toDb (std::abs (e * section (c.type, R, false, s)));
        EXPECT_NEAR (measured, expected, 0.1) << "type " << c.type << " poles " << c.poles << " res " << c.res << " at " << c.hz;
    }
}

TEST (MultiSVF, NotchPeakAndSlopes)
{
    constexpr double sr = 48000.0;
    auto gain = [] (double type, double poles, double res, double hz)
    {
        SvfPair p;
        p.rig.setCutoffHz (1000.0, sr, 1);
        p.rig.setResonance (res);
        p.rig.setSliders (type, poles, 0.0, 0.0);
        FilterRig::preparePair (p.left, p.right, sr, 1);
        return sineGainDb ([&] (double x) { return p.step (x); }, hz, sr, 1e-3);
    };
    EXPECT_LT (gain (0.25, 0.0, 0.0, 1000.0), -50.0); // BR notch at the cutoff
    // At the cutoff hp - lp comes to 1/R. Resonance 0.5 gives R = 1/7, so the peak is 7, about
    // 16.9 dB.
    EXPECT_NEAR (gain (0.75, 0.0, 0.5, 1000.0), toDb (1.0 / (1.0 - 6.0 * 0.5 / 3.5)), 0.1); // PK peak 1/R
    EXPECT_NEAR (gain (0.0, 0.0, 0.0, 1000.0), -6.02, 0.05);
    EXPECT_NEAR (gain (0.0, 1.0, 0.0, 1000.0), -12.04, 0.05);
    // The low-pass octaves start just one octave above the cutoff, where the slope is not yet
    // full: two poles fall about 10.9 dB here, not 12. The high-pass pairs below start two octaves
    // away and come closer.
    EXPECT_NEAR (gain (0.0, 0.0, 0.0, 2000.0) - gain (0.0, 0.0, 0.0, 4000.0), 12.0, 1.5);
    EXPECT_NEAR (gain (0.0, 1.0, 0.0, 2000.0) - gain (0.0, 1.0, 0.0, 4000.0), 24.0, 2.5);
    EXPECT_NEAR (gain (1.0, 0.0, 0.0, 250.0) - gain (1.0, 0.0, 0.0, 125.0), 12.0, 0.5);
    EXPECT_NEAR (gain (1.0, 1.0, 0.0, 250.0) - gain (1.0, 1.0, 0.0, 125.0), 24.0, 1.0);
}

TEST (MultiSVF, DriveStageAndSilence)
{
    SvfPair p;
    p.rig.setSliders (0.3, 0.7, 1.0, 0.0);
    FilterRig::preparePair (p.left, p.right, 48000.0, 4);
    p.left.updateCoefficients();
    EXPECT_DOUBLE_EQ (p.left.driveGain, 32.0);
    EXPECT_NEAR (p.left.outputGain, 0.13, 1e-12);
    // The drive stage's corner depends on the host rate only.
    MultiSVF other;
    // Prepared for the same host rate of 48000 but a factor of 1 where p has 4, so exact equality
    // shows that the factor does not enter the coefficient.
    other.prepare (128, 1, 48000.0);
    EXPECT_EQ (other.lowpassCoefficient, p.left.lowpassCoefficient);

    for (double drive : { 0.0, 0.5, 1.0 })
    {
        SvfPair q;
        q.rig.setSliders (0.5, 0.5, drive, 0.0);
        // At this resonance a tiny offset left by the drive curve would grow into an audible ring,
        // so exact zero is a strict test.
        q.rig.setResonance (1.2);
        FilterRig::preparePair (q.left, q.right, 48000.0, 2);
        EXPECT_EQ (peak (q.rig.run (q.left, q.right, silence (2000), 2)), 0.0) << drive; // the curve's offset cancels
    }
}

TEST (MultiSVF, ResonanceAboveOneSelfOscillatesAtTheCutoff)
{
    constexpr double sr = 48000.0;
    SvfPair p;
    p.rig.setCutoffHz (800.0, sr, 1);
    p.rig.setResonance (1.2);
    FilterRig::preparePair (p.left, p.right, sr, 1);
    p.step (0.01);
    int crossings = 0;
    double previous = 0.0, late = 0.0;
    const int n = 48000;
    for (int i = 0; i < n; ++i)
    {
        const double y = p.step (0.0);
        if (i >= n / 2)
        {
            // Both readings cover the last half second, so crossings / 0.5 is in Hz. The level has
            // to grow from a kick of 0.01 to above 0.1 yet stay limited.
            late = std::max (late, std::abs (y));
            crossings += (previous <= 0.0 && y > 0.0) ? 1 : 0;
        }
        previous = y;
    }
    EXPECT_GT (late, 0.1);
    EXPECT_LE (late, 1.5);
    EXPECT_NEAR (crossings / 0.5, 800.0, 40.0);

    // At resonance 1 and below, an impulse dies away.
    SvfPair q;
    q.rig.setCutoffHz (800.0, sr, 1);
    // Resonance 0.9 leaves a damping of 1 - 5.4 / 5.5, about 0.018. That is small but positive, so
    // the ring has died out long before sample 20000.
    q.rig.setResonance (0.9);
    FilterRig::preparePair (q.left, q.right, sr, 1);
    const auto out = q.rig.run (q.left, q.right, impulse (24000), 1);
    EXPECT_LT (peak (out, 20000), 1e-6);
}

TEST (MultiSVF, StaysFiniteAndBoundedEverywhere)
{
    std::vector<Setting> settings;
    for (double type : { 0.0, 0.25, 0.5, 0.75, 1.0 })
        for (double poles : { 0.0, 1.0 })
            settings.push_back ({ "type" + std::to_string (type) + " poles" + std::to_string (poles), 0.6, 1.2, type, poles, 0.5, 0.0 });
    for (double knob : { 0.0, 1.0 })
        for (double res : { 0.0, 1.0, 1.2 })
            for (double drive : { 0.0, 1.0 })
                settings.push_back ({ "knob" + std::to_string (knob) + " res" + std::to_string (res) + " drive" + std::to_string (drive),
                                      knob, res, 0.0, 1.0, drive, 0.0 });
    sweepRatesAndSettings<SvfPair> (settings,
                                    [] (const std::string& what, const Setting& s, const Buffer& out, const std::string& signal)
                                    {
                                        ASSERT_TRUE (allFinite (out)) << what << " " << signal;
                                        // Output gain as a function of drive (s.c): 1 at drive 0
                                        // and 0.13 at 1. The limit of 1.5 * (1 + 2c) times this
                                        // gain is then 1.5 and 0.585.
                                        const double outGain = 1.0 + 0.87 * (-7.5 * s.c) / (6.5 * s.c + 1.0);
                                        EXPECT_LE (peak (out), 1.5 * (1.0 + 2.0 * s.c) * outGain + 1e-9) << what << " " << signal;
                                        if (signal == "silence")
                                            EXPECT_EQ (peak (out), 0.0) << what;
                                        // A decaying tail is expected where the damping is
                                        // positive and the knob is off zero; self-oscillating
                                        // settings are left out.
                                        if (signal == "impulse" && s.resonance < 1.0 && s.knob > 0.0)
                                            EXPECT_LT (peak (out, out.getNumSamples() - 64), 0.5 * peak (out) + 1e-9) << what;
                                    });
}

TEST (MultiSVF, RunWithTheDriveOffMatchesSubSampleStepsAlsoPastABrokenLowBand)
{
    // The run leaves the drive stage's zero terms out while its low bands are finite; a non-finite one
    // (set here by hand) must give what the full terms give, in both channels, from that run on.
    TypePairRig::Pool pools[2];
    TypePairRig steps, run;
    // Type 0 has to be MultiSVF, because the filters are cast to it further down without a check.
    steps.build (0, 48000.0, 4, pools[0], 64);
    run.build (0, 48000.0, 4, pools[1], 64);
    // Both rigs get the same values, and updateCoefficients comes last in order to pick up the
    // fields written just before it.
    for (auto* rig : { &steps, &run })
        for (int ch = 0; ch < 2; ++ch)
        {
            rig->setCutoffKnob (ch, 0.4 + 0.2 * ch);
            rig->channel[ch].resonance = 0.6;
            rig->channel[ch].slider[0] = 0.3 * ch; // TYPE apart, POLES and DRIVE at 0
            rig->updateCoefficients (ch);
        }

    // Comparing bytes also tells 0.0 from -0.0. NaNs are accepted as a pair whatever their bits,
    // since == would reject even identical ones.
    const auto identical = [] (double a, double b) { return std::memcmp (&a, &b, sizeof a) == 0 || (std::isnan (a) && std::isnan (b)); };
    double in[2][4], expected[2][4], got[2][4];
    for (int i = 0; i < 300; ++i)
    {
        // The state is broken in both rigs just before the same run: infinity in z1 of filter 0 at
        // run 100, NaN in z2 of filter 1 at run 200. Between the two, one channel is broken while
        // the other is still finite, so mixed runs are compared as well.
        if (i == 100 || i == 200)
            for (auto* rig : { &steps, &run })
            {
                auto& svf = static_cast<MultiSVF&> (*rig->filters[i == 100 ? 0 : 1]);
                (i == 100 ? svf.z1 : svf.z2) = i == 100 ? std::numeric_limits<double>::infinity() : std::nan ("");
            }
        for (int j = 0; j < 4; ++j)
        {
            // 4 * i + j counts sub-samples across the runs, so the sines continue without a jump
            // at run borders.
            in[0][j] = std::sin (0.05 * (4 * i + j));
            in[1][j] = -0.7 * std::cos (0.031 * (4 * i + j));
            steps.processSubSample (in[0][j], in[1][j]);
            expected[0][j] = steps.channel[0].output;
            expected[1][j] = steps.channel[1].output;
        }
        // The run gets the four inputs that the other rig took one by one, so both rigs enter the
        // next round at the same point.
        run.processRun (in[0], in[1], got[0], got[1], 4);
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < 4; ++j)
                ASSERT_TRUE (identical (got[ch][j], expected[ch][j]))
                    << "sample " << i << "." << j << " channel " << ch << ": " << got[ch][j] << " vs " << expected[ch][j];
    }
    EXPECT_FALSE (std::isfinite (run.channel[1].output)); // the NaN low band reaches the output
}
