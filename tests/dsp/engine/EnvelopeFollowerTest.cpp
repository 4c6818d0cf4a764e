/*
 * Drives an envelope follower one sample at a time and checks its output and state: the attack
 * curve and its length, triggering on a rising crossing, release, the mode entered with a
 * threshold of 0, input selection and NaN handling. Each of these tests owns a Follower, sets its
 * fields and steps it; the follower reads them through pointers, so a change counts from the next
 * step. The last test checks a meter's decay and clip flag.
 */
#include "dsp/engine/EnvelopeFollowerAR.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The inner follower points into this object's own fields, so a copy would go on reading the
// original's values.
struct Follower
{
    double taps[6] {};
    double threshold = 0.1, source = 0.0, attack = 0.5, release = 0.5, sampleRate = 44100.0;
    EnvelopeFollowerAR f;

    Follower()
    {
        for (int i = 0; i < 6; ++i)
            f.taps[(size_t) i] = &taps[i];
        f.threshold = &threshold;
        f.source = &source;
        f.attack = &attack;
        f.release = &release;
        f.sampleRate = &sampleRate;
        f.prepare (sampleRate, 128);
    }

    // Feeds taps[0] alone, the input that the default source 0 selects.
    double step (double x)
    {
        taps[0] = x;
        return f.process();
    }
};
} // namespace

TEST (EnvelopeFollower, AttackSegmentTimesAndCurve)
{
    Follower s; // attack 0.5: 0.625 s = 27562.5 samples at 44100
    EXPECT_EQ (s.step (0.2), 0.0); // trigger sample
    EXPECT_EQ (s.f.state, EnvelopeFollowerAR::attackState);

    const double duration = 0.625 * 44100.0;
    int n = 0;
    double v = 0.0;
    // The cap of 40000 ends the loop should the attack never finish.
    while (s.f.state == EnvelopeFollowerAR::attackState && n < 40000)
    {
        v = s.step (0.2);
        if (s.f.state == EnvelopeFollowerAR::attackState)
        {
            const double u = n / duration;
            // The curve runs from 0 to 1 and bulges upward: halfway, at u = 0.5, it is 1.5 / 2 =
            // 0.75.
            ASSERT_NEAR (v, 3.0 * u / (2.0 * u + 1.0), 1e-12) << n;
        }
        ++n;
    }
    EXPECT_EQ (n, 27564); // samples 0 .. 27563, the last one past u = 1
    EXPECT_EQ (v, 1.0);
    EXPECT_EQ (s.f.state, EnvelopeFollowerAR::releaseState);
}

TEST (EnvelopeFollower, TriggersOnlyWhenTheLevelRisesThroughTheThreshold)
{
    Follower s;
    s.attack = 0.0;   // an attack ends at once
    s.release = 0.2;  // 40 ms release
    int triggers = 0;
    auto run = [&] (double x, int samples) {
        for (int i = 0; i < samples; ++i)
        {
            const int before = s.f.state;
            s.step (x);
            if (s.f.state == EnvelopeFollowerAR::attackState && before != EnvelopeFollowerAR::attackState)
                ++triggers;
        }
    };
    run (0.05, 1000);
    EXPECT_EQ (triggers, 0);
    run (0.2, 20000); // staying above does not retrigger
    EXPECT_EQ (triggers, 1);
    run (0.0, 20000); // the detector falls below the threshold
    EXPECT_EQ (triggers, 1);
    run (0.2, 100);
    EXPECT_EQ (triggers, 2);
}

TEST (EnvelopeFollower, ReleaseZeroEndsAtOnce)
{
    Follower s;
    s.attack = 0.1;
    s.release = 0.0;
    s.step (0.5);
    while (s.f.state == EnvelopeFollowerAR::attackState)
        s.step (0.5);
    EXPECT_EQ (s.f.state, EnvelopeFollowerAR::releaseState);
    EXPECT_EQ (s.step (0.5), 0.0);
    EXPECT_EQ (s.f.state, EnvelopeFollowerAR::idle);
}

TEST (EnvelopeFollower, FollowModeLevels)
{
    struct Case
    {
        double input, settled;
    };
    // The settled level does not simply grow with the input: 3.0 ends at 0.9, below the 1.5
    // reached by 1.0. The sign is ignored.
    for (const auto& c : { Case { 1.0, 1.5 }, Case { 3.0, 0.9 }, Case { -1.0, 1.5 }, Case { 0.0, 0.0 } })
    {
        Follower s;
        s.threshold = 0.0;
        s.attack = 0.1;
        EXPECT_EQ (s.step (c.input), 0.0); // idle sample, then follow
        EXPECT_EQ (s.f.state, EnvelopeFollowerAR::followState);
        EXPECT_EQ (s.f.followLevel, 0.0);
        double v = 0.0, previous = 0.0;
        for (int i = 0; i < 44100; ++i)
        {
            v = s.step (c.input);
            ASSERT_GE (v, previous - 1e-15); // rises monotonically
            previous = v;
        }
        EXPECT_NEAR (v, c.settled, 1e-6) << c.input;
    }

    Follower s;
    s.threshold = 0.0;
    s.step (1.0);
    s.threshold = 0.3;
    s.step (1.0); // follows this sample, idle from the next
    EXPECT_EQ (s.f.state, EnvelopeFollowerAR::idle);
}

TEST (EnvelopeFollower, SourcesAndBrokenInput)
{
    Follower s;
    s.threshold = 0.0;
    double values[6] = { 0.1, 0.2, 0.3, 0.4, 0.5, 0.6 };
    // Sources 4, 5 and 8 average a pair, for example (0.1 + 0.2) / 2 = 0.15; the others read one
    // tap each. An index past the end acts as 8, NaN as 0.
    const double expected[9] = { 0.1, 0.2, 0.3, 0.4, 0.15, 0.35, 0.5, 0.6, 0.55 };
    for (int i = 0; i < 6; ++i)
        s.taps[i] = values[i];
    for (int source = 0; source < 9; ++source)
    {
        s.source = source;
        EXPECT_DOUBLE_EQ (s.f.selectedInput(), expected[source]) << source;
    }
    s.source = 42.0;
    EXPECT_DOUBLE_EQ (s.f.selectedInput(), 0.55);
    s.source = std::nan ("");
    EXPECT_DOUBLE_EQ (s.f.selectedInput(), 0.1);

    s.source = 0.0;
    // This one NaN sample must not stay in the detector's memory, or the outputs after it would be
    // NaN too.
    s.step (std::nan (""));
    s.step (1.0);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE (std::isfinite (s.step (0.5)));
    EXPECT_TRUE (std::isfinite (s.f.detectorLevel));
}

TEST (AudioMeterUse, ReleaseAndClip)
{
    float level = 0.0f;
    bool clip = false;
    AudioMeter m;
    m.setOutputs (&level, &clip);
    m.setBlockRate (44100.0 / 128.0);
    EXPECT_DOUBLE_EQ (m.coefficient, 0.006449987402368355);
    m.peak = 0.5;
    EXPECT_EQ (m.process(), 0.5);
    m.peak = 0.0;
    // A falling peak decays by one coefficient per call, here from 0.5 to about 0.4968, while a
    // rise is taken at once.
    EXPECT_DOUBLE_EQ (m.process(), 0.5 * (1.0 - m.coefficient));
    EXPECT_FALSE (clip);
    m.peak = 1.2;
    m.process();
    EXPECT_TRUE (clip);
    EXPECT_FLOAT_EQ (level, 1.2f);
}
