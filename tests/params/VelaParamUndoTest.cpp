/*
 * Runs gestures on real parameters and checks which become undo actions, which share a
 * transaction, and what undo and redo bring back. The fixture ties the parameters, a
 * juce::UndoManager and the recorder together, and a hand-set clock decides how far apart gestures
 * lie. A gesture on the message thread is recorded as it ends; one from another thread waits until
 * messages are pumped or the pending gestures are drained. Tests then step through the manager's
 * history and read the parameters.
 */
#include "harness/MessagePump.h"
#include "harness/StubProcessor.h"
#include "params/VelaParamModulators.h"
#include "params/VelaParamSelectors.h"
#include "params/VelaParamUndo.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** Gives parameters their host indices, as the processor does. */
struct ParamHost : StubProcessor
{

    // Returns the pointer with its own type, so the fixture can reach members of the derived
    // parameters while the list holds them as VelaParam.
    template <typename P>
    P* add (P* p)
    {
        addParameter (p);
        list.push_back (p);
        return p;
    }

    std::vector<VelaParam*> list;
};

struct UndoFixture : ::testing::Test
{
    UndoFixture()
    {
        knobA = host.add (new VelaParam ("Knob A", "", "", 0.2));
        knobB = host.add (new VelaParam ("Knob B", "", "", 0.0));
        panic = host.add (new VelaParamPanic (" Panic", "Panic", ".Panic", 0.0));
        pattern = host.add (new VelaParamShapeSequencer ("M1  Seq Pattern", "Pattern", { 0.0, 100.0 }, "", 0.0));
        // 101 steps over 0..100 put one step on each whole number.
        pattern->numSteps = 101;
        shape = host.add (new VelaParamShapeSeqShape ("M1  Seq Shape", "Shape", { -1.0, 1.0 }, "", -1.0));
        for (int i = 0; i < 16; ++i)
        {
            steps[(size_t) i] = host.add (new VelaParamShapeSeqStep ("M1 Seq Step" + juce::String (i + 1), "", { -1.0, 1.0 }, "", 0.0));
            // Written straight to the field, without a gesture, so the set-up leaves no history.
            // The steps run from -0.9 to 0.6.
            steps[(size_t) i]->value = -0.9 + 0.1 * i; // not any pattern's values
            pattern->stepParams[(size_t) i] = steps[(size_t) i];
        }
        pattern->shapeParam = shape;

        // Reads the member at each call, so a test moves time on by adding to now.
        undo.clock = [this] { return now; };
        undo.addParameters (host.list);
        undo.excludeParameter (panic);
        // The leader opens the group and the addToUndoGroup calls after it fill that group, so
        // this order matters. The group has 18 parameters: pattern, shape and 16 steps.
        undo.beginUndoGroup (pattern);
        undo.addToUndoGroup (shape);
        for (auto* s : steps)
            undo.addToUndoGroup (s);
    }

    // One complete gesture with a single value change. The recorder acts on the gesture's end, so
    // the closing call is what creates the action.
    void drag (VelaParam* p, float to)
    {
        p->beginChangeGesture();
        p->setRealValueNotifyingHost (to);
        p->endChangeGesture();
    }

    ParamHost host;
    juce::UndoManager manager { 30000, 30 };
    // Declared after the host and the manager, so it is destroyed before the parameters and the
    // history it works on.
    VelaParamUndo undo { &manager };
    juce::int64 now = 100000;

    VelaParam* knobA = nullptr;
    VelaParam* knobB = nullptr;
    VelaParamPanic* panic = nullptr;
    VelaParamShapeSequencer* pattern = nullptr;
    VelaParamShapeSeqShape* shape = nullptr;
    std::array<VelaParamShapeSeqStep*, 16> steps {};
};
} // namespace

TEST_F (UndoFixture, DragRecordsOneActionUndoAndRedo)
{
    knobA->beginChangeGesture();
    // Two values in one gesture make one action from 0.2 to 0.7; undo skips the 0.5 in between.
    knobA->setRealValueNotifyingHost (0.5f);
    knobA->setRealValueNotifyingHost (0.7f);
    knobA->endChangeGesture();

    EXPECT_EQ (manager.getUndoDescription(), "changeParam");
    EXPECT_EQ (manager.getNumActionsInCurrentTransaction(), 1);

    ASSERT_TRUE (manager.undo());
    EXPECT_FLOAT_EQ ((float) knobA->get(), 0.2f);
    ASSERT_TRUE (manager.redo());
    EXPECT_FLOAT_EQ ((float) knobA->get(), 0.7f);
}

