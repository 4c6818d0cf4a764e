/*
 * Builds a whole processor and checks its live parameters against the static table: order, ids,
 * ranges, texts, defaults, the pointers between parameters and the side effects of setting one. A
 * parameter can be reached by host index in the flat list, by its id and by a named pointer in
 * Params, and the tests pin down that these routes lead to the same object. Each test gets its own
 * harness, so a test may change values freely.
 */
#include "harness/ProcessorHarness.h"
#include "params/ParameterClasses.h"
#include "params/ParameterRow.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class ParameterModel : public ::testing::Test
{
protected:
    // Must be declared before the references below, which are initialised from it in declaration
    // order.
    ProcessorHarness harness;
    MorrowgladeAudioProcessor& processor = harness.morrowglade();
    Params& params = processor.getParams();

    // Finds a parameter by its exact id, spaces included. An unknown id is reported but does not
    // stop the test: the first parameter is returned because a reference needs an object, so later
    // failures in that test may concern the wrong parameter.
    VelaParam& byId (const juce::String& id)
    {
        for (auto* p : processor.getFlatParameterList())
            if (p->getParameterID() == id)
                return *p;
        ADD_FAILURE() << "no parameter with ID \"" << id << "\"";
        return *processor.getFlatParameterList().front();
    }

    // A null pointer becomes -1, which is no host index, so an unset pointer shows up as a failed
    // comparison instead of a crash.
    int indexOf (const VelaParam* p) { return p != nullptr ? p->getParameterIndex() : -1; }
};
} // namespace

TEST_F (ParameterModel, BuiltParametersMatchTheirTableRows)
{
    const auto rows = ParameterTable::hostOrder();
    const auto& flat = processor.getFlatParameterList();
    // The sizes must agree before the loop starts, because it uses the same i for the rows, the
    // flat list and the processor's own list.
    ASSERT_EQ (flat.size(), rows.size());
    ASSERT_EQ (processor.getParameters().size(), ParameterTable::expectedCount);

    std::set<juce::String> ids;
    for (size_t i = 0; i < flat.size(); ++i)
    {
        const auto& s = *rows[i];
        const auto* p = flat[i];
        SCOPED_TRACE (s.id);
        // Compares pointers: the flat list must hold the very objects registered with the
        // processor, in the same order.
        ASSERT_EQ (p, processor.getParameters()[(int) i]);
        EXPECT_EQ (p->getParameterIndex(), (int) i);
        // The insert reports false when the id is already in the set, so this line catches
        // duplicates.
        EXPECT_TRUE (ids.insert (p->getParameterID()).second);
        EXPECT_EQ (p->getParameterID(), s.id);
        // The length limit is far longer than the names, so the full name is compared.
        EXPECT_EQ (p->getName (1024), s.name);
        EXPECT_EQ (p->label, s.label);
        EXPECT_EQ (p->minimum, s.minimum);
        EXPECT_EQ (p->maximum, s.maximum);
        EXPECT_EQ (p->defaultValue, s.defaultValue);
        // Unlocked parameters hold the built-in preset's value: the table value through one
        // single-precision normalised round trip.
        EXPECT_EQ (p->get(), s.locked ? s.value : p->denormalise (p->normalise (s.value)));
        EXPECT_EQ (p->getNumSteps(), s.steps);
        EXPECT_EQ (p->isAutomatable(), s.automatable);
        EXPECT_EQ (p->isLocked(), s.locked);
        EXPECT_EQ (p->isMetaParameter(), s.meta);
    }
}

TEST_F (ParameterModel, GroupsAreRegisteredInTheirFixedOrderAndLeaveParamsEmpty)
{
    // False asks for the direct subgroups only; the loop then checks that none of them contains a
    // further group.
    const auto groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), ParamGroupInfo::numGroups);
    const auto& order = ParamGroupInfo::registrationOrder();
    for (int i = 0; i < groups.size(); ++i)
    {
        EXPECT_EQ (groups[i]->getID(), ParamGroupInfo::groupId (order[(size_t) i]));
        EXPECT_EQ (groups[i]->getName(), ParamGroupInfo::groupName (order[(size_t) i]));
        EXPECT_TRUE (groups[i]->getSubgroups (false).isEmpty());
        // After registration Params no longer holds the group, so later code has to reach it
        // through the parameter tree. The plain pointers to the single parameters stay usable.
        EXPECT_EQ (ParamGroupInfo::member (params, order[(size_t) i]), nullptr);
    }
}

