#pragma once

#include "../tests/dsp/filters/PairBinding.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

/** Rendering a stereo filter pair at 48 kHz in the slot's calling order and reporting its cost per host sample. */
namespace bench
{
constexpr double sampleRate = 48000.0;
constexpr int defaultFactor = 4; // the default quality
constexpr int blockSize = 512;

/** One block of noise at +-0.25 from a fixed generator: the same on every run. */
inline std::vector<double> makeNoise()
{
    std::vector<double> v ((size_t) blockSize);
    std::uint32_t seed = 12345;
    for (auto& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        x = ((double) seed / 4294967296.0 - 0.5) * 0.5;
    }
    return v;
}

/** Binds each filter's usual slot pointers to its value record (fields named as in the slot's channel:
    input, output, cutoffNormalised, cutoffPosition, cutoffKnob, resonance, sliderA..D). */
template <class Left, class Right, class Values>
void bindPair (Left& left, Right& right, Values& l, Values& r)
{
    pairbinding::bindChannel (left, l);
    pairbinding::bindChannel (right, r);
}

/** Resets and prepares both filters as the slot's builder does. */
template <class Left, class Right>
void preparePair (Left& left, Right& right, int factor)
{
    left.reset();
    right.reset();
    left.prepare (blockSize, factor, sampleRate);
    right.prepare (blockSize, factor, sampleRate);
}

/** One block through the pair: perBlockUpdate, then per host sample updateCoefficients and factor process
    calls, left before right. `l` and `r` are the bound values (input, output) of each filter. */
template <class Left, class Right, class Values>
void renderBlock (Left& left, Right& right, Values& l, Values& r, const double* inLeft, const double* inRight, int factor)
{
    left.perBlockUpdate();
    right.perBlockUpdate();
    for (int i = 0; i < blockSize; ++i)
    {
        left.updateCoefficients();
        right.updateCoefficients();
        for (int k = 0; k < factor; ++k)
        {
            l.input = inLeft[i];
            r.input = inRight[i];
            left.process();
            right.process();
        }
    }
    benchmark::DoNotOptimize (l.output);
    benchmark::DoNotOptimize (r.output);
}

/** The "per_host_sample" counter: time per host sample (seconds, shown with an SI prefix). */
inline void reportPerHostSample (benchmark::State& state)
{
    state.counters["per_host_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/** The timed loop for a prepared pair: makeNoise() on the left, inverted on the right, block after block. */
template <class Left, class Right, class Values>
void timePair (benchmark::State& state, Left& left, Right& right, Values& l, Values& r, int factor = defaultFactor)
{
    const auto noise = makeNoise();
    std::vector<double> inverted (noise.size());
    for (size_t i = 0; i < noise.size(); ++i)
        inverted[i] = -noise[i];

    for (auto _ : state)
        renderBlock (left, right, l, r, noise.data(), inverted.data(), factor);
    reportPerHostSample (state);
}

/** Prepares a bound pair (no delay lines) and times it. */
template <class Left, class Right, class Values>
void runPair (benchmark::State& state, Left& left, Right& right, Values& l, Values& r, int factor = defaultFactor)
{
    preparePair (left, right, factor);
    timePair (state, left, right, l, r, factor);
}
} // namespace bench
