// Damping and DC filters of the tempo delays, measured on the audio: -3 dB at the stated corner and
// about -12 dB two octaves beyond it (one-pole slopes).
#include "TempoDelayHost.h"

#include <gtest/gtest.h>

using namespace tempotest;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int measureFrom = 24000;
constexpr int length = measureFrom + 28800; // whole periods of 5 Hz and 20 Hz

double levelDb (const juce::AudioBuffer<double>& out, double hz)
{
    return 20.0 * std::log10 (toneLevel (out, 0, hz, sampleRate, measureFrom, length) / 0.5);
}

struct ResponseCase
{
    const char* what;
    double sliderA, sliderB, hz, expectedDb, toleranceDb;
};

/** Sine of `hz` at level 0.5 (below the limiter's knee) through a pair; returns the left level in dB. */
template <class Filter>
double measure (double time, double a, double b, double hz)
{
    TempoDelayHost host (sampleRate, 1);
    host.setTime (time);
    host.rig.setSliders (a, b, 0.0, 0.0);
    Filter left (0), right (1);
    host.start (left, right);
    return levelDb (host.render (left, right, sine (length, hz, sampleRate)), hz);
}

template <>
double measure<GranularTempoDelay> (double time, double a, double b, double hz)
{
    TempoDelayHost host (sampleRate, 1);
    host.setTime (time);
    host.rig.setSliders (a, b, 0.0, 0.0);
    GranularTempoDelay left, right;
    host.start (left, right);
    return levelDb (host.render (left, right, sine (length, hz, sampleRate)), hz);
}
} // namespace

TEST (TempoDelayResponse, PitchDelayDampingAndDcBlocker)
{
    // PITCH 0.5 (no shift), an eighth at 120 bpm; DAMP moves the low-pass from 44 kHz down to 687.5 Hz.
    const ResponseCase cases[] = {
        { "DAMP 1 at its corner", 0.5, 1.0, 687.5, -3.01, 0.3 },
        { "DAMP 1 two octaves up", 0.5, 1.0, 2750.0, -12.3, 0.6 },
        { "DAMP 0.5 at its corner", 0.5, 0.5, 5500.0, -3.01, 0.4 },
        { "open at 1 kHz", 0.5, 0.0, 1000.0, 0.0, 0.1 },
        { "DC blocker at 20 Hz", 0.5, 0.0, 20.0, -3.01, 0.3 },
        { "DC blocker at 5 Hz", 0.5, 0.0, 5.0, -12.3, 0.6 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR ((measure<PitchDelay> (0.5, c.sliderA, c.sliderB, c.hz)), c.expectedDb, c.toleranceDb) << c.what;
}

TEST (TempoDelayResponse, PingPongDamping)
{
    const ResponseCase cases[] = {
        { "DAMP 1 at its corner", 0.0, 1.0, 687.5, -3.01, 0.3 },
        { "DAMP 1 two octaves up", 0.0, 1.0, 2750.0, -12.3, 0.6 },
        { "open at 100 Hz", 0.0, 0.0, 100.0, 0.0, 0.05 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR ((measure<PingPongDelay> (0.5, c.sliderA, c.sliderB, c.hz)), c.expectedDb, c.toleranceDb) << c.what;
}

TEST (TempoDelayResponse, GranularHiAndLoDamp)
{
    // TIME at 1: zero delay, feedback off, so the output is the input through the two filters.
    const ResponseCase cases[] = {
        { "HI DAMP 1 at 1375 Hz", 0.0, 1.0, 1375.0, -3.01, 0.3 },
        { "HI DAMP 1 at 5500 Hz", 0.0, 1.0, 5500.0, -12.3, 0.6 },
        { "LO DAMP 1 at 256 Hz", 1.0, 0.0, 256.0, -3.01, 0.3 },
        { "LO DAMP 1 at 64 Hz", 1.0, 0.0, 64.0, -12.3, 0.6 },
        { "LO DAMP 0.5 at 22.6 Hz", 0.5, 0.0, 22.627416997969522, -3.01, 0.3 },
        { "open at 1 kHz", 0.0, 0.0, 1000.0, 0.0, 0.1 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR ((measure<GranularTempoDelay> (1.0, c.sliderA, c.sliderB, c.hz)), c.expectedDb, c.toleranceDb) << c.what;
}
