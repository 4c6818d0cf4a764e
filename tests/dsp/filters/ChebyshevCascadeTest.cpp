/*
 * Checks the Chebyshev coefficient tables, the cascades of 4 to 12 poles that read them, and the
 * resonant cascades with fixed coefficients. A table row holds an (a, b) pair per section, then
 * the cascade gain, then the ripple ratio rho. The tests put the same row into an analogue
 * prototype and compare its magnitude with the spectrum of a measured impulse response at matching
 * warped frequencies. High-pass is set from a callback given to the measurement, as a reset
 * returns a resonant cascade to low-pass.
 */
#include "dsp/filters/ResponseMeasure.h"

#include "dsp/filters/ChebyshevTables.h"
#include "dsp/filters/ZFChebyshev.h"
#include "dsp/filters/ZFChebyshevRes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
// A left and right cascade of one type, with a switch to high-pass that suits both the
// table-driven and the resonant families.
template <class F>
struct CascadePair : filtertest::RigPair<F>
{
    void setHighPass()
    {
        for (F* f : { &this->left, &this->right })
        {
            f->responseMode = 0;
            // Only the resonant family is known here to have outputSign. The constexpr test drops
            // the assignment for the other cascades, which would otherwise have to declare that
            // member too. The sign is -1 for low-pass and 1 for high-pass.
            if constexpr (std::is_base_of_v<ZFChebyshevResonant<F::numSections * 2>, F>)
                f->outputSign = 1.0;
        }
    }
};

/** |H| of the analog prototype cascade with sections (a, b) at omega (relative to the cutoff). */
double prototypeMagnitude (const double* row, int order, double omega, bool highPass)
{
    std::complex<double> h (1.0, 0.0);
    const std::complex<double> s (0.0, omega);
    for (int k = 0; k < order / 2; ++k)
    {
        const double a = row[2 * k], b = row[2 * k + 1];
        // The high-pass term is the low-pass one with s replaced by 1 / s and multiplied out, so
        // the high-pass at omega 2 has the same magnitude as the low-pass at 0.5.
        h *= highPass ? s * s / (a * s * s + b * s + 1.0) : 1.0 / (s * s + b * s + a);
    }
    return std::abs (h);
}
} // namespace

TEST (ChebyshevTables, PrintedRowsOfOrderFour)
{
    const auto& t = ChebyshevTables::forOrder (4);
    // The last entry is rho = 1 / (1 - i / 1000), with i held within 1 to 999: row 0 equals row 1
    // at 1.001001001, row 500 gives 2 and row 999 gives 1000. The gain is the product of the a
    // values over rho; in row 500, 0.8725 * 0.1654 / 2 = 0.07217.
    const double low[6] = { 2.0625835264, 0.8415660736, 1.3554767453, 2.0317202286, 2.7929882213, 1.001001001 };
    const double mid[6] = { 0.8725308152, 0.1054358477, 0.1654240341, 0.2545446535, 0.0721687836, 2.0 };
    const double high[6] = { 0.8535534531, 0.0001913418, 0.1464466719, 0.0004619399, 0.0001250001, 1000.0 };
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_NEAR (t.row (0)[k], low[k], 1.0e-12) << k;
        EXPECT_NEAR (t.row (1)[k], low[k], 1.0e-12) << k;
        EXPECT_NEAR (t.row (500)[k], mid[k], 1.0e-12) << k;
        EXPECT_NEAR (t.row (999)[k], high[k], 1.0e-12) << k;
        EXPECT_NEAR (t.row (1000)[k], high[k], 1.0e-12) << k;
    }
}

TEST (ChebyshevTables, EveryOrderFollowsTheRuleRoundedToTenDecimals)
{
    for (int order : { 4, 6, 8, 10, 12 })
    {
        const auto& t = ChebyshevTables::forOrder (order);
        ASSERT_EQ (t.getRowLength(), order + 2);
        // Fourteen values fit the largest row: 12 coefficients, the gain and rho.
        double exact[14];
        for (int i : { 0, 1, 2, 10, 137, 500, 998, 999, 1000 })
        {
            ChebyshevTables::computeRow (order, i, exact);
            for (int k = 0; k < order + 2; ++k)
            {
                // Rounding to ten decimals moves a value by up to 0.5e-10. The relative term
                // covers double precision on large entries such as rho = 1000.
                EXPECT_NEAR (t.row (i)[k], exact[k], 0.5e-10 + 1e-15 * std::abs (exact[k])) << order << " row " << i << " k " << k;
                // Rounding a stored value again must change nothing, which shows that the table
                // holds rounded numbers and not the exact ones.
                EXPECT_EQ (t.row (i)[k], std::round (t.row (i)[k] * 1e10) / 1e10);
            }
        }
    }
}

