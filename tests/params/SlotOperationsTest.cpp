/*
 * Runs the slot copy and swap operations on a complete processor and checks which parameter
 * values, knob names and host gestures they move. The fixture fills the continuous parameters with
 * random values; each test then takes a snapshot in flat-list order, runs an operation and
 * compares live values with it, looking entries up by host parameter index. A modulation matrix is
 * indexed by modulated slot first and source slot second, so moving a slot touches both a row and
 * a column.
 */
#include "harness/ProcessorHarness.h"
#include "params/ParameterClasses.h"
#include "params/SlotOperations.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace
{
/** Counts gesture starts and ends per host index. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int index, bool starting) override { (starting ? begins : ends)[index]++; }

    std::map<int, int> begins, ends;
};

class SlotOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Distinct values everywhere, so any misplaced move shows.
        juce::Random random (1234);
        // Only parameters without steps are randomised; stepped ones keep the value the processor
        // gave them. Panic is left out because raising it would reset the voices.
        for (auto* p : flat())
            if (p != params.panic && p->numSteps == 0)
                p->setValue (random.nextFloat());
        for (int s = 0; s < Params::numModSlots; ++s)
            params.metaKnobNames[s].set ("knob " + juce::String (s));
    }

    void listen()
    {
        for (auto* p : flat())
            p->addListener (&counter);
    }

    // Runs before the fixture's members are destroyed; without it the parameters would be left
    // with a dangling listener, as counter goes before harness. Removing a listener that was never
    // added does nothing, so tests may skip listen().
    void TearDown() override
    {
        for (auto* p : flat())
            p->removeListener (&counter);
    }

    const std::vector<VelaParam*>& flat() { return processor.getFlatParameterList(); }

    // Entry i is the normalised value of flat()[i]. Tests read it with getParameterIndex(), which
    // works only while the flat list keeps the host's parameter order.
    std::vector<float> snapshot()
    {
        std::vector<float> v;
        for (auto* p : flat())
            v.push_back (p->getValue());
        return v;
    }

    float value (const VelaParam* p) { return p->getValue(); }

    // harness, processor and params are initialised from one another in this order, so their
    // declarations must not be rearranged.
    ProcessorHarness harness;
    MorrowgladeAudioProcessor& processor = harness.morrowglade();
    Params& params = processor.getParams();
    GestureCounter counter;
};
} // namespace

TEST_F (SlotOperationsTest, CopyModulationSlotMovesEverySlotParameterAndNothingElse)
{
    auto& p = params;
    const int u = 2, t = 4; // slot 3 onto slot 5
    const auto before = snapshot();
    listen();

    SlotOperations::copyModulationSlot (p, u, t);

    // Column move: modulator 7's coarse depth from slot 5 takes the value of its depth from slot
    // 3.
    EXPECT_EQ (value (p.oscCoarseMod[6][t]), before[(size_t) p.oscCoarseMod[6][u]->getParameterIndex()]); // "M7 Osc Coarse Mod 5"
    // Row move: the depths that modulate slot 5 take those of slot 3.
    EXPECT_EQ (value (p.crossMod[t][0]), before[(size_t) p.crossMod[u][0]->getParameterIndex()]);         // "Slot 5 Mod 1"
    EXPECT_EQ (value (p.crossMod[0][t]), before[(size_t) p.crossMod[0][u]->getParameterIndex()]);         // "Slot 1 Mod 5"
    // A plain row copy would write crossMod[2][2], slot 3's depth on itself, into crossMod[4][2];
    // the entries that link the two slots stay out of the move instead.
    EXPECT_EQ (value (p.crossMod[t][u]), before[(size_t) p.crossMod[t][u]->getParameterIndex()]);         // "Slot 5 Mod 3" stays
    EXPECT_EQ (value (p.crossMod[u][t]), before[(size_t) p.crossMod[u][t]->getParameterIndex()]);         // "Slot 3 Mod 5" stays
    // A copy leaves the filter and main output depths from slot 5 as they were; a swap, by
    // contrast, carries the filter depths along.
    EXPECT_EQ (value (p.filterCutoffMod[0][t][0]), before[(size_t) p.filterCutoffMod[0][t][0]->getParameterIndex()]);
    EXPECT_EQ (value (p.mainOutMod[t][0]), before[(size_t) p.mainOutMod[t][0]->getParameterIndex()]);
    EXPECT_EQ (p.metaKnobNames[t].get(), "knob 2");

    const VelaParam* const rows[] = { p.selectedModulator[t], p.modPower[t], p.metaKnob[t], p.metaGlide[t], p.followerThresh[t],
                                      p.randRate[t], p.randRange[t], p.envRelease[t], p.midiGlide[t], p.seqShape[t],
                                      p.seqSwing[t], p.oscCoarse[t], p.oscPanSend[t] };
    const VelaParam* const sources[] = { p.selectedModulator[u], p.modPower[u], p.metaKnob[u], p.metaGlide[u], p.followerThresh[u],
                                         p.randRate[u], p.randRange[u], p.envRelease[u], p.midiGlide[u], p.seqShape[u],
                                         p.seqSwing[u], p.oscCoarse[u], p.oscPanSend[u] };
    for (size_t i = 0; i < std::size (rows); ++i)
        EXPECT_EQ (value (rows[i]), value (sources[i])) << rows[i]->getParameterID();

    // Hand-set steps win over what the pattern wrote when it moved.
    for (int i = 0; i < Params::numSeqSteps; ++i)
        EXPECT_EQ (value (p.seqStep[t][i]), before[(size_t) p.seqStep[u][i]->getParameterIndex()]);

    // Every move is its own gesture; only the matrices' [t][t] entries are written twice (as the
    // modulated slot's column and then as its row).
    std::set<const VelaParam*> twice;
    for (auto m : { &Params::metaKnobMod, &Params::randRateMod, &Params::seqRateMod, &Params::oscCoarseMod, &Params::oscPhaseMod,
                    &Params::oscShapeMod, &Params::oscFormantMod, &Params::oscSendMod, &Params::oscPanSendMod })
        twice.insert ((p.*m)[t][t]);

    const auto after = snapshot();
    for (size_t i = 0; i < after.size(); ++i)
    {
        const int idx = (int) i;
        EXPECT_EQ (counter.begins[idx], counter.ends[idx]);
        EXPECT_LE (counter.begins[idx], twice.count (flat()[i]) != 0 ? 2 : 1)
            << flat()[i]->getParameterID();
        // One direction only: a changed value needs a gesture, whereas a gesture that rewrites the
        // same value is allowed.
        if (after[i] != before[i])
            EXPECT_GE (counter.begins[idx], 1) << flat()[i]->getParameterID();
    }
    // Exactly one gesture on a step means that the write caused by moving the pattern is not
    // reported as a gesture of its own; only the explicit step copy is.
    EXPECT_EQ (counter.begins[p.seqStep[t][0]->getParameterIndex()], 1);
    EXPECT_EQ (counter.begins[p.filterCutoffMod[0][t][0]->getParameterIndex()], 0);
}

TEST_F (SlotOperationsTest, SwapModulationSlotsExchangesSlotsAndTheirFilterDepths)
{
    auto& p = params;
    const int a = 1, b = 5; // slots 2 and 6
    const auto before = snapshot();
    auto was = [&] (const VelaParam* q) { return before[(size_t) q->getParameterIndex()]; };

    p.filterCutoffModStereo[1][a]->setValue (0.5f); // linked, so the depths keep their values
    const auto modeA = value (p.filterCutoffModStereo[1][a]), modeB = value (p.filterCutoffModStereo[1][b]);
    const auto cutoffLeftA = value (p.filterCutoffMod[0][a][0]), cutoffLeftB = value (p.filterCutoffMod[0][b][0]);

    SlotOperations::swapModulationSlots (p, a, b);

    EXPECT_EQ (value (p.filterCutoffMod[0][a][0]), cutoffLeftB); // "F1  Cutoff Mod2 Left"
    EXPECT_EQ (value (p.filterCutoffMod[0][b][0]), cutoffLeftA);
    EXPECT_EQ (value (p.filterCutoffModStereo[1][a]), modeB); // "F2 Cutoff Mod 2 Stereo"
    EXPECT_EQ (value (p.filterCutoffModStereo[1][b]), modeA);
    EXPECT_EQ (value (p.filterPanMod[2][a][1]), was (p.filterPanMod[2][b][1]));
    EXPECT_EQ (value (p.mainOutMod[a][0]), was (p.mainOutMod[a][0])); // global depths stay
    EXPECT_EQ (value (p.crossMod[a][b]), was (p.crossMod[a][b]));     // "Slot 2 Mod 6" stays
    EXPECT_EQ (value (p.crossMod[b][a]), was (p.crossMod[b][a]));
    EXPECT_EQ (value (p.crossMod[0][a]), was (p.crossMod[0][b]));     // "Slot 1 Mod 2" <-> "Slot 1 Mod 6"
    // A slot's depth on itself follows both the row and the column exchange, so [1][1] trades with
    // [5][5] and does not end up at [1][5].
    EXPECT_EQ (value (p.oscShapeMod[a][a]), was (p.oscShapeMod[b][b]));
    EXPECT_EQ (value (p.envAttack[a]), was (p.envAttack[b]));
    for (int i = 0; i < Params::numSeqSteps; ++i)
        EXPECT_EQ (value (p.seqStep[a][i]), was (p.seqStep[b][i]));
    EXPECT_EQ (p.metaKnobNames[a].get(), "knob 5");
    EXPECT_EQ (p.metaKnobNames[b].get(), "knob 1");
}

TEST_F (SlotOperationsTest, SwappingTwiceRestoresEverything)
{
    // Different patterns with hand-edited steps travel with their slots.
    params.seqPattern[0]->setValue (0.2f);
    params.seqPattern[3]->setValue (0.5f);
    // Hand edits come after the pattern writes, since selecting a different pattern overwrites the
    // steps.
    params.seqStep[0][3]->setValue (0.125f);
    params.seqStep[3][7]->setValue (0.875f);

    const auto before = snapshot();
    SlotOperations::swapModulationSlots (params, 0, 3);
    // The edited step of slot 1 now sits in slot 4, not overwritten by the pattern that moved
    // there with it.
    EXPECT_EQ (value (params.seqStep[3][3]), 0.125f);
    EXPECT_EQ (value (params.seqStep[0][7]), 0.875f);

    SlotOperations::swapModulationSlots (params, 0, 3);
    const auto after = snapshot();
    // Exact equality over the whole list: the second swap must bring back the same floats, so no
    // rounding drift is tolerated, and parameters of other slots must not move either.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ (after[i], before[i]) << flat()[i]->getParameterID();
    EXPECT_EQ (params.metaKnobNames[0].get(), "knob 0");
    EXPECT_EQ (params.metaKnobNames[3].get(), "knob 3");
}

TEST_F (SlotOperationsTest, CopyFilterSlotModulationCopiesAllDepthsAndModes)
{
    const auto before = snapshot();
    listen();
    SlotOperations::copyFilterSlotModulation (params, 0, 2);

    int moved = 0;
    for (int j = 0; j < Params::numModSlots; ++j)
        for (int side = 0; side < 2; ++side)
        {
            // Ten depth families, two sides and eight slots give 10 * 2 * 8 = 160 writes.
            for (auto family : { &Params::filterInMod, &Params::filterCutoffMod, &Params::filterResonanceMod, &Params::filterSliderAMod,
                                 &Params::filterSliderBMod, &Params::filterSliderCMod, &Params::filterSliderDMod, &Params::filterOutMod,
                                 &Params::filterPanMod, &Params::filterWetMod })
            {
                EXPECT_EQ (value ((params.*family)[2][j][side]), value ((params.*family)[0][j][side]));
                EXPECT_EQ (value ((params.*family)[1][j][side]), before[(size_t) (params.*family)[1][j][side]->getParameterIndex()]);
                ++moved;
            }
        }
    // Stereo modes have one entry per slot, not per side, and pan has none in this list: 9 * 8 =
    // 72.
    for (int j = 0; j < Params::numModSlots; ++j)
        for (auto family : { &Params::filterInModStereo, &Params::filterOutModStereo, &Params::filterCutoffModStereo,
                             &Params::filterResonanceModStereo, &Params::filterSliderAModStereo, &Params::filterSliderBModStereo,
                             &Params::filterSliderCModStereo, &Params::filterSliderDModStereo, &Params::filterWetModStereo })
        {
            EXPECT_EQ (value ((params.*family)[2][j]), value ((params.*family)[0][j]));
            ++moved;
        }
    EXPECT_EQ (moved, 160 + 72);

    int gestures = 0;
    // Summing over the whole map makes an extra gesture anywhere push the total past 232, so
    // besides one gesture per moved parameter nothing else may be reported.
    for (const auto& [index, n] : counter.begins)
        gestures += n;
    EXPECT_EQ (gestures, 160 + 72);
}
