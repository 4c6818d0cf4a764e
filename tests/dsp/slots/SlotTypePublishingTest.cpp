// A slot's type set from two threads at once (a MIDI-learned controller on the audio thread while a
// preset loads or the host automates on another): once the changes stop, the parameter, the slot's
// build, the four sliders' definitions and the resonance range are all of one type.
#include "dsp/engine/FilterVoice.h"
#include "harness/ProcessorHarness.h"
#include "params/Params.h"
#include "params/VelaParamFilterSlot.h"
#include "params/VelaParamSelectors.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
constexpr int selfResonatingType = 2;
constexpr int plainType = 57;
} // namespace

TEST (SlotTypePublishing, TwoThreadsSettingTheTypeEndOnOneType)
{
    ProcessorHarness h (48000.0, 128);
    auto& params = h.morrowglade().getParams();
    const auto& catalogue = params.filterCatalogue;
    auto& type = *params.selectedFilter[0];
    auto& resonance = dynamic_cast<VelaParamFiltherRes&> (*params.filterResonance[0]);
    VelaParamFilther* sliders[4] = {
        dynamic_cast<VelaParamFilther*> (params.filterSliderA[0]), dynamic_cast<VelaParamFilther*> (params.filterSliderB[0]),
        dynamic_cast<VelaParamFilther*> (params.filterSliderC[0]), dynamic_cast<VelaParamFilther*> (params.filterSliderD[0]),
    };
    for (auto* s : sliders)
        ASSERT_NE (s, nullptr);
    auto& slot = dynamic_cast<FilterVoice&> (*h.morrowglade().getSynth().getVoice (0)).getSlot (0);
    const auto silent = testsignals::silence (2, h.blockSize());

    // Two threads set the type, one 2 and the other 57 (which one alternates), and a third puts the
    // resonance at the top, all started together; the audio thread renders a block meanwhile.
    constexpr int rounds = 3000, changesPerRound = 8, buildEvery = 40;
    const float typeValues[2] = { type.normalise (selfResonatingType), type.normalise (plainType) };
    std::atomic<int> round { -1 }, done { 0 };
    const auto racer = [&] (int which)
    {
        for (int r = 0; r < rounds; ++r)
        {
            while (round.load() < r)
                std::this_thread::yield();
            // A few changes each, so that the threads overlap, ending on this round's value.
            for (int k = changesPerRound - 1; k >= 0; --k)
            {
                if (which < 2)
                    type.setValue (typeValues[(r + which + k) % 2]);
                else
                    resonance.setValue (1.0f);
            }
            done.fetch_add (1);
        }
    };
    std::thread racers[3] = { std::thread (racer, 0), std::thread (racer, 1), std::thread (racer, 2) };

    int typeDisagreements = 0, definitionDisagreements = 0, rangeDisagreements = 0, valuesOutOfRange = 0,
        buildDisagreements = 0;
    for (int r = 0; r < rounds; ++r)
    {
        round.store (r);
        h.processBlock (silent);
        while (done.load() < 3 * (r + 1))
            std::this_thread::yield();

        const int id = filterTypeIdOf (type.get());
        const auto& record = catalogue.typeForId (id);
        if (slot.getRequestedTypeId() != id || &params.publishedFilterType[0].record() != &record)
            ++typeDisagreements;
        for (int i = 0; i < 4; ++i)
            if (sliders[i]->getDefinition().get() != &record.sliders[(size_t) i])
                ++definitionDisagreements;
        const double ceiling = resonanceCeilingFor (record.selfResonating);
        if (resonance.clampHigh() != ceiling || slot.getResonanceCeiling() != ceiling)
            ++rangeDisagreements;
        if (! (resonance.get() <= (double) (float) ceiling)) // limited in single precision
            ++valuesOutOfRange;

        if (r % buildEvery == 0 || r == rounds - 1)
        {
            // The build itself is awaited (the builder's own signal), then the fades are rendered.
            const auto patient = std::chrono::steady_clock::now() + std::chrono::minutes (5);
            bool built = true;
            while (built && (slot.getTypeChangeState() != 0 || slot.getCurrentTypeId() != slot.getRequestedTypeId()))
            {
                built = slot.awaitBuild (patient);
                h.processBlock (silent);
            }
            if (! built || slot.getActiveTypeId() != id)
                ++buildDisagreements;
        }
    }
    for (auto& t : racers)
        t.join();

    EXPECT_EQ (typeDisagreements, 0);
    EXPECT_EQ (definitionDisagreements, 0);
    EXPECT_EQ (rangeDisagreements, 0);
    EXPECT_EQ (valuesOutOfRange, 0);
    EXPECT_EQ (buildDisagreements, 0);
}
