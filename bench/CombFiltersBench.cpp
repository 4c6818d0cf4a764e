// Comb, string, spring, reverb, decimator and amp types: nanoseconds per host sample for a stereo pair at
// 48 kHz with the default oversampling (factor 4; the reverb pair always runs at 1), driven in the slot's
// order: updateCoefficients per host sample, process per sub-sample, left before right.
#include "dsp/filters/AmpEq.h"
#include "dsp/filters/DelayMemoryPool.h"
#include "dsp/filters/HighpassComb.h"
#include "dsp/filters/MiniSkeld.h"
#include "dsp/filters/NestedComb.h"
#include "dsp/filters/ResonantDecimator.h"
#include "dsp/filters/SpringComb.h"
#include "dsp/filters/StableComb.h"
#include "dsp/filters/StringComb.h"

#include "BenchSupport.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace
{
using bench::defaultFactor;
using bench::sampleRate;

struct ChannelValues
{
    double input = 0.0, output = 0.0, cutoffPosition = -0.2, cutoffNormalised = 0.02, resonance = 0.7;
    double sliderA = 0.5, sliderB = 0.3, sliderC = 0.4, sliderD = 0.3;
};

template <class Left, class Right>
void runPooledPair (benchmark::State& state, Left& left, Right& right, ChannelValues& l, ChannelValues& r, int factor,
                    int poolDoubles)
{
    DelayMemoryPool pool;
    left.setDelayPool (&pool);
    right.setDelayPool (&pool);
    bench::preparePair (left, right, factor);
    if (poolDoubles > 0)
    {
        DelayMemoryPool::Block block;
        block.allocate (poolDoubles);
        // Touch every page first: the timing is of the filter, not of the kernel mapping fresh memory.
        block.touch (poolDoubles);
        pool.adopt (block);
        left.allocateDelayLines (factor, sampleRate);
        right.allocateDelayLines (factor, sampleRate);
        pool.switchBank();
        left.playStateChanged (true);
        right.playStateChanged (true);
    }
    bench::timePair (state, left, right, l, r, factor);
}

int linesFor (int lines, double seconds, int factor)
{
    return 2 * lines * DelayLine::lengthFor (factor, sampleRate, seconds);
}

/** A pair of one type bound by its usual pointers at the default factor; setUp links the instances or
    changes values; the pool holds `lines` lines of `seconds` per instance (none for 0 lines). */
template <class Filter>
void runCombPair (benchmark::State& state, int lines, double seconds,
                  const std::function<void (Filter& left, Filter& right, ChannelValues& l, ChannelValues& r)>& setUp = {})
{
    ChannelValues l, r;
    auto left = std::make_unique<Filter>();
    auto right = std::make_unique<Filter>();
    bench::bindPair (*left, *right, l, r);
    if (setUp)
        setUp (*left, *right, l, r);
    runPooledPair (state, *left, *right, l, r, defaultFactor, lines > 0 ? linesFor (lines, seconds, defaultFactor) : 0);
}
} // namespace

static void BM_ResonantDecimator (benchmark::State& state) { runCombPair<ResonantDecimator> (state, 0, 0.0); }
BENCHMARK (BM_ResonantDecimator);

static void BM_HighpassComb (benchmark::State& state) { runCombPair<HighpassComb> (state, 8, 2.0); }
BENCHMARK (BM_HighpassComb);

static void BM_StableComb (benchmark::State& state)
{
    runCombPair<StableComb> (state, 1, 4.0, [] (auto& left, auto& right, auto&, auto&)
    {
        left.partner = &right.exported;
        right.partner = &left.exported;
    });
}
BENCHMARK (BM_StableComb);

static void BM_StringComb (benchmark::State& state)
{
    runCombPair<StringComb> (state, 4, 4.0, [] (auto&, auto& right, auto&, auto&) { right.detuneSign = -1.0; });
}
BENCHMARK (BM_StringComb);

static void BM_NestedComb (benchmark::State& state)
{
    // The largest topology: five inner all-passes in each chain.
    runCombPair<NestedComb> (state, 12, 1.5, [] (auto&, auto&, auto& l, auto& r) { l.sliderA = r.sliderA = 1.0; });
}
BENCHMARK (BM_NestedComb);

static void BM_SpringComb (benchmark::State& state)
{
    runCombPair<SpringComb> (state, 0, 0.0, [] (auto&, auto& right, auto&, auto&) { right.channel = 1; });
}
BENCHMARK (BM_SpringComb);

static void BM_StereoReverb (benchmark::State& state)
{
    ChannelValues l, r;
    double bpm = 120.0;
    auto left = std::make_unique<MiniSkeldLeft>();
    auto right = std::make_unique<MiniSkeldRight>();
    const auto bind = [&bpm] (auto& w, ChannelValues& c) {
        w.input = &c.input;
        w.sliderD = &c.sliderD;
        w.bpm = &bpm;
        w.network.output = &c.output;
        w.network.cutoffNormalised = &c.cutoffNormalised;
        w.network.resonance = &c.resonance;
        w.network.sliderA = &c.sliderA;
        w.network.sliderB = &c.sliderB;
        w.network.sliderC = &c.sliderC;
    };
    bind (*left, l);
    bind (*right, r);
    left->network.partner = &right->network.exported;
    right->network.partner = &left->network.exported;
    left->network.shareLinesWith (right->network);
    const int pool = linesFor (CrossFDNReverb::numLines, 1.5, 1) + 2 * (23 * (int) sampleRate + 5);
    runPooledPair (state, *left, *right, l, r, 1, pool);
}
BENCHMARK (BM_StereoReverb);

static void BM_AmpEq (benchmark::State& state)
{
    runCombPair<AmpEq> (state, 4, 1.0, [] (auto&, auto& right, auto&, auto&) { right.roomOffset = 4; });
}
BENCHMARK (BM_AmpEq);
