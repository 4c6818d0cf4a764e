/*
 * Binds one parameter several times to a mirror, with and without a narrower range, then stores
 * values into it and checks what refresh copies out and whether it reports a change. The pointers
 * returned by bind are read again after each refresh, so they must stay valid and show the new
 * values.
 */
#include "dsp/engine/ParamMirror.h"
#include "params/VelaParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (ParamMirror, CopiesClampedValuesAndReportsChanges)
{
    // Seven entries (a group of four, a pair and one alone), in both lane widths.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double value, plain, narrow;
        bool changed;
    };
    // The order of rows matters, since changed is relative to the row before: 0.75 is a change
    // once, then not.
    const Case cases[] = {
        { 0.5, 0.5, 0.5, false }, // as bound
        { 0.75, 0.75, 0.75, true },
        { 0.75, 0.75, 0.75, false },
        { 1.5, 1.5, 1.0, true },
        { -5.0, -1.0, 0.0, true },
        { 9.0, 2.0, 1.0, true },
        { nan, 0.5, 0.5, true }, // the default
        { -0.0, -0.0, -0.0, true },
        { 0.0, 0.0, 0.0, true }, // the sign alone is a change
        { 0.0, 0.0, 0.0, false },
    };
    for (const bool avx : { false, true })
    {
        VelaParam p ("Mirror Test", "", { -1.0, 2.0 }, "mirrorTest", 0.5);
        ParamMirror mirror (8);
        // The pass without AVX comes first, so it has already run when the test is skipped here.
        if (avx && ! mirror.avxLanes)
            GTEST_SKIP() << "no AVX on this CPU";
        mirror.avxLanes = avx;
        const double* plain[3];
        const double* narrow[3];
        for (int i = 0; i < 3; ++i)
        {
            // The same stored value is clamped twice: -5.0 reads as -1.0 in the parameter's own
            // range and as 0.0 in the range 0 to 1.
            plain[i] = mirror.bind (&p);
            narrow[i] = mirror.bind (&p, 0.0, 1.0);
        }
        const double* none = mirror.bind (nullptr, -3.0, -2.0);
        EXPECT_EQ (*none, -3.0); // no parameter: the fallback, its range's low end here

        for (const auto& c : cases)
        {
            p.value.store (c.value);
            EXPECT_EQ (mirror.refresh(), c.changed) << c.value << (avx ? " avx" : "");
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_EQ (*plain[i], c.plain) << c.value;
                EXPECT_EQ (*narrow[i], c.narrow) << c.value;
                // -0.0 compares equal to 0.0, so the sign needs a check of its own.
                EXPECT_EQ (std::signbit (*plain[i]), std::signbit (c.plain)) << c.value;
            }
            EXPECT_EQ (*none, -3.0);
        }
    }
}
