#include "dsp/engine/MorphingClassicOsc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
/** Frequency from rising zero crossings over a render. */
double measureFrequency (MorphingClassicOsc& osc, double sampleRate, int samples = 48000)
{
    double previous = osc.process();
    int first = -1, last = -1, crossings = 0;
    for (int i = 1; i < samples; ++i)
    {
        const double y = osc.process();
        if (i > 2000 && previous < 0.0 && y >= 0.0)
        {
            const int at = i;
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
        previous = y;
    }
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}
} // namespace

TEST (OscillatorWavetable, ShapesMatchTheirLandmarks)
{
    const auto& w = OscillatorWavetable::get();
    const double* sine = w.frame (0, 0);
    EXPECT_DOUBLE_EQ (sine[0], -32767.0 / 32768.0);
    EXPECT_DOUBLE_EQ (sine[1024], 32767.0 / 32768.0);

    // Frame 64 lies just past the triangle: its minimum sits at sample 4.
    const double* f64 = w.frame (0, 64);
    int minAt = 0;
    for (int n = 1; n < 2048; ++n)
        if (f64[n] < f64[minAt])
            minAt = n;
    EXPECT_EQ (minAt, 4);

    // Frame 192: +1 over 1012 samples; frame 255: +1 over samples 1025..1075.
    int high192 = 0;
    for (int n = 0; n < 2048; ++n)
        high192 += w.frame (0, 192)[n] > 0.99 ? 1 : 0;
    EXPECT_EQ (high192, 1012);
    const double* f255 = w.frame (0, 255);
    for (int n = 0; n < 2048; ++n)
        EXPECT_EQ (f255[n] > 0.0, n >= 1025 && n <= 1075) << n;
    EXPECT_EQ (w.frame (0, 256), w.frame (0, 255));

    // Each frame continues its cycle one sample before and three after, for reads that do not wrap.
    for (const int band : { 0, 1, 2 })
        for (const int f : { 0, 130, 255 })
        {
            const double* y = w.frame (band, f);
            EXPECT_EQ (y[-1], y[2047]) << band << " " << f;
            for (int n = 0; n < 3; ++n)
                EXPECT_EQ (y[2048 + n], y[n]) << band << " " << f;
        }

    // Every stored band-0 value is a multiple of 1/32768.
    for (int n = 0; n < 2048; n += 7)
        EXPECT_DOUBLE_EQ (std::round (w.frame (0, 100)[n] * 32768.0), w.frame (0, 100)[n] * 32768.0);

    // Band 2 holds harmonics up to 10 only: a square's 11th harmonic is gone, its fundamental kept.
    const double* sq2 = w.frame (2, 192);
    double h1 = 0.0, h11 = 0.0;
    for (int n = 0; n < 2048; ++n)
    {
        h1 += sq2[n] * std::sin (2.0 * M_PI * n / 2048.0);
        h11 += sq2[n] * std::sin (2.0 * M_PI * 11.0 * n / 2048.0);
    }
    EXPECT_GT (std::abs (h1), 500.0);
    EXPECT_LT (std::abs (h11), 1e-6);
    // The sine frame is already band-limited: band 1 equals band 0 to rounding.
    EXPECT_NEAR (w.frame (1, 0)[300], w.frame (0, 0)[300], 1e-4);
}

