// One filter slot per type id with the real builder table: cost per host sample at 48 kHz and the
// default quality's factor 2 (slot work plus the stereo pair), noise in, no modulation.
#include "catalogue/FilterCatalogue.h"
#include "core/TransportInfo.h"
#include "dsp/filters/DelayMemoryPool.h"
#include "dsp/slots/FilterDSPContainer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <thread>

static void BM_FilterSlotType (benchmark::State& state)
{
    const int typeId = (int) state.range (0);
    constexpr int factor = 2;
    constexpr double rate = 48000.0;
    constexpr int block = 256;

    static const FilterCatalogue catalogue;
    TransportInfo transport;
    transport.sampleRate = rate;
    transport.blockSize = block;
    transport.oversamplingFactor = factor;
    FilterSlotParams::Storage storage;
    storage.cutoff = 0.75;
    storage.resonance = 0.3;
    for (int s = 0; s < 3; ++s)
        storage.slider[s] = 0.5;
    FilterSlotParams p;
    storage.bind (p);
    p.catalogue = &catalogue;
    p.transport = &transport;

    double inA[16] {}, inB[16] {}, out[16] {}, mod[8] {};
    int types[8] { -1, -1, -1, -1, -1, -1, -1, -1 };
    DelayMemoryPool pool;
    FilterDSPContainer slot (0, p);
    slot.setBuffers (inA, inB, out);
    slot.setModulation (mod, types);
    slot.setDelayPool (&pool);
    slot.prepare (factor, rate);
    slot.setFilterType (typeId);

    const auto runBlock = [&] (auto&& fill)
    {
        for (int n = 0; n < block; ++n)
        {
            fill();
            if (slot.processPowerFade (true, true))
                slot.processSample();
        }
        slot.writeDisplayValues();
        slot.checkTypeChange();
    };

    std::mt19937 rng (3);
    std::uniform_real_distribution<double> noise (-0.5, 0.5);
    double table[1024];
    for (auto& v : table)
        v = noise (rng);
    int position = 0;
    const auto fill = [&]
    {
        for (int j = 0; j < factor; ++j)
        {
            inA[j] = table[position];
            inA[8 + j] = table[(position + 512) & 1023];
            position = (position + 1) & 1023;
        }
    };

    // Build and fade in the type, then let its delay lines fill. Waiting for the builder (the blank
    // type is rebuilt for the rate too) keeps the timed loop out of the fades, under valgrind as well.
    slot.awaitBuild (std::chrono::steady_clock::now() + std::chrono::seconds (30));
    for (int i = 0; i < 2000 && (slot.getActiveTypeId() != typeId || slot.getTypeChangeState() != 0); ++i)
    {
        slot.awaitBuild (std::chrono::steady_clock::now() + std::chrono::seconds (30));
        runBlock ([] {});
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    for (int i = 0; i < (int) rate / block; ++i)
        runBlock (fill);

    int n = 0;
    for (auto _ : state)
    {
        fill();
        slot.processPowerFade (true, true);
        slot.processSample();
        benchmark::DoNotOptimize (out[0]);
        if (++n == block)
        {
            n = 0;
            slot.writeDisplayValues();
            slot.checkTypeChange();
        }
    }
    state.SetLabel (slot.getActiveClassName());
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_FilterSlotType)
    ->ArgName ("type")
    ->Arg (0)->Arg (1)->Arg (2)->Arg (3)->Arg (4)->Arg (6)->Arg (7)->Arg (8)->Arg (9)->Arg (10)->Arg (12)
    ->Arg (16)->Arg (19)->Arg (24)->Arg (25)->Arg (26)->Arg (27)->Arg (32)->Arg (34)->Arg (35)->Arg (36)
    ->Arg (41)->Arg (42)->Arg (45)->Arg (46)->Arg (63)
    ->Unit (benchmark::kNanosecond);
