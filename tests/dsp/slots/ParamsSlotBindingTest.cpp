/*
 * Checks on a real processor that three views of the filter slots agree: the parameters found by
 * ID, the pointers a slot binding hands to the DSP, and the records published when a filter type
 * is selected. The binding test compares addresses rather than values, so a pointer to the wrong
 * parameter fails even when both hold the same number. The other tests set or format the type
 * parameter of the first slot and read the result back through the parameter objects and a voice's
 * slot.
 */
#include "catalogue/FilterCatalogue.h"
#include "dsp/engine/FilterVoice.h"
#include "dsp/slots/FilterDSPContainer.h"
#include "dsp/slots/ParamsSlotBinding.h"
#include "harness/ProcessorHarness.h"
#include "params/ParameterClasses.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>


namespace
{
// Declaration order matters here: the processor reference comes from the harness and the params
// reference from the processor, so each must be initialised after the one before. GoogleTest
// builds a new fixture for each test, so a type selected in one does not carry over.
struct ParamsSlot : ::testing::Test
{
    ProcessorHarness harness;
    MorrowgladeAudioProcessor& processor = harness.morrowglade();
    Params& params = processor.getParams();
    FilterCatalogue catalogue;

    // Searches the flat list for an exact ID match and returns the address of that parameter's
    // value. The explicit failure on a miss is needed because a null result would otherwise
    // compare equal to a binding pointer that is null too.
    const std::atomic<double>* valueOf (const juce::String& id)
    {
        for (auto* p : processor.getFlatParameterList())
            if (p->getParameterID() == id)
                return &p->value;
        ADD_FAILURE() << "no parameter \"" << id << "\"";
        return nullptr;
    }
};
} // namespace

TEST_F (ParamsSlot, PointsAtTheSlotsParametersById)
{
    using P = FilterSlotParams;
    // Slot indices start at 0 while IDs start at F1, so index 1 must yield the F2 parameters.
    ParamsSlotBinding binding (params, 1);
    const auto& s = binding.get();

    EXPECT_EQ (s.power, valueOf ("F2 Filter Power"));
    EXPECT_EQ (s.cutoff, valueOf ("F2  Cutoff"));
    EXPECT_EQ (s.resonance, valueOf ("F2  Resonance"));
    EXPECT_EQ (s.slider[0], valueOf ("F2  Type"));
    EXPECT_EQ (s.slider[3], valueOf ("F2  Bipolar"));
    EXPECT_EQ (s.filterIn, valueOf ("F2  Filter In"));
    EXPECT_EQ (s.filterOut, valueOf ("F2  Filter Out"));
    EXPECT_EQ (s.midSide, valueOf ("F2  Mid Side Mode"));
    EXPECT_EQ (s.pan, valueOf ("F2  Pan"));
    EXPECT_EQ (s.wet, valueOf ("F2  Filter Wet"));
    EXPECT_EQ (s.phase, valueOf ("F2  Phase"));

    // Indexed by destination, modulator, then side: [7][1] is Mod8 Right.
    EXPECT_EQ (s.depth[P::depthCutoff][0][0], valueOf ("F2  Cutoff Mod1 Left"));
    EXPECT_EQ (s.depth[P::depthIn][7][1], valueOf ("F2  Input Mod8 Right"));
    EXPECT_EQ (s.depth[P::depthSliderC][2][0], valueOf ("F2  Bandwidth Mod3 Left"));
    EXPECT_EQ (s.depth[P::depthPan][4][0], valueOf ("F2  Pan Mod5 Left"));
    EXPECT_EQ (s.depth[P::depthWet][4][1], valueOf ("F2  Wet Mod5 Right"));
    EXPECT_EQ (s.stereoMode[P::stereoCutoff][0], valueOf ("F2 Cutoff Mod 1 Stereo"));
    EXPECT_EQ (s.stereoMode[P::stereoIn][3], valueOf ("F2 Filter In Mod 4 Stereo"));
    EXPECT_EQ (s.stereoMode[P::stereoWet][7], valueOf ("F2 Filter Wet Mod 8 Stereo"));
    EXPECT_EQ (s.stereoMode[P::stereoSliderD][1], valueOf ("F2 Bipolar Mod 2 Stereo"));

    // The lines above sample a few entries; this covers the whole table, but only for null.
    for (int d = 0; d < P::numDepths; ++d)
        for (int k = 0; k < P::numModSlots; ++k)
            for (int side = 0; side < 2; ++side)
                EXPECT_NE (s.depth[d][k][side], nullptr);
    EXPECT_EQ (s.display[P::displayWet][1], &params.displayValues[P::displayWet][1][1]);
    EXPECT_EQ (s.outputLevel[0], &params.filterOutputLevel[1][0]);
    EXPECT_EQ (s.inputClip[1], &params.filterInputClip[1][1]);
    EXPECT_EQ (s.type, &params.publishedFilterType[1]);
}

