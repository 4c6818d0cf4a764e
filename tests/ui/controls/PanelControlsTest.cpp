/*
 * Checks the panel's own buttons, text sliders and filter captions by what they draw and lay out
 * under the application's look-and-feel. Tests set a parameter by click or by writing its value,
 * let the control catch up through update() or timerCallback(), and then compare snapshots,
 * colours or texts. Pictures are compared with one another or sampled for a few properties, so no
 * reference images are kept.
 */
#include "PixelChecks.h"
#include "SyntheticMouse.h"
#include "catalogue/FilterCatalogue.h"
#include "ui/controls/FilterCaptions.h"
#include "ui/controls/PanelButtons.h"
#include "ui/controls/PanelTextSliders.h"
#include "ui/shell/MyLnF.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Makes MyLnF the default for the length of a test. Declare it before the controls: locals are
// destroyed in reverse order, so the controls are gone before the default is put back.
struct LookAndFeelScope
{
    LookAndFeelScope() { juce::LookAndFeel::setDefaultLookAndFeel (&lnf.get()); }
    // The destructor body runs before the lnf member lets go of its object, so the default does
    // not point at a deleted look-and-feel.
    ~LookAndFeelScope() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    juce::SharedResourcePointer<MyLnF> lnf;
};

} // namespace

using namespace pixels;

TEST (PanelButtons, ClipButtonCyclesItsThreeStatesAndDrawsNothingForOthers)
{
    LookAndFeelScope scope;
    VelaParam clipping (" Clipping Style", "Clipping", { 0.0, 2.0 }, "", 0.0);
    MorrowgladeClipButton button (&clipping);
    button.setBounds (0, 0, 30, 30);
    SyntheticMouse mouse (button);

    // Four pictures come back: the first at 0, then one after each click at 1, 2 and 0 again.
    // Pictures 0 and 3 therefore show the same state and must match.
    const auto pictures = clickThrough (button, clipping, { 1.0, 2.0, 0.0 });
    EXPECT_FALSE (samePixels (pictures[0], pictures[1]));
    EXPECT_FALSE (samePixels (pictures[1], pictures[2]));
    EXPECT_TRUE (samePixels (pictures[0], pictures[3]));
    EXPECT_GT (solidPixels (pictures[0]), 10);

    button.mouseDown (mouse.press (15, 15, SyntheticMouse::right));
    EXPECT_DOUBLE_EQ (clipping.get(), 0.0) << "a learn click does not step";

    // A host or preset value outside the three states: only the faint background.
    clipping.value = 7.0;
    // The value was written past the 0 to 2 range, so the button has to be told to read it again
    // before the snapshot.
    button.update (false);
    // solidPixels() counts alpha above 128. None here, together with a non-zero alpha in the
    // middle, means that the background is there but faint and no state symbol lies on it.
    EXPECT_EQ (solidPixels (snapshot (button)), 0);
    EXPECT_GT (snapshot (button).getPixelAt (15, 15).getAlpha(), 0);
}

TEST (PanelButtons, MidSideAndLegatoDrawTheirStates)
{
    LookAndFeelScope scope;
    VelaParam midSide ("F1 Mid Side Mode", "M/S", { 0.0, 1.0 }, "", 1.0);
    MidSideToggleButton ms (&midSide);
    ms.setBounds (0, 0, 30, 14);
    EXPECT_EQ (ms.text, "M/S");

    const auto on = snapshot (ms);
    // Testing for one colour and against the other shows that the states swap slots, rather than
    // both being drawn at once.
    EXPECT_TRUE (hasColour (on, ms.colourSlots.get (1, 1)));
    EXPECT_FALSE (hasColour (on, ms.colourSlots.get (1, 2)));
    midSide.value = 0.0;
    ms.update (false);
    const auto off = snapshot (ms);
    EXPECT_TRUE (hasColour (off, ms.colourSlots.get (1, 2)));
    EXPECT_FALSE (hasColour (off, ms.colourSlots.get (1, 1)));

    VelaParam retrig (" Voice Retrig", "Retrigger", { 0.0, 1.0 }, "", 0.0);
    LegatoButton legato (&retrig);
    legato.setBounds (0, 0, 16, 16);
    const auto dots = snapshot (legato);
    SyntheticMouse mouse (legato);
    legato.mouseDown (mouse.press (8, 8));
    EXPECT_DOUBLE_EQ (retrig.get(), 1.0);
    legato.update (false);
    EXPECT_FALSE (samePixels (dots, snapshot (legato)));
    // y grows downwards, so a larger bottom reaches lower. The second picture may end at most half
    // a pixel above the first.
    EXPECT_GT (legato.pictures[1].getBounds().getBottom(), legato.pictures[0].getBounds().getBottom() - 0.5f) << "the slur";
}