TEST (MorphingClassicOsc, PitchFromTuningNoteAndPartial)
{
    const double sampleRate = 48000.0;
    const struct
    {
        double coarse, fine, partial, note;
        double midi;
        double expectedHz;
    } cases[] = {
        { 0.0, 0.0, 0.0, 0.0, 0.0, 659.2551138257398 },
        { 0.2, 0.0, 0.0, 0.0, 0.0, 2 * 659.2551138257398 },            // coarse +12 semitones
        { 0.0, 50.0, 0.0, 0.0, 0.0, 659.2551138257398 * std::pow (2.0, 50.0 / 1200.0) },
        { 0.0, 0.0, 1.0, 0.0, 0.0, 2 * 659.2551138257398 },            // second partial
        { 0.0, 0.0, 0.0, -0.1, 1.0, 659.2551138257398 / 2 },           // note 64 with MIDI on
    };
    for (const auto& c : cases)
    {
        MorphingClassicOsc osc;
        double coarse = c.coarse, fine = c.fine, partial = c.partial, note = c.note, midi = c.midi;
        osc.coarse = &coarse;
        osc.fine = &fine;
        osc.partial = &partial;
        osc.notePitch = &note;
        osc.midi = &midi;
        osc.prepare (sampleRate);
        EXPECT_NEAR (measureFrequency (osc, sampleRate), c.expectedHz, c.expectedHz * 2e-3) << c.coarse << " " << c.fine << " " << c.partial;
    }
}

TEST (MorphingClassicOsc, OneCyclePerNoteAndFiniteNoise)
{
    MorphingClassicOsc osc;
    double mode = 2.0, gate = 0.0;
    osc.retriggerMode = &mode;
    osc.gate = &gate;
    osc.prepare (48000.0);

    for (int i = 0; i < 500; ++i)
        EXPECT_NEAR (osc.process(), 0.0, 1e-9) << "silent before a note";
    gate = 1.0;
    double energy = 0.0;
    for (int i = 0; i < 100; ++i) // one cycle of 659 Hz is about 73 samples
        energy += std::abs (osc.process());
    EXPECT_GT (energy, 10.0);
    for (int i = 0; i < 200; ++i)
        osc.process();
    double tail = 0.0;
    for (int i = 0; i < 500; ++i)
        tail += std::abs (osc.process());
    EXPECT_LT (tail, 1e-3) << "holding the note does not repeat the cycle";

    MorphingClassicOsc noise;
    double table = 1.0, shape = 1.0;
    noise.table = &table;
    noise.shape = &shape;
    noise.prepare (44100.0);
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE (std::isfinite (noise.process()));
}

TEST (MorphingClassicOsc, ShapeOnAFrameSoundsAsTheCrossFadeBesideIt)
{
    // On a frame the second frame is not read; a shape one step away cross-fades with a weight of about
    // 1e-14, so the two renders agree to rounding. Frame 0 (the default sine), a middle frame and the last.
    for (const double onFrame : { 0.0, 102.0 / 255.0, 1.0 })
    {
        const double beside = onFrame < 1.0 ? std::nextafter (onFrame, 1.0) : std::nextafter (1.0, 0.0);
        double shapeA = onFrame, shapeB = beside, phase = 0.37;
        MorphingClassicOsc a, b;
        a.shape = &shapeA;
        b.shape = &shapeB;
        a.phaseControl = b.phaseControl = &phase;
        a.prepare (48000.0);
        b.prepare (48000.0);
        double largest = 0.0, peak = 0.0;
        for (int i = 0; i < 4000; ++i)
        {
            const double ya = a.process(), yb = b.process();
            largest = std::max (largest, std::abs (ya - yb));
            peak = std::max (peak, std::abs (ya));
        }
        EXPECT_GT (peak, 0.5) << onFrame;
        EXPECT_LT (largest, 1e-12) << onFrame;
    }
}

TEST (MorphingClassicOsc, DecimatorFollowsTheX8CascadeToRounding)
{
    // The first of every eight outputs, against the cascade: an impulse, a step, a full-scale square at the
    // filter's edge and noise, 200,000 host samples.
    OscillatorDecimator decimator;
    OversamplingFilterX8 cascade;
    std::mt19937 random (7);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    double largest = 0.0, peak = 0.0;
    for (int m = 0; m < 200000; ++m)
    {
        double x[8];
        for (int i = 0; i < 8; ++i)
        {
            const int t = 8 * m + i;
            if (m < 2000)
                x[i] = t == 0 ? 1.0 : 0.0;
            else if (m < 4000)
                x[i] = 1.0;
            else if (m < 100000)
                x[i] = (t / 8) % 2 == 0 ? 1.0 : -1.0;
            else
                x[i] = noise (random);
        }
        const double y = decimator.processEight (x);
        cascade.processBlock (x, 8);
        largest = std::max (largest, std::abs (y - x[0]));
        peak = std::max (peak, std::abs (x[0]));
    }
    EXPECT_GT (peak, 0.5);
    EXPECT_LT (largest, 1e-12);
}

