/*
 * Edits a sequencer's steps through ShapeSeqControl_V2 with synthetic mouse and wheel events, then
 * checks the step parameters, the recorded gestures and the built curves. Each test gets its
 * editor from make(), sized and updated once. Steps are stored from -1 at the bottom to 1 at the
 * top. Where a test sets length, swing, shape or polarity on the parameters, it calls update()
 * again before relying on the new layout. Recorders watch single steps, where true marks the start
 * of a gesture and false its end.
 */
#include "PanelRig.h"
#include "ui/modulation/StepEditor.h"

namespace
{
using M = SyntheticMouse;
constexpr int alt = juce::ModifierKeys::altModifier;

struct StepEditorTest : PanelRig
{
    const int slot = 2;
    // Passes true to update() for the first build; later calls pass false and return whether
    // anything had changed.
    std::unique_ptr<ShapeSeqControl_V2> make()
    {
        auto e = std::make_unique<ShapeSeqControl_V2> (params.seqStep[slot], params.seqShape[slot], params.seqUnipolar[slot],
                                                        params.seqLength[slot], params.seqSwing[slot], params.modSlotColours, slot);
        e->setBounds (0, 0, 228, 111); // step area 224 x 107, 14 px per step
        e->update (true);
        return e;
    }
    VelaParam& step (int i) { return *params.seqStep[slot][i]; }
    // Writes the values directly and opens no gesture, so recorders see only what the editor does.
    void setAllSteps (double v)
    {
        for (int i = 0; i < 16; ++i)
            step (i).value = v;
    }
};
} // namespace

TEST_F (StepEditorTest, DragOnOneStepQuantisesAndWritesOnlyThatStep)
{
    // x 80 lies in step 5 (2 + 5 * 14 = 72 .. 86); y 30 of 111 gives v = 0.7297.
    struct Case
    {
        const char* what;
        int mods;
        double expected;
    };
    // Snapping rounds down: 0.7297 * 8 = 5.84 becomes 5, and 0.7297 * 24 = 17.51 becomes 17. The
    // stored value is then 2v - 1, so the plain case gives about 0.459 and the eighths give 0.25.
    const Case cases[] = {
        { "plain", M::left, 2.0 * (1.0 - 30.0 / 111.0) - 1.0 },
        { "shift: eighths", M::left | M::shift, 2.0 * (5.0 / 8.0) - 1.0 },
        { "alt: twenty-fourths", M::left | alt, 2.0 * (17.0 / 24.0) - 1.0 },
        { "shift wins over alt", M::left | M::shift | alt, 2.0 * (5.0 / 8.0) - 1.0 },
        { "command pins to 0", M::left | M::ctrl, 0.0 },
    };
    for (const auto& c : cases)
    {
        // The parameters outlive the editor of each case, so every step is put back to -0.5, a
        // value that no case expects for step 5.
        auto editor = make();
        setAllSteps (-0.5);
        std::vector<std::unique_ptr<ScopedRecorder>> recs;
        for (int i = 0; i < 16; ++i)
            recs.push_back (std::make_unique<ScopedRecorder> (step (i)));
        SyntheticMouse mouse (*editor);
        editor->mouseEnter (mouse.at (80, 30));
        EXPECT_EQ (editor->hoveredStep, 5);
        editor->mouseDown (mouse.press (80, 30, c.mods));
        // x 81 is still inside step 5, so the drag must not touch a neighbour.
        editor->mouseDrag (mouse.drag (81, 30, c.mods));
        editor->mouseUp (mouse.at (81, 30)); // released with the modifiers gone: still ends the gestures
        EXPECT_NEAR (step (5).get(), c.expected, 1e-5) << c.what;
        for (int i = 0; i < 16; ++i)
        {
            if (i != 5)
                EXPECT_DOUBLE_EQ (step (i).get(), -0.5) << c.what << " step " << i;
            // The press opens a gesture on all sixteen steps, though one is written, so a drag
            // that moves on to another step finds its gesture already open.
            EXPECT_EQ (recs[(size_t) i]->gestures, (std::vector<bool> { true, false })) << c.what << " step " << i;
        }
    }
}

