/*
 * Tests the window's small buttons apart from the editor. Undo and redo are attached to the
 * processor's real undo history: an edit or a click changes the history, and its change message
 * updates both buttons. That message is queued, so a test calls deliver() after each step before
 * it reads a button. The other tests check the pressed colour, the shape and click of the preset
 * arrows, and the settings gear's glow.
 */
#include "harness/ProcessorHarness.h"
#include "params/Params.h"
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/controls/PixelChecks.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/MyLnF.h"
#include "ui/shell/UndoButtons.h"

#include <gtest/gtest.h>

namespace
{
// The destructor body runs before lnf is released, so the default does not point at a deleted
// look-and-feel.
struct LookAndFeelScope
{
    LookAndFeelScope() { juce::LookAndFeel::setDefaultLookAndFeel (&lnf.get()); }
    ~LookAndFeelScope() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    juce::SharedResourcePointer<MyLnF> lnf;
};

void click (juce::Component& button)
{
    SyntheticMouse mouse (button);
    button.mouseDown (mouse.press (5, 5));
    button.mouseUp (mouse.at (5, 5));
}

/** Whether some clearly drawn pixel is within a few steps of c. */
bool drawsIn (const juce::Image& image, juce::Colour c)
{
    // Asks for nearly full opacity, because soft edge pixels are blended with what lies behind and
    // would blur the comparison.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getAlpha() > 250 && pixels::alike (p, c, 6))
                return true;
    return false;
}

/** Undo and redo wired to the processor's history the way the editor window wires them. */
class UndoRedoButtons : public testing::Test
{
protected:
    void SetUp() override
    {
        // Drops whatever was recorded while the processor was set up, so both buttons start
        // disabled.
        history.clearUndoHistory();
        for (auto* b : { &undoButton, &redoButton })
        {
            b->setBounds (0, 0, 20, 16);
            b->setVisible (true);
            history.addChangeListener (b);
            b->followHistory (history);
        }
        undoButton.onClick = [this] { history.undo(); };
        redoButton.onClick = [this] { history.redo(); };
    }

    void TearDown() override
    {
        // Members are destroyed in reverse order, so the buttons die before the history does; it
        // must forget them while they still exist.
        history.removeChangeListener (&undoButton);
        history.removeChangeListener (&redoButton);
    }

    // The history announces changes through the message queue; this delivers them at once, without
    // running the message loop.
    void deliver() { history.dispatchPendingMessages(); }

    // Comes first so that the look-and-feel is in place before the buttons are built and outlasts
    // them.
    LookAndFeelScope scope;
    ProcessorHarness harness;
    MorrowgladeAudioProcessor& processor = harness.morrowglade();
    juce::UndoManager& history = processor.getUndoManager();
    VelaParam& param = *processor.getFlatParameterList()[3];
    MorrowgladeUndoRedoButton undoButton { "Undo", true };
    MorrowgladeUndoRedoButton redoButton { "Redo", false };
};
} // namespace

TEST_F (UndoRedoButtons, FollowAnEditAndClicksUndoAndRedoIt)
{
    EXPECT_FALSE (undoButton.isEnabled());
    EXPECT_FALSE (redoButton.isEnabled());
    const auto disabled = undoButton.colourSlots.get (10, 2);
    EXPECT_TRUE (pixels::hasColour (pixels::snapshot (undoButton), disabled));

    const float before = param.getValue();
    // Lands at least 0.4 away from the start: 0.5 goes to 0.9, 0.7 goes to 0.1.
    const float after = before > 0.5f ? 0.1f : 0.9f;
    // The gesture is expected to form one undo step: a single click below restores the value and
    // leaves nothing more to undo.
    param.beginChangeGesture();
    param.setValueNotifyingHost (after);
    param.endChangeGesture();
    deliver();
    ASSERT_TRUE (undoButton.isEnabled());
    EXPECT_FALSE (redoButton.isEnabled());
    EXPECT_FALSE (pixels::hasColour (pixels::snapshot (undoButton), disabled));

    click (undoButton);
    deliver();
    EXPECT_FLOAT_EQ (param.getValue(), before);
    EXPECT_FALSE (undoButton.isEnabled());
    ASSERT_TRUE (redoButton.isEnabled());

    click (redoButton);
    deliver();
    EXPECT_FLOAT_EQ (param.getValue(), after);
    EXPECT_TRUE (undoButton.isEnabled());
    EXPECT_FALSE (redoButton.isEnabled());

    click (redoButton); // disabled: takes no click
    deliver();
    EXPECT_FLOAT_EQ (param.getValue(), after);
}

