// A type's stereo pair through runs of sub-samples as the full patch drives it: 48 kHz, factor 4 (the
// default quality's), block 512, noise in, ns per host sample. The state-variable filter (type 0) with its
// resonance moving every host sample (moving:1) or held; the amp (type 36) at SIZE knobs that put none,
// three or seven of its cabinet sections in the long form (knob 50 / 90 / 97; the full patch has seven),
// and with SIZE and CABINATE moving every host sample (moving:1).
#include "../tests/harness/TypePairRig.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

static void BM_FilterPairRun (benchmark::State& state)
{
    const int typeId = (int) state.range (0);
    const bool moving = state.range (1) != 0;
    const double knob = (double) state.range (2) / 100.0;
    constexpr int voiceFactor = 4;
    constexpr double rate = 48000.0;
    constexpr int block = 512;

    static TypePairRig::Pool pools;
    pools.touch = true;
    TypePairRig rig;
    rig.build (typeId, rate, voiceFactor, pools, block);
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& c = rig.channel[ch];
        c.slider[0] = c.slider[1] = c.slider[2] = 0.5;
        c.slider[3] = 0.0;
        rig.setCutoffKnob (ch, knob);
    }

    std::mt19937 rng (3);
    std::uniform_real_distribution<double> noise (-0.5, 0.5);
    double table[1024 + 8];
    for (auto& v : table)
        v = noise (rng);
    double resonance[1024];
    for (int i = 0; i < 1024; ++i)
        resonance[i] = 0.3 + (moving ? 0.1 * std::sin (2.0 * 3.141592653589793 * i / 1024.0) : 0.0);

    int position = 0, n = 0;
    double out[2][8];
    const auto sample = [&]
    {
        if (n++ % block == 0)
            rig.perBlock();
        for (int ch = 0; ch < 2; ++ch)
        {
            rig.channel[ch].resonance = resonance[position];
            if (typeId == 36 && moving)
                rig.setCutoffKnob (ch, knob + 0.05 * (resonance[position] - 0.3));
            rig.updateCoefficients (ch);
        }
        rig.processRun (table + position, table + ((position + 512) & 1023), out[0], out[1], rig.factor);
        position = (position + 1) & 1023;
    };

    // Past the rooms' first pass (their lines hold a second).
    for (int i = 0; i < 2 * (int) rate; ++i)
        sample();

    const juce::ScopedNoDenormals noDenormals; // as the plug-in's audio callback runs
    for (auto _ : state)
    {
        sample();
        benchmark::DoNotOptimize (out[0][0]);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_FilterPairRun)
    ->ArgNames ({ "type", "moving", "knob" })
    ->Args ({ 0, 1, 50 })
    ->Args ({ 0, 0, 50 })
    ->Args ({ 36, 0, 50 })
    ->Args ({ 36, 0, 90 })
    ->Args ({ 36, 0, 97 })
    ->Args ({ 36, 1, 50 })
    ->Unit (benchmark::kNanosecond);
