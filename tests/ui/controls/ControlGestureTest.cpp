/*
 * Tests the drag strategies on their own, without a control around them, together with the click
 * classification, the drag detector and the wheel step calculation. A strategy receives the press
 * with the area to measure against, then the drags, and finally endGesture(), which closes what
 * the press began. Parameters are passed in with the calls, except for the strategies that steer
 * two parameters and take them at construction. Expected values follow from pixels divided by the
 * size of the area, scaled by the parameter's range.
 */
#include "SyntheticMouse.h"
#include "params/GestureRecorder.h"
#include "params/VelaParamFilterSlot.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlGesture.h"
#include "ui/controls/DragHandler.h"
#include "ui/controls/ScrollHandler.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using M = SyntheticMouse;

// At 100 px a side, one pixel is worth 0.01 of the normalised range.
const juce::Rectangle<int> square100 { 0, 0, 100, 100 };

struct GestureFixture : testing::Test
{
    // It never gets a size, because the strategies measure against the rectangle given with the
    // press. It is declared before the mouse, which refers to it.
    juce::Component component;
    SyntheticMouse mouse { component };
    VelaParam param { "P", "", "", 0.5 };

    /** Press at (x, downY), one drag to (x, y); returns the change of the real value. */
    double dragOnce (ControlGesture& g, float x, float downY, float y, int mods = M::left, bool inverted = false)
    {
        // Returning the difference lets a test start from any value; with this parameter's range
        // of 0 to 1, real and normalised values are the same.
        const double before = param.get();
        g.mouseDown (mouse.press (x, downY, mods), param, square100);
        g.mouseDrag (mouse.drag (x, y, mods), param, inverted);
        g.endGesture (param);
        return param.get() - before;
    }
};
} // namespace

TEST (ClickModifiers, LearnIsTheRightButtonAndCommandIsCtrlOnLinux)
{
    EXPECT_TRUE (clicks::isLearnClick (juce::ModifierKeys (M::right)));
    EXPECT_FALSE (clicks::isLearnClick (juce::ModifierKeys (M::left)));
    EXPECT_FALSE (clicks::isLearnClick (juce::ModifierKeys (M::left | M::shift)));
#if ! JUCE_MAC
    // ctrl is the command key here: a ctrl-click is a command click, never a learn click.
    EXPECT_FALSE (clicks::isLearnClick (juce::ModifierKeys (M::left | M::ctrl)));
    EXPECT_TRUE (clicks::isCommandClick (juce::ModifierKeys (M::left | M::ctrl)));
    // A shortcut is the command key alone, without a mouse button, and adding shift already
    // disqualifies it.
    EXPECT_TRUE (clicks::isCommandShortcut (juce::ModifierKeys (M::ctrl)));
    EXPECT_FALSE (clicks::isCommandShortcut (juce::ModifierKeys (M::ctrl | M::shift)));
#endif
    EXPECT_FALSE (clicks::isCommandClick (juce::ModifierKeys (M::right)));
}

TEST_F (GestureFixture, VerticalDragTable)
{
    struct Case { float x; int mods; bool inverted; float sensitivity; double expected; const char* what; };
    // The base movement is 10 px = 0.1. Shift divides it by 100, and distance from the centre line
    // divides it only beyond a free zone that still includes 20 px.
    const Case cases[] = {
        { 50.0f, M::left, false, 1.0f, 0.1, "10 px up on the centre line" },
        { 70.0f, M::left, false, 1.0f, 0.1, "20 px aside: no damping yet" },
        { 110.0f, M::left, false, 1.0f, 0.1 / 2.2, "60 px aside: damped by 2.2" },
        { 50.0f, M::left | M::shift, false, 1.0f, 0.001, "shift: fine" },
        { 50.0f, M::left, true, 1.0f, -0.1, "inverted" },
        { 50.0f, M::left, false, 2.0f, 0.2, "sensitivity 2" },
    };
    for (const auto& c : cases)
    {
        // Starting in the middle leaves room both ways, so no case is cut off by a limit. The new
        // strategy per case keeps the sensitivity from carrying over.
        param.setValue (0.5f);
        CtrlGestVert g;
        g.setSensitivity (c.sensitivity);
        EXPECT_NEAR (dragOnce (g, c.x, 50.0f, 40.0f, c.mods, c.inverted), c.expected, 1.0e-6) << c.what;
    }
}