TEST (PanelTextSliders, ShowTheirValueThirteenHighOverTheWholeSlider)
{
    LookAndFeelScope scope;
    // 3/120 above the middle is three coarse steps. The fine slider shows what is left after the
    // nearest coarse step, here 0.
    VelaParam pitch ("F1 Pitch", "", { -1.0, 1.0 }, "", 0.5 + 3.0 / 120.0);
    MorrowgladeCoarseTextSlider coarse (&pitch, 120.0f);
    MorrowgladeFineTextSlider fine (&pitch, 12000.0f);
    for (CoarseTextSlider* s : { (CoarseTextSlider*) &coarse, (CoarseTextSlider*) &fine })
    {
        s->setBounds (0, 0, 40, 30);
        EXPECT_EQ (s->fontHeight, 13.0f);
        // The value takes the full 30 px of height, where a plain CoarseTextSlider leaves its
        // lower half to the unit label.
        EXPECT_EQ (s->editor.getBounds(), juce::Rectangle<int> (0, 0, 40, 30));
        EXPECT_EQ (s->textColours[0], s->colourSlots.get (22, 1));
    }
    EXPECT_EQ (coarse.valueText, "3");
    EXPECT_EQ (fine.valueText, "0");
}

TEST (FilterCaptions, FollowTheSlotsFilterType)
{
    LookAndFeelScope scope;
    FilterCatalogue catalogue;
    VelaParam type ("F1 Selected Filter", "Filter", { 0.0, 63.0 }, "", 0.0);
    MorrowgladeFrequencyLabel frequency (&type, catalogue);
    MorrowgladeResonanceLabel resonance (&type, catalogue);
    frequency.setBounds (0, 0, 100, 16);
    // Both captions are already right after construction, before any timer call.
    EXPECT_EQ (frequency.caption, "CUTOFF");
    EXPECT_EQ (resonance.caption, "RESONANCE");

    struct Case { double value; const char* first; const char* second; };
    const Case cases[] = {
        { 41.0, "TIME", "FEEDBACK" },
        { 40.6, "TIME", "FEEDBACK" }, // rounds to the same type: nothing changes
        { 70.0, "--", "--" },          // outside the catalogue: the blank record
        { std::numeric_limits<double>::quiet_NaN(), "--", "--" },
        { 0.0, "CUTOFF", "RESONANCE" },
    };
    // The labels live through all cases, so each starts from the captions of the one before. The
    // last case shows that they recover from the blank record. Calling timerCallback() by hand
    // saves waiting for a real timer.
    for (const auto& c : cases)
    {
        type.value = c.value;
        frequency.timerCallback();
        resonance.timerCallback();
        EXPECT_EQ (frequency.caption, c.first) << c.value;
        EXPECT_EQ (resonance.caption, c.second) << c.value;
    }

    // Too wide for its label: cut with an ellipsis, not squeezed.
    frequency.caption = "A CAPTION MUCH WIDER THAN ITS LABEL";
    // The caption was assigned directly. Going from 100 to 60 px is a real size change, which
    // makes JUCE call resized() and so lays the text out anew.
    frequency.setBounds (0, 0, 60, 16);
    const int n = frequency.glyphs.getNumGlyphs();
    // Stops the test before glyph n - 1 is read from an empty layout, and asks for some text
    // besides the dots.
    ASSERT_GT (n, 3);
    EXPECT_EQ (frequency.glyphs.getGlyph (n - 1).getCharacter(), '.');
    // The label is 60 px wide; the extra half pixel allows for glyph rounding.
    EXPECT_LE (frequency.glyphs.getBoundingBox (0, n, true).getRight(), 60.5f);
}
