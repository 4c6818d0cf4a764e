#include "dsp/engine/PitchTracker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
double detect (double hz, double sampleRate, int range, double seconds = 0.5, double amplitude = 0.5)
{
    static constexpr struct
    {
        int decimation;
        double band, smoothing, highest, lowest;
    } presets[] = { { 4, 4000, 100, 700, 25 }, { 2, 4000, 200, 1000, 40 }, { 2, 8000, 400, 2000, 40 } };
    PitchTracker t;
    t.prepare (sampleRate);
    const auto& p = presets[range];
    t.configure (p.decimation, p.band, p.smoothing, p.highest, p.lowest);
    const int n = (int) (seconds * sampleRate);
    for (int i = 0; i < n; ++i)
        t.process (amplitude * std::sin (2.0 * M_PI * hz * i / sampleRate));
    return t.frequencyOut * sampleRate * 0.5;
}
} // namespace

TEST (PitchTracker, FindsSteadyTones)
{
    const struct
    {
        double hz, rate;
        int range;
    } cases[] = {
        { 220.0, 44100.0, 1 }, { 110.0, 48000.0, 1 }, { 440.0, 48000.0, 2 }, { 55.0, 44100.0, 0 },
        { 330.0, 96000.0, 1 }, { 880.0, 48000.0, 2 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (detect (c.hz, c.rate, c.range), c.hz, c.hz * 0.01) << c.hz << " Hz at " << c.rate;
}

TEST (PitchTracker, SilenceKeepsTheLastValueAndDropsThePeriod)
{
    PitchTracker t;
    t.prepare (44100.0);
    t.configure (2, 4000, 200, 1000, 40);
    for (int i = 0; i < 22050; ++i)
        t.process (0.5 * std::sin (2.0 * M_PI * 220.0 * i / 44100.0));
    ASSERT_GT (t.period, 0);
    for (int i = 0; i < 4410; ++i) // the filters' tail dies away
        t.process (0.0);
    const double found = t.frequencyOut;
    for (int i = 0; i < 44100; ++i)
        t.process (0.0);
    EXPECT_EQ (t.period, 0);
    EXPECT_DOUBLE_EQ (t.frequencyOut, found);

    for (int i = 0; i < 1000; ++i)
        t.process (std::nan (""));
    EXPECT_TRUE (std::isfinite (t.frequencyOut));
}

TEST (PitchTracker, LagsStayInsideTheConfiguredRange)
{
    PitchTracker t;
    t.prepare (44100.0);
    t.configure (2, 4000, 200, 1000, 40);
    for (int i = 0; i < 44100; ++i)
    {
        t.process (0.5 * std::sin (2.0 * M_PI * 20.0 * i / 44100.0));
        ASSERT_LE (t.period, t.maxPeriod);
    }
}