TEST_F (GestureFixture, VerticalDragScalesByRangeAndStopsAtTheMaximum)
{
    // The range is 20 wide, so 10 px up give 0.1 * 20 = 2.0.
    VelaParam wide ("W", "", { -10.0, 10.0 }, "", 0.0);
    CtrlGestVert g;
    GestureRecorder rec;
    wide.addListener (&rec);

    // The press returns true when it began a gesture; a learn click returns false.
    ASSERT_TRUE (g.mouseDown (mouse.press (50, 50), wide, square100));
    g.mouseDrag (mouse.drag (50, 40), wide, false);
    EXPECT_NEAR (wide.get(), 2.0, 1.0e-5);
    g.mouseDrag (mouse.drag (50, -100), wide, false);
    EXPECT_DOUBLE_EQ (wide.get(), 10.0);
    // Counted after the clamp to 10.0, so another event at this point would mean that an unchanged
    // value was sent.
    const auto sent = rec.values.size();
    g.mouseDrag (mouse.drag (50, -150), wide, false); // already at the maximum: the host hears nothing
    EXPECT_EQ (rec.values.size(), sent);
    g.endGesture (wide);
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));
    // The recorder was declared after the parameter and is destroyed first, so it has to be
    // detached here.
    wide.removeListener (&rec);
}

TEST_F (GestureFixture, ThresholdDragIsHalfSpeedAtTheBottom)
{
    // The speed depends on the value, so the start at 0 matters: 10 px yield 0.05 where the plain
    // vertical drag yields 0.1.
    param.setValue (0.0f);
    CtrlGestThresh g;
    EXPECT_NEAR (dragOnce (g, 50, 50, 40), 0.05, 1.0e-6);
}

TEST_F (GestureFixture, IncrementalDragAddsSmallMovesUpToWholeSteps)
{
    param.setValue (0.0f);
    // One step is 1/12, about 0.0833, which is more than eight single-pixel moves of 0.01 add up
    // to.
    CtrlGestVertIncremental g (1.0f / 12.0f);
    g.mouseDown (mouse.press (50, 50), param, square100);
    float y = 50.0f;
    // The position lives outside the lambda, so successive calls continue upwards, one event per
    // pixel.
    auto moveUp = [&] (int pixels) {
        for (int i = 0; i < pixels; ++i)
            g.mouseDrag (mouse.drag (50, --y), param, false);
    };
    moveUp (8); // 0.08 < 1/12
    EXPECT_DOUBLE_EQ (param.get(), 0.0);
    moveUp (1); // 0.09: one step, 0.0067 carried over
    EXPECT_NEAR (param.get(), 1.0 / 12.0, 1.0e-6);
    moveUp (8); // 0.0867 with the carry: a second step
    EXPECT_NEAR (param.get(), 2.0 / 12.0, 1.0e-6);
    // The second step left 0.0033 over; with 0.07 more that is 0.0733, still short of a third
    // step.
    moveUp (7);
    EXPECT_NEAR (param.get(), 2.0 / 12.0, 1.0e-6);
    g.endGesture (param);
}

TEST_F (GestureFixture, ButtonClickDragHasADeadZone)
{
    CtrlGestVertWithButtonClick g;
    g.mouseDown (mouse.press (50, 50), param, square100);
    // The pointer travels 32 px in total but stays within 4 px of the press. Distance from the
    // press decides, not the path covered.
    for (float y : { 46.0f, 54.0f, 47.0f, 53.0f, 46.0f })
        g.mouseDrag (mouse.drag (50, y), param, false);
    EXPECT_DOUBLE_EQ (param.get(), 0.5); // 4 px of jitter: a click, not a drag

    // The previous event was at 46, so this adds 1 px or 0.01. Counting from the press would make
    // the value jump by 0.05.
    g.mouseDrag (mouse.drag (50, 45), param, false); // 5 px: follows from the last event on
    EXPECT_NEAR (param.get(), 0.51, 1.0e-6);
    g.mouseDrag (mouse.drag (50, 44), param, false);
    EXPECT_NEAR (param.get(), 0.52, 1.0e-6);
    // Once the zone has been left it no longer applies: 4 px down from 44 take off 0.04, although
    // 48 is only 2 px from the press.
    g.mouseDrag (mouse.drag (50, 48), param, false); // back inside the zone: still dragging
    EXPECT_NEAR (param.get(), 0.48, 1.0e-6);
    g.endGesture (param);
}

