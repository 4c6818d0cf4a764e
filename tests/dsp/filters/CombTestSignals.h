#pragma once

#include "harness/FilterRig.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <complex>
#include <vector>

/** Test signals and measurements shared by the comb, string, reverb, decimator and amp tests. */
namespace combtest
{
constexpr double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
constexpr int factors[] = { 1, 2, 4, 8 };

inline juce::AudioBuffer<double> noise (int n, int seed = 7, double level = 0.5)
{
    juce::AudioBuffer<double> b (2, n);
    juce::Random random (seed);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            b.setSample (ch, i, level * (2.0 * random.nextDouble() - 1.0));
    return b;
}

/** Exponential sine sweep from 20 Hz to 20 kHz (or Nyquist). */
inline juce::AudioBuffer<double> sweep (int n, double sampleRate, double level = 0.5)
{
    juce::AudioBuffer<double> b (2, n);
    const double f0 = 20.0, f1 = std::min (20000.0, 0.45 * sampleRate);
    const double duration = n / sampleRate, k = std::log (f1 / f0);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / sampleRate;
        const double phase = 2.0 * juce::MathConstants<double>::pi * f0 * duration / k * (std::exp (t / duration * k) - 1.0);
        b.setSample (0, i, level * std::sin (phase));
        b.setSample (1, i, level * std::sin (phase));
    }
    return b;
}

inline juce::AudioBuffer<double> impulse (int n, double level = 1.0)
{
    juce::AudioBuffer<double> b (2, n);
    b.clear();
    b.setSample (0, 0, level);
    b.setSample (1, 0, level);
    return b;
}

inline juce::AudioBuffer<double> silence (int n)
{
    juce::AudioBuffer<double> b (2, n);
    b.clear();
    return b;
}

inline juce::AudioBuffer<double> sine (int n, double hz, double sampleRate, double level = 0.25)
{
    juce::AudioBuffer<double> b (2, n);
    for (int i = 0; i < n; ++i)
    {
        const double v = level * std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / sampleRate);
        b.setSample (0, i, v);
        b.setSample (1, i, v);
    }
    return b;
}

inline bool allFinite (const juce::AudioBuffer<double>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}

inline double peak (const juce::AudioBuffer<double>& b, int start = 0, int end = -1)
{
    end = end < 0 ? b.getNumSamples() : end;
    double p = 0.0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = start; i < end; ++i)
            p = std::max (p, std::abs (b.getSample (ch, i)));
    return p;
}

inline double rms (const juce::AudioBuffer<double>& b, int channel, int start = 0, int end = -1)
{
    end = end < 0 ? b.getNumSamples() : end;
    double s = 0.0;
    for (int i = start; i < end; ++i)
        s += b.getSample (channel, i) * b.getSample (channel, i);
    return std::sqrt (s / std::max (1, end - start));
}

/** Magnitude of the spectrum of one channel at a frequency (a single DFT bin, Hann window). */
inline double magnitudeAt (const juce::AudioBuffer<double>& b, int channel, double hz, double sampleRate, int start = 0,
                           int end = -1)
{
    end = end < 0 ? b.getNumSamples() : end;
    const int n = end - start;
    std::complex<double> acc;
    const double w = 2.0 * juce::MathConstants<double>::pi * hz / sampleRate;
    for (int i = 0; i < n; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / n);
        acc += window * b.getSample (channel, start + i) * std::polar (1.0, -w * i);
    }
    return std::abs (acc);
}

/** Frequency response of a measured impulse response (no window). */
inline double responseAt (const juce::AudioBuffer<double>& ir, int channel, double hz, double sampleRate)
{
    // Goertzel: one multiply-add per sample instead of a sine and cosine.
    const double w = 2.0 * juce::MathConstants<double>::pi * hz / sampleRate;
    const double c = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    const double* x = ir.getReadPointer (channel);
    for (int i = 0; i < ir.getNumSamples(); ++i)
    {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt (std::max (0.0, s1 * s1 + s2 * s2 - c * s1 * s2));
}

inline double toDb (double v) { return 20.0 * std::log10 (std::max (v, 1e-30)); }

/** Appends b after a. */
inline juce::AudioBuffer<double> concat (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    juce::AudioBuffer<double> out (2, a.getNumSamples() + b.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
    {
        out.copyFrom (ch, 0, a, ch, 0, a.getNumSamples());
        out.copyFrom (ch, a.getNumSamples(), b, ch, 0, b.getNumSamples());
    }
    return out;
}
} // namespace combtest
