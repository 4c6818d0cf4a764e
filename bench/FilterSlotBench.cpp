// One filter slot with the pass-through pair and all eight modulation slots active: cost per host
// sample at factor 4 (the slot's own work: smoothing, modulation sums, gains, mid/side, pan, fades).
#include "catalogue/FilterCatalogue.h"
#include "core/TransportInfo.h"
#include "dsp/slots/FilterDSPContainer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

// Drives one slot by hand: it wires parameters, transport and buffers by pointer, requests type
// 63, steps blocks until the type change ends, then times one host sample per iteration. The slot
// is declared after everything it points to, so it is destroyed first.
static void BM_FilterSlotSample (benchmark::State& state)
{
    const int factor = (int) state.range (0);
    FilterCatalogue catalogue;
    TransportInfo transport;
    FilterSlotParams::Storage storage;
    FilterSlotParams p;
    storage.bind (p);
    p.catalogue = &catalogue;
    p.transport = &transport;
    for (auto& byMod : storage.depth[FilterSlotParams::depthCutoff])
        byMod[0] = 0.3;

    // The input is used as two halves of eight, the second written at 8 + j below, so factor must
    // not exceed 8.
    double inA[16] {}, inB[16] {}, out[16] {}, mod[8] {};
    int types[8] { 0, 1, 2, 3, 4, 5, 6, 7 };
    FilterDSPContainer slot (0, p);
    slot.setBuffers (inA, inB, out);
    slot.setModulation (mod, types);
    slot.prepare (factor, 48000.0);
    slot.setFilterType (63);

    for (int i = 0; i < 200 && slot.getTypeChangeState() != 0; ++i)
    {
        for (int n = 0; n < 512; ++n)
            if (slot.processPowerFade (true, true))
                slot.processSample();
        slot.checkTypeChange();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    int n = 0;
    for (auto _ : state)
    {
        for (int j = 0; j < factor; ++j)
            inA[j] = inA[8 + j] = (n & 63) * 0.01;
        // Every source moves each sample and wraps at 256: n = 250, k = 7 gives 1/256.
        for (int k = 0; k < 8; ++k)
            mod[k] = ((n + k) & 255) / 256.0;
        // The result is ignored here, so each iteration pays for processSample.
        slot.processPowerFade (true, true);
        slot.processSample();
        benchmark::DoNotOptimize (out[0]);
        // Block-rate work runs inside the timing, adding 1/512 of its cost per sample.
        if (++n % 512 == 0)
        {
            slot.writeDisplayValues();
            slot.checkTypeChange();
        }
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (BM_FilterSlotSample)->Arg (1)->Arg (4)->Unit (benchmark::kNanosecond);
