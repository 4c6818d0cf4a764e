/*
 * Tests the modulator sliders, knobs, arrows and icon buttons on parameters with small ranges. The
 * fixture provides eight slot colour sets, a parameter from 0 to 3 and a recorder that listens to
 * its gestures. Synthetic mouse events go straight to the controls, and the parameter value shows
 * whether a press stepped, dragged or did nothing. Where a test writes a parameter's value
 * directly, it calls update before checking anything drawn or cached from it.
 */
#include "PixelChecks.h"
#include "SyntheticMouse.h"
#include "params/GestureRecorder.h"
#include "params/VelaParamModulators.h"
#include "ui/controls/ModulatorButtons.h"
#include "ui/controls/ModulatorKnobs.h"
#include "ui/shell/MyLnF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using M = SyntheticMouse;

struct ModFixture : testing::Test
{
    juce::SharedResourcePointer<MyLnF> lnf;
    ModulationSlotColours colours;
    VelaParam param { "M1 Steps", "Steps", { 0.0, 3.0 }, "", 0.0 };
    GestureRecorder rec;

    ModFixture()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lnf.get());
        for (juce::uint32 k = 0; k < 8; ++k)
        {
            // Slots differ only in the low byte, so a lookup in the wrong slot gives another
            // colour: slot 2 has 0xff204062 and 0xff80a0be.
            const juce::Colour top (0xff204060u + k), bottom (0xff80a0c0u - k);
            colours.slotSets.emplace_back (top, top.brighter(), bottom, bottom.brighter(), top, top, top, top, top, top, top, top);
        }
        colours.filled = true;
        param.addListener (&rec);
    }
    ~ModFixture() override
    {
        // rec is declared after param and so is destroyed first; without this call the parameter
        // would be left with a pointer to a dead listener.
        param.removeListener (&rec);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
};
} // namespace

TEST_F (ModFixture, TextSliderLayoutAndColours)
{
    ModTextSlider slider (&param, colours, 2);
    slider.setBounds (0, 0, 50, 21);
    EXPECT_EQ (slider.labelArea, juce::Rectangle<int> (0, 0, 50, 10));
    EXPECT_EQ (slider.editor.getBounds(), juce::Rectangle<int> (0, 10, 50, 11));
    // The gesture area reaches far above and below the 21-pixel control, while its width stays
    // that of the slider.
    EXPECT_EQ (slider.gestureArea, juce::Rectangle<int> (0, -100, 50, 200));
    const auto& set = colours.setFor (2);
    EXPECT_EQ (slider.textColour, set.primary[0].interpolatedWith (set.secondary[0], 0.5f));

    slider.hideLabel = true;
    // hideLabel is a plain field that the layout reads. The height changes from 21 to 20 because
    // JUCE calls resized only when the size differs.
    slider.setBounds (0, 0, 50, 20);
    EXPECT_EQ (slider.editor.getBounds(), juce::Rectangle<int> (0, 0, 50, 20));

    // A slot without colours draws nothing rather than reading past the table.
    ModTextSlider stray (&param, colours, 11);
    stray.setBounds (0, 0, 50, 21);
    EXPECT_EQ (stray.textColour.getAlpha(), 0);
}

TEST_F (ModFixture, TextSliderStepsOnClicksAndDoubleClicks)
{
    ModTextSlider slider (&param, colours, 0);
    slider.setBounds (0, 0, 50, 21);
    slider.stepOnClick = true;
    slider.setGesture (std::make_unique<CtrlGestVertWithButtonClick>());
    SyntheticMouse mouse (slider);

    // A press and release without movement steps once; a drag past the threshold does not step.
    slider.mouseMove (mouse.at (25, 15));
    slider.mouseDown (mouse.press (25, 15));
    slider.mouseUp (mouse.at (25, 15));
    EXPECT_DOUBLE_EQ (param.get(), 1.0);
    slider.mouseDown (mouse.press (25, 15));
    slider.mouseDrag (mouse.drag (25, 5));
    slider.mouseUp (mouse.at (25, 5));
    // The drag goes up by 10 pixels and so raises the value. A step would have landed exactly on
    // 2, which the next check rules out.
    EXPECT_GT (param.get(), 1.0);
    EXPECT_NE (param.get(), 2.0);

    // A learn click never steps, and its release still ends whatever was open.
    param.value = 1.0;
    slider.mouseDown (mouse.press (25, 15, M::right));
    slider.mouseUp (mouse.at (25, 15, M::right));
    EXPECT_DOUBLE_EQ (param.get(), 1.0);
    // Gesture starts and ends come in pairs, so an odd count would mean that one was left open.
    EXPECT_EQ (rec.gestures.size() % 2, 0u);
    EXPECT_FALSE (slider.isGestureOpen());

    // Over the value text a double-click steps (and wraps) ...
    param.value = 3.0;
    slider.mouseMove (mouse.at (25, 15));
    // One step above the maximum of 3 returns to the minimum of 0, which is also the default that
    // the label case below relies on.
    slider.mouseDoubleClick (mouse.at (25, 15, M::left, 2));
    EXPECT_DOUBLE_EQ (param.get(), 0.0);

    // ... over the label at the default it restores the remembered value instead of stepping.
    slider.rememberedValue = 2.0f;
    slider.mouseMove (mouse.at (25, 3));
    slider.mouseDoubleClick (mouse.at (25, 3, M::left, 2));
    EXPECT_DOUBLE_EQ (param.get(), 2.0);
    // The value is now 2 and no longer the default, so the same double-click takes the other
    // branch.
    slider.mouseDoubleClick (mouse.at (25, 3, M::left, 2));
    EXPECT_DOUBLE_EQ (param.get(), 3.0) << "away from the default: remembers, then steps";

    // Not a number: stepping restarts at the minimum.
    param.value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ (slider.steppedValue(), 0.0f);
}

