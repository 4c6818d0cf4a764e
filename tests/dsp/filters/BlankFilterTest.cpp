/*
 * Checks that the pass-through filter hands its input unchanged to both the return value and the
 * bound output, and that an instance with nothing bound returns 0.
 */
#include "dsp/filters/BlankFilter.h"

#include <gtest/gtest.h>

#include <limits>

TEST (BlankFilter, PassesEveryValueBitExactlyAtAnyRate)
{
    double in = 0.0, out = 0.0;
    BlankFilter f;
    f.input = &in;
    f.output = &out;

    // -1e-310 is subnormal, so flushing to zero would show, and the largest double would overflow
    // under any gain above 1.
    const double values[] = { 0.0, -0.0, 1.0, -1.0, 1e5, -1e-310, 0.123456789, std::numeric_limits<double>::max() };
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int factor : { 1, 2, 4, 8 })
        {
            f.prepare (128, factor, rate);
            f.reset();
            f.playStateChanged (true);
            f.perBlockUpdate();
            for (double v : values)
            {
                in = v;
                f.updateCoefficients();
                EXPECT_EQ (f.process(), v);
                EXPECT_EQ (out, v);
            }
        }
}

TEST (BlankFilter, UnboundInstanceIsSafe)
{
    BlankFilter f;
    EXPECT_EQ (f.process(), 0.0);
    EXPECT_EQ (f.getNumChildren(), 0);
}
