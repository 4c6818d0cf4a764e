#pragma once

#include "FilterTestSignals.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <complex>
#include <vector>

/** Test signals and measurements shared by the comb, string, reverb, decimator and amp tests. */
namespace combtest
{
constexpr double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
constexpr int factors[] = { 1, 2, 4, 8 };

using filtertest::allFinite;
using filtertest::impulse;
using filtertest::peak;
using filtertest::rms;
using filtertest::silence;
using filtertest::toDb;

inline juce::AudioBuffer<double> noise (int n, int seed = 7, double level = 0.5) { return filtertest::noise (n, seed, level); }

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

inline juce::AudioBuffer<double> sine (int n, double hz, double sampleRate, double level = 0.25)
{
    return filtertest::sine (hz, sampleRate, n, level);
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
    return filtertest::goertzel (ir.getReadPointer (channel), ir.getNumSamples(), hz, sampleRate);
}

/** Frequency in [lo, hi] where the impulse response's magnitude is largest, scanned in steps of `step` Hz
    (0: 0.2 % of lo). */
inline double peakFrequency (const juce::AudioBuffer<double>& ir, int channel, double lo, double hi, double sampleRate,
                             double step = 0.0)
{
    if (step <= 0.0)
        step = 0.002 * lo;
    double best = lo, bestMag = 0.0;
    for (double f = lo; f <= hi; f += step)
    {
        const double m = responseAt (ir, channel, f, sampleRate);
        if (m > bestMag)
        {
            bestMag = m;
            best = f;
        }
    }
    return best;
}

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