TEST_F (GestureFixture, PitchDragMovesSemitonesOrTheCombinedPitch)
{
    VelaParam coarse ("C", "", { -24.0, 24.0 }, "", 2.0);
    VelaParam fine ("F", "", { -50.0, 50.0 }, "", 40.0);
    // The strategy writes to these two parameters; the one passed with each event below is not
    // what it moves.
    CtrlGestPitch g (coarse, fine);
    GestureRecorder rc, rf;
    coarse.addListener (&rc);
    fine.addListener (&rf);

    g.mouseDown (mouse.press (50, 50), param, square100);
    // Without shift the drag moves whole-range semitones: 2.0 + 0.1 * 48 = 6.8, and the cents stay
    // as they are.
    g.mouseDrag (mouse.drag (50, 40), param, false); // 0.1 of 48 semitones
    EXPECT_NEAR (coarse.get(), 6.8, 1.0e-5);
    EXPECT_DOUBLE_EQ (fine.get(), 40.0);
    g.endGesture (param);
    EXPECT_EQ (rc.gestures, (std::vector<bool> { true, false }));
    // The press opens a gesture on both parameters, even though this drag changed just the coarse
    // one.
    EXPECT_EQ (rf.gestures, (std::vector<bool> { true, false }));

    struct Case { double coarse, fine, expectCoarse, expectFine; };
    // The second case carries over: 2.49 + 0.048 = 2.538 semitones is nearest to 3, which leaves
    // -46.2 cents. The first stays at 2 with 44.8.
    for (const auto& c : { Case { 2.0, 40.0, 2.0, 44.8 }, Case { 2.0, 49.0, 3.0, -46.2 } })
    {
        // setValue() expects a normalised value, so the semitones and cents are converted first.
        coarse.setValue (coarse.normalise (c.coarse));
        fine.setValue (fine.normalise (c.fine));
        g.mouseDown (mouse.press (50, 50, M::left | M::shift), param, square100);
        g.mouseDrag (mouse.drag (50, 40, M::left | M::shift), param, false); // +0.048 semitones
        g.endGesture (param);
        EXPECT_NEAR (coarse.get(), c.expectCoarse, 1.0e-4);
        EXPECT_NEAR (fine.get(), c.expectFine, 1.0e-3);
    }
    coarse.removeListener (&rc);
    fine.removeListener (&rf);
}

TEST_F (GestureFixture, RotaryDragFollowsTheAngleAndShiftIgnoresTheGap)
{
    CtrlGestRound g;
    g.mouseDown (mouse.press (50, 0), param, square100); // straight up: angle 0.5
    EXPECT_FLOAT_EQ (g.lastAngle, 0.5f);

    struct Case { float x, y; double expected; };
    // A quarter turn from straight up is worth 0.3125, hence 0.8125 on the right and 0.1875 on the
    // left. The two points beside the bottom lie in the gap and snap to the nearer end.
    for (const auto& c : { Case { 100, 50, 0.8125 }, Case { 0, 50, 0.1875 }, Case { 49, 100, 0.0 }, Case { 51, 100, 1.0 } })
    {
        g.mouseDrag (mouse.drag (c.x, c.y), param, false);
        EXPECT_NEAR (param.get(), c.expected, 1.0e-6) << c.x << "," << c.y;
    }
    g.endGesture (param);

    // Before the pointer has moved, drags change nothing.
    param.setValue (0.3f);
    // The press is at angle 0.8125 while the value is 0.3, so a jump to the angle would be plain
    // to see.
    g.mouseDown (mouse.press (100, 50), param, square100);
    g.mouseDrag (mouse.drag (100, 50), param, false);
    EXPECT_NEAR (param.get(), 0.3, 1.0e-6);

    // Fine: a tenth of the movement; across the gap nothing.
    g.mouseDrag (mouse.drag (50, 0, M::left | M::shift), param, false); // angle 0.8125 -> 0.5
    EXPECT_NEAR (param.get(), 0.3 - 0.03125, 1.0e-6);
    // From angle 0.5 down to 0 the fine drag takes off 0.05, ending near 0.219.
    g.mouseDrag (mouse.drag (49, 100, M::left | M::shift), param, false);
    const double beforeGap = param.get();
    // Crossing the bottom turns the angle from 0 to 1. A tenth of that would add 0.1, so the fine
    // drag has to discard this move.
    g.mouseDrag (mouse.drag (51, 100, M::left | M::shift), param, false);
    EXPECT_DOUBLE_EQ (param.get(), beforeGap);
    g.endGesture (param);
}

