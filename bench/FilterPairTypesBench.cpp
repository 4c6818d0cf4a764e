// Each type's stereo pair alone (no slot around it): cost per host sample at 48 kHz and factor 2, the
// same settings as BM_FilterSlotType. modulated:1 moves the cutoff every host sample, so coefficients
// are recomputed each time; modulated:0 holds every value. Denormals off, as in the plug-in.
#include "../tests/harness/TypePairRig.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

static void BM_FilterPairType (benchmark::State& state)
{
    const int typeId = (int) state.range (0);
    const bool modulated = state.range (1) != 0;
    constexpr int voiceFactor = 2;
    constexpr double rate = 48000.0;
    constexpr int block = 256;

    static TypePairRig::Pool pools;
    pools.touch = true;
    TypePairRig rig;
    rig.build (typeId, rate, voiceFactor, pools, block);
    for (auto& c : rig.channel)
    {
        c.resonance = 0.3;
        c.slider[0] = c.slider[1] = c.slider[2] = 0.5;
    }

    std::mt19937 rng (3);
    std::uniform_real_distribution<double> noise (-0.5, 0.5);
    double table[1024];
    for (auto& v : table)
        v = noise (rng);
    // The cutoff values per position, computed here so that the timed loop only copies them.
    TypePairRig::Channel cutoffs[1024];
    for (int i = 0; i < 1024; ++i)
    {
        rig.setCutoffKnob (0, 0.75 + (modulated ? 0.1 * std::sin (2.0 * 3.141592653589793 * i / 1024.0) : 0.0));
        cutoffs[i] = rig.channel[0];
    }

    int position = 0, n = 0;
    const auto sample = [&]
    {
        if (n++ % block == 0)
            rig.perBlock();
        for (int ch = 0; ch < 2; ++ch)
        {
            auto& c = rig.channel[ch];
            c.knob = cutoffs[position].knob;
            c.bipolar = cutoffs[position].bipolar;
            c.normalised = cutoffs[position].normalised;
            rig.updateCoefficients (ch);
        }
        for (int j = 0; j < rig.factor; ++j)
            rig.processSubSample (table[position], table[(position + 512) & 1023]);
        position = (position + 1) & 1023;
    };

    // Let the delay lines fill (the reverb's longest line holds 1.5 s) before timing.
    for (int i = 0; i < 2 * (int) rate; ++i)
        sample();

    const juce::ScopedNoDenormals noDenormals; // as the plug-in's audio callback runs
    for (auto _ : state)
    {
        sample();
        benchmark::DoNotOptimize (rig.channel[0].output);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_FilterPairType)
    ->ArgNames ({ "type", "modulated" })
    ->ArgsProduct ({ { 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 16, 19, 24, 25, 26, 27, 32, 34, 35, 36, 41, 42, 45, 46, 63 }, { 0, 1 } })
    ->Unit (benchmark::kNanosecond);
