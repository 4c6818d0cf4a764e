/*
 * Feeds synthetic mouse events straight into the callbacks of BasicControl and BasicKnob and
 * checks the resulting parameter value and the gestures heard by a listener. The fixture keeps its
 * recorder attached for a whole test, so gesture counts add up from one step to the next unless a
 * test clears them. Changes made outside the control reach its cached value through a poll, which
 * tests trigger either by calling update() or by ticking the timer shared by the clients.
 * Parameter writes through setValue() are normalised, while get() returns the real value.
 */
#include "SyntheticMouse.h"
#include "params/GestureRecorder.h"
#include "params/VelaParamFilterSlot.h"
#include "ui/controls/BasicKnob.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using M = SyntheticMouse;

/** Every gesture closed, none nested: begin, end, begin, end ... */
::testing::AssertionResult wellFormed (const std::vector<bool>& gestures)
{
    // Even indexes must be begins (true) and odd ones ends (false), so { true, true } fails at
    // index 1. An empty list passes.
    for (size_t i = 0; i < gestures.size(); ++i)
        if (gestures[i] != (i % 2 == 0))
            return ::testing::AssertionFailure() << "gesture " << i << " out of order";
    // The loop accepts { true }, because its order is right; only the odd length shows that the
    // last begin has no end.
    if (gestures.size() % 2 != 0)
        return ::testing::AssertionFailure() << "a gesture was left open";
    return ::testing::AssertionSuccess();
}

// Integer division drops an unfinished gesture: { true, false, true } counts as 1, so a count
// alone does not prove that the last one closed.
size_t pairs (const std::vector<bool>& gestures) { return gestures.size() / 2; }

template <typename Control>
struct ControlFixture : testing::Test
{
    // The default 2.0 in a range of 0 to 10 is 0.2 normalised, the starting point of the
    // arithmetic in the tests below.
    VelaParam param { "Level", "Level", { 0.0, 10.0 }, "", 2.0 };
    GestureRecorder rec;

    // Members of a derived fixture are destroyed before this destructor runs, so the recorder
    // still hears a gesture that a dying control closes. Removing it here, while both members
    // exist, leaves the parameter no dangling listener.
    ControlFixture() { param.addListener (&rec); }
    ~ControlFixture() override { param.removeListener (&rec); }

    // A JUCE component starts out hidden, and these controls poll only while visible, so placing
    // one must also show it.
    static void place (juce::Component& c, int w = 100, int h = 100)
    {
        c.setBounds (0, 0, w, h);
        c.setVisible (true);
    }
};

struct BasicControlTest : ControlFixture<BasicControl>
{
    // The body runs after all members are constructed, so the control exists here although it is
    // declared below.
    BasicControlTest() { place (control); }

    // Must stay ahead of the mouse, which is initialised with a reference to it.
    BasicControl control { &param };
    SyntheticMouse mouse { control };

    void hover (float x, float y) { control.mouseMove (mouse.at (x, y)); }
    // Moving up raises the value: from y 50 to 40 is 10 of 100 px, which adds 1.0 to a range of
    // 10.
    void drag (float x, float fromY, float toY, int mods = M::left)
    {
        control.mouseDown (mouse.press (x, fromY, mods));
        control.mouseDrag (mouse.drag (x, toY, mods));
        control.mouseUp (mouse.at (x, toY, mods));
    }
};
} // namespace

TEST (GetNumericPart, SplitsNumberFromUnit)
{
    EXPECT_EQ (getNumericPart ("440.0 Hz"), "440.0");
    EXPECT_EQ (getNumericPart ("1,5 kHz"), "1,5");
    // Text without digits yields an empty string rather than a zero, and the comma above is kept
    // as typed, not turned into a point.
    EXPECT_EQ (getNumericPart ("Hz"), "");
    EXPECT_EQ (getNumericPart ("-12 dB"), "-12");
}