TEST_F (ModFixture, RateTextFollowsTheTempoSwitch)
{
    // Declared before rate and slider, which both keep its address.
    VelaParam sync ("M1 Tempo Sync", "Tempo", { 0.0, 1.0 }, "", 0.0);
    VelaParamShapeSeqRate rate ("M1 Rate", "Rate", &sync);
    rate.value = 0.5;
    ModTextSliderTempoRate slider (&rate, &sync, colours, 0);
    // The true argument forces a first refresh. The call with false further down returns false
    // because nothing has changed since.
    slider.update (true);
    EXPECT_EQ (slider.getValueText(), "13.7 Hz");
    EXPECT_FALSE (slider.update (false));

    struct Case { double sync; const char* text; };
    // The stored rate stays at 0.5 throughout; only the switch decides whether it reads as a note
    // length or as a frequency. Going back to 0.0 shows that the change works both ways.
    for (const auto& c : { Case { 1.0, "1/4 d" }, Case { 0.0, "13.7 Hz" } })
    {
        sync.value = c.sync;
        slider.update (false);
        EXPECT_EQ (slider.getValueText(), c.text) << c.sync;
    }
    EXPECT_FALSE (slider.tempoSynced);
}

TEST_F (ModFixture, KnobArcsPointerAndMutedColours)
{
    bool rotary = false;
    ModKnob knob (&param, colours, 1, &rotary, 0);
    knob.setBounds (0, 0, 40, 40);
    EXPECT_EQ (knob.editor.getBounds(), juce::Rectangle<int> ()) << "no value-text area";
    EXPECT_FLOAT_EQ (knob.gesture->getSensitivity(), 1.0f / 6.0f);

    // The pointer sits at the 7:30 end of the track at 0 and at the 4:30 end at 1, mirrored.
    const float cx = 20.0f, r = 0.787f * 20.0f;
    const auto at0 = ModKnob::pointerFor (0.0f, 40.0f).getBounds().getCentre();
    const auto at1 = ModKnob::pointerFor (1.0f, 40.0f).getBounds().getCentre();
    EXPECT_LT (at0.x, cx - 4.0f);
    EXPECT_GT (at0.y, cx + 4.0f);
    EXPECT_NEAR (at1.x, 40.0f - at0.x, 0.05f);
    EXPECT_NEAR (at1.y, at0.y, 0.05f);
    // The expected distance is 0.8 * 15.74 - 2, about 10.6. The wide tolerance allows for using
    // the centre of the bounding box instead of the tip.
    EXPECT_NEAR (at0.getDistanceFrom ({ cx, cx }), 0.8f * r - 2.0f, 1.5f) << "tip on the ring, body inside";

    const auto& set = colours.setFor (1);
    // Keeps red, green and blue and replaces the alpha with 0x33, one fifth of full opacity.
    EXPECT_EQ (knob.trackColour, juce::Colour ((set.secondary[0].getARGB() & 0x00ffffffu) | 0x33000000u));
    knob.mutedColours = true;
    // One pixel taller than before, so that JUCE lays the knob out again and the gradient is
    // rebuilt with mutedColours set.
    knob.setBounds (0, 0, 40, 41);
    const auto mutedTop = knob.normalGradient.getColour (0);
    EXPECT_EQ (mutedTop.getAlpha(), set.primary[0].getAlpha());
    EXPECT_LT (mutedTop.getSaturationHSL(), set.primary[0].getSaturationHSL());

    // The value arc at 1 is drawn near the 4:30 end of the track.
    param.value = 3.0;
    knob.update (false);
    const auto image = knob.createComponentSnapshot (knob.getLocalBounds());
    // 0.7071 is the sine and cosine of 45 degrees, so the point is 20 + 15.74 * 0.7071, rounded to
    // 31, on both axes. An alpha above 100 rules out the bare track, whose alpha is 0x33 = 51.
    EXPECT_GT (image.getPixelAt (juce::roundToInt (cx + r * 0.7071f), juce::roundToInt (cx + r * 0.7071f)).getAlpha(), 100);
}