TEST_F (StepEditorTest, DragAcrossPaintsActiveStepsOnly)
{
    auto editor = make();
    params.seqLength[slot]->value = 4.0;
    // Without this poll the editor would still be laid out for the earlier length.
    editor->update (false);
    setAllSteps (0.0);
    SyntheticMouse mouse (*editor);
    // 4 steps of 56 px; drag from step 0 to beyond the right edge at the top.
    editor->mouseDown (mouse.press (10, 0));
    // The steps begin at x 2, 58, 114 and 170, so 70, 130 and 190 reach steps 1, 2 and 3, and 400
    // is held at step 3. At y 0 the value is 1.
    for (int x : { 70, 130, 190, 400 })
        editor->mouseDrag (mouse.drag ((float) x, 0));
    editor->mouseUp (mouse.at (400, 0));
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ (step (i).get(), 1.0) << i;
    // Steps beyond the length keep their value even though the pointer went past the right edge.
    for (int i = 4; i < 16; ++i)
        EXPECT_DOUBLE_EQ (step (i).get(), 0.0) << i;
}

TEST_F (StepEditorTest, FineDragIsOneGestureOnThePressedStep)
{
    auto editor = make();
    setAllSteps (0.0);
    ScopedRecorder rec (step (3));
    SyntheticMouse mouse (*editor);
    // Step 3 covers x 44 to 58, so 50 selects it.
    editor->mouseEnter (mouse.at (50, 55));
    editor->mouseDown (mouse.press (50, 55, M::right));
    EXPECT_DOUBLE_EQ (step (3).get(), 0.0) << "a learn press changes nothing";
    // The gesture opens with the first drag, so a right click without movement leaves no trace.
    EXPECT_TRUE (rec.gestures.empty());
    // Half an editor height up moves a twelfth of the range; the pointer wanders over other steps.
    editor->mouseDrag (mouse.drag (150, 55.0f - 55.5f, M::right));
    // Three heights above the press. A full height is a sixth of the range of 2, or 1/3, so three
    // of them lift the step from 0 to exactly 1.
    editor->mouseDrag (mouse.drag (150, 55.0f - 111.0f * 3.0f, M::right));
    editor->mouseUp (mouse.at (150, -300));
    EXPECT_NEAR (step (3).get(), 1.0, 1e-6);
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));
    // One value for each drag; the release, although higher still, writes nothing.
    EXPECT_EQ (rec.values.size(), 2u);
    for (int i = 0; i < 16; ++i)
        if (i != 3)
            EXPECT_DOUBLE_EQ (step (i).get(), 0.0);
}

TEST_F (StepEditorTest, WheelAndDoubleClickEditTheHoveredStep)
{
    auto editor = make();
    setAllSteps (0.5);
    SyntheticMouse mouse (*editor);
    // The wheel acts on the step found by hovering, so the pointer has to enter first.
    editor->mouseEnter (mouse.at (20, 50)); // step 1
    ScopedRecorder rec (step (1));

    // A wheel delta of 0.5 adds 0.2, taking the step from 0.5 to 0.7.
    editor->mouseWheelMove (mouse.wheelEvent (20, 50, 0, 1000), M::wheel (0.5f));
    EXPECT_NEAR (step (1).get(), 0.7, 1e-6);
    editor->mouseWheelMove (mouse.wheelEvent (20, 50, 0, 1000), M::wheel (0.5f));
    EXPECT_NEAR (step (1).get(), 0.7, 1e-6) << "same time stamp: handled once";
    // With shift the same delta moves a tenth as far, 0.02, and the second argument given to
    // wheel() turns it downwards.
    editor->mouseWheelMove (mouse.wheelEvent (20, 50, M::shift, 1001), M::wheel (0.5f, true));
    EXPECT_NEAR (step (1).get(), 0.68, 1e-6);
    editor->mouseWheelMove (mouse.wheelEvent (20, 50, 0, 1002), M::wheel (10.0f));
    EXPECT_DOUBLE_EQ (step (1).get(), 1.0) << "limited to the range";
    // Three wheel events were handled, each in a gesture of its own; the one with the repeated
    // time stamp opened none.
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false, true, false, true, false }));

    editor->mouseDoubleClick (mouse.at (20, 50, M::left, 2));
    EXPECT_DOUBLE_EQ (step (1).get(), 0.0);
    // The reset value depends on polarity, which the editor picks up in the update that follows.
    // The stored range stays -1 to 1 in either mode, so the unipolar bottom is -1.
    params.seqUnipolar[slot]->value = 1.0;
    editor->update (false);
    editor->mouseDoubleClick (mouse.at (20, 50, M::left, 2));
    EXPECT_DOUBLE_EQ (step (1).get(), -1.0) << "unipolar resets to the bottom";
    EXPECT_DOUBLE_EQ (step (0).get(), 0.5);
}