TEST_F (BasicControlTest, PollsOnlyWhileVisibleAndRepaintsOnChange)
{
    EXPECT_TRUE (control.isPolling());
    // update() reports whether anything changed, so it is false until the parameter moves and
    // false again once the cache has caught up.
    EXPECT_FALSE (control.update (false));
    param.setValue (0.5f); // automation
    EXPECT_TRUE (control.update (false));
    EXPECT_FLOAT_EQ (control.cachedValue, 5.0f);
    EXPECT_FLOAT_EQ (control.cachedNormalisedValue, 0.5f);
    EXPECT_EQ (control.valueText, param.getCurrentValueAsText());
    EXPECT_FALSE (control.update (false));

    control.setVisible (false);
    EXPECT_FALSE (control.isPolling());
    param.setValue (0.7f);
    // The empty callback does no work; the client serves as a handle on the shared timer, so ticks
    // can be fired by hand without a message loop.
    GlobalTimerClient probe ([] {});
    probe.timer->tick();
    EXPECT_FLOAT_EQ (control.cachedValue, 5.0f); // hidden: stale
    control.setVisible (true);
    probe.timer->tick();
    EXPECT_FLOAT_EQ (control.cachedValue, 7.0f); // caught up at the first tick
}

TEST (TimerComponent, ThirtyHertzPollsEverySecondTick)
{
    struct Counter : TimerComponent
    {
        using TimerComponent::TimerComponent;
        void timerCallback() override { ++calls; }
        int calls = 0;
    };
    // At 30 the component is called on every second tick, so six ticks give three calls. A rate of
    // 0 means no polling at all, even when visible.
    Counter meter (30), never (0);
    meter.setVisible (true);
    never.setVisible (true);
    EXPECT_FALSE (never.isPolling());
    GlobalTimerClient probe ([] {});
    for (int i = 0; i < 6; ++i)
        probe.timer->tick();
    EXPECT_EQ (meter.calls, 3);
    EXPECT_EQ (never.calls, 0);
}

TEST_F (BasicControlTest, DragIsOneGestureAndLearnClicksAreLeftAlone)
{
    hover (50, 5);
    drag (50, 50, 40);
    EXPECT_NEAR (param.get(), 3.0, 1.0e-5); // a tenth of the 100 px area = a tenth of the range
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));

    // Taken as an ordinary drag, these 50 px would add 5.0. The value and the gesture count must
    // both stay as they were.
    drag (50, 50, 0, M::right); // MIDI learn's click
    EXPECT_NEAR (param.get(), 3.0, 1.0e-5);
    EXPECT_EQ (pairs (rec.gestures), 1u);
    EXPECT_EQ ((int) control.getProperties()["pIndex"], param.getParameterIndex());

#if ! JUCE_MAC
    drag (50, 50, 40, M::left | M::ctrl); // ctrl is command here: an ordinary drag
    EXPECT_NEAR (param.get(), 4.0, 1.0e-5);
    EXPECT_EQ (pairs (rec.gestures), 2u);
#endif
}

TEST_F (BasicControlTest, ReleaseEndsThePressesGestureWhateverChangedSince)
{
    // The gesture belongs to the press: the release below still reports the right button held, yet
    // it has to close what the left press opened.
    control.mouseDown (mouse.press (50, 50));
    control.mouseDrag (mouse.drag (50, 40, M::left | M::right)); // another button joins: ignored
    control.mouseUp (mouse.at (50, 40, M::right));
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));

    control.mouseDown (mouse.press (50, 50));
    // The second press must first end the stale gesture, giving begin, end, begin, and the release
    // adds the last end. With the pair from above that makes three.
    control.mouseDown (mouse.press (50, 50)); // a release that never came: closed before the next
    control.mouseUp (mouse.at (50, 50));
    EXPECT_TRUE (wellFormed (rec.gestures));
    EXPECT_EQ (pairs (rec.gestures), 3u);

    // The recorder is not cleared in this test, so the empty value list also proves that the
    // two-button drag at the top sent nothing.
    control.mouseDrag (mouse.drag (50, 0)); // no press: no write outside a gesture
    EXPECT_TRUE (rec.values.empty());
}

