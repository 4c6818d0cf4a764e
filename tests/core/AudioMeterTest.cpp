#include "core/AudioMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (AudioMeter, FollowsPeaksAndReleases)
{
    float level = 0.0f;
    bool clip = false;
    AudioMeter m;
    m.setOutputs (&level, &clip);
    m.setBlockRate (44100.0 / 128.0);
    EXPECT_NEAR (m.coefficient, 0.006449987402368355, 1e-15);

    m.addSample (0.5);
    m.addSample (-1.0); // callers pass magnitudes; a negative value never raises the peak
    m.process();
    EXPECT_FLOAT_EQ (level, 0.5f);
    EXPECT_FALSE (clip);

    m.peak = 0.0;
    m.process();
    EXPECT_NEAR (level, 0.5 * (1.0 - m.coefficient), 1e-7);

    m.peak = 1.5;
    m.process();
    EXPECT_TRUE (clip);
    m.peak = 0.0;
    m.process();
    EXPECT_TRUE (clip); // sticky

    m.peak = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE (std::isfinite (m.process()));
}
