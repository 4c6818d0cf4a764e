/*
 * Tests the parameter text sliders through dragging, typing, the wheel and the learn click. The
 * pitch tests share a scale on which 0.5 is the centre, 1/120 is one semitone and 1/12000 is one
 * cent. Input handlers write the parameter, and update() then refreshes cachedStep and valueText
 * from it, which is why it is called before those are checked. The recorder counts a begin and an
 * end mark for each gesture.
 */
#include "SyntheticMouse.h"
#include "params/GestureRecorder.h"
#include "params/VelaParamFilterSlot.h"
#include "ui/controls/TextSliders.h"
#include "ui/shell/MyLnF.h"

#include <gtest/gtest.h>

namespace
{
using M = SyntheticMouse;

struct PitchFixture : testing::Test
{
    VelaParam pitch { "Pitch", "", "", 0.5 };
    GestureRecorder rec;

    // The recorder is destroyed before pitch, being declared after it, so the destructor has to
    // unregister it.
    PitchFixture() { pitch.addListener (&rec); }
    ~PitchFixture() override { pitch.removeListener (&rec); }

    // Writes the field directly, which leaves no gesture marks for a test to count.
    void set (double v) { pitch.value = v; }
};
} // namespace

TEST (TextSlider, DragsOverATallAreaAndAlwaysTypesOnDoubleClick)
{
    VelaParam p ("Rate", "Rate", { 0.0, 10.0 }, "", 2.0);
    TextSlider slider (&p);
    slider.setBounds (0, 0, 60, 20);
    SyntheticMouse mouse (slider);
    // Half of the 20 px goes to the label and half to the value.
    EXPECT_EQ (slider.labelArea, juce::Rectangle<int> (0, 0, 60, 10));
    EXPECT_EQ (slider.editor.getBounds(), juce::Rectangle<int> (0, 10, 60, 10));

    slider.mouseDown (mouse.press (30, 10));
    slider.mouseDrag (mouse.drag (30, -10)); // 20 px of the 200 px drag area
    slider.mouseUp (mouse.at (30, -10));
    // 20 of 200 px is a tenth of the range 0 to 10, so the value goes from 2 to 3.
    EXPECT_NEAR (p.get(), 3.0, 1.0e-5);

    slider.mouseMove (mouse.at (30, 2)); // over the label, not the value: still types, never resets
    slider.mouseDoubleClick (mouse.at (30, 2, M::left, 2));
    EXPECT_TRUE (slider.isTyping());
    EXPECT_NEAR (p.get(), 3.0, 1.0e-5);
    slider.editor.setText ("4", false);
    slider.textEditorReturnKeyPressed (slider.editor);
    EXPECT_NEAR (p.get(), 4.0, 1.0e-5);
}

TEST_F (PitchFixture, CoarseShowsUnitsOrNoteNames)
{
    CoarseTextSlider coarse (&pitch, 120.0f);
    SyntheticMouse mouse (coarse);
    struct Case { double value; const char* number; const char* note; };
    // Steps are (value - 0.5) * 120, and step 0 is note 64, with C0 as note 0. Step -65 gives note
    // -1, the B of octave -1; step -99 gives note -35, which is C#-3. One step lower no name is
    // shown.
    const Case cases[] = {
        { 0.5, "0", "E5" },
        { 0.5 + 1.0 / 120.0, "1", "F5" },
        { 0.5 - 4.0 / 120.0, "-4", "C5" },
        { 0.5 - 65.0 / 120.0, "-65", "B-1" },
        { 0.5 - 99.0 / 120.0, "-99", "C#-3" },
        { 0.5 - 100.0 / 120.0, "-100", "" },
    };
    for (const auto& c : cases)
    {
        // Step -99 lies at 0.5 - 0.825 = -0.325, so the range has to reach below 0.
        pitch.setRange (-1.0, 1.0);
        set (c.value);
        // The previous pass ended with note names showing, so switch back before checking the
        // number.
        coarse.showNoteNames = false;
        coarse.update (true);
        EXPECT_EQ (coarse.valueText, c.number);
        coarse.mouseDown (mouse.press (5, 5, M::right));
        coarse.mouseUp (mouse.at (5, 5, M::right)); // the learn click switches to note names
        EXPECT_EQ (coarse.valueText, c.note);
    }
    // Ten or more clicks would show up here if the learn click touched the parameter; it changes
    // the display alone.
    EXPECT_TRUE (rec.gestures.empty());
}