TEST_F (BasicControlTest, HiddenOrDeletedMidDragEndsTheGesture)
{
    control.mouseDown (mouse.press (50, 50));
    // Hiding closes the gesture at once, without waiting for a release. The later drag and release
    // must then neither write a value nor add a second end.
    control.setVisible (false);
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));
    control.mouseDrag (mouse.drag (50, 0));
    control.mouseUp (mouse.at (50, 0));
    EXPECT_EQ (rec.gestures.size(), 2u);
    EXPECT_DOUBLE_EQ (param.get(), 2.0);

    {
        // Declared before the knob, which holds a pointer to it. The block ends with the button
        // still down, so the knob's destruction has to close the gesture.
        const bool rotary = true;
        BasicKnob knob (&param, &rotary);
        place (knob);
        SyntheticMouse m (knob);
        knob.mouseMove (m.at (50, 5));
        knob.mouseDown (m.press (50, 5));
    }
    EXPECT_TRUE (wellFormed (rec.gestures));
    EXPECT_EQ (pairs (rec.gestures), 2u);
}

TEST_F (BasicControlTest, WheelSteps)
{
    // The expected value is start + step * deltaY * range: 2.0 + 0.2 * 0.5 * 10 = 3.0 normally,
    // and 2.05 with shift's step of 0.01. A delta of -20 would go far below the range and stops at
    // 0.
    struct Case { int mods; float deltaY; bool reversed; double expected; };
    const Case cases[] = {
        { 0, 0.5f, false, 2.0 + 0.2 * 0.5 * 10.0 },
        { M::shift, 0.5f, false, 2.0 + 0.01 * 0.5 * 10.0 },
        { 0, 0.5f, true, 2.0 - 0.2 * 0.5 * 10.0 },
        { 0, -20.0f, false, 0.0 },
    };
    // An event with the same time stamp as the previous one is dropped as a duplicate, so each new
    // event needs a later time.
    juce::int64 time = 100;
    for (const auto& c : cases)
    {
        // Starting again from 2.0 keeps the cases independent of their order.
        param.setValue (0.2f);
        control.mouseWheelMove (mouse.wheelEvent (50, 50, c.mods, ++time), M::wheel (c.deltaY, c.reversed));
        EXPECT_NEAR (param.get(), c.expected, 1.0e-5);
    }
    const auto gestures = rec.gestures.size();
    EXPECT_EQ (gestures, 8u);

    // The time is deliberately not advanced, so this repeats the stamp of the last case. If
    // accepted, it would lift the value from 0.0 to 2.0.
    control.mouseWheelMove (mouse.wheelEvent (50, 50, 0, time), M::wheel (1.0f)); // delivered twice: once
    control.mouseWheelMove (mouse.wheelEvent (50, 50, 0, ++time), M::wheel (0.0f, false, 1.0f)); // sideways
    control.mouseWheelMove (mouse.wheelEvent (50, 50, M::right, ++time), M::wheel (1.0f));
    EXPECT_DOUBLE_EQ (param.get(), 0.0);
    EXPECT_EQ (rec.gestures.size(), gestures);
}

TEST (BasicControlWheel, SteppedParameterMovesOneStepAndStopsAtTheEnds)
{
    VelaParam stepped ("S", "", { 0.0, 4.0 }, "", 3.0);
    // Five values over 0 to 4 leave four intervals, so one step is 1.0 and the default 3.0 lies
    // one step below the top.
    stepped.numSteps = 5;
    BasicControl control (&stepped);
    SyntheticMouse mouse (control);
    GestureRecorder rec;
    stepped.addListener (&rec);

    // The size of the delta does not matter for a stepped parameter: 0.01 moves a whole step, and
    // so does the shifted event below.
    control.mouseWheelMove (mouse.wheelEvent (0, 0, 0, 1), M::wheel (0.01f));
    EXPECT_DOUBLE_EQ (stepped.get(), 4.0);
    control.mouseWheelMove (mouse.wheelEvent (0, 0, 0, 2), M::wheel (0.01f)); // at the maximum: nothing
    control.mouseWheelMove (mouse.wheelEvent (0, 0, 0, 3), M::wheel (0.0f)); // no vertical movement: nothing
    EXPECT_DOUBLE_EQ (stepped.get(), 4.0);
    control.mouseWheelMove (mouse.wheelEvent (0, 0, M::shift, 4), M::wheel (-0.01f));
    EXPECT_DOUBLE_EQ (stepped.get(), 3.0);
    // Two gestures from four events: those that could not change the value opened none.
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false, true, false }));
    stepped.removeListener (&rec);
}