TEST_F (ParamsSlot, TypeChangeReachesTheSliderAndResonanceParameters)
{
    auto* sliderB = dynamic_cast<VelaParamFilther*> (params.filterSliderB[0]);
    ASSERT_NE (sliderB, nullptr);
    auto* res = dynamic_cast<VelaParamFiltherRes*> (params.filterResonance[0]);
    ASSERT_NE (res, nullptr);

    // The type parameter publishes the type's record at once, on the thread that set it: the sliders,
    // the resonance and the processor's own slot 0 read that one record, with no wait for its builder.
    auto* selected = dynamic_cast<VelaParam*> (params.selectedFilter[0]);
    ASSERT_NE (selected, nullptr);
    const int micSteps = catalogue.typeForId (36).sliders[1].steps;
    const auto& slot = dynamic_cast<FilterVoice&> (*processor.getSynth().getVoice (0)).getSlot (0);

    selected->setValueNotifyingHost (selected->normalise (36.0));
    EXPECT_EQ (sliderB->getDefinition()->name, "MIC");
    EXPECT_EQ (sliderB->getDefinition()->steps, micSteps);
    EXPECT_FALSE (res->selfResonating());
    EXPECT_DOUBLE_EQ (res->clampHigh(), 1.0);
    // The requested type is compared, not the built one, as the builder may still be running.
    EXPECT_EQ (slot.getRequestedTypeId(), 36);
    EXPECT_DOUBLE_EQ (slot.getResonanceCeiling(), 1.0);

    selected->setValueNotifyingHost (selected->normalise (2.0));
    EXPECT_EQ (sliderB->getDefinition()->name, "POLES");
    EXPECT_EQ (sliderB->getDefinition()->steps, 6);
    EXPECT_TRUE (res->selfResonating());
    EXPECT_DOUBLE_EQ (res->clampHigh(), 1.2);
    EXPECT_EQ (slot.getRequestedTypeId(), 2);
    EXPECT_DOUBLE_EQ (slot.getResonanceCeiling(), 1.2);
}

TEST_F (ParamsSlot, SelectedFilterChoicesAreTheCatalogueNames)
{
    const auto& names = params.filterCatalogue.typeNames;
    ASSERT_EQ (names.size(), 64);
    for (auto* p : processor.getFlatParameterList())
    {
        if (p->getParameterID() != "F1 Selected Filter")
            continue;
        // The plain type index is normalised first because getText takes a 0 to 1 value; 100 is
        // the maximum text length.
        EXPECT_EQ (p->getText (p->normalise (46.0), 100), "yaleD opmeT");
        EXPECT_EQ (p->getText (p->normalise (5.0), 100), "Bypass");
        EXPECT_EQ (p->getText (p->normalise (0.0), 100), "Swiss Army Knife");
        return;
    }
    ADD_FAILURE() << "no Selected Filter parameter";
}
