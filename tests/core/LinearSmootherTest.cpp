#include "core/LinearSmoother.h"
#include "dsp/engine/DummyCap.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (LinearSmoother, RampsLinearlyAndHolds)
{
    LinearSmoother s;
    EXPECT_EQ (s.getNextValue(), 0.0);

    s.setTarget (0.5);
    double v = 0.0;
    for (int i = 1; i <= 100; ++i)
    {
        v = s.getNextValue();
        if (i == 1)
            EXPECT_NEAR (v, 0.005, 1e-12);
    }
    EXPECT_NEAR (v, 0.5, 1e-12);
    EXPECT_EQ (s.getNextValue(), 0.5);
}

TEST (LinearSmoother, RetargetingRules)
{
    LinearSmoother s;
    s.setTarget (0.5);
    for (int i = 0; i < 50; ++i)
        s.getNextValue();
    s.setTarget (0.5); // same target: the ramp runs on
    EXPECT_EQ (s.remaining, 50);

    const double halfway = s.current;
    s.setTarget (1.0); // new full-length ramp from where it stands
    EXPECT_EQ (s.remaining, 100);
    EXPECT_NEAR (s.step, (1.0 - halfway) / 100.0, 1e-15);

    s.setRampLength (2205);
    EXPECT_EQ (s.getNextValue(), 1.0);
    EXPECT_EQ (s.length, 2205);

    s.setTarget (std::nan ("")); // NaN target: counts as a change, and the next differs again
    s.setTarget (0.0);
    EXPECT_EQ (s.target, 0.0);

    DummyCap dummy;
    EXPECT_EQ (dummy.process(), 0.0);
}