TEST_F (BasicControlTest, DoubleClickResetsAndRestores)
{
    // The corner lies off the value text, so a double-click resets the parameter there instead of
    // opening the editor.
    hover (5, 5);
    control.mouseDoubleClick (mouse.at (5, 5, M::left, 2)); // at the default: the remembered default
    EXPECT_DOUBLE_EQ (param.get(), 2.0);
    EXPECT_TRUE (rec.gestures.empty());

    // The first double-click remembers 7.5 and goes to the default 2.0; the second brings 7.5
    // back.
    param.setValue (0.75f);
    control.mouseDoubleClick (mouse.at (5, 5, M::left, 2));
    EXPECT_DOUBLE_EQ (param.get(), 2.0);
    control.mouseDoubleClick (mouse.at (5, 5, M::left, 2));
    EXPECT_NEAR (param.get(), 7.5, 1.0e-6);
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false, true, false }));
}

TEST_F (BasicControlTest, DoubleClickInsideAnOpenDragJoinsItsGesture)
{
    param.setValue (0.75f);
    hover (5, 5);
    // The press has already begun a gesture, so the reset must write inside it. A begin of its own
    // would show up as { true, true }.
    control.mouseDown (mouse.press (5, 5, M::left, 2));
    control.mouseDoubleClick (mouse.at (5, 5, M::left, 2));
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true }));
    EXPECT_DOUBLE_EQ (param.get(), 2.0);
    control.mouseUp (mouse.at (5, 5));
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));
}

TEST_F (BasicControlTest, TypedValuesAreParsedAndClamped)
{
    hover (50, 50);
    control.mouseDoubleClick (mouse.at (50, 50, M::left, 2));
    ASSERT_TRUE (control.isTyping());
    // The field is 40 x 20 and centred on (50, 50).
    EXPECT_EQ (control.editor.getBounds(), juce::Rectangle<int> (30, 40, 40, 20));
    EXPECT_EQ (control.editor.getText(), control.getValueText());

    struct Case { const char* text; double expected; };
    // The cases share one parameter, so their order matters: "%%%" contains no number and leaves
    // the 3.0 set by "3 dB".
    for (const auto& c : { Case { "7.5", 7.5 }, Case { "99", 10.0 }, Case { "-5", 0.0 }, Case { "3 dB", 3.0 }, Case { "%%%", 3.0 } })
    {
        control.editor.setText (c.text, false);
        control.textEditorReturnKeyPressed (control.editor);
        EXPECT_NEAR (param.get(), c.expected, 1.0e-6) << c.text;
        EXPECT_FALSE (control.isTyping());
    }
    EXPECT_TRUE (wellFormed (rec.gestures));
    // Five entries but four gestures, because the text without a number changes nothing.
    EXPECT_EQ (pairs (rec.gestures), 4u);

    control.mouseDoubleClick (mouse.at (50, 50, M::left, 2));
    control.editor.setText ("9", false);
    control.textEditorEscapeKeyPressed (control.editor);
    EXPECT_NEAR (param.get(), 3.0, 1.0e-6);
    EXPECT_FALSE (control.isTyping());
}

TEST (BasicControlTyping, NoteNamesGoThroughTheParameterAndAreClamped)
{
    VelaParamFrequencyWithTuning cutoff ("Cutoff", "", "", 0.25);
    BasicControl control (&cutoff);
    control.setBounds (0, 0, 100, 100);

    struct Case { const char* text; double expected; };
    // One octave is worth 0.1, with E5 in the middle. C-1 lies 76 semitones or 6.33 octaves lower,
    // which would be about -0.13, and is clamped to 0.
    for (const auto& c : { Case { "E5", 0.5 }, Case { "E6", 0.6 }, Case { "C-1", 0.0 } })
    {
        control.editor.setText (c.text, false);
        control.applyTypedValue (control.editor.getText());
        EXPECT_NEAR (cutoff.get(), c.expected, 1.0e-6) << c.text;
    }
}

TEST (BasicControlTyping, FieldRefusesLongAndForeignText)
{
    VelaParam p ("P", "", "", 0.0);
    BasicControl control (&p);
    control.editor.setText ({}, false);
    // Inserting at the caret passes through the editor's input filter, which setText() bypasses.
    // Of the 73 characters, 64 digits survive.
    control.editor.insertTextAtCaret (juce::String::repeatedString ("1", 70) + "%&*");
    EXPECT_EQ (control.editor.getText(), juce::String::repeatedString ("1", 64));
}

