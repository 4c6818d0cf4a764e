/*
 * Clicks the parameter buttons with synthetic events and checks the value each click leaves and
 * the begin and end marks it sends to a GestureRecorder. A recorder listens to the parameter, not
 * to the button, so it also sees what a button does while being hidden or destroyed. Recorders are
 * declared after their parameter and die first, which is why each test removes its own before
 * returning. The last test covers the layout and drawing of the icon buttons.
 */
#include "SyntheticMouse.h"
#include "params/GestureRecorder.h"
#include "ui/controls/ParameterButtons.h"

#include <gtest/gtest.h>

namespace
{
using M = SyntheticMouse;

// Sends full press and release pairs and notes the value after each release, so the result has one
// entry per click. The position is arbitrary, as the handlers are called directly.
std::vector<double> clickTimes (BasicButton& button, VelaParam& p, int clicks, int mods = M::left)
{
    SyntheticMouse mouse (button);
    std::vector<double> seen;
    for (int i = 0; i < clicks; ++i)
    {
        button.mouseDown (mouse.press (5, 5, mods));
        button.mouseUp (mouse.at (5, 5, mods));
        seen.push_back (p.get());
    }
    return seen;
}
} // namespace

TEST (BasicButton, StepModeCyclesAndWraps)
{
    VelaParam twoState ("Two", "", "", 0.0);
    BasicButton two (&twoState, false);
    // With no range given the parameter has two states, so the third click is back at 1.
    EXPECT_EQ (clickTimes (two, twoState, 3), (std::vector<double> { 1, 0, 1 }));

    VelaParam fourState ("Four", "", { 0.0, 3.0 }, "", 0.0);
    BasicButton four (&fourState, false);
    GestureRecorder rec;
    fourState.addListener (&rec);
    // The range 0 to 3 gives four states, and the click at 3 wraps to 0.
    EXPECT_EQ (clickTimes (four, fourState, 4), (std::vector<double> { 1, 2, 3, 0 }));
    EXPECT_EQ (rec.gestures.size(), 8u); // each click one complete gesture

    // Right clicks neither step nor open a gesture: the value stays 0 and the count stays at 8.
    EXPECT_EQ (clickTimes (four, fourState, 2, M::right), (std::vector<double> { 0, 0 }));
    EXPECT_EQ (rec.gestures.size(), 8u);
    fourState.removeListener (&rec);
}

TEST (BasicButton, ToggleModeFlipsAroundTheMiddle)
{
    VelaParam p ("T", "", "", 0.5);
    BasicButton toggle (&p, true);
    GestureRecorder rec;
    p.addListener (&rec);
    // Exactly 0.5 still counts as off, so the first click goes to 1. The 0.51 set below counts as
    // on and goes to 0.
    EXPECT_EQ (clickTimes (toggle, p, 1), (std::vector<double> { 1.0 }));
    p.setValue (0.51f);
    EXPECT_EQ (clickTimes (toggle, p, 1), (std::vector<double> { 0.0 }));
    // The setValue() between the clicks leaves no mark: the four entries are the begin and end of
    // the two clicks.
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false, true, false }));
    p.removeListener (&rec);
}

TEST (BasicButton, RepaintsOnlyWhenTheRoundedStateChanges)
{
    VelaParam p ("T", "", "", 0.0);
    BasicButton button (&p, false);
    EXPECT_EQ (button.getTooltip(), p.getLabel());
    EXPECT_EQ ((int) button.getProperties()["pIndex"], p.getParameterIndex());
    p.setValue (0.6f);
    // update() returns whether the rounded state changed. 0.6 rounds to 1, a change from 0; 0.7
    // rounds to 1 again, so there is nothing to repaint.
    EXPECT_TRUE (button.update (false));
    EXPECT_EQ (button.cachedState, 1);
    p.setValue (0.7f);
    EXPECT_FALSE (button.update (false));
    // NaN cannot be rounded to a state. It is taken as 0, which is a change from 1.
    p.value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE (button.update (false));
    EXPECT_EQ (button.cachedState, 0);
}

