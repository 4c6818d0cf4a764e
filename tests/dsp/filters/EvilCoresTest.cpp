/*
 * Tests the Evil filter parts without a full filter or rig around them: the shaping functions, the
 * two-integrator cores and the one-pole Sallen-Key blocks. Cores and blocks are connected by
 * pointers to plain cells, then driven one sample at a time in the order updateCoefficients(),
 * write the input, process(), read the output. A very quiet sine shows the linear response, which
 * is compared with one-pole formulas, while loud noise checks that the saturating stages hold
 * their bounds.
 */
#include "FilterTestSignals.h"

#include "dsp/filters/EvilCores.h"
#include "dsp/filters/EvilShapes.h"
#include "dsp/filters/ZFSallenKeyBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace filtertest;

namespace
{
constexpr double sr = 48000.0;
constexpr double fc = 1000.0;

/** Expected dB of n one-poles (low- or high-pass) at hz, trapezoidal and prewarped at fc. */
double onePolesDb (int n, bool highpass, double hz)
{
    // The ratio is 1 at fc, where one pole gives -3.01 dB. The tangents matter near the top: at 8
    // kHz the ratio is 8.81 and one pole gives -18.95 dB, while the plain ratio of 8 would give
    // -18.13, far outside the 0.05 dB tolerance.
    const double w = std::tan (M_PI * hz / sr) / std::tan (M_PI * fc / sr);
    const double x = highpass ? 1.0 / w : w;
    return -10.0 * n * std::log10 (1.0 + x * x);
}

/** Cells a core reads and writes. */
struct CoreCells
{
    double input = 0.0, cutoff = fc * 2.0 / sr, shape = 0.0, shapeConstant = 0.5, damage = 0.0, mod = 0.0;
    // The order is low, band, high; tapGainDb() takes its tap number from it.
    double taps[3] {};
    double diff = 0.0;
};

// Connects the cells common to the cores here. Extra inputs such as damage or modSource are set by
// the tests of the cores that have them.
template <class Core>
void wireSecondOrder (Core& c, CoreCells& k)
{
    c.input = &k.input;
    c.cutoff = &k.cutoff;
    c.resonanceShape = &k.shape;
    c.lowOut = &k.taps[0];
    c.bandOut = &k.taps[1];
    c.highOut = &k.taps[2];
}

/** The first-order cores also read the shape constant. */
template <class Core>
void wireFirstOrder (Core& c, CoreCells& k)
{
    wireSecondOrder (c, k);
    c.shapeConstant = &k.shapeConstant;
}

template <class Core>
double tapGainDb (Core& core, CoreCells& k, int tap, double hz)
{
    // Clearing the state lets one core be measured several times in a row without the tail of the
    // previous sine. The update inside the loop picks up changes to the cells, and the 1e-4 level
    // keeps the curved stages close to linear.
    core.reset();
    core.prepare (256, 1, sr);
    return sineGainDb ([&] (double x)
                       {
                           core.updateCoefficients();
                           k.input = x;
                           core.process();
                           return k.taps[tap];
                       },
                       hz, sr, 1e-4);
}
} // namespace

TEST (EvilShapes, CurvesTableAndNoise)
{
    EXPECT_EQ (evil::cutoffMultiplier (0.0), 1.0);
    EXPECT_DOUBLE_EQ (evil::cutoffMultiplier (2.0), 4.0);
    // The two sides follow different curves: 2 gives 4, but -3 gives a quarter, where a power of
    // two would give an eighth.
    EXPECT_DOUBLE_EQ (evil::cutoffMultiplier (-3.0), 0.25);

    // The points tested fit index = 15 + 30 * x: -0.5 reads entry 0, 0 reads the zero at entry 15
    // and 1/30 reads entry 16.
    for (const double* row : { evil::damageRow4, evil::damageRow7, evil::damageRow16, evil::damageRow23, evil::damageRow26 })
    {
        EXPECT_EQ (evil::damageShape (row, 0.0), 0.0);
        EXPECT_EQ (row[15], 0.0);
        EXPECT_EQ (row[31], row[0]);
        EXPECT_DOUBLE_EQ (evil::damageShape (row, -0.5), row[0]); // phase 0
        EXPECT_NEAR (evil::damageShape (row, 1.0 / 30.0), row[16], 1e-12);
        // Any argument stays inside the row.
        for (double x : { -1e9, -600.0, -500.7, 499.99, 1e12, std::nan (""), HUGE_VAL, -HUGE_VAL })
            EXPECT_TRUE (std::isfinite (evil::damageShape (row, x))) << x;
    }

    // Noise: 9342 x 16807^n modulo 2^32 as a signed 32-bit value.
    std::int32_t seed = 9342;
    std::int64_t reference = 9342;
    for (int n = 0; n < 1000; ++n)
    {
        // The product stays below 2^47, so the 64-bit reference cannot overflow before the mask
        // cuts it to 32 bits. The first step gives 9342 * 16807 = 157010994, which scales to about
        // 0.0731.
        reference = (reference * 16807) & 0xffffffffLL;
        // Values from 2^31 up stand for negative numbers, so 2^32 is taken off. The scale below is
        // about 2^-31, which puts the noise between -1 and 1.
        const auto expected = (std::int32_t) (reference >= 0x80000000LL ? reference - 0x100000000LL : reference);
        const double v = evil::nextNoise (seed);
        ASSERT_EQ (seed, expected) << n;
        ASSERT_EQ (v, expected * 4.6566129e-10);
    }

    EXPECT_NEAR (evil::quinticStage (100.0, 1.0, 1.0 / 0.8), 1.0, 1e-7);
    EXPECT_NEAR (evil::quadraticStage (-100.0, 2.0, 0.5), -0.375, 1e-15);
}

