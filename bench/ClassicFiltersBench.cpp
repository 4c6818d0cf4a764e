// Classic filter types: nanoseconds per host sample for a stereo pair at 48 kHz, oversampling factor 4
// (the default quality), driven in the slot's order: updateCoefficients per host sample, process per
// sub-sample, left before right.
#include "dsp/filters/EvilFilter.h"
#include "dsp/filters/MultiButterworth.h"
#include "dsp/filters/MultiLadder4.h"
#include "dsp/filters/MultiSVF.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int factor = 4;
constexpr int blockSize = 512;

struct ChannelValues
{
    double input = 0.0, output = 0.0, cutoff = 0.05, resonance = 0.7;
    double sliderA = 0.3, sliderB = 1.0, sliderC = 0.4, sliderD = 0.3;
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
void runPair (benchmark::State& state, Filter& left, Filter& right, ChannelValues& l, ChannelValues& r)
{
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
                l.input = noise[(size_t) i];
                r.input = -noise[(size_t) i];
                left.process();
                right.process();
            }
        }
        benchmark::DoNotOptimize (l.output);
        benchmark::DoNotOptimize (r.output);
    }
    state.counters["per_host_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <class Filter>
void bindCommon (Filter& f, ChannelValues& c)
{
    f.input = &c.input;
    f.output = &c.output;
    f.cutoff = &c.cutoff;
    f.resonance = &c.resonance;
    f.sliderA = &c.sliderA;
    f.sliderB = &c.sliderB;
    f.sliderC = &c.sliderC;
}
} // namespace

static void BM_MultiSVF (benchmark::State& state)
{
    ChannelValues l, r;
    MultiSVF left, right;
    bindCommon (left, l);
    bindCommon (right, r);
    runPair (state, left, right, l, r);
}
BENCHMARK (BM_MultiSVF);

static void BM_MultiLadder4 (benchmark::State& state)
{
    ChannelValues l, r;
    MultiLadder4 left, right;
    bindCommon (left, l);
    bindCommon (right, r);
    runPair (state, left, right, l, r);
}
BENCHMARK (BM_MultiLadder4);

/** Argument: the model, 0 "Fizz" to 5 "Warp". */
static void BM_EvilFilter (benchmark::State& state)
{
    ChannelValues l, r;
    l.sliderB = r.sliderB = state.range (0) / 5.0;
    EvilFilter left, right;
    left.bindParameters (&l.input, &l.output, &l.cutoff, &l.resonance, &l.sliderA, &l.sliderB, &l.sliderC, &l.sliderD, &r.input);
    right.bindParameters (&r.input, &r.output, &r.cutoff, &r.resonance, &r.sliderA, &r.sliderB, &r.sliderC, &r.sliderD, &l.input);
    left.crossfade.activeIndex = right.crossfade.activeIndex = (int) state.range (0);
    runPair (state, left, right, l, r);
}
BENCHMARK (BM_EvilFilter)->DenseRange (0, 5);

/** Argument: the order index, 0 (2 poles) to 5 (16 poles). */
static void BM_MultiButterworth (benchmark::State& state)
{
    ChannelValues l, r;
    l.sliderB = r.sliderB = state.range (0) / 5.0;
    MultiButterworth left, right;
    for (auto [f, c] : { std::pair { &left, &l }, std::pair { &right, &r } })
    {
        f->input = &c->input;
        f->output = &c->output;
        f->cutoff = &c->cutoff;
        f->resonance = &c->resonance;
        f->sliderB = &c->sliderB;
        f->sliderC = &c->sliderC;
        f->bindChildren (&c->output, &c->cutoff, &c->sliderA);
    }
    runPair (state, left, right, l, r);
    // runPair resets, which restarts on the 2-pole order; the fade to the requested order takes the
    // first 1200 host samples of the run and is negligible over the benchmark's iterations.
}
BENCHMARK (BM_MultiButterworth)->DenseRange (0, 5);
