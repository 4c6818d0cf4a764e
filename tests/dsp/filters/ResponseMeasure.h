#pragma once

#include "dsp/filters/FilterTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

/** Frequency responses measured on rendered audio: a pair is driven sub-sample by sub-sample at the
    oversampled rate (no sample-and-hold), and magnitudes are read off its impulse response. */
namespace response
{
/** Runs the pair in the slot's calling order; `in` holds factor sub-samples per host sample and feeds
    both channels. Returns the left channel's output per sub-sample. */
template <class Pair>
std::vector<double> render (Pair& p, const std::vector<double>& in, int factor,
                            const std::function<void (int hostSample)>& beforeHostSample = {})
{
    std::vector<double> out (in.size());
    const int hostSamples = (int) in.size() / factor;
    for (int h = 0; h < hostSamples; ++h)
    {
        if (h % 256 == 0)
        {
            p.left.perBlockUpdate();
            p.right.perBlockUpdate();
        }
        if (beforeHostSample)
            beforeHostSample (h);
        p.left.updateCoefficients();
        p.right.updateCoefficients();
        for (int k = 0; k < factor; ++k)
        {
            const size_t i = (size_t) (h * factor + k);
            p.rig.left.input = p.rig.right.input = in[i];
            p.left.process();
            p.right.process();
            out[i] = p.rig.left.output;
        }
    }
    return out;
}

/** Prepares the pair, runs `preroll` host samples of silence (lets start-up fades finish), then an
    impulse of the given amplitude; returns the response divided by the amplitude, at the oversampled rate. */
template <class Pair>
std::vector<double> impulseResponse (Pair& p, double sampleRate, int factor, int hostLength, double amplitude = 1.0e-3,
                                     int preroll = 4096, const std::function<void()>& afterPrepare = {})
{
    FilterRig::preparePair (p.left, p.right, sampleRate, factor, 256);
    if (afterPrepare)
        afterPrepare();
    render (p, std::vector<double> ((size_t) (preroll * factor), 0.0), factor);
    std::vector<double> in ((size_t) (hostLength * factor), 0.0);
    in[0] = amplitude;
    auto out = render (p, in, factor);
    for (auto& v : out)
        v /= amplitude;
    return out;
}

/** |H| at hz from an impulse response sampled at rate. */
inline double magnitudeAt (const std::vector<double>& h, double rate, double hz)
{
    const double w = 2.0 * M_PI * hz / rate;
    const std::complex<double> step (std::cos (w), -std::sin (w));
    std::complex<double> z (1.0, 0.0), sum (0.0, 0.0);
    for (size_t n = 0; n < h.size(); ++n)
    {
        sum += h[n] * z;
        z *= step;
        if ((n & 1023) == 1023)
            z /= std::abs (z); // keep the rotator on the unit circle
    }
    return std::abs (sum);
}

inline constexpr auto& db = filtertest::toDb;

/** Digital frequency (Hz) where a bilinear design prewarped at cutoffHz places analog frequency
    omega (relative to the cutoff). */
inline double warpedHz (double omega, double cutoffHz, double rate)
{
    return rate / M_PI * std::atan (omega * std::tan (M_PI * cutoffHz / rate));
}

/** Sets a normalised cutoff on both channels directly (for values outside the knob range). */
inline void setNormalisedCutoff (FilterRig& rig, double value) { rig.left.cutoffNormalised = rig.right.cutoffNormalised = value; }

/** True when no peak in the last quarter of the buffer exceeds the peak of the first three quarters:
    a decaying (or steady) tail. Buffers span more than a period of the lowest cutoff. */
inline bool decays (const filtertest::Buffer& out)
{
    const int n = out.getNumSamples();
    const int split = n - n / 4;
    return filtertest::peak (out, split, n) <= 1.02 * filtertest::peak (out, 0, split) + 1.0e-12;
}

/** The standard render grid: noise, sweep, impulse and silence at 44.1/48/96/192 kHz and factors 1/2/4/8 for
    every setting must stay finite and below `bound`, silence from reset must stay silent, and after a noise
    burst the tail must not grow (unless the setting rings on); the longer tail renders run at the rate and
    factor pairs given (each rate once, 48 kHz at its default factor 4). */
template <class Pair>
void expectStable (const std::vector<filtertest::Setting>& settings, double bound,
                   const std::function<bool (const filtertest::Setting&)>& mayRing = {}, int hostSamples = 1024,
                   double tailSeconds = 0.12,
                   std::vector<std::pair<double, int>> tailCases = { { 44100.0, 1 }, { 48000.0, 4 }, { 96000.0, 2 }, { 192000.0, 1 } })
{
    filtertest::sweepRatesAndSettings<Pair> (
        settings,
        [&] (const std::string& what, const filtertest::Setting&, const filtertest::Buffer& out, const std::string& signal)
        {
            ASSERT_TRUE (filtertest::allFinite (out)) << what << " " << signal;
            // The loud signal is noise at 1e5: linear types scale it, so the bound scales with it.
            EXPECT_LT (filtertest::peak (out), signal == "loud" ? bound * 1.0e5 : bound) << what << " " << signal;
            if (signal == "silence")
                EXPECT_LT (filtertest::peak (out), 1.0e-30) << what;
        },
        hostSamples);

    for (const auto& [sr, factor] : tailCases)
            for (const auto& s : settings)
            {
                const int n = 512;
                const int tailLength = (int) (tailSeconds * sr);
                const int settle = (int) (0.03 * sr); // start-up cross-fades finish in silence first
                auto in = filtertest::noise (settle + n + tailLength);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < settle + n + tailLength; ++i)
                        if (i < settle || i >= settle + n)
                            in.setSample (ch, i, 0.0);
                Pair p;
                p.rig.setCutoffKnob (s.knob, sr, factor);
                p.rig.setResonance (s.resonance);
                p.rig.setSliders (s.a, s.b, s.c, s.d);
                FilterRig::preparePair (p.left, p.right, sr, factor, 256);
                const auto out = p.rig.run (p.left, p.right, in, factor, 256);
                filtertest::Buffer tail (2, tailLength);
                for (int ch = 0; ch < 2; ++ch)
                    tail.copyFrom (ch, 0, out, ch, settle + n, tailLength);
                const std::string what = s.name + " @" + std::to_string ((int) sr) + "x" + std::to_string (factor);
                ASSERT_TRUE (filtertest::allFinite (tail)) << what;
                EXPECT_LT (filtertest::peak (tail), bound) << what;
                if (! (mayRing && mayRing (s)))
                    EXPECT_TRUE (decays (tail)) << what << " tail grows";
            }
}