TEST (EvilShapes, ClampRarelyGivesTheClamp)
{
    // The branch form must give clampTo's value bit for bit wherever the value sits, also per lane with
    // one lane inside and the other outside.
    const auto bits = [] (double v)
    {
        // Comparing doubles directly would accept 0.0 for -0.0 and reject a NaN that equals the
        // expected one. Copying the bytes gives a defined way to compare the bits.
        std::uint64_t b;
        std::memcpy (&b, &v, sizeof b);
        return b;
    };
    const double inf = HUGE_VAL;
    // The infinite limit stands for a stage that does not clip. Among the inputs,
    // 1.5000000000000002 is the next double above 1.5 and so tests the very edge of the first
    // limit.
    for (double limit : { 1.5, 0.25, inf })
        for (double t : { 0.0, -0.0, 0.7, -1.2, 1.5, -1.5, 1.5000000000000002, -3.0, 1e300, -inf, inf, std::nan ("") })
        {
            const double expected = evil::clampTo (t, limit);
            EXPECT_EQ (bits (evil::clampRarely (t, limit)), bits (expected)) << t << " " << limit;
            // 0.1 lies inside all three limits and -9 outside the finite ones, so the lanes often
            // need different branches. Each lane must still match its own scalar result.
            for (double other : { 0.1, -9.0 })
            {
                const auto pair = evil::clampRarely (lanes::make (t, other), lanes::make (limit, limit));
                EXPECT_EQ (bits (lanes::left (pair)), bits (expected)) << t << " " << limit;
                EXPECT_EQ (bits (lanes::right (pair)), bits (evil::clampTo (other, limit))) << other << " " << limit;
            }
        }
}

TEST (EvilCores, LinearTapsAtZeroResonance)
{
    // First-order cores at q = 0: low tap a one-pole low-pass, high tap a one-pole high-pass, unity gain.
    {
        Evil1ZFSKAP2 core;
        CoreCells k;
        wireFirstOrder (core, k);
        // This core also reads damage, which the shared wiring leaves out.
        core.damage = &k.damage;
        EXPECT_NEAR (tapGainDb (core, k, 0, 50.0), onePolesDb (1, false, 50.0), 0.05);
        EXPECT_NEAR (tapGainDb (core, k, 0, 1000.0), -3.01, 0.05);
        EXPECT_NEAR (tapGainDb (core, k, 0, 8000.0), onePolesDb (1, false, 8000.0), 0.05);
        EXPECT_NEAR (tapGainDb (core, k, 2, 1000.0), -3.01, 0.05);
        EXPECT_NEAR (tapGainDb (core, k, 2, 100.0), onePolesDb (1, true, 100.0), 0.05);
    }
    {
        Evil4ZFSKAP2 core;
        CoreCells k;
        k.shapeConstant = 0.1647712;
        wireFirstOrder (core, k);
        EXPECT_NEAR (tapGainDb (core, k, 0, 1000.0), -3.01, 0.05);
    }
    // Second-order cores: two-pole low, band and high taps.
    {
        Evil5ZFSK2P core;
        CoreCells k;
        wireSecondOrder (core, k);
        EXPECT_NEAR (tapGainDb (core, k, 0, 1000.0), -6.02, 0.05);
        EXPECT_NEAR (tapGainDb (core, k, 0, 4000.0), onePolesDb (2, false, 4000.0), 0.05);
        // The band tap is a low-pass followed by a high-pass, each -3.01 dB at the cutoff, so it
        // reads -6.02 dB like the other two taps.
        EXPECT_NEAR (tapGainDb (core, k, 1, 1000.0), -6.02, 0.05);
        EXPECT_NEAR (tapGainDb (core, k, 2, 1000.0), -6.02, 0.05);
        EXPECT_NEAR (tapGainDb (core, k, 2, 250.0), onePolesDb (2, true, 250.0), 0.05);
        // Resonance shape 1 gives B = 2: the low tap peaks near the cutoff.
        k.shape = 1.0;
        // At shape 0 the same tap read -6.02 dB, so passing 0 dB shows that the resonance lifts
        // it.
        EXPECT_GT (tapGainDb (core, k, 0, 1000.0), 0.0);
    }
    {
        Evil3ZFSK2P core;
        CoreCells k;
        wireSecondOrder (core, k);
        core.damage = &k.damage;
        core.modSource = &k.mod;
        EXPECT_NEAR (tapGainDb (core, k, 0, 1000.0), -6.02, 0.05);
        EXPECT_NEAR (tapGainDb (core, k, 2, 1000.0), -6.02, 0.05);
    }
}