TEST_F (StepEditorTest, GeometryFollowsLengthSwingAndShape)
{
    auto editor = make();
    setAllSteps (0.0);
    step (2).value = 1.0;

    // Swing +0.9 with an odd length ends the curve K past the area's right end.
    params.seqLength[slot]->value = 3.0;
    params.seqSwing[slot]->value = 0.9;
    params.seqShape[slot]->value = params.seqShape[slot]->denormalise (0.25f);
    ASSERT_TRUE (editor->update (false));
    // Each step is about 74.67 px wide. The shift is the swing squared, 0.81, times the width less
    // 2 px, which gives about 58.9 px.
    const float w = 224.0f / 3.0f, K = 0.81f * (w - 2.0f);
    // The sum is the area's left edge at 2, an offset of 1 px, the area's width and the shift, or
    // about 285.9.
    EXPECT_NEAR (editor->rawCurve.getBounds().getRight(), 2.0f + 1.0f + 224.0f + K, 1e-3f);
    // Step 2 at +1 reaches the top of the step area; a baseline step is a 4 px bar there.
    EXPECT_NEAR (editor->columnsA.getBounds().getY(), 2.0f, 1e-3f);
    // A step at 0 lies half way down, at 55.5, and its 4 px bar is centred there, so the lowest
    // edge is 57.5.
    EXPECT_NEAR (editor->columnsA.getBounds().getBottom(), 2.0f + 107.0f * 0.5f + 2.0f, 1e-3f);

    // Length 1: one step fills the area; at a shape of a half the curve is flat at its level.
    params.seqLength[slot]->value = 1.0;
    params.seqSwing[slot]->value = 0.0;
    params.seqShape[slot]->value = params.seqShape[slot]->denormalise (0.5f);
    step (0).value = 0.5;
    ASSERT_TRUE (editor->update (false));
    const auto b = editor->curve.getBounds();
    EXPECT_NEAR (b.getHeight(), 0.0f, 1e-3f);
    // A value of 0.5 is three quarters of the way up the range, so the line lies a quarter of 107
    // px below the top, at 28.75.
    EXPECT_NEAR (b.getY(), 2.0f + 107.0f * 0.25f, 1e-3f);
    EXPECT_NEAR (b.getRight(), 2.0f + 1.0f + 224.0f, 1e-3f);
    EXPECT_FALSE (editor->update (false)) << "nothing changed";

    // A too narrow editor maps every pointer to step 0.
    editor->setBounds (0, 0, 3, 111);
    // The step area is 4 px narrower than the editor, so a width of 3 leaves nothing to divide by
    // and needs its own answer.
    EXPECT_EQ (editor->stepAt (2), 0);
    EXPECT_EQ (editor->stepAt (-10), 0);
}

TEST_F (StepEditorTest, CompactModeTakesNoMouseEdits)
{
    auto editor = make();
    editor->setCompactMode();
    // None of the edits below would leave 0.25: the drag ends at the top, the double click resets
    // to 0 and the wheel adds to the value.
    setAllSteps (0.25);
    SyntheticMouse mouse (*editor);
    editor->mouseEnter (mouse.at (20, 10));
    editor->mouseDown (mouse.press (20, 10));
    editor->mouseDrag (mouse.drag (30, 0));
    editor->mouseUp (mouse.at (30, 0));
    editor->mouseDoubleClick (mouse.at (20, 10, M::left, 2));
    editor->mouseWheelMove (mouse.wheelEvent (20, 10, 0, 5000), M::wheel (1.0f));
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ (step (i).get(), 0.25);
}

TEST_F (StepEditorTest, HidingMidDragEndsTheGestures)
{
    auto editor = make();
    ScopedRecorder rec (step (0));
    SyntheticMouse mouse (*editor);
    editor->mouseDown (mouse.press (5, 5));
    // Hiding must close the gesture at once, as the release may never arrive; when it does arrive
    // here, it must not add a second end.
    editor->setVisible (false);
    editor->mouseUp (mouse.at (5, 5));
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));
}