TEST (MorphingClassicOsc, DecimatorAvxMatchesSse2BitForBit)
{
    // Impulse, full-scale noise with signed zeros between, a denormal-sized stretch, then a value that stays
    // in the state: a NaN, or an infinity on a last sub-sample (which one state row takes with gain 0). Both
    // forms must agree in every bit, also on the sign of a zero.
    if (! MorphingClassicOsc().avxLanes)
        GTEST_SKIP() << "no AVX on this CPU";
    const struct
    {
        int subSample;
        double value;
    } poisons[] = { { 3, std::nan ("") }, { 7, -std::numeric_limits<double>::infinity() } };
    for (const auto& poison : poisons)
    {
        OscillatorDecimator sse, avx;
        std::mt19937 random (11);
        std::uniform_real_distribution<double> noise (-1.0, 1.0);
        for (int m = 0; m < 30000; ++m)
        {
            double x[8];
            for (int i = 0; i < 8; ++i)
            {
                const int t = 8 * m + i;
                if (m < 1000)
                    x[i] = t == 0 ? 1.0 : (m % 2 == 0 ? 0.0 : -0.0);
                else if (m < 20000)
                    x[i] = i % 3 == 0 ? -0.0 : noise (random);
                else if (m < 29000)
                    x[i] = noise (random) * 1e-300;
                else
                    x[i] = m == 29000 && i == poison.subSample ? poison.value : noise (random);
            }
            const double a = sse.processEight (x), b = avx.processEightAvx (x);
            ASSERT_EQ (std::memcmp (&a, &b, sizeof a), 0) << poison.value << " at " << m << ": " << a << " / " << b;
        }
    }
}

TEST (MorphingClassicOsc, AvxReadsMatchTheSse2ReadsBitForBit)
{
    // Shapes on a frame and between frames, phase offsets that wrap either way, a one-cycle note waiting
    // (muted sub-samples), a moving shape and pitch, and a NaN phase control.
    if (! MorphingClassicOsc().avxLanes)
        GTEST_SKIP() << "no AVX on this CPU";
    const struct
    {
        double shape, phase, mode;
    } cases[] = { { 0.0, 0.5, 0.0 }, { 0.3, 0.95, 0.0 }, { 102.0 / 255.0, 0.02, 1.0 }, { 1.0, 0.7, 2.0 }, { 0.61, std::nan (""), 0.0 } };
    for (const auto& c : cases)
    {
        double shape = c.shape, phase = c.phase, mode = c.mode, gate = 0.0, coarse = 0.0;
        MorphingClassicOsc sse, avx;
        for (auto* o : { &sse, &avx })
        {
            o->shape = &shape;
            o->phaseControl = &phase;
            o->retriggerMode = &mode;
            o->gate = &gate;
            o->coarse = &coarse;
            o->prepare (44100.0);
        }
        sse.avxLanes = false;
        for (int i = 0; i < 6000; ++i)
        {
            gate = (i / 1500) % 2 == 1 ? 1.0 : 0.0;
            if (i >= 3000)
            {
                shape = std::fmod (c.shape + i * 1.0e-4, 1.0);
                coarse = -10.0 + (i % 500) * 0.04;
            }
            const double a = sse.process(), b = avx.process();
            ASSERT_EQ (std::memcmp (&a, &b, sizeof a), 0) << "shape " << c.shape << " phase " << c.phase << " mode " << c.mode << " at " << i << ": " << a << " / " << b;
        }
    }
}
