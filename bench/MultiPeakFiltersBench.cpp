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

#include "BenchSupport.h"

#include <functional>
#include <memory>

namespace
{
struct SlotValues
{
    double input = 0.0, output = 0.0, cutoffNormalised = 0.05, resonance = 0.6;
    double sliderA = 0.3, sliderB = 1.0, sliderC = 0.4, sliderD = 0.3;
};

template <class Filter>
struct Pair
{
    SlotValues l, r;
    Filter left, right;
};

/** Binds the pair's usual pointers, then whatever `bindMore` adds or changes, and times it. */
template <class Filter>
void run (benchmark::State& state, const std::function<void (Filter&, SlotValues&)>& bindMore = {})
{
    auto pair = std::make_unique<Pair<Filter>>();
    bench::bindPair (pair->left, pair->right, pair->l, pair->r);
    if (bindMore)
    {
        bindMore (pair->left, pair->l);
        bindMore (pair->right, pair->r);
    }
    bench::runPair (state, pair->left, pair->right, pair->l, pair->r);
}
} // namespace

static void BM_BrickWall (benchmark::State& state)
{
    // sliderB 1: 12 poles
    run<MultiExtremeChebyshev> (state, [] (auto& f, auto& c) { f.bindChildren (&c.output, &c.cutoffNormalised); });
}
BENCHMARK (BM_BrickWall);

static void BM_Ripples (benchmark::State& state)
{
    // sliderB 1: 12 poles
    run<MultiChebyshev> (state, [] (auto& f, auto& c) { f.bindChildren (&c.output, &c.cutoffNormalised); });
}
BENCHMARK (BM_Ripples);

static void BM_DoubleSlit (benchmark::State& state)
{
    // sliderB 1: 8 poles each
    run<MultiDoubleChebyshev> (state, [] (auto& f, auto& c) { f.bindChildren (&c.output); });
}
BENCHMARK (BM_DoubleSlit);

static void BM_Equalize (benchmark::State& state)
{
    run<MultiEq> (state, [] (auto& f, auto&) { f.bindChildren(); });
}
BENCHMARK (BM_Equalize);

static void BM_ClearGlass (benchmark::State& state)
{
    run<ZFPeakingShelf> (state);
}
BENCHMARK (BM_ClearGlass);

static void BM_DuelingBands (benchmark::State& state)
{
    run<ContraryBPF> (state);
}
BENCHMARK (BM_DuelingBands);

static void BM_Vowel (benchmark::State& state)
{
    run<VowelFilter> (state, [] (auto& f, auto& c)
    {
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
        f.sliderA = &c.sliderB;
        f.bindChildren (&c.input, &c.output, &c.cutoffNormalised, &c.resonance, &c.sliderD, &c.sliderA);
    });
}
BENCHMARK (BM_NextPhase);

static void BM_Zazedoded (benchmark::State& state)
{
    // All 11 outer and 12 inner stages.
    run<NestedAllpassPhaser> (state, [] (auto& f, auto& c) { f.sliderA = &c.sliderB; });
}
BENCHMARK (BM_Zazedoded);