TEST (ChebyshevTables, ResonantFamilyConstantsAreRowTen)
{
    // The fixed coefficients of the resonant cascades are the 1 % dip row, to 10 significant digits.
    const struct
    {
        int order;
        std::vector<double> a, b;
        double sectionGain;
    } cases[] = {
        { 6, { 1.140541677, 0.7075289749, 0.274516273 }, { 0.2358118344, 0.6442499125, 0.8800617469 }, 0.6030494042 },
        { 12,
          { 1.03240103, 0.902991507, 0.6788476389, 0.4200285938, 0.1958847258, 0.06647520323 },
          { 0.05804417224, 0.1701769023, 0.2707123577, 0.3527992133, 0.4108433855, 0.44088926 },
          0.3882812782 },
    };
    for (const auto& c : cases)
    {
        double row[14];
        ChebyshevTables::computeRow (c.order, 10, row);
        for (int k = 0; k < c.order / 2; ++k)
        {
            // The tolerance is relative, since the listed constants have ten significant digits
            // whatever their size.
            EXPECT_NEAR (row[2 * k], c.a[(size_t) k], 1e-9 * c.a[(size_t) k]);
            EXPECT_NEAR (row[2 * k + 1], c.b[(size_t) k], 1e-9 * c.b[(size_t) k]);
        }
        // The row has one gain for the whole cascade, while the fixed cascades apply an equal
        // share in each section. For 6 poles that is the cube root: 0.60305 cubed is 0.2193.
        EXPECT_NEAR (std::pow (row[c.order], 2.0 / c.order), c.sectionGain, 1e-9);
    }
}

TEST (ChebyshevTables, InterpolationClampsItsArgument)
{
    const auto& t = ChebyshevTables::forOrder (8);
    double below[10], at0[10], above[10], at1[10], nan[10];
    t.interpolate (-3.0, below);
    t.interpolate (0.0, at0);
    t.interpolate (7.0, above);
    t.interpolate (1.0, at1);
    // NaN has to act like the lower end of the range, because it would slip through a plain pair
    // of comparisons and give no valid row index.
    t.interpolate (std::nan (""), nan);
    for (int k = 0; k < 10; ++k)
    {
        EXPECT_EQ (below[k], at0[k]);
        EXPECT_EQ (nan[k], at0[k]);
        EXPECT_EQ (above[k], at1[k]);
    }
}

TEST (ZFChebyshev, ResonanceEndsGiveIdenticalCoefficients)
{
    CascadePair<ZFChebyshev6> p;
    // Gathers both gains and the four coefficients of each section, so that two resonance settings
    // can be compared exactly in one go.
    auto coefficientsAt = [&] (double r)
    {
        p.rig.setResonance (r);
        p.left.updateCoefficients();
        std::vector<double> v { p.left.cascadeGain, p.left.passbandGain };
        for (auto& s : p.left.sections)
            v.insert (v.end(), { s.a, s.b, s.D, s.P });
        return v;
    };
    // Rows 0 and 1 are identical, as are 999 and 1000, so interpolation across the first and last
    // thousandth has nothing to change.
    EXPECT_EQ (coefficientsAt (0.0), coefficientsAt (0.001));
    EXPECT_EQ (coefficientsAt (0.999), coefficientsAt (1.0));

    p.rig.setResonance (0.5);
    p.left.updateCoefficients();
    // At resonance 0.5 rho is 2, so the row gain is scaled by 0.5 * 2 + 0.5 = 1.5. The pass-band
    // gain is (2 + 1) / (2 * 2) = 0.75.
    EXPECT_NEAR (p.left.cascadeGain, 1.5 * ChebyshevTables::forOrder (6).row (500)[6], 1e-12);
    EXPECT_NEAR (p.left.passbandGain, 0.75, 1e-12);
}

TEST (ZFChebyshev, PassbandGainIsZeroUntilTheFirstUpdate)
{
    ZFChebyshev4 f;
    // A wrapper that reads this gain before the cascade's first update gets silence, as the first
    // pairGain in the MultiDoubleChebyshev tests shows.
    EXPECT_EQ (f.passbandGain, 0.0);
}

/** Measured magnitude against the bilinear image of the analog prototype, low-pass and high-pass,
    at ripple depths 0, 0.25 and 0.5 (deeper ripples ring too long to measure this way); small levels keep the saturation out of the way. */
