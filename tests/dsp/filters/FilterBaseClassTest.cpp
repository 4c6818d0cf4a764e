/*
 * Checks how prepare spreads block size, oversampling factor and sample rate through a tree of
 * filters, and how closely the lookup tables and fast functions follow the exact maths. Stub
 * filters count their sampleRateChanged calls and keep the last rate, which shows that a nested
 * child was reached, and reached once.
 */
#include "dsp/filters/FilterBaseClass.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct CountingFilter : FilterBaseClass
{
    double process() override { return 0.0; }
    void reset() override {}
    void sampleRateChanged (double rate) override
    {
        ++rateChanges;
        seenRate = rate;
    }
    int rateChanges = 0;
    double seenRate = 0.0;
};

struct CompositeFilter : CountingFilter
{
    CompositeFilter()
    {
        addChild (&inner);
        // This makes a second level, which prepare can reach only by passing the call on through
        // inner.
        inner.addChild (&innermost);
    }
    CountingFilter inner, innermost;
};
} // namespace

TEST (FilterBaseClass, DefaultsBeforePrepare)
{
    CountingFilter f;
    EXPECT_EQ (f.hostBlockSize, 128);
    EXPECT_DOUBLE_EQ (f.sampleRate, 44100.0);
    EXPECT_EQ (f.oversamplingFactor, 1);
    EXPECT_DOUBLE_EQ (f.nyquistScale, 2.0 / 44100.0);
}

TEST (FilterBaseClass, PrepareStoresRatesAndReachesChildren)
{
    CompositeFilter f;
    f.prepare (512, 4, 48000.0);
    for (const CountingFilter* c : { (const CountingFilter*) &f, (const CountingFilter*) &f.inner, (const CountingFilter*) &f.innermost })
    {
        EXPECT_EQ (c->hostBlockSize, 512);
        EXPECT_EQ (c->oversamplingFactor, 4);
        EXPECT_DOUBLE_EQ (c->inverseFactor, 0.25);
        EXPECT_DOUBLE_EQ (c->inverseSampleRate, 1.0 / 48000.0);
        // The scale uses the oversampled rate, 2 / 192000, while inverseSampleRate and the rate
        // given to sampleRateChanged stay at 48000.
        EXPECT_DOUBLE_EQ (c->nyquistScale, 2.0 / (4 * 48000.0));
        EXPECT_EQ (c->rateChanges, 1);
        EXPECT_DOUBLE_EQ (c->seenRate, 48000.0);
    }

    // More children than the initial capacity still all get prepared.
    CountingFilter many[12];
    CountingFilter parent;
    for (auto& c : many)
        parent.addChild (&c);
    parent.prepare (64, 2, 96000.0);
    for (auto& c : many)
        EXPECT_EQ (c.rateChanges, 1);
}

TEST (LookupTables, TanTable)
{
    const auto t = lookup::tanTableRef();
    // The argument counts quarter turns, so 0.5 means tan (pi / 4) = 1. At 1.0 the tangent has no
    // finite value, and the table ends on a large entry instead.
    EXPECT_DOUBLE_EQ (lookup::tanLookup (t, 1.0), 6366.1976713121);
    EXPECT_DOUBLE_EQ (lookup::tanLookup (t, -1.0), -6366.1976713121);
    EXPECT_DOUBLE_EQ (lookup::tanLookup (t, 0.0), 0.0);
    EXPECT_DOUBLE_EQ (lookup::tanLookup (t, 0.5), 1.0);
    EXPECT_NEAR (lookup::tanLookup (t, 0.1), std::tan (M_PI * 0.05), 1e-5);
    // Out-of-range and NaN arguments stay inside the table.
    EXPECT_DOUBLE_EQ (lookup::tanLookup (t, 3.0), 6366.1976713121);
    EXPECT_DOUBLE_EQ (lookup::tanLookup (t, std::nan ("")), -6366.1976713121);
}

TEST (LookupTables, Exp2TableAndFastExp2)
{
    const auto e = lookup::exp2TableRef();
    // Arguments above 10 clamp, so 12 gives the same 2^10 as 10.
    EXPECT_DOUBLE_EQ (lookup::exp2Lookup (e, 12.0), 1024.0);
    EXPECT_DOUBLE_EQ (lookup::exp2Lookup (e, 10.0), 1024.0);
    EXPECT_DOUBLE_EQ (lookup::exp2Lookup (e, -10.0), 1.0 / 1024.0);
    EXPECT_NEAR (lookup::exp2Lookup (e, 0.0), 1.0, 1e-12);
    EXPECT_NEAR (lookup::exp2Lookup (e, 3.3), std::exp2 (3.3), 1e-3);

    EXPECT_NEAR (fastExp2 (-0.5), std::exp2 (-0.5), 1e-6);
    // Dividing makes the error relative; exp2 (30) is about 1.07e9, where an absolute 2e-5 would
    // be far too strict.
    for (double v : { -20.3, -9.064720283654388 * 0.01, 0.0, 0.999, 7.25, 30.0 })
        EXPECT_NEAR (fastExp2 (v) / std::exp2 (v), 1.0, 2e-5) << v; // sixth-order series: worst near a whole step
    EXPECT_EQ (fastExp2 (std::nan ("")), 0.0);
}

TEST (LookupTables, FastSinPiFollowsSine)
{
    // The range spans two full periods, so wrapping is tested too.
    for (double m = -2.0; m <= 2.0; m += 0.01)
        EXPECT_NEAR (fastSinPi (m), std::sin (M_PI * m), 0.0011) << m;
}