TEST_F (ParameterModel, ParamsPointersSitAtTheirHostIndices)
{
    // The samples pin where blocks start and how they are laid out. The random block runs slot by
    // slot: randRetrig[0] is at 1189, randRateMod[0][7] closes that slot at 1205, and
    // randRetrig[1] follows at 1206, a stride of 17.
    const struct
    {
        const VelaParam* param;
        int index;
    } cases[] = {
        { params.filterRouting, 0 },
        { params.power, 5 },
        { params.wheelDown, 9 },
        { params.panic, 10 },
        { params.filterPower[0], 11 },
        { params.selectedFilter[0], 12 },
        { params.filterCutoff[0], 14 },
        { params.filterSliderA[0], 16 },
        { params.filterPhase[2], 51 },
        { params.filterCutoffModStereo[0][0], 53 },
        { params.filterCutoffMod[0][0][0], 269 },
        { params.filterWetMod[2][7][1], 748 },
        { params.metaKnob[0], 749 },
        { params.followerAttack[0], 845 },
        { params.seqPattern[0], 933 },
        { params.seqStep[0][0], 1061 },
        { params.randRetrig[0], 1189 },
        { params.randRateMod[0][7], 1205 },
        { params.randRetrig[1], 1206 },
        { params.pitchDetectorGlide, 1325 },
        { params.pitchDetectorBoost, 1328 },
        { params.crossMod[0][1], 1329 },
        { params.modPower[0], 1385 },
        { params.mainOutModStereo[0], 1401 },
        { params.mainOutMod[0][0], 1417 },
        { params.selectedTab, 1449 },
        { params.expandedModslot, 1450 },
        { params.oscCoarse[0], 1451 },
        { params.oscCoarseMod[0][0], 1463 },
        { params.oscPanSendMod[7][7], 1930 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (indexOf (c.param), c.index);

    for (int s = 0; s < Params::numModSlots; ++s)
    {
        // A slot does not modulate itself, so the diagonal is null and takes no host index. Eight
        // slots with seven others each give 56 entries, which is why modPower[0] comes at 1329 +
        // 56 = 1385.
        EXPECT_EQ (params.crossMod[s][s], nullptr);
        EXPECT_EQ (params.randCurrentDivision[s], 1);
        EXPECT_EQ (params.metaKnobNames[s].get(), "Meta Knob");
        EXPECT_EQ (params.seqStepValues[s][4], 1.0);
        EXPECT_EQ (params.seqStepValues[s][12], -1.0);
        // The plain array mirrors the step parameters and must agree with them exactly before the
        // test has set anything.
        EXPECT_EQ (params.seqStepValues[s][1], params.seqStep[s][1]->get());
    }
}

TEST_F (ParameterModel, TextsAtSampleValues)
{
    const struct
    {
        const char* id;
        // Position in the host's 0 to 1 range, not the real value. Wheel Up reaches 2400, so 1/12
        // reads 200; the resonance reaches 1.2, so 0.5 / 1.2 is a real 0.5, shown as 5.00.
        float normalised;
        const char* text;
    } cases[] = {
        { "F1  Cutoff", 0.5f, "659.3Hz" },
        { "F1  Cutoff", 1.0f, "21.10KHz" },
        { " Main Out", 0.0f, "-inf" },
        { " Main Out", 0.75f, "0.00" },
        { "F2  Filter In", 0.0f, "-inf" },
        { "F1  Pan", 0.25f, "L -50.0" },
        { "F1  Pan", 0.5f, "C" },
        { "F3  Pan", 1.0f, "R 100" },
        { "F1  Resonance", 0.5f / 1.2f, "5.00" },
        { "F1  Filter Wet", 0.5f, "50.0 %" },
        { "F1 Filter Power", 1.0f, "On" },
        { "F1  Mid Side Mode", 0.5f, "Off" },
        { "F1 Cutoff Mod 1 Stereo", 1.0f, "Mono" },
        { "F2  Input Mod3 Left", 0.55f, "1.60" },
        { " Filter Routing", 1.0f, "5" },
        { " Voice Retrig", 1.0f, "Legato" },
        { " Voice Glide", 0.0f, "Always" },
        { ".Panic", 1.0f, "Stop" },
        { ".Panic", 0.0f, "--" },
        { " Wheel Up", 1.0f / 12.0f, "200" },
        { "M1  Mod. Power", 0.0f, "Off" },
        { "M8  Selected Modulator", 1.0f, "8" },
        { "M1  Meta Quantize", 1.0f, "switch 2" },
        { "M1  Meta Quantize", 0.0f, "off" },
        { "M2  Meta Knob", 0.5f, "50.00" },
        { "M1 Follower Input Source", 1.0f, "Out L+R" },
        { "M1 Follower Input Source", 0.5f, "In L+R" },
        { "M1 Follower Thresh", 0.0f, "Follow" },
        { "M1 Envelope A", 0.5f, "625 ms" },
        { "M1 Envelope D", 0.6f, "1.08 s" },
        { "M1 Midi Source", 1.0f, "In R" },
        { "M1 Midi Source", 0.0f, "Note" },
        { "M1  Seq Pattern", 1.0f, "random" },
        { "M1  Seq Pattern", 0.99f, "99" },
        { "M1  Seq Sync", 1.0f, "On" },
        { "M1  Seq Rate", 0.0f, "32" },
        { "M1  Seq Length", 1.0f, "16" },
        { "M1  Seq Shape", 1.0f, "D 100" },
        { "M2  Osc Partial", 1.0f, "32" },
        { "M2  Osc Retrigger", 0.0f, "1" },
        { "M2  Osc MIDI", 1.0f, "On" },
        { "M2  Osc Coarse", 0.5f, "0" },
        { "M1  Osc Pan Send", 0.5f, "C" },
        { "M1  Rand Quantize", 1.0f, "octaves" },
        { "M1  Rand Quantize", 0.0f, "off" },
        { "M1  Rand Division", 1.0f, "prime" },
        { "MG Pitch Detector Input Src.", 0.8f, "In L+R" },
        { "MG Pitch Detector Range", 0.5f, "Mid" },
        { "MG Pitch Detector Range", 1.0f, "Hi" },
    };
    // The parameter itself is not set: getText works from the position passed in. A length of 0
    // does not shorten the text here, since whole words such as "octaves" come back.
    for (const auto& c : cases)
        EXPECT_EQ (byId (c.id).getText (c.normalised, 0), juce::String (c.text)) << c.id << " at " << c.normalised;
}

TEST_F (ParameterModel, NormalisedDefaultsReportedToTheHost)
{
    const struct
    {
        const char* id;
        // The real default scaled to 0 to 1. The third slot's selected modulator is 2 in a range
        // of 0 to 7, hence 2/7. Step 2 runs from -1 to 1, so 0.6913415 stands for about 0.3827.
        float normalised;
    } cases[] = {
        { " Main Out", 0.75f }, { " Wet", 0.5f }, { ".Power Btn", 1.0f }, { " Wheel Up", 1.0f / 12.0f }, { " Wheel Down", 0.5f },
        { "F1 Filter Power", 1.0f }, { "F2 Filter Power", 0.0f }, { "F1  Bipolar", 0.5f }, { "F1  Phase", 1.0f },
        { "M1  Selected Modulator", 0.0f }, { "M3  Selected Modulator", 2.0f / 7.0f }, { "M8  Selected Modulator", 1.0f },
        { "M1  Seq Rate", 0.34f }, { "M1  Seq Length", 1.0f }, { "M1  Seq Swing", 0.5f }, { "M1  Seq Shape", 0.0f },
        { "M1 Seq Step2", 0.6913415f }, { "M1  Osc Coarse", 0.5f }, { "M1  Osc Fine", 0.5f },
        { "MG Pitch Detector Input Src.", 0.8f }, { "MG Main Out Mod8 Right", 0.5f }, { "MG Wet Mod3 Stereo", 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (byId (c.id).getDefaultValue(), c.normalised, 1.0e-6f) << c.id;

    // The built-in preset has set it through a single-precision normalised value.
    EXPECT_NEAR (params.globalWet->get(), 0.9999999776482582, 1.0e-7);
}

TEST_F (ParameterModel, WiringFollowsTheSlotAndTarget)
{
    // Many parameters read a partner through a pointer, and a pointer to the wrong slot would
    // still give plausible values. The checks therefore compare addresses, with mod slot and side
    // varied from line to line.
    for (int f = 0; f < Params::numFilterSlots; ++f)
    {
        EXPECT_EQ (params.selectedFilter[f]->slotIndex, f);
        EXPECT_EQ (params.selectedFilter[f]->names.size(), 64);
        EXPECT_EQ (dynamic_cast<VelaParamModFilterSlider*> (params.filterSliderCMod[f][3][1])->slider, params.filterSliderC[f]);
        EXPECT_EQ (dynamic_cast<VelaParamModFilterResonance*> (params.filterResonanceMod[f][0][0])->resonance, params.filterResonance[f]);
        // The depth of the cutoff needs the filter type because its text is scaled by that type's
        // range.
        EXPECT_EQ (dynamic_cast<VelaParamModFilterFreq*> (params.filterCutoffMod[f][7][0])->filterType, params.selectedFilter[f]);
        EXPECT_EQ (params.filterWetModStereo[f][5]->leftAmount, params.filterWetMod[f][5][0]);
        EXPECT_EQ (params.filterWetModStereo[f][5]->rightAmount, params.filterWetMod[f][5][1]);
        // The processor is itself the Microtuning; the cast selects that base, whose address the
        // cutoff parameter must hold.
        EXPECT_EQ (dynamic_cast<VelaParamFrequencyWithTuning*> (params.filterCutoff[f])->microtuning, static_cast<Microtuning*> (&processor));
    }
    for (int s = 0; s < Params::numModSlots; ++s)
    {
        // The reference form of the cast throws on a wrong type, which makes the test fail before
        // a field is read.
        auto& pattern = dynamic_cast<VelaParamShapeSequencer&> (*params.seqPattern[s]);
        EXPECT_EQ (pattern.shapeParam, params.seqShape[s]);
        EXPECT_EQ (pattern.stepParams[15], params.seqStep[s][15]);
        EXPECT_EQ (dynamic_cast<VelaParamMetaPolarity&> (*params.metaPolarity[s]).targetKnob, params.metaKnob[s]);
        EXPECT_EQ (dynamic_cast<VelaParamShapeSeqRate&> (*params.seqRate[s]).tempoSync, params.seqTempo[s]);
        // The random rate uses the same class as the sequencer rate but must watch the random
        // tempo switch, not the sequencer's.
        EXPECT_EQ (dynamic_cast<VelaParamShapeSeqRate&> (*params.randRate[s]).tempoSync, params.randTempo[s]);
        // A rate modulation follows the same switch as the rate it modulates, so both stay in the
        // same unit.
        EXPECT_EQ (dynamic_cast<VelaParamModSeqRate&> (*params.seqRateMod[s][2]).tempoSync, params.seqTempo[s]);
        EXPECT_EQ (params.mainOutModStereo[s]->leftAmount, params.mainOutMod[s][0]);
        EXPECT_EQ (params.wetModStereo[s]->rightAmount, params.wetMod[s][1]);
    }
    EXPECT_EQ (params.panic->midiManager, static_cast<MidiCCManager*> (&processor));
}

TEST_F (ParameterModel, SideEffectsReachOnlyTheirOwnTargets)
{
    // Unlinked stereo mode mirrors its own right depth only.
    params.wetMod[2][0]->setValue (params.wetMod[2][0]->normalise (0.3));
    // The left depth was set first so that there is something to mirror: 0.3 on the left gives
    // -0.3 on the right.
    params.wetModStereo[2]->setValue (1.0f);
    EXPECT_NEAR (params.wetMod[2][1]->get(), -0.3, 1.0e-6);
    // These two cover the nearest mix-ups: another target in the same slot, and the same target in
    // the next slot.
    EXPECT_EQ (params.mainOutMod[2][1]->get(), 0.0);
    EXPECT_EQ (params.wetMod[3][1]->get(), 0.0);

    // Polarity rewrites its own knob's range only.
    params.metaPolarity[0]->setValue (1.0f);
    // With a new minimum the same normalised position means another real value: 0 now stands for
    // -1 instead of 0.
    EXPECT_EQ (params.metaKnob[0]->minimum, -1.0);
    EXPECT_EQ (params.metaKnob[1]->minimum, 0.0);

    // A pattern writes its own slot's steps.
    params.seqPattern[4]->setValue (0.2f);
    // Normalised 0.2 chooses pattern 20, a rising ramp whose last step is at full height, so step
    // 15 ends at 1.0.
    EXPECT_EQ (params.seqStep[4][15]->get(), 1.0);
    EXPECT_EQ (params.seqStepValues[4][15], 1.0);
    EXPECT_NEAR (params.seqStep[3][15]->get(), params.seqStep[3][15]->defaultValue, 1.0e-6);
}

TEST_F (ParameterModel, FilterTypeChoicesAndCutoffDepthFollowTheCatalogue)
{
    const auto& catalogue = params.filterCatalogue;
    auto* type = params.selectedFilter[0];
    ASSERT_EQ (type->names.size(), 64);
    for (int id = 0; id < 64; ++id)
    {
        EXPECT_EQ (type->names[id], catalogue.typeNames[id]);
        EXPECT_FALSE (type->names[id].isEmpty());
        // Ids run from 0 to 63, so id / 63 is the normalised position of each choice.
        EXPECT_EQ (type->getText (id / 63.0f, 0), catalogue.typeNames[id]);
    }

    auto* depth = params.filterCutoffMod[0][0][0];
    // A depth of 0.1 counts as 0.016 of the type's first knob range: with a range of 120 that is
    // 0.016 * 120 = 1.92.
    depth->setValue (depth->normalise (0.1));
    const int cutoffType = 19; // first knob "CUTOFF"
    ASSERT_EQ (catalogue.typeForId (cutoffType).firstKnobModRange, 120);
    // Written straight to the stored value instead of through setValue, which also lets the loop
    // below try ids outside 0 to 63.
    type->value.store (cutoffType);
    EXPECT_EQ (depth->getText (depth->getValue(), 0), "1.92");

    // The depth text reads the record of the type id the value rounds to; any id is safe.
    for (double id : { -5.0, 63.4, 200.0 })
    {
        type->value.store (id);
        // Adding 0.5 and taking the floor rounds to the nearest id: 63.4 becomes 63, while -5 and
        // 200 stay as they are and must still get a record.
        const auto scale = catalogue.typeForId ((int) std::floor (id + 0.5)).firstKnobModRange;
        EXPECT_EQ (depth->getText (depth->getValue(), 0), formatParameterNumber (3, 0.016 * scale)) << id;
    }
}

TEST_F (ParameterModel, TextReadsBackToTheSameTextForEveryParameter)
{
    // Slider texts follow the definitions the slots' builders copy in after construction.
    ASSERT_TRUE (harness.waitForFilterSlots());
    // Counted so that a skip condition that catches too much cannot let the test pass unnoticed.
    int checked = 0;
    for (auto* p : processor.getFlatParameterList())
    {
        // Stereo modes show their current value, whatever value is asked about; the random
        // division reads typed numbers only, not its names.
        if (dynamic_cast<VelaParamStereoMod*> (p) != nullptr || dynamic_cast<VelaParamRandomGenRhythmType*> (p) != nullptr)
            continue;

        for (float x : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        {
            const auto text = p->getText (x, 0);
            // Texts are compared, not values: a text is rounded, so the value read back may differ
            // slightly, but it has to show the same text again.
            const auto again = p->getText (p->getValueForText (text), 0);
            EXPECT_EQ (again, text) << p->getParameterID() << " at " << x;
            ++checked;
        }
    }
    // Of the 1931 parameters, 232 are stereo modes (3 * 72 for the filters and 16 for the main
    // outputs) and 8 are random divisions, one for each slot. That leaves 1691, each tried at five
    // positions.
    EXPECT_EQ (checked, 5 * (ParameterTable::expectedCount - 232 - 8));
}