TEST_F (PitchFixture, CoarseDragCountsTwoPixelStepsFromThePress)
{
    CoarseTextSlider coarse (&pitch, 120.0f);
    SyntheticMouse mouse (coarse);
    struct Case { float dy; int expected; };
    // Two pixels make a step and an incomplete step is dropped: 5 px up give 2, and 1 px gives 0.
    for (const auto& c : { Case { -5.0f, 2 }, Case { -1.0f, 0 }, Case { 6.0f, -3 }, Case { -40.0f, 20 } })
    {
        set (0.5);
        coarse.mouseDown (mouse.press (5, 50));
        // Moving in two halves shows that steps are counted from the press. For 6 px, two separate
        // halves of 3 px would give 1 + 1 = 2 steps, but the total gives 3.
        coarse.mouseDrag (mouse.drag (5, 50 + c.dy / 2.0f));
        coarse.mouseDrag (mouse.drag (5, 50 + c.dy));
        coarse.mouseUp (mouse.at (5, 50 + c.dy));
        coarse.update (false);
        EXPECT_EQ (coarse.cachedStep, c.expected) << c.dy;
    }
    // Four drags with two marks each. The 1 px drag counts too, though it changed nothing.
    EXPECT_EQ (rec.gestures.size(), 8u);
}

TEST_F (PitchFixture, CoarseTypingAndWheel)
{
    CoarseTextSlider coarse (&pitch, 120.0f);
    SyntheticMouse mouse (coarse);
    set (0.5 + 3.0 / 120.0);
    coarse.update (true);

    struct Case { const char* text; int expected; };
    // A leading number is read and the text after it ignored. Text without a number means 0 and
    // does not keep the old value, which is -12 when "xyz" is entered.
    for (const auto& c : { Case { "7", 7 }, Case { "-12 semi", -12 }, Case { "xyz", 0 }, Case { "", 0 } })
    {
        coarse.mouseDoubleClick (mouse.at (5, 5, M::left, 2));
        EXPECT_TRUE (coarse.isTyping());
        coarse.editor.setText (c.text, false);
        coarse.textEditorReturnKeyPressed (coarse.editor);
        EXPECT_FALSE (coarse.isTyping());
        coarse.update (false);
        EXPECT_EQ (coarse.cachedStep, c.expected) << c.text;
    }

    // The last typed case left the step at 0. A wheel movement of 0.3 still gives one whole step.
    coarse.mouseWheelMove (mouse.wheelEvent (5, 5), M::wheel (0.3f));
    coarse.update (false);
    EXPECT_EQ (coarse.cachedStep, 1);
    const auto gestures = rec.gestures.size();
    // Purely horizontal wheel movement must not open a gesture.
    coarse.mouseWheelMove (mouse.wheelEvent (5, 5), M::wheel (0.0f, false, 1.0f));
    EXPECT_EQ (rec.gestures.size(), gestures);
}

TEST (CoarseTextSliderTyping, NoteNamesBecomeClampedRealValues)
{
    VelaParamFrequencyWithTuning cutoff ("Cutoff", "", "", 0.25);
    CoarseTextSlider coarse (&cutoff, 120.0f);
    // E6 is 12 semitones above E5, so 0.5 + 12/120 = 0.6. The c-1 is 76 below it, at about -0.13,
    // and is clamped to 0; the lower-case letter is accepted.
    for (auto [text, expected] : { std::pair { "E6", 0.6 }, std::pair { "c-1", 0.0 } })
    {
        coarse.editor.setText (text, false);
        coarse.textEditorReturnKeyPressed (coarse.editor);
        EXPECT_NEAR (cutoff.get(), expected, 1.0e-6) << text;
    }
}