//==============================================================================
TEST_F (ModFixture, ArrowsStepAndWrap)
{
    VelaParam steps ("M1 Count", "Count", { 0.0, 15.0 }, "", 15.0);
    ModArrowButtons arrows (&steps, colours, 0);
    arrows.setBounds (0, 0, 40, 16);
    SyntheticMouse mouse (arrows);

    // The arrows act on the half found by the last mouseMove, so a press with no move before it
    // must change nothing.
    arrows.mouseDown (mouse.press (5, 8));
    EXPECT_DOUBLE_EQ (steps.get(), 15.0) << "no hover yet: nothing";

    struct Case { bool horizontal; float x, y; double from, to; };
    // Each row sets its own start value, so the rows do not depend on each other. Starting at the
    // limits shows the wrap: 15 + 1 gives 0 and 0 - 1 gives 15.
    const Case cases[] = {
        { true, 5, 8, 15, 0 },   // left raises, wrapping to the minimum
        { true, 35, 8, 15, 14 }, // right lowers
        { false, 20, 30, 0, 15 }, // lower lowers, wrapping to the maximum
        { false, 20, 5, 0, 1 },   // upper raises
    };
    for (const auto& c : cases)
    {
        arrows.horizontal = c.horizontal;
        arrows.setBounds (0, 0, 40, c.horizontal ? 16 : 40);
        steps.value = c.from;
        arrows.mouseMove (mouse.at (c.x, c.y));
        arrows.mouseDown (mouse.press (c.x, c.y));
        EXPECT_DOUBLE_EQ (steps.get(), c.to) << c.horizontal << " " << c.y;
    }

    arrows.mouseExit (mouse.at (50, 50));
    // The last row left the value at 1, and this point is in the upper half, so a press that still
    // counted would raise it to 2.
    arrows.mouseDown (mouse.press (20, 5));
    EXPECT_DOUBLE_EQ (steps.get(), 1.0) << "after leaving, presses wait for the pointer to return";
}

TEST_F (ModFixture, IconButtonsLayOutAndCycleTheirPictures)
{
    VelaParam tempo ("M1 Tempo", "Tempo", { 0.0, 1.0 }, "", 0.0);
    TempoToggleButton button (&tempo, colours, 0);
    button.setBounds (0, 0, 60, 16);
    // The icon box is a square as high as the button. The text starts 8 pixels after it, at 24,
    // and takes the remaining 36 of 60.
    EXPECT_EQ (button.iconBox, juce::Rectangle<float> (0, 0, 16, 16));
    EXPECT_EQ (button.textBox, juce::Rectangle<float> (24, 0, 36, 16));
    EXPECT_EQ (button.textJustification, juce::Justification::centredLeft);
    EXPECT_EQ (button.icon.getBounds().getCentre(), juce::Point<float> (8, 8));
    EXPECT_EQ (button.offColour.getAlpha(), 0x33);

    VelaParam trig ("M1 Retrigger", "Trig", { 0.0, 2.0 }, "", 0.0);
    RetriggerOnceToggleButton once (&trig, colours, 0);
    once.setBounds (0, 0, 50, 16);
    // The clicks must take the parameter through 1 and 2 and back to 0. The pictures are numbered
    // from the state before the first click, so there are four for three clicks.
    const auto pictures = pixels::clickThrough (once, trig, { 1.0, 2.0, 0.0 });
    // Dim play, bright play, bright pause, dim play again.
    const auto alphaAt = [] (const juce::Image& im) { return im.getPixelAt (8, 8).getAlpha(); };
    // Finds the highest alpha in the first 14 columns, which keeps the caption to the right of the
    // icon out of the result.
    const auto brightest = [] (const juce::Image& im)
    {
        int a = 0;
        for (int y = 0; y < im.getHeight(); ++y)
            for (int x = 0; x < 14; ++x)
                a = juce::jmax (a, (int) im.getPixelAt (x, y).getAlpha());
        return a;
    };
    // The off state is drawn at alpha 0x33; the limit is one higher to allow for rounding.
    EXPECT_LE (brightest (pictures[0]), 0x34);
    EXPECT_GT (brightest (pictures[1]), 0xc0);
    EXPECT_GT (alphaAt (pictures[1]), alphaAt (pictures[2])) << "the play mark fills the centre, the pause mark does not";
    EXPECT_LE (brightest (pictures[3]), 0x34);

    // Written straight into the field, which lets the value lie beyond the parameter's range of 0
    // to 2.
    trig.value = 9.0; // outside the three pictures: only the caption
    once.update (false);
    EXPECT_EQ (brightest (pixels::snapshot (once)), 0);
}