//==============================================================================
TEST_F (BasicControlTest, KnobChoosesRotaryOrVerticalByPreferenceAndPlace)
{
    // The knob keeps the address of this flag, so assigning to it later switches the mode without
    // rebuilding the knob.
    bool rotary = true;
    BasicKnob knob (&param, &rotary);
    place (knob);
    SyntheticMouse m (knob);
    EXPECT_TRUE ((bool) knob.getProperties()["knob"]);

    // Takes the hover point, the press point and the drag target, in that order. A negative hover
    // x stands for no hover. Resetting to 2.0 makes the results independent of each other.
    auto turn = [&] (float hx, float hy, float px, float py, float tx, float ty) {
        param.setValue (0.2f);
        if (hx >= 0.0f)
            knob.mouseMove (m.at (hx, hy));
        else
            knob.mouseExit (m.at (0, 0)); // a pen's first touch: no move before the press
        knob.mouseDown (m.press (px, py));
        knob.mouseDrag (m.drag (tx, ty));
        knob.mouseUp (m.at (tx, ty));
        return param.get();
    };

    // On the ring: the value follows the angle (to the right of the centre: 0.8125).
    EXPECT_NEAR (turn (50, 5, 50, 5, 100, 50), 8.125, 1.0e-4);
    // On the value text: vertical (45 px up over 100 px).
    EXPECT_NEAR (turn (50, 50, 50, 50, 50, 5), 2.0 + 4.5, 1.0e-4);
    // No move before the press counts as the value text: 5 px up, not the angle straight up.
    EXPECT_NEAR (turn (-1, -1, 50, 5, 50, 0), 2.5, 1.0e-4);
    // With this set, hovering the value text no longer forces a vertical drag, so the same hover
    // as before now follows the angle.
    knob.rotaryOverValueText = true;
    EXPECT_NEAR (turn (50, 50, 50, 5, 100, 50), 8.125, 1.0e-4);
    // Rotation off: vertical everywhere.
    rotary = false;
    EXPECT_NEAR (turn (50, 5, 50, 5, 50, -5), 3.0, 1.0e-4);

    // The preference flips mid-drag: the drags follow it, the gesture stays one.
    rec.gestures.clear();
    rotary = true;
    knob.mouseMove (m.at (50, 5));
    knob.mouseDown (m.press (50, 5));
    // The mode is read at each drag, while begin and end stay tied to press and release, so
    // switching twice must not split the gesture.
    rotary = false;
    knob.mouseDrag (m.drag (50, 0));
    rotary = true;
    knob.mouseDrag (m.drag (100, 50));
    knob.mouseUp (m.at (100, 50));
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));
}

TEST (BasicKnobDrawing, ParabolicSineIsClose)
{
    // The argument counts in units of pi, so -2 to 2 runs beyond one period and covers the
    // wrap-around as well.
    for (float v = -2.0f; v <= 2.0f; v += 0.01f)
        EXPECT_NEAR (parabolicSinPi (v), std::sin (juce::MathConstants<float>::pi * v), 1.0e-3f) << v;
}

TEST (BasicKnobDrawing, DrawsTrackAndValueWithoutADisplay)
{
    VelaParam p ("P", "", "", 1.0);
    bool rotary = true;
    BasicKnob knob (&p, &rotary);
    knob.setBounds (0, 0, 60, 60);
    // The forced update fills the cached value before painting, since no timer tick happens here.
    knob.update (true);
    const auto image = knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f);
    // At the maximum the value arc covers the track: its end at half past four is light blue.
    const auto end = image.getPixelAt (30 + (int) (0.787f * 30.0f * 0.7071f), 30 + (int) (0.787f * 30.0f * 0.7071f));
    // The sampled pixel is (46, 46): 0.787 * 30 * 0.7071 is 16.7, cut to 16, right of and below
    // the centre.
    EXPECT_GT (end.getBlue(), 150);
    EXPECT_GT (end.getAlpha(), 100);
}
