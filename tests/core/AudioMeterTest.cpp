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

// Below -80 dB no meter draws a level: the display value is 0 there, while the level (which the modulators
// read) keeps its exact release.
TEST (AudioMeter, DisplaysSilenceBelowTheLowestDrawnLevel)
{
    float level = 1.0f;
    bool clip = false;
    AudioMeter m;
    m.setOutputs (&level, &clip);
    m.peak = 2.0 * AudioMeter::silentLevel;
    m.process();
    EXPECT_FLOAT_EQ (level, 2.0f * AudioMeter::silentLevel);

    m.peak = 0.0;
    double expected = m.level;
    while (m.level > 0.5 * AudioMeter::silentLevel)
    {
        expected *= 1.0 - m.coefficient;
        EXPECT_DOUBLE_EQ (m.process(), expected);
        EXPECT_EQ (level, m.level > AudioMeter::silentLevel ? (float) m.level : 0.0f);
    }
    EXPECT_EQ (level, 0.0f);
}