TEST_F (UndoRedoButtons, HeldDownDrawsFiveSeventhsOfTheHighlight)
{
    undoButton.setEnabled (true);
    undoButton.resized();
    const auto lit = undoButton.colourSlots.get (1, 3);
    // Whole-number division drops the remainder: a channel of 255 becomes 1275 / 7 = 182.
    const auto held = juce::Colour ((juce::uint8) (lit.getRed() * 5 / 7), (juce::uint8) (lit.getGreen() * 5 / 7),
                                    (juce::uint8) (lit.getBlue() * 5 / 7));
    juce::Image image (juce::Image::ARGB, 20, 16, true);
    juce::Graphics g (image);
    undoButton.paintButton (g, true, true);
    EXPECT_TRUE (drawsIn (image, held));
    EXPECT_FALSE (drawsIn (image, lit));
}

TEST (PresetTransportButton, ChevronsSitWhereTheBottomBarExpects)
{
    LookAndFeelScope scope;
    struct Case { bool previous; float left, right; const char* name; };
    // The two arrows mirror each other about x 8, not about the button's centre at 10: 16 - 8.5 =
    // 7.5 and 16 - 3.5 = 12.5.
    for (const auto& c : { Case { false, 3.5f, 8.5f, "Next preset" }, Case { true, 7.5f, 12.5f, "Previous preset" } })
    {
        MorrowgladePresetTransportButton arrow (c.previous);
        arrow.setBounds (0, 0, 20, 20);
        arrow.setVisible (true);
        const auto box = arrow.arrow.getBounds();
        // The outline reaches 0.75 px beyond the nominal points: 3.5 becomes 2.75 and 8.5 becomes
        // 9.25.
        EXPECT_NEAR (box.getX(), c.left - 0.75f, 0.3f) << c.name;
        EXPECT_NEAR (box.getRight(), c.right + 0.75f, 0.3f) << c.name;
        EXPECT_NEAR (box.getCentreY(), 10.0f, 0.3f) << c.name;
        EXPECT_EQ (arrow.getName(), c.name);
        EXPECT_TRUE (arrow.getTooltip().isEmpty());

        bool clicked = false;
        arrow.onClick = [&] { clicked = true; };
        click (arrow);
        EXPECT_TRUE (clicked) << c.name;
    }
}

TEST (SettingsButtonHighlight, GlowsWhileHoveredOrOpen)
{
    LookAndFeelScope scope;
    MorrowgladeSettingsButton gear;
    SettingsButtonHighlight glow (gear);
    glow.setBounds (0, 0, 58, 38);
    EXPECT_TRUE (glow.image->getBounds().isEmpty());

    SyntheticMouse mouse (gear);
    gear.mouseEnter (mouse.at (5, 5));
    EXPECT_TRUE (glow.update (false));
    EXPECT_EQ (glow.image->getBounds(), glow.getLocalBounds());
    EXPECT_FALSE (glow.update (false)) << "nothing changed";

    // Set before the pointer leaves, so there is no moment without a reason to glow.
    gear.setToggleState (true, juce::dontSendNotification);
    gear.mouseExit (mouse.at (100, 100));
    glow.update (false);
    EXPECT_FALSE (glow.image->getBounds().isEmpty()) << "stays while the settings screen is open";

    gear.setToggleState (false, juce::dontSendNotification);
    // Both reasons are gone now, so update has to clear the image and report a change.
    EXPECT_TRUE (glow.update (false));
    EXPECT_TRUE (glow.image->getBounds().isEmpty());
}