TEST_F (PitchFixture, FineShowsCentsOfTheNearestSemitone)
{
    FineTextSlider fine (&pitch, 12000.0f);
    EXPECT_EQ (fine.unitLabel.text, "Cent");
    struct Case { double value; int cents; };
    // 0.6 of a semitone is nearest to 1: -40 cents. (Exactly half a semitone lands on either
    // side of the rounding in single precision, so it makes no stable case.)
    for (const auto& c : { Case { 0.5, 0 }, Case { 0.5 + 0.6 / 120.0, -40 }, Case { 0.5 + 0.25 / 120.0, 25 },
                           Case { 0.5 - 1.3 / 120.0, -30 }, Case { 0.5 + 2.49 / 120.0, 49 } })
    {
        // Cents count from the nearest semitone, not the one below: 2.49 semitones give 2 and 49
        // cents, and -1.3 gives -1 and -30 cents.
        set (c.value);
        fine.update (false);
        EXPECT_EQ (fine.cachedStep, c.cents) << c.value;
        EXPECT_EQ (fine.valueText, juce::String (c.cents));
    }
    fine.mouseUp (SyntheticMouse (fine).at (0, 0, M::right));
    EXPECT_FALSE (fine.showNoteNames); // no note names on the fine slider
}

TEST_F (PitchFixture, CoarseLaysOutValueAboveUnitInTheLookAndFeelsColours)
{
    juce::SharedResourcePointer<MyLnF> lnf;
    CoarseTextSlider coarse (&pitch, 120.0f);
    coarse.setLookAndFeel (&lnf.get());
    coarse.setBounds (0, 0, 40, 25);
    EXPECT_EQ (coarse.textColours[0], lnf->findColour (VelaLnF::coarseSliderAccent));
    EXPECT_EQ (coarse.textColours[1], lnf->brightenColour (coarse.textColours[0]));
    EXPECT_FLOAT_EQ (coarse.fontHeight, 10.0f);
    // The odd pixel of the 25 goes to the unit label: 12 px for the value above, 13 below.
    EXPECT_EQ (coarse.editor.getBounds(), juce::Rectangle<int> (0, 0, 40, 12));
    EXPECT_EQ (coarse.unitLabel.getBounds(), juce::Rectangle<int> (0, 12, 40, 13));
    EXPECT_EQ (coarse.unitLabel.text, "Semi");
    coarse.setLookAndFeel (nullptr);
}

TEST_F (PitchFixture, FinePressSnapsToTheGridAndTheWheelStepsOneCent)
{
    FineTextSlider fine (&pitch, 12000.0f);
    SyntheticMouse mouse (fine);
    // 0.37 of a cent off the grid. Pressing without moving takes it back to the whole cent at 0.5,
    // as one complete gesture.
    set (0.5 + 0.37 / 12000.0);
    fine.mouseDown (mouse.press (5, 5));
    fine.mouseUp (mouse.at (5, 5));
    // The tolerance is far below 0.37 cents, about 3.1e-5, so a value left off the grid would
    // fail.
    EXPECT_NEAR (pitch.get(), 0.5, 1.0e-7);
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));

    fine.mouseWheelMove (mouse.wheelEvent (5, 5), M::wheel (-1.0f));
    // One notch down is one cent, 1/12000 of the parameter's unit, and not a whole semitone.
    EXPECT_NEAR (pitch.get(), 0.5 - 1.0 / 12000.0, 1.0e-7);
    fine.update (false);
    EXPECT_EQ (fine.cachedStep, -1);
}
