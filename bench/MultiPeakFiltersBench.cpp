// Chebyshev, equaliser, band, vowel and phaser types: nanoseconds per host sample for a stereo pair at
// 48 kHz, oversampling factor 4 (the default quality), driven in the slot's order: updateCoefficients per
// host sample, process per sub-sample, left before right.
#include "dsp/filters/ContraryBPF.h"
#include "dsp/filters/MultiChebyshev.h"
#include "dsp/filters/MultiDoubleChebyshev.h"
#include "dsp/filters/MultiEq.h"
#include "dsp/filters/MultiExtremeChebyshev.h"
#include "dsp/filters/MultiPhaser.h"
#include "dsp/filters/NestedAllpassPhaser.h"
#include "dsp/filters/VowelFilter.h"
#include "dsp/filters/ZFPeakingShelf.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int factor = 4;
constexpr int blockSize = 512;

struct SlotValues
{
    double input = 0.0, output = 0.0, cutoff = 0.05, resonance = 0.6;
    double sliderA = 0.3, sliderB = 1.0, sliderC = 0.4, sliderD = 0.3;
};

template <class Filter>
struct Pair
{
    SlotValues l, r;
    Filter left, right;
};

std::vector<double> makeNoise()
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

template <class Filter>
void run (benchmark::State& state, const std::function<void (Filter&, SlotValues&)>& bind,
          const std::function<void (SlotValues&)>& configure = {})
{
    auto pair = std::make_unique<Pair<Filter>>();
    if (configure)
    {
        configure (pair->l);
        configure (pair->r);
    }
    bind (pair->left, pair->l);
    bind (pair->right, pair->r);
    auto& left = pair->left;
    auto& right = pair->right;
    left.reset();
    right.reset();
    left.prepare (blockSize, factor, sampleRate);
    right.prepare (blockSize, factor, sampleRate);
    const auto noise = makeNoise();

    for (auto _ : state)
    {
        left.perBlockUpdate();
        right.perBlockUpdate();
        for (int i = 0; i < blockSize; ++i)
        {
            left.updateCoefficients();
            right.updateCoefficients();
            for (int k = 0; k < factor; ++k)
            {
                pair->l.input = noise[(size_t) i];
                pair->r.input = -noise[(size_t) i];
                left.process();
                right.process();
            }
        }
        benchmark::DoNotOptimize (pair->l.output);
        benchmark::DoNotOptimize (pair->r.output);
    }
    state.counters["per_host_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class Filter>
void bindBasics (Filter& f, SlotValues& c)
{
    f.input = &c.input;
    f.output = &c.output;
    f.cutoff = &c.cutoff;
    f.resonance = &c.resonance;
}
} // namespace

static void BM_BrickWall (benchmark::State& state)
{
    run<MultiExtremeChebyshev> (state, [] (auto& f, auto& c)
    {
        bindBasics (f, c);
        f.sliderA = &c.sliderA;
        f.sliderB = &c.sliderB; // 12 poles
        f.bindChildren (&c.output, &c.cutoff);
    });
}
BENCHMARK (BM_BrickWall);

static void BM_Ripples (benchmark::State& state)
{
    run<MultiChebyshev> (state, [] (auto& f, auto& c)
    {
        bindBasics (f, c);
        f.sliderA = &c.sliderA;
        f.sliderB = &c.sliderB; // 12 poles
        f.sliderC = &c.sliderC;
        f.bindChildren (&c.output, &c.cutoff);
    });
}
BENCHMARK (BM_Ripples);

static void BM_DoubleSlit (benchmark::State& state)
{
    run<MultiDoubleChebyshev> (state, [] (auto& f, auto& c)
    {
        bindBasics (f, c);
        f.sliderA = &c.sliderA;
        f.sliderB = &c.sliderB; // 8 poles each
        f.sliderC = &c.sliderC;
        f.sliderD = &c.sliderD;
        f.bindChildren (&c.output);
    });
}
BENCHMARK (BM_DoubleSlit);

static void BM_Equalize (benchmark::State& state)
{
    run<MultiEq> (state, [] (auto& f, auto& c)
    {
        bindBasics (f, c);
        f.sliderA = &c.sliderA;
        f.sliderD = &c.sliderD;
        f.bindChildren();
    });
}
BENCHMARK (BM_Equalize);

static void BM_ClearGlass (benchmark::State& state)
{
    run<ZFPeakingShelf> (state, [] (auto& f, auto& c)
    {
        bindBasics (f, c);
        f.sliderA = &c.sliderA;
        f.sliderB = &c.sliderB;
        f.sliderC = &c.sliderC;
    });
}
BENCHMARK (BM_ClearGlass);

static void BM_DuelingBands (benchmark::State& state)
{
    run<ContraryBPF> (state, [] (auto& f, auto& c)
    {
        bindBasics (f, c);
        f.sliderA = &c.sliderA;
        f.sliderB = &c.sliderB;
        f.sliderC = &c.sliderC;
    });
}
BENCHMARK (BM_DuelingBands);

static void BM_Vowel (benchmark::State& state)
{
    run<VowelFilter> (state, [] (auto& f, auto& c)
    {
        bindBasics (f, c);
        f.type = &c.sliderD;
        f.drive = &c.sliderC;
        f.lips = &c.sliderA;
        f.tongue = &c.sliderB;
        f.bindChildren();
    });
}
BENCHMARK (BM_Vowel);

static void BM_NextPhase (benchmark::State& state)
{
    // Eight peaks: the largest stage (16 sections).
    run<MultiPhaser> (state, [] (auto& f, auto& c)
    {
        f.output = &c.output;
        f.sliderA = &c.sliderB;
        f.bindChildren (&c.input, &c.output, &c.cutoff, &c.resonance, &c.sliderD, &c.sliderA);
    });
}
BENCHMARK (BM_NextPhase);

static void BM_Zazedoded (benchmark::State& state)
{
    // All 11 outer and 12 inner stages.
    run<NestedAllpassPhaser> (state, [] (auto& f, auto& c)
    {
        bindBasics (f, c);
        f.sliderA = &c.sliderB;
        f.sliderB = &c.sliderB;
        f.sliderC = &c.sliderC;
        f.sliderD = &c.sliderD;
    });
}
BENCHMARK (BM_Zazedoded);