TEST (EvilCores, SallenKeyOnePoleBlocks)
{
    double in = 0.0, out = 0.0, cutoff = fc * 2.0 / sr, res = 0.0;
    ZFSallenKey1PoleLPLinear block;
    block.input = &in;
    block.output = &out;
    block.cutoff = &cutoff;
    block.resonance = &res;
    block.prepare (256, 1, sr);
    // process() returns one signal and writes another to the output cell; written selects which of
    // them is measured. The reset keeps one measurement from disturbing the next.
    auto run = [&] (bool written, double hz)
    {
        block.reset();
        return sineGainDb ([&] (double x)
                           {
                               block.updateCoefficients();
                               in = x;
                               const double y = block.process();
                               return written ? out : y;
                           },
                           hz, sr, 1e-3);
    };
    EXPECT_NEAR (run (false, 1000.0), -3.01, 0.05); // returned: one-pole low-pass
    EXPECT_NEAR (run (true, 1000.0), -6.02, 0.05);  // written: high-pass of the low-pass
    EXPECT_NEAR (run (true, 100.0), onePolesDb (1, false, 100.0) + onePolesDb (1, true, 100.0), 0.05);

    // The saturating blocks stay bounded for any input level.
    Evil6ZFSK1PLP lp;
    Evil6ZFSK1PHP hp;
    // With r = 1.2 this is 3r / (2r + 1) = 3.6 / 3.4, about 1.059, slightly more than the 1 that r
    // = 1 would give.
    double lpOut = 0.0, hpOut = 0.0, shape = 1.2 * 3.0 / (1.2 * 2.0 + 1.0);
    lp.input = hp.input = &in;
    lp.output = &lpOut;
    hp.output = &hpOut;
    lp.cutoff = hp.cutoff = &cutoff;
    lp.resonance = hp.resonance = &shape;
    const auto loud = noise (4000, 11, 1000.0);
    for (int i = 0; i < loud.getNumSamples(); ++i)
    {
        lp.updateCoefficients();
        hp.updateCoefficients();
        in = loud.getSample (0, i);
        const double a = lp.process();
        hp.process();
        // The bound sits on the returned value for the low-pass block and on the written one for
        // the high-pass block. The low-pass block's written output is checked for being finite.
        ASSERT_LE (std::abs (a), 0.75 / lp.curvature + 1e-9);
        ASSERT_LE (std::abs (hpOut), 0.75 / hp.curvature + 1e-9);
        ASSERT_TRUE (std::isfinite (lpOut));
    }
}

TEST (EvilCores, StageLimitersBoundTheTapsAndZeroCutoffIsLinear)
{
    Evil1ZFSKAP2 core;
    CoreCells k;
    k.shape = 1.0;
    k.damage = 1.0;
    wireFirstOrder (core, k);
    core.damage = &k.damage;
    core.prepare (256, 1, sr);
    const auto loud = noise (4000, 5, 100.0);
    for (int i = 0; i < loud.getNumSamples(); ++i)
    {
        core.updateCoefficients();
        k.input = loud.getSample (0, i);
        core.process();
        ASSERT_TRUE (std::isfinite (k.taps[2]));
        // The bound shrinks with the fourth root of the curvature: a curvature of 16 would allow 2
        // / 2 = 1. It is read after the update, so it belongs to the coefficients that produced
        // this sample.
        ASSERT_LE (std::abs (k.taps[0]), 2.0 / std::sqrt (std::sqrt (core.curvature))) << i;
    }

    k.cutoff = 0.0;
    // Clears what the loud noise left behind; otherwise state1 could not be expected to be exactly
    // 0 below. With g = 0 the integrator must not move even though the input is 1, and the
    // infinite limit must not turn into NaN at the low tap.
    core.reset();
    core.updateCoefficients();
    EXPECT_EQ (core.g, 0.0);
    EXPECT_TRUE (std::isinf (core.cubicLimit));
    k.input = 1.0;
    core.process();
    EXPECT_TRUE (std::isfinite (k.taps[0]));
    EXPECT_EQ (core.state1, 0.0);
}