template <class F, int Order>
void checkTableCascade()
{
    const double sr = 48000.0;
    for (double q : { 0.0, 0.25, 0.5 })
        for (bool highPass : { false, true })
        {
            CascadePair<F> p;
            const double fc = highPass ? 2000.0 : 3000.0;
            p.rig.setCutoffHz (fc, sr, 1);
            p.rig.setResonance (q);
            const auto h = response::impulseResponse (p, sr, 1, 1 << 15, 1.0e-4, 16, [&] { if (highPass) p.setHighPass(); });

            double row[14];
            ChebyshevTables::forOrder (Order).interpolate (q, row);
            const double rho = row[Order + 1];
            const double cascadeGain = (0.5 * rho + 0.5) * row[Order];
            // The cutoff is read back from the slot as a fraction of Nyquist, so the comparison
            // uses the value the filter was really given.
            const double fcWarped = p.rig.left.cutoffNormalised * sr * 0.5;
            for (double omega : { 0.05, 0.3, 0.7, 0.95, 1.0, 1.5, 2.0, 4.0 })
            {
                const double hz = response::warpedHz (omega, fcWarped, sr);
                const double expected = cascadeGain * prototypeMagnitude (row, Order, omega, highPass);
                const double measured = response::magnitudeAt (h, sr, hz);
                const std::string what = "order " + std::to_string (Order) + " q " + std::to_string (q) + (highPass ? " HP" : " LP")
                                         + " omega " + std::to_string (omega);
                // Deep in the stop band an error in dB would mostly measure noise, so there the
                // level only has to be low.
                if (expected < 1.0e-4) // below the numerical floor of the measurement
                    EXPECT_LT (response::db (measured), -80.0) << what;
                else
                    EXPECT_NEAR (response::db (measured), response::db (expected), 0.05) << what;
            }
            // Low-pass level at DC, and high-pass level far above the cutoff, are (rho + 1) / (2 rho).
            const double edge = highPass ? response::magnitudeAt (h, sr, 0.5 * sr) : response::magnitudeAt (h, sr, 5.0);
            EXPECT_NEAR (edge, (rho + 1.0) / (2.0 * rho), 0.002) << Order << " q " << q;
        }
}

TEST (ZFChebyshev, MeasuredResponseMatchesPrototype4) { checkTableCascade<ZFChebyshev4, 4>(); }
TEST (ZFChebyshev, MeasuredResponseMatchesPrototype6) { checkTableCascade<ZFChebyshev6, 6>(); }
TEST (ZFChebyshev, MeasuredResponseMatchesPrototype8) { checkTableCascade<ZFChebyshev8, 8>(); }
TEST (ZFChebyshev, MeasuredResponseMatchesPrototype10) { checkTableCascade<ZFChebyshev10, 10>(); }
TEST (ZFChebyshev, MeasuredResponseMatchesPrototype12) { checkTableCascade<ZFChebyshev12, 12>(); }

TEST (ZFChebyshev, RipplePeaksAndSlope)
{
    // Order 4 at rho = 2: the ripple peaks at omega = cos (pi/8) and cos (3 pi/8) reach (rho + 1) / 2 = 1.5,
    // and two octaves well above the cutoff fall by about 24 dB per octave.
    const double sr = 48000.0, fc = 200.0;
    CascadePair<ZFChebyshev4> p;
    p.rig.setCutoffHz (fc, sr, 1);
    p.rig.setResonance (0.5);
    const auto h = response::impulseResponse (p, sr, 1, 1 << 15, 1.0e-4, 16);
    const double fcWarped = p.rig.left.cutoffNormalised * sr * 0.5;
    // These are zeros of the fourth-order Chebyshev polynomial, where the ripple term vanishes and
    // the gain is at its top. DC lies at the bottom of the ripple, rho times lower, at 0.75.
    for (double omega : { std::cos (M_PI / 8), std::cos (3 * M_PI / 8) })
        EXPECT_NEAR (response::magnitudeAt (h, sr, response::warpedHz (omega, fcWarped, sr)), 1.5, 0.01);

    const double g8 = response::db (response::magnitudeAt (h, sr, 8.0 * fc));
    const double g16 = response::db (response::magnitudeAt (h, sr, 16.0 * fc));
    EXPECT_NEAR (g8 - g16, 24.0, 1.0); // the bilinear map steepens it slightly
}