TEST_F (GestureFixture, ResonanceRotaryUsesTheTypesBounds)
{
    VelaParamFiltherRes res ("R", "", { 0.0, 1.2 }, "", 0.0);
    CtrlGestMorrowgladeResRound g;
    for (bool selfResonating : { false, true })
    {
        // This sets the upper bound that the angle is scaled by: 0.8125 gives 0.8125 with a bound
        // of 1.0 and 0.975 with 1.2.
        res.setSelfResonating (selfResonating);
        g.mouseDown (mouse.press (50, 0), res, square100);
        g.mouseDrag (mouse.drag (100, 50), res, false);
        g.endGesture (res);
        EXPECT_NEAR (res.get(), 0.8125 * (selfResonating ? 1.2 : 1.0), 1.0e-5);
    }
}

TEST_F (GestureFixture, VerticalSelectorPicksTheNearestChoiceOnThePress)
{
    VelaParamFilther filther ("S", "", "", false);
    FilterParamDefinition def;
    def.steps = 5;
    filther.setDefinition (def);
    CtrlGestFilterVertSelect g;

    // The press alone sets the value. Counted from the bottom it is 0.6, and among the five
    // choices 0, 0.25, 0.5, 0.75 and 1 the nearest is 0.5.
    g.mouseDown (mouse.press (5, 40), filther, square100); // 40 % from the top
    EXPECT_FLOAT_EQ (filther.getValue(), 0.5f);
    g.mouseDrag (mouse.drag (5, 120), filther, false); // below the area: clamped to 0
    EXPECT_FLOAT_EQ (filther.getValue(), 0.0f);
    g.endGesture (filther);

    // With zero steps there is nothing to snap to, so the same press yields 0.6 itself.
    def.steps = 0;
    filther.setDefinition (def);
    g.mouseDown (mouse.press (5, 40), filther, square100);
    g.endGesture (filther);
    EXPECT_NEAR (filther.getValue(), 0.6f, 1.0e-6);

    // If the strategy accepted this parameter, the press at 90 would set it to 0.1.
    const double before = param.get();
    g.mouseDown (mouse.press (5, 90), param, square100); // not a filter-slot slider: untouched
    g.endGesture (param);
    EXPECT_DOUBLE_EQ (param.get(), before);
}

TEST_F (GestureFixture, HorizontalStepDragSnapsToTheLatticeThroughTheStart)
{
    CtrlGestHorizStep g (27);
    g.mouseDown (mouse.press (50, 5), param, square100);
    // The positions are laid out at the press around the current value, which takes the middle
    // index 13, with neighbours 1/27 or about 0.037 apart.
    ASSERT_EQ (g.positions.size(), 27);
    const float step = 1.0f / 27.0f;
    EXPECT_NEAR (g.positions[13], 0.5f, 1.0e-6f);
    EXPECT_NEAR (g.positions[14] - g.positions[13], step, 1.0e-6f);

    g.mouseDrag (mouse.drag (49, 5), param, false); // target 0.51: 0.5 is still nearest
    EXPECT_DOUBLE_EQ (param.get(), 0.5);
    // The halfway point to the next position is 0.5185, which 0.52 passes and 0.51 did not.
    g.mouseDrag (mouse.drag (48, 5), param, false); // target 0.52: next position
    EXPECT_NEAR (param.get(), 0.5 + step, 1.0e-6);
    // From x 48, 4 px to the right make 0.537 - 0.04 = 0.497, nearest to 0.5. Measured from the
    // press it would be 0.48, which snaps one position lower, to 0.463.
    g.mouseDrag (mouse.drag (52, 5), param, false); // right lowers, measured from the last change
    EXPECT_NEAR (param.get(), 0.5, 1.0e-6);
    g.endGesture (param);
}

TEST_F (GestureFixture, MapXYMeasuresFromThePress)
{
    VelaParam x ("X", "", "", 0.2), y ("Y", "", { 0.0, 10.0 }, "", 5.0);
    CtrlGestMapXY g (x, y);
    // The sides differ, so each axis must use its own: 20 of 200 px add 0.1 to x, and 10 of 100 px
    // add 0.1 * 10 = 1.0 to y.
    g.mouseDown (mouse.press (100, 50), param, { 0, 0, 200, 100 });
    g.mouseDrag (mouse.drag (110, 45), param, false);
    // This offset replaces the one before. Adding both up would bring x to 0.35 instead of 0.3.
    g.mouseDrag (mouse.drag (120, 40), param, false);
    g.endGesture (param);
    EXPECT_NEAR (x.get(), 0.3, 1.0e-6);
    EXPECT_NEAR (y.get(), 6.0, 1.0e-5);
}