TEST_F (UndoFixture, GestureEndsWithin20msJoinOneTransaction)
{
    struct Case { juce::int64 apart; bool joined; };
    // The limit is inclusive: 20 ms apart still joins, 21 ms starts a new transaction.
    for (const auto c : { Case { 10, true }, Case { 20, true }, Case { 21, false }, Case { 30, false } })
    {
        manager.clearUndoHistory();
        knobA->value = 0.0;
        knobB->value = 0.0;
        // Moves well past the window, so this round's first drag can't join the previous round's
        // transaction.
        now += 1000;
        drag (knobA, 0.4f);
        now += c.apart;
        drag (knobB, 0.6f);

        ASSERT_TRUE (manager.undo());
        EXPECT_DOUBLE_EQ (knobB->get(), 0.0) << c.apart;
        // One undo takes knobA back to 0 only if both drags share a transaction; otherwise it
        // stays at 0.4.
        EXPECT_EQ (knobA->get() == 0.0, c.joined) << c.apart;
    }
}

TEST_F (UndoFixture, WindowCountsFromTheTransactionStart)
{
    drag (knobA, 0.3f);
    now += 15;
    drag (knobB, 0.3f);
    now += 15; // 30 ms after the start, 15 after the last action
    drag (knobA, 0.9f);
    ASSERT_TRUE (manager.undo());
    // The third drag opened its own transaction, so undo returns knobA to 0.3. A window counted
    // from the last action would have joined all three and gone back to 0.2.
    EXPECT_FLOAT_EQ ((float) knobA->get(), 0.3f);
    EXPECT_FLOAT_EQ ((float) knobB->get(), 0.3f);
}

TEST_F (UndoFixture, PanicIsNeverRecorded)
{
    panic->setRealValueWithGesture (1.0f);
    EXPECT_FALSE (manager.canUndo());
}

TEST_F (UndoFixture, PreferenceWritesStayOutOfTheHistory)
{
    // The wheel ranges are set from the preferences with a gesture; neither route records them.
    auto* wheelUp = knobB;
    {
        // Recording is off for the life of this object, so the braces set where it resumes.
        const VelaParamUndo::ScopedSuspend suspend (undo);
        wheelUp->setRealValueWithGesture (0.5f);
    }
    EXPECT_FALSE (manager.canUndo());

    undo.excludeParameter (wheelUp);
    wheelUp->setRealValueWithGesture (0.25f);
    EXPECT_FALSE (manager.canUndo());

    knobA->setRealValueWithGesture (0.9f); // others still record
    EXPECT_TRUE (manager.canUndo());
}

TEST_F (UndoFixture, ClickWithoutMovementRecordsEqualValues)
{
    // The gesture alone makes the action; no value has to change for an undo step to appear.
    knobA->beginChangeGesture();
    knobA->endChangeGesture();
    EXPECT_TRUE (manager.canUndo());
    EXPECT_EQ (manager.getNumActionsInCurrentTransaction(), 1);
}

TEST_F (UndoFixture, PatternGroupRestoresAsOne)
{
    std::array<double, 16> before {};
    for (size_t i = 0; i < 16; ++i)
        before[i] = steps[i]->get();
    const double shapeBefore = shape->get();

    pattern->setRealValueWithGesture (20.0f);
    // One action per group parameter: the pattern, the shape and 16 steps.
    EXPECT_EQ (manager.getNumActionsInCurrentTransaction(), 18);
    // Step 16 started at 0.6, normalised 0.8, so reaching 1 shows that the pattern wrote the
    // steps.
    EXPECT_NEAR (steps[15]->getValue(), 1.0f, 1e-6);

    ASSERT_TRUE (manager.undo());
    EXPECT_EQ (pattern->get(), 0.0);
    // Old values come back to single precision (they travel as normalised floats).
    EXPECT_NEAR (shape->get(), shapeBefore, 1e-6);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_NEAR (steps[i]->get(), before[i], 1e-6) << i;

    ASSERT_TRUE (manager.redo());
    EXPECT_EQ (pattern->get(), 20.0);
    EXPECT_NEAR (steps[15]->getValue(), 1.0f, 1e-6);
}

TEST_F (UndoFixture, RedoOfRandomPatternRollsAgain)
{
    pattern->setRealValueWithGesture (100.0f);
    std::array<double, 16> first {};
    for (size_t i = 0; i < 16; ++i)
        first[i] = steps[i]->get();

    ASSERT_TRUE (manager.undo());
    ASSERT_TRUE (manager.redo());
    int same = 0;
    for (size_t i = 0; i < 16; ++i)
        same += steps[i]->get() == first[i] ? 1 : 0;
    // Redo applies the pattern value again, and 100 draws fresh steps, so the first roll does not
    // come back. A single step may repeat by chance, so only a full match of 16 fails.
    EXPECT_LT (same, 16);
}

