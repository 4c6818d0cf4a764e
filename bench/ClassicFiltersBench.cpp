// Classic filter types: nanoseconds per host sample for a stereo pair at 48 kHz, oversampling factor 4
// (the default quality), driven in the slot's order: updateCoefficients per host sample, process per
// sub-sample, left before right.
#include "dsp/filters/EvilFilter.h"
#include "dsp/filters/MultiButterworth.h"
#include "dsp/filters/MultiLadder4.h"
#include "dsp/filters/MultiSVF.h"

#include "BenchSupport.h"

namespace
{
struct ChannelValues
{
    double input = 0.0, output = 0.0, cutoffNormalised = 0.05, resonance = 0.7;
    double sliderA = 0.3, sliderB = 1.0, sliderC = 0.4, sliderD = 0.3;
};

/** A pair bound by its usual pointers alone. */
template <class Filter>
void runBoundPair (benchmark::State& state)
{
    ChannelValues l, r;
    Filter left, right;
    bench::bindPair (left, right, l, r);
    bench::runPair (state, left, right, l, r);
}
} // namespace

static void BM_MultiSVF (benchmark::State& state) { runBoundPair<MultiSVF> (state); }
BENCHMARK (BM_MultiSVF);

static void BM_MultiLadder4 (benchmark::State& state) { runBoundPair<MultiLadder4> (state); }
BENCHMARK (BM_MultiLadder4);

/** Argument: the model, 0 "Fizz" to 5 "Warp". */
static void BM_EvilFilter (benchmark::State& state)
{
    ChannelValues l, r;
    l.sliderB = r.sliderB = state.range (0) / 5.0;
    EvilFilter left, right;
    left.bindParameters (&l.input, &l.output, &l.cutoffNormalised, &l.resonance, &l.sliderA, &l.sliderB, &l.sliderC, &l.sliderD, &r.input);
    right.bindParameters (&r.input, &r.output, &r.cutoffNormalised, &r.resonance, &r.sliderA, &r.sliderB, &r.sliderC, &r.sliderD, &l.input);
    left.crossfade.activeIndex = right.crossfade.activeIndex = (int) state.range (0);
    bench::runPair (state, left, right, l, r);
}
BENCHMARK (BM_EvilFilter)->DenseRange (0, 5);

/** Argument: the order index, 0 (2 poles) to 5 (16 poles). */
static void BM_MultiButterworth (benchmark::State& state)
{
    ChannelValues l, r;
    l.sliderB = r.sliderB = state.range (0) / 5.0;
    MultiButterworth left, right;
    bench::bindPair (left, right, l, r);
    left.bindChildren (&l.output, &l.cutoffNormalised, &l.sliderA);
    right.bindChildren (&r.output, &r.cutoffNormalised, &r.sliderA);
    bench::runPair (state, left, right, l, r);
    // bench::runPair resets, which restarts on the 2-pole order; the fade to the requested order takes the
    // first 1200 host samples of the run and is negligible over the benchmark's iterations.
}
BENCHMARK (BM_MultiButterworth)->DenseRange (0, 5);
