// Modulation engine cost: nanoseconds per host sample at 48 kHz, block 128. Argument -1: all eight
// slots on, one of each kind, with some cross-modulation and modulated modulator parameters;
// 0..7: that kind alone in slot 0.
#include "dsp/engine/ModulationSlotsX4.h"
#include "dsp/engine/NoteManager.h"
#include "params/ParameterBuilder.h"
#include "params/Params.h"
#include "params/VelaParam.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

static void BM_ModulationEngine (benchmark::State& state)
{
    constexpr int blockSize = 128;
    auto params = std::make_unique<Params>();
    buildParameters ({ *params });
    NoteManager notes;
    params->noteManager = &notes;

    auto set = [] (VelaParam* p, double v) { p->value.store (v); };
    const int only = (int) state.range (0); // -1: all eight kinds; else only that kind, in slot 0
    for (int k = 0; k < 8; ++k)
    {
        set (params->modPower[k], only < 0 || k == 0 ? 1.0 : 0.0);
        set (params->selectedModulator[k], only < 0 ? k : only);
        set (params->crossMod[k][(k + 1) % 8], 0.3);
    }
    set (params->oscCoarseMod[6][0], 0.2);
    set (params->randRateMod[5][1], 0.4);
    set (params->oscSend[6], 0.5);
    set (params->oscShape[6], 0.4);

    std::array<double, 6> taps {};
    std::array<double, 8> outputs {};
    std::array<int, 8> kinds {};
    double left = 0.0, right = 0.0;
    auto engine = std::make_unique<ModulationSlotsX4> (params.get());
    engine->wire ({ &taps[0], &taps[1], &taps[2], &taps[3], &taps[4], &taps[5] }, outputs.data(), &left, &right,
                  kinds.data(), &notes);
    engine->prepare (48000.0, blockSize);
    notes.noteOn (1, 64, 0.8);

    std::array<double, 4096> input {};
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.5 * std::sin (6.283185307179586 * 220.0 * (double) i / 48000.0);

    size_t n = 0;
    for (auto _ : state)
    {
        engine->updateBlock();
        engine->announceSamples (blockSize); // as the voice does for a block without note events
        for (int i = 0; i < blockSize; ++i, ++n)
        {
            const double x = input[n & 4095];
            taps = { x, x, 0.5 * x, 0.5 * x, 0.25 * x, 0.25 * x };
            engine->process();
        }
        engine->updateMeters();
        benchmark::DoNotOptimize (outputs.data());
        benchmark::DoNotOptimize (left);
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["per_sample"] = benchmark::Counter (static_cast<double> (state.iterations() * blockSize),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_ModulationEngine)->Unit (benchmark::kMicrosecond)->DenseRange (-1, 7);