TEST (PanicButton, HeldIsOneAndAnyReleaseLetsGo)
{
    VelaParam panic ("Panic", "", "", 0.0);
    GestureRecorder rec;
    panic.addListener (&rec);
    {
        // The button has its own block so that it can be destroyed while held, with the parameter
        // and recorder still alive to show the release.
        PanicButton button (&panic);
        SyntheticMouse mouse (button);
        EXPECT_EQ (button.getTooltip(), "Stop tail");

        button.mouseDown (mouse.press (5, 5));
        EXPECT_DOUBLE_EQ (panic.get(), 1.0);
        button.mouseUp (mouse.at (5, 5, M::right)); // the release's modifiers changed: still lets go
        EXPECT_DOUBLE_EQ (panic.get(), 0.0);

        button.mouseDown (mouse.press (5, 5, M::right));
        button.mouseUp (mouse.at (5, 5, M::right));
        EXPECT_DOUBLE_EQ (panic.get(), 0.0);

        // JUCE components start out invisible, and hiding one that is already hidden is no change.
        // It has to be shown first for the hide below to count.
        button.setVisible (true);
        button.mouseDown (mouse.press (5, 5));
        button.setVisible (false); // hidden while held
        EXPECT_DOUBLE_EQ (panic.get(), 0.0);

        button.mouseDown (mouse.press (5, 5)); // deleted while held
    }
    EXPECT_DOUBLE_EQ (panic.get(), 0.0);
    // Twelve entries fit a press and a release that are each a complete gesture: four entries for
    // each of the three left-button holds, and none for the right click.
    EXPECT_EQ (rec.gestures.size(), 12u);
    panic.removeListener (&rec);
}

TEST (ParameterButtons, DrawWithoutADisplay)
{
    VelaParam power ("Power", "", "", 1.0);
    BypassButton bypass (&power);
    bypass.setBounds (0, 0, 40, 24);
    // Only the width shapes the icon; the shape follows both sides.
    EXPECT_NEAR (bypass.iconPath.getBounds().getCentreX(), 20.0f, 1.0f);
    EXPECT_NEAR (bypass.shapePath.getBounds().getHeight(), 23.0f, 0.1f);
    // Pure red in the slot used for the lit state makes the pixel test below clear. The parameter
    // is at 1, so the icon is drawn lit.
    bypass.colourSlots.setSlotColour (1, 1, juce::Colours::red);
    const auto image = bypass.createComponentSnapshot (bypass.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (image.getPixelAt (20, 11).getRed(), 255); // the icon's stem, lit

    CloseButton close;
    close.setBounds (0, 0, 16, 16);
    EXPECT_EQ (close.getName(), "Close");
    EXPECT_FALSE (close.crossPath.isEmpty());

    MonocolorIconButton icon ("Init");
    icon.inset = 3.0f;
    icon.icon.addRectangle (0.0f, 0.0f, 100.0f, 50.0f);
    icon.setBounds (0, 0, 26, 26);
    // An inset of 3 leaves 20 of the 26 px. The 100 x 50 icon shrinks to 20 x 10 with its
    // proportions kept, and is centred at y = (26 - 10) / 2 = 8.
    EXPECT_EQ (icon.icon.getBounds(), juce::Rectangle<float> (3.0f, 8.0f, 20.0f, 10.0f));
    icon.setBounds (0, 0, 26, 26); // refitted from its own bounds: stable
    EXPECT_EQ (icon.icon.getBounds(), juce::Rectangle<float> (3.0f, 8.0f, 20.0f, 10.0f));

    MonocolorIconButton tiny ("Tiny");
    tiny.inset = 20.0f;
    tiny.icon.addRectangle (0.0f, 0.0f, 100.0f, 50.0f);
    tiny.setBounds (0, 0, 26, 26);
    // Insets of 20 on both sides exceed the 26 px, so no area is left to fit into and the icon
    // keeps its original bounds.
    EXPECT_EQ (tiny.icon.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 50.0f));
}