TEST (ZFChebyshev, SaturationBoundsAndZeroCutoff)
{
    // Heavy input stays finite and bounded by the integrator limits; cutoff 0 is linear (no NaN).
    CascadePair<ZFChebyshev12> p;
    p.rig.setResonance (1.0);
    response::setNormalisedCutoff (p.rig, 0.0);
    FilterRig::preparePair (p.left, p.right, 48000.0, 1);
    auto out = p.rig.run (p.left, p.right, filtertest::noise (2000, 3, 100.0), 1);
    EXPECT_TRUE (filtertest::allFinite (out));
    EXPECT_EQ (filtertest::peak (out), 0.0); // g = 0: nothing passes the low-pass

    p.rig.setCutoffHz (5000.0, 48000.0, 1);
    out = p.rig.run (p.left, p.right, filtertest::noise (4000, 3, 1.0e5), 1);
    EXPECT_TRUE (filtertest::allFinite (out));
    // An input of 1e5 has to come out below 1e4, so the limit comes from the cascade and not from
    // the signal.
    EXPECT_LT (filtertest::peak (out), 1.0e4);
}

// ---------------------------------------------------------------------------------------------

template <class F>
void checkResonantCascade (int order)
{
    const double sr = 48000.0, fc = 2000.0;
    double row[14];
    ChebyshevTables::computeRow (order, 10, row);
    for (bool highPass : { false, true })
    {
        // Resonance 0: the extra section is an all-pass, so the magnitude is 1.1 x the row-10 cascade.
        CascadePair<F> p;
        p.rig.setCutoffHz (fc, sr, 1);
        p.rig.setResonance (0.0);
        const auto h = response::impulseResponse (p, sr, 1, 1 << 15, 1.0, 16, [&] { if (highPass) p.setHighPass(); });
        const double fcWarped = p.rig.left.cutoffNormalised * sr * 0.5;
        for (double omega : { 0.2, 0.6, 0.9, 1.0, 1.3, 3.0 })
        {
            const double expected = 1.1 * row[order] * prototypeMagnitude (row, order, omega, highPass);
            EXPECT_NEAR (response::db (response::magnitudeAt (h, sr, response::warpedHz (omega, fcWarped, sr))),
                         response::db (expected), 0.05)
                << order << (highPass ? " HP" : " LP") << " omega " << omega;
        }
        const double edge = highPass ? response::magnitudeAt (h, sr, 0.5 * sr) : response::magnitudeAt (h, sr, 5.0);
        // 1.1 times the row's DC gain of 1 / rho, that is 1.1 * 0.99.
        EXPECT_NEAR (edge, 1.089, 0.002);
    }

    // The resonant section lifts the cutoff by 1 / (1 - q).
    for (double q : { 0.5, 0.9, 0.99 })
    {
        CascadePair<F> p;
        p.rig.setCutoffHz (fc, sr, 1);
        p.rig.setResonance (q);
        // The response is recorded for twice as long as above, since a resonance of 0.99 takes
        // longer to die away.
        const auto h = response::impulseResponse (p, sr, 1, 1 << 16, 1.0, 16);
        const double atCutoff = response::magnitudeAt (h, sr, p.rig.left.cutoffNormalised * sr * 0.5);
        // Dividing by the magnitude without resonance leaves the lift alone: 2, 10 and 100 for the
        // three q values, each held to 1 %.
        EXPECT_NEAR (atCutoff / (1.1 * row[order] * prototypeMagnitude (row, order, 1.0, false)), 1.0 / (1.0 - q), 0.01 / (1.0 - q))
            << order << " q " << q;
    }
}

TEST (ZFChebyshevRes, SixPoleResponse) { checkResonantCascade<ZFChebyshev6res> (6); }
TEST (ZFChebyshevRes, TwelvePoleResponse) { checkResonantCascade<ZFChebyshev12res> (12); }

TEST (ZFChebyshevRes, ResetRestoresLowPassAndResonanceClamps)
{
    ZFChebyshev12res f;
    f.responseMode = 0;
    f.outputSign = 1.0;
    f.reset();
    EXPECT_EQ (f.responseMode, 1);
    EXPECT_EQ (f.outputSign, -1.0);

    CascadePair<ZFChebyshev6res> p;
    p.rig.setResonance (5.0);
    p.left.updateCoefficients();
    // The damping is 2 (1 - q) with q held within 0 to 0.9999. It stays at 0.0002 or more, so the
    // section still decays at the highest setting.
    EXPECT_NEAR (p.left.resonantK, 2.0 * (1.0 - 0.9999), 1e-15);
    p.rig.setResonance (-1.0);
    p.left.updateCoefficients();
    EXPECT_EQ (p.left.resonantK, 2.0);
}
