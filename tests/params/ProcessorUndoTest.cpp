/*
 * Checks which parameter changes become undo steps and what undoing them restores, on a whole
 * processor. A change made with a gesture is recorded together with its side effects, panic
 * excepted, whereas a plain setValue, as used for automation, leaves no step. A learned controller
 * changes its parameter on the audio thread, and the step appears only once the message loop has
 * run. Snapshots cover every parameter, so a value touched by accident shows up too.
 */
#include "harness/MessagePump.h"
#include "harness/ProcessorHarness.h"
#include "params/ParameterClasses.h"
#include "params/SlotOperations.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class ProcessorUndo : public ::testing::Test
{
protected:
    // Normalised values in flat list order, so the same position in two snapshots means the same
    // parameter.
    std::vector<float> snapshot()
    {
        std::vector<float> v;
        for (auto* p : processor.getFlatParameterList())
            v.push_back (p->getValue());
        return v;
    }

    void undoEverything()
    {
        // Loops because the slot operations may leave more than one step.
        while (undo.canUndo())
            undo.undo();
    }

    ProcessorHarness harness;
    MorrowgladeAudioProcessor& processor = harness.morrowglade();
    Params& params = processor.getParams();
    juce::UndoManager& undo = processor.getUndoManager();
};
} // namespace

TEST_F (ProcessorUndo, StartsEmptyAndNeverRecordsPanic)
{
    EXPECT_FALSE (undo.canUndo());
    params.panic->setRealValueWithGesture (1.0f);
    params.panic->setRealValueWithGesture (0.0f);
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (ProcessorUndo, PatternChoiceUndoesShapeAndStepsAsOneStep)
{
    auto* pattern = params.seqPattern[2]; // "M3  Seq Pattern"
    params.seqStep[2][5]->setValue (0.1f);
    // Left as it is by the new pattern, yet the old pattern's row overwrites it when undone.
    params.seqStep[2][7]->setValue ((float) shapeSequencerPatterns()[20][7]);
    // Taken after the two plain writes, which leave no undo step, so undoing must return to these
    // values and not to the defaults.
    const auto before = snapshot();

    // Row 20 holds i / 15, so step 7 keeps its 7 / 15 while step 15 rises to 1.0.
    pattern->setRealValueWithGesture (20.0f);
    EXPECT_EQ (params.seqStep[2][15]->get(), 1.0);
    ASSERT_TRUE (undo.canUndo());

    undo.undo();
    EXPECT_FALSE (undo.canUndo());
    EXPECT_EQ (snapshot(), before);
}

TEST_F (ProcessorUndo, TypeChangeUndoesTheResonanceOnlyWhenItLimitedIt)
{
    // Type 2 self-resonates (up to 1.2); type 57 does not and limits the resonance to 1.0.
    struct Case
    {
        const char* name;
        float resonance; // before the type change
        float automated; // then set by the host without a gesture (0: not set)
        bool limited;
    };
    auto* type = params.selectedFilter[1];
    auto* resonance = params.filterResonance[1];

    for (const auto& c : { Case { "limited", 1.2f, 0.0f, true }, Case { "not limited", 0.3f, 0.9f, false } })
    {
        SCOPED_TRACE (c.name);
        // The second case starts from the state the first one left, so its history has to go.
        undo.clearUndoHistory();
        type->setRealValueWithGesture (2.0f);
        resonance->setRealValueWithGesture (c.resonance);
        undo.beginNewTransaction(); // the next gesture is a step of its own
        const double before = resonance->get();

        type->setRealValueWithGesture (57.0f);
        EXPECT_EQ (resonance->get(), c.limited ? 1.0 : before);
        if (c.automated > 0.0f)
            resonance->setValue (resonance->normalise (c.automated)); // automation: no undo step
        // In the second case this is the automated 0.9. The type change did not touch the
        // resonance, so undoing it must not bring back 0.3.
        const double held = resonance->get();

        undo.undo();
        EXPECT_EQ (type->get(), 2.0);
        EXPECT_EQ (resonance->get(), c.limited ? (double) c.resonance : held);
        undo.redo();
        EXPECT_EQ (type->get(), 57.0);
        EXPECT_EQ (resonance->get(), c.limited ? 1.0 : held);
    }
}

TEST_F (ProcessorUndo, SlotCopyAndSwapUndoBackToTheStart)
{
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    juce::Random random (7);
    for (auto* p : processor.getFlatParameterList())
        if (p != params.panic && p->numSteps == 0)
            p->setValue (random.nextFloat());
    const auto before = snapshot();

    SlotOperations::copyModulationSlot (params, 1, 6);
    SlotOperations::swapModulationSlots (params, 0, 3);
    SlotOperations::copyFilterSlotModulation (params, 2, 0);
    // Without this check, operations that did nothing would pass the comparison below.
    EXPECT_NE (snapshot(), before);

    undoEverything();
    const auto after = snapshot();
    // Compared exactly: undo has to put the stored values back, not approximations of them.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ (after[i], before[i]) << processor.getFlatParameterList()[i]->getParameterID();
}

TEST_F (ProcessorUndo, LearnedControllerOnTheAudioThreadIsRecordedOnTheMessageThread)
{
    const int cutoff = 14;
    processor.setLearnTarget (cutoff);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, 127), 0);
    // A separate thread makes the processor handle the controller away from the message thread.
    // Joining it first means the reads below do not race with the block.
    std::thread audio ([&] { harness.processBlock (testsignals::silence (2, harness.blockSize()), nullptr, midi); });
    audio.join();

    EXPECT_FLOAT_EQ (processor.getFlatParameterList()[cutoff]->getValue(), 1.0f);
    EXPECT_FALSE (undo.canUndo()); // nothing recorded on the audio thread

    // Gives the message loop up to 20 turns and stops as soon as the step appears, since the
    // moment of recording is not fixed.
    for (int i = 0; i < 20 && ! undo.canUndo(); ++i)
        pumpMessages (20);
    ASSERT_TRUE (undo.canUndo());
    undo.undo();
    // The step was recorded after the value had already changed, so it must carry the earlier 0.5
    // and not the value found at recording time.
    EXPECT_FLOAT_EQ (processor.getFlatParameterList()[cutoff]->getValue(), 0.5f);
}
