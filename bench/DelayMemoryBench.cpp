// Building each filter type right after the slot was prepared (its pool reserved, nothing touched), and
// what memory it takes; and the resident growth of a whole instance with one type chosen.
// Rates 44.1, 48 and 96 kHz at the default quality (factor 4, 4 and 2).
#include "catalogue/FilterCatalogue.h"
#include "core/TransportInfo.h"
#include "dsp/engine/OversamplingFilters.h"
#include "dsp/filters/DelayMemoryPool.h"
#include "dsp/slots/FilterBindings.h"
#include "dsp/slots/FilterDSPContainer.h"
#include "params/VelaParamSelectors.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
constexpr double rates[] = { 44100.0, 48000.0, 96000.0 };
constexpr int defaultQuality = 1;
constexpr double megabyte = 1.0e6;

/** Heap bytes in use (small blocks and mapped ones), or 0 where the C library cannot say. */
double heapInUse()
{
#if defined(__GLIBC__)
    const auto m = mallinfo2();
    return (double) m.uordblks + (double) m.hblkhd;
#else
    return 0.0;
#endif
}

/** A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), or 0 off Linux. */
double statusBytes (const std::string& field)
{
    std::ifstream status ("/proc/self/status");
    std::string line;
    while (std::getline (status, line))
        if (line.rfind (field + ":", 0) == 0)
            return std::stod (line.substr (field.size() + 1)) * 1024.0; // the value is in kB
    return 0.0;
}

/** A slot wired and prepared as the voice does it, with its own pool. */
struct PreparedSlot
{
    explicit PreparedSlot (double rate)
    {
        static const FilterCatalogue catalogue;
        factor = oversamplingFactorFor (defaultQuality, rate);
        transport.sampleRate = rate;
        transport.blockSize = 512;
        transport.oversamplingFactor = factor;
        storage.bind (p);
        p.catalogue = &catalogue;
        p.transport = &transport;
        slot = std::make_unique<FilterDSPContainer> (0, p);
        slot->setBuffers (in, in, out);
        slot->setModulation (mod, types);
        slot->setDelayPool (&pool);
        slot->prepare (factor, rate);
        slot->reserveDelayMemory();
        settle();
    }

    /** Renders until the pair for the requested type is built and faded in. */
    void settle()
    {
        for (int block = 0; block < 1000; ++block)
        {
            slot->awaitBuild (std::chrono::steady_clock::now() + std::chrono::seconds (5));
            for (int n = 0; n < 512; ++n)
                if (slot->processPowerFade (true, true))
                    slot->processSample();
            slot->checkTypeChange();
            if (slot->getTypeChangeState() == 0 && slot->getCurrentTypeId() == slot->getRequestedTypeId()
                && ! slot->hasRetiredWork())
                return;
        }
    }

    int factor = 4;
    TransportInfo transport;
    FilterSlotParams::Storage storage;
    FilterSlotParams p;
    DelayMemoryPool pool;
    double in[16] {}, out[16] {}, mod[8] {};
    int types[8] { -1, -1, -1, -1, -1, -1, -1, -1 };
    std::unique_ptr<FilterDSPContainer> slot;
};
} // namespace

/** Wall time from the request to the pair being ready (the builder woken at once, as offline renders do),
    on a slot whose memory was reserved but not yet touched for the type. */
static void BM_TypeBuildAfterPrepare (benchmark::State& state)
{
    const int typeId = (int) state.range (0);
    const double rate = rates[state.range (1)];
    double heapGrowth = 0.0, touched = 0.0, reserved = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto rig = std::make_unique<PreparedSlot> (rate);
        const double heapBefore = heapInUse();
        state.ResumeTiming();

        rig->slot->setFilterType (typeId);
        const auto start = std::chrono::steady_clock::now();
        rig->slot->awaitBuild (start + std::chrono::seconds (10));
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());

        state.PauseTiming();
        heapGrowth = heapInUse() - heapBefore;
        touched = rig->pool.getTouched() * (double) sizeof (double);
        reserved = rig->pool.getCapacity() * (double) sizeof (double);
        rig.reset();
        state.ResumeTiming();
    }

    const auto* row = filterbindings::find (typeId);
    state.SetLabel (row != nullptr ? row->className : "BlankFilter");
    state.counters["delay_MB"] = touched / megabyte;     // pool memory the type touches
    state.counters["reserved_MB"] = reserved / megabyte; // the slot's pool: the largest type at this rate
    state.counters["heap_MB"] = heapGrowth / megabyte;   // what the build allocates itself (pair, own lines)
}
BENCHMARK (BM_TypeBuildAfterPrepare)
    ->ArgNames ({ "type", "rate" })
    ->ArgsProduct ({ { 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 16, 19, 24, 25, 26, 27, 32, 34, 35, 36, 41, 42, 45, 46 },
                     { 0, 1, 2 } })
    ->UseManualTime()
    ->Iterations (3)
    ->Unit (benchmark::kMillisecond);

/** One instance prepared at the rate, the type chosen in slot 1, four seconds rendered offline. Reports the
    growth of the process's resident memory from before the instance was made (after one instance was
    made and destroyed, so that what all instances share exists), and the process's peak resident memory
    (meaningful when the filter selects one case). */
static void BM_InstanceResidentMemory (benchmark::State& state)
{
    const int typeId = (int) state.range (0);
    const double rate = rates[state.range (1)];
    constexpr int blockSize = 512;
    double growth = 0.0;
    std::unique_ptr<juce::AudioProcessor> (createPluginFilter()).reset();

    for (auto _ : state)
    {
        const double before = statusBytes ("VmRSS");
        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        auto& params = dynamic_cast<MorrowgladeAudioProcessor&> (*processor).getParams();
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
        processor->setNonRealtime (true);
        params.selectedFilter[0]->setValueNotifyingHost (params.selectedFilter[0]->normalise (typeId));

        juce::AudioBuffer<float> buffer (4, blockSize);
        juce::Random random (1);
        juce::MidiBuffer midi;
        for (int b = 0; b < (int) (4.0 * rate) / blockSize; ++b)
        {
            for (int ch = 0; ch < 4; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);
            processor->processBlock (buffer, midi);
        }
        growth = statusBytes ("VmRSS") - before;
        processor->releaseResources();
    }
    state.counters["instance_MB"] = growth / megabyte;
    state.counters["process_peak_MB"] = statusBytes ("VmHWM") / megabyte;
}
BENCHMARK (BM_InstanceResidentMemory)
    ->ArgNames ({ "type", "rate" })
    ->ArgsProduct ({ { 0, 25, 35, 45 }, { 0, 1, 2 } })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
