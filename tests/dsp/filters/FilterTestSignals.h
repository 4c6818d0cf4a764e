#pragma once

#include "PairBinding.h"
#include "harness/FilterRig.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

/** Test signals, level measurement, the bound pair and the rate / factor / setting sweep shared by the filter tests. */
namespace filtertest
{
using Buffer = juce::AudioBuffer<double>;

inline Buffer noise (int n, int seed = 7, double amplitude = 1.0)
{
    Buffer b (2, n);
    juce::Random rnd (seed);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < n; ++i)
            b.setSample (ch, i, amplitude * (2.0 * rnd.nextDouble() - 1.0));
    return b;
}

inline Buffer sine (double hz, double sampleRate, int n, double amplitude = 0.1)
{
    Buffer b (2, n);
    for (int i = 0; i < n; ++i)
    {
        const double v = amplitude * std::sin (2.0 * M_PI * hz * i / sampleRate);
        b.setSample (0, i, v);
        b.setSample (1, i, v);
    }
    return b;
}

/** Exponential sweep from 20 Hz to just under the host Nyquist frequency. */
inline Buffer sweep (double sampleRate, int n, double amplitude = 0.7)
{
    Buffer b (2, n);
    const double f0 = 20.0, f1 = 0.45 * sampleRate;
    const double k = std::log (f1 / f0);
    double phase = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double f = f0 * std::exp (k * i / n);
        phase += 2.0 * M_PI * f / sampleRate;
        const double v = amplitude * std::sin (phase);
        b.setSample (0, i, v);
        b.setSample (1, i, -v);
    }
    return b;
}

inline Buffer impulse (int n, double amplitude = 1.0)
{
    Buffer b (2, n);
    b.clear();
    b.setSample (0, 0, amplitude);
    b.setSample (1, 0, amplitude);
    return b;
}

inline Buffer silence (int n)
{
    Buffer b (2, n);
    b.clear();
    return b;
}

inline bool allFinite (const Buffer& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}

inline double peak (const Buffer& b, int start = 0, int end = -1)
{
    end = end < 0 ? b.getNumSamples() : end;
    double p = 0.0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = start; i < end; ++i)
            p = std::max (p, std::abs (b.getSample (ch, i)));
    return p;
}

inline double rms (const Buffer& b, int channel, int start = 0, int end = -1)
{
    end = end < 0 ? b.getNumSamples() : end;
    double sum = 0.0;
    for (int i = start; i < end; ++i)
        sum += b.getSample (channel, i) * b.getSample (channel, i);
    return std::sqrt (sum / std::max (1, end - start));
}

inline double toDb (double gain) { return 20.0 * std::log10 (std::max (gain, 1e-30)); }

/** |sum x[i] e^(-j w i)| over n samples at w = 2 pi hz / sampleRate (Goertzel: one multiply-add per sample). */
inline double goertzel (const double* x, int n, double hz, double sampleRate)
{
    const double w = 2.0 * juce::MathConstants<double>::pi * hz / sampleRate;
    const double c = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt (std::max (0.0, s1 * s1 + s2 * s2 - c * s1 * s2));
}

/** Steady-state gain in dB of a one-sample stepper (input -> output at the host rate) for a sine. */
inline double sineGainDb (const std::function<double (double)>& step, double hz, double sampleRate,
                          double amplitude = 0.01)
{
    const int settle = (int) std::max (12000.0, 40.0 * sampleRate / hz);
    const int measure = (int) std::max (8192.0, 20.0 * sampleRate / hz);
    double inSum = 0.0, outSum = 0.0;
    for (int i = 0; i < settle + measure; ++i)
    {
        const double x = amplitude * std::sin (2.0 * M_PI * hz * i / sampleRate);
        const double y = step (x);
        if (i >= settle)
        {
            inSum += x * x;
            outSum += y * y;
        }
    }
    return 10.0 * std::log10 (std::max (outSum, 1e-60) / inSum);
}

/** A filter pair with its rig, bound by pairbinding::bindChannel: the shape the sweep below and the response
    helpers drive (p.rig, p.left, p.right). Pairs that bind more derive from it and finish in their constructor. */
template <class Filter>
struct RigPair
{
    RigPair()
    {
        pairbinding::bindChannel (left, rig.left);
        pairbinding::bindChannel (right, rig.right);
    }

    /** One host sample through the left filter alone at factor 1. */
    double step (double x)
    {
        left.updateCoefficients();
        rig.left.input = x;
        return left.process();
    }

    FilterRig rig;
    Filter left, right;
};

/** One knob setting of a filter pair: cutoff knob (0..1), resonance and the four sliders. */
struct Setting
{
    std::string name;
    double knob = 0.5, resonance = 0.0, a = 0.0, b = 0.0, c = 0.0, d = 0.0;
};

/** A case name: the prefix, then each value with two decimals ("duel 0.25 1.20"). */
inline std::string label (const char* prefix, std::initializer_list<double> values)
{
    std::string s = prefix;
    for (double v : values)
        s += " " + juce::String (v, 2).toStdString();
    return s;
}

/** Pairs with a settle() start on the selected model or order instead of fading to it. */
template <class Pair>
auto settleIfPossible (Pair& p, int) -> decltype (p.settle(), void())
{
    p.settle();
}

template <class Pair>
void settleIfPossible (Pair&, long)
{
}

/** Renders noise, a sweep, an impulse, silence and very loud noise through a freshly reset and prepared pair at every
    host rate and oversampling factor for every setting. `check` sees each rendered buffer and the case
    name and reports failures itself. Short renders: a few thousand host samples. */
template <class Pair>
void sweepRatesAndSettings (const std::vector<Setting>& settings,
                            const std::function<void (const std::string& what, const Setting&, const Buffer& out,
                                                      const std::string& signal)>& check,
                            int hostSamples = 1024)
{
    for (double sr : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int factor : { 1, 2, 4, 8 })
            for (const auto& s : settings)
            {
                const int n = factor == 8 ? hostSamples / 2 : hostSamples;
                const std::string what = s.name + " @" + std::to_string ((int) sr) + "x" + std::to_string (factor);
                const std::pair<const char*, Buffer> signals[] = {
                    { "noise", noise (n) }, { "sweep", sweep (sr, n) }, { "impulse", impulse (n) }, { "silence", silence (n) },
                    { "loud", noise (n, 9, 1.0e5) }
                };
                for (const auto& [signalName, in] : signals)
                {
                    Pair p;
                    p.rig.setCutoffKnob (s.knob, sr, factor);
                    p.rig.setResonance (s.resonance);
                    p.rig.setSliders (s.a, s.b, s.c, s.d);
                    FilterRig::preparePair (p.left, p.right, sr, factor, 256);
                    settleIfPossible (p, 0);
                    check (what, s, p.rig.run (p.left, p.right, in, factor, 256), signalName);
                }
            }
}
} // namespace filtertest