TEST_F (GestureFixture, LearnClicksNeitherBeginGesturesNorMoveValues)
{
    VelaParam other ("O", "", "", 0.5);
    // The two-parameter strategies also get the observed parameter as their first, so the recorder
    // would notice a write from them too.
    std::unique_ptr<ControlGesture> strategies[] = {
        std::make_unique<CtrlGestVert>(), std::make_unique<CtrlGestThresh>(),
        std::make_unique<CtrlGestVertIncremental> (0.1f), std::make_unique<CtrlGestVertWithButtonClick>(),
        std::make_unique<CtrlGestPitch> (param, other), std::make_unique<CtrlGestRound>(),
        std::make_unique<CtrlGestMorrowgladeResRound>(), std::make_unique<CtrlGestFilterVertSelect>(),
        std::make_unique<CtrlGestHorizStep> (27), std::make_unique<CtrlGestMapXY> (param, other),
    };
    GestureRecorder rec;
    param.addListener (&rec);
    for (auto& g : strategies)
    {
        EXPECT_FALSE (g->mouseDown (mouse.press (50, 50, M::right), param, square100));
        // A long move with no gesture begun: it must be ignored even though the strategy never
        // accepted the press.
        g->mouseDrag (mouse.drag (0, 0, M::right), param, false);
    }
    EXPECT_TRUE (rec.gestures.empty());
    EXPECT_TRUE (rec.values.empty());
    param.removeListener (&rec);
}

TEST (DragHandler, ThresholdIsStrictAndFiresOncePerPress)
{
    juce::Component owner;
    SyntheticMouse mouse (owner);
    DragHandler handler (owner);

    // The threshold is 8 px: a distance of exactly 8 does not count as a drag, 9 does.
    handler.mouseDown (mouse.press (10, 10));
    handler.mouseDrag (mouse.drag (18, 10));
    EXPECT_FALSE (handler.dragDetected);
    handler.mouseDrag (mouse.drag (19, 10));
    EXPECT_TRUE (handler.dragStartPending && handler.dragging && handler.dragDetected);

    handler.dragStartPending = false; // the owner starts its drag and drop
    handler.mouseDrag (mouse.drag (10, 10));
    // Coming back to the press point and leaving again by 20 px must not raise the start flag a
    // second time.
    handler.mouseDrag (mouse.drag (30, 10));
    EXPECT_FALSE (handler.dragStartPending);

    handler.mouseUp (mouse.at (30, 10));
    EXPECT_FALSE (handler.dragging);
    EXPECT_TRUE (handler.dragDetected); // the owner skips its click action
    // The detected flag outlives the release and is cleared by the next press, so the owner can
    // still read it while handling the click.
    handler.mouseDown (mouse.press (30, 10));
    EXPECT_FALSE (handler.dragDetected);
}

TEST (ScrollHandler, WheelStepsFreeAndStepped)
{
    using W = SyntheticMouse;
    ScrollHandler free;
    // By default one unit of wheel movement is worth 0.2, or 0.02 when the second argument asks
    // for the fine step.
    EXPECT_NEAR (free.wheelDelta (W::wheel (0.5f), false), 0.1f, 1.0e-7f);
    EXPECT_NEAR (free.wheelDelta (W::wheel (0.5f), true), 0.01f, 1.0e-7f);
    EXPECT_NEAR (free.wheelDelta (W::wheel (0.5f, true), false), -0.1f, 1.0e-7f);

    ScrollHandler stepped;
    // Five positions have four intervals, so a step of 1 is 0.25 normalised. Fine and normal steps
    // are equal here, so shift makes no difference.
    stepped.setSteps (1, 1, 5);
    EXPECT_TRUE (stepped.stepMode);
    EXPECT_FLOAT_EQ (stepped.normalStep, 0.25f);
    EXPECT_FLOAT_EQ (stepped.fineStep, 0.25f);
    EXPECT_FLOAT_EQ (stepped.wheelDelta (W::wheel (0.01f), false), 0.25f);
    // In step mode the sign alone counts: -3.0 moves one step, just as 0.01 does.
    EXPECT_FLOAT_EQ (stepped.wheelDelta (W::wheel (-3.0f), true), -0.25f);
    EXPECT_FLOAT_EQ (stepped.wheelDelta (W::wheel (0.01f, true), false), -0.25f);

    // Sideways scrolling moves nothing in either mode.
    EXPECT_EQ (stepped.wheelDelta (W::wheel (0.0f, false, 1.0f), false), 0.0f);
    EXPECT_EQ (free.wheelDelta (W::wheel (0.0f, false, 1.0f), false), 0.0f);
}