TEST_F (UndoFixture, UndoAndRedoRecordNothingThemselves)
{
    drag (knobA, 0.8f);
    ASSERT_TRUE (manager.undo());
    EXPECT_TRUE (manager.canRedo()); // a recorded action would have cleared the redo stack
    EXPECT_FALSE (manager.canUndo());
    ASSERT_TRUE (manager.redo());
    EXPECT_FALSE (manager.canRedo());
    EXPECT_TRUE (manager.canUndo());
}

TEST_F (UndoFixture, GesturesOffTheMessageThreadAreRecordedThere)
{
    // As a MIDI-learned controller does on the audio thread.
    std::thread audio ([this]
                       {
                           knobB->beginChangeGesture();
                           // Storing the value and then telling the listeners are the two halves
                           // of JUCE's setValueNotifyingHost().
                           knobB->setValue (0.75f);
                           knobB->sendValueChangedMessageToListeners (0.75f);
                           knobB->endChangeGesture();
                       });
    audio.join();
    EXPECT_FALSE (manager.canUndo()); // not touched off the message thread

    // Stops as soon as the action appears; the limit of 20 rounds keeps a failure from hanging the
    // run.
    for (int i = 0; i < 20 && ! manager.canUndo(); ++i)
        pumpMessages (10);
    ASSERT_TRUE (manager.canUndo());
    ASSERT_TRUE (manager.undo());
    EXPECT_DOUBLE_EQ (knobB->get(), 0.0);
    ASSERT_TRUE (manager.redo());
    EXPECT_DOUBLE_EQ (knobB->get(), 0.75);
}

TEST_F (UndoFixture, PatternGroupOffTheMessageThreadStaysOneGroup)
{
    std::thread audio ([this] { pattern->setRealValueWithGesture (20.0f); });
    audio.join();
    for (int i = 0; i < 20 && ! manager.canUndo(); ++i)
        pumpMessages (10);
    EXPECT_EQ (manager.getNumActionsInCurrentTransaction(), 18);
    ASSERT_TRUE (manager.undo());
    EXPECT_EQ (pattern->get(), 0.0);
    // By the time the gesture is recorded, the steps already hold the new pattern. Getting -0.9
    // back means the old values were taken on the audio thread, before the change.
    EXPECT_FLOAT_EQ ((float) steps[0]->get(), -0.9f);
}

TEST_F (UndoFixture, ChangedMembersGroupRecordsOnlyTheMembersThatMoved)
{
    // With this mode the leader's gesture records a member only if its value moved meanwhile; the
    // pattern group, begun without it, records all 18.
    undo.beginUndoGroup (knobA, VelaParamUndo::GroupMembers::changed);
    undo.addToUndoGroup (knobB);

    struct Case
    {
        const char* name;
        bool offThread;
        bool memberMoves; // within the leader's gesture
    };
    for (const auto c : { Case { "message thread, unmoved", false, false }, Case { "message thread, moved", false, true },
                          Case { "off thread, unmoved", true, false }, Case { "off thread, moved", true, true } })
    {
        SCOPED_TRACE (c.name);
        manager.clearUndoHistory();
        now += 1000;
        knobA->value = 0.2;
        knobB->value = 0.0;

        auto change = [this, c]
        {
            knobA->beginChangeGesture();
            knobA->setValue (0.6f);
            // knobB moves without a gesture of its own, so only the leader's gesture can bring it
            // into the history.
            if (c.memberMoves)
                knobB->setValue (0.4f);
            knobA->endChangeGesture();
        };
        if (c.offThread)
        {
            std::thread audio (change);
            audio.join();
            // Records what the thread left waiting at once, with no need to pump messages.
            undo.drainPendingGestures();
        }
        else
        {
            change();
        }

        EXPECT_EQ (manager.getNumActionsInCurrentTransaction(), c.memberMoves ? 2 : 1);
        // Tells the two cases apart: undo must leave an unrecorded knobB at 0.9, but take a
        // recorded one back to 0.
        knobB->setValue (0.9f); // automation: no undo step
        ASSERT_TRUE (manager.undo());
        EXPECT_FLOAT_EQ ((float) knobA->get(), 0.2f);
        EXPECT_FLOAT_EQ ((float) knobB->get(), c.memberMoves ? 0.0f : 0.9f);
    }
}