/** Values outside the slot's ranges (cutoff above 1, resonance and sliders past both ends; the slot never
    sends a negative cutoff, which would turn the linear types unstable),
    random jumps every 64 host samples and inputs up to +-1e5: every lookup and index must stay inside
    its table (ASan checks that) and the output must stay finite. */
template <class Pair>
void expectSurvivesWildValues (int factor = 2)
{
    juce::Random rnd (11);
    Pair p;
    FilterRig::preparePair (p.left, p.right, 48000.0, factor, 64);
    const double wild[] = { -1.0, -0.3, 0.0, 0.5, 1.0, 1.7, 4.0 };
    auto pick = [&] { return wild[rnd.nextInt (7)]; };
    auto in = filtertest::noise (8192, 5, 1.0);
    for (int i = 0; i < in.getNumSamples(); ++i)
        if (rnd.nextInt (50) == 0)
            in.setSample (0, i, rnd.nextBool() ? 1.0e5 : -1.0e5);
    const auto out = p.rig.run (p.left, p.right, in, factor, 64,
                                [&] (int i)
                                {
                                    if (i % 64 != 0)
                                        return;
                                    for (auto* c : { &p.rig.left, &p.rig.right })
                                    {
                                        c->cutoffNormalised = std::abs (pick());
                                        c->resonance = pick();
                                        c->sliderA = pick();
                                        c->sliderB = pick();
                                        c->sliderC = pick();
                                        c->sliderD = pick();
                                    }
                                });
    EXPECT_TRUE (filtertest::allFinite (out));
}
} // namespace response
