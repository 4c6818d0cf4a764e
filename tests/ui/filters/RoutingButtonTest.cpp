/*
 * Exercises the filter routing selector through synthetic mouse events and reads back the
 * parameter, the diagram and the popup menu. A press steps the routing or opens the menu,
 * depending on where it lands. Button and menu take up parameter changes when update polls them,
 * so a test that writes a parameter directly has to call update before it checks the view. The
 * diagram data is tested on its own first, without a window.
 */
#include "params/Params.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/filters/RoutingButton.h"
#include "ui/shell/DesktopWindow.h"
#include "ui/shell/PopupDisplay.h"
#include "ui/shell/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** The button in a window that hosts the popup layer, as in the main window. */
struct RoutingRig
{
    RoutingRig()
    {
        window.setSize (960, 300);
        display.setBounds (0, 0, 960, 300);
        // The popup layer is added after the button, so it lies above it and an open menu is not
        // covered.
        window.addAndMakeVisible (button);
        window.addAndMakeVisible (display);
        button.setBounds (662, 0, 146, 36);
        showOnDesktop (window);
    }

    /** Hover then press at x (button coordinates), as the mouse would. */
    void pressAt (float x, int mods = SyntheticMouse::left)
    {
        SyntheticMouse m (button);
        button.mouseMove (m.at (x, 18.0f));
        button.mouseDown (m.press (x, 18.0f, mods));
        button.mouseUp (m.at (x, 18.0f));
        // Does by hand what a regular poll would do: update takes up the changed parameter and
        // tells whether to repaint.
        if (button.update (false))
            button.repaint();
    }

    // Null when no popup is open and also when the open one has another type, as dynamic_cast
    // passes null through.
    FilterRoutingMenu* menu() const { return dynamic_cast<FilterRoutingMenu*> (display.getCurrentPopup()); }

    // The member order matters: the button is built from the display and the parameters, so they
    // come before it and are destroyed after it.
    LookAndFeelScope scope;
    MorrowgladeAudioProcessor processor;
    Params& params = processor.getParams();
    juce::Component window;
    PopupDisplay display;
    FilterRoutingButton button { &display, params.filterRouting, params.filterOrder };
};
} // namespace

TEST (RoutingDiagrams, FiveDiagramsWithThreeCirclesInTheDesignBoxNumberedByOrder)
{
    RoutingDiagrams d;
    buildRoutingDiagrams (d);
    ASSERT_EQ (d.paths.size(), 5u);
    ASSERT_EQ (d.numberAreas.size(), 5u);
    EXPECT_EQ (d.orderLabels, (std::vector<juce::String> { "123", "132", "213", "231", "312", "321" }));
    for (int r = 0; r < 5; ++r)
    {
        const auto bounds = d.paths[(size_t) r].getBounds();
        EXPECT_GE (bounds.getX(), 0.0f);
        EXPECT_LE (bounds.getRight(), 64.0f);
        EXPECT_LE (bounds.getBottom(), 40.0f);
        ASSERT_EQ (d.numberAreas[(size_t) r].size(), 3u);
        // The arguments are routing and order index: the same diagram labelled "123" and "213" has
        // to give different paths.
        EXPECT_NE (buildRoutingOptionIcon (d, r, 0).toString(), buildRoutingOptionIcon (d, r, 2).toString())
            << "the digits follow the order";
    }
    // Routing 2: the first circle sits on the input line, the second above the third.
    EXPECT_LT (d.numberAreas[2][0].getX(), d.numberAreas[2][1].getX());
    EXPECT_LT (d.numberAreas[2][1].getY(), d.numberAreas[2][2].getY());
    // Routings run from 0 to 4 and orders from 0 to 5; an index one past either end gives an empty
    // path.
    EXPECT_TRUE (buildRoutingOptionIcon (d, 5, 0).isEmpty());
    EXPECT_TRUE (buildRoutingOptionIcon (d, 0, 6).isEmpty());
}

TEST (FilterRoutingButton, ChevronsCycleTheFiveRoutingsBothWays)
{
    RoutingRig rig;
    EXPECT_EQ (rig.button.diagramArea, juce::Rectangle<float> (49.0f, 1.0f, 48.0f, 36.0f));
    EXPECT_EQ ((int) rig.button.getProperties()["pIndex"], rig.params.filterRouting->getParameterIndex());

    // The diagram covers x 49 to 97, so 120 hits the chevron to its right. Starting from 0, the
    // fifth press wraps from 4 back to 0.
    const int forward[] = { 1, 2, 3, 4, 0 };
    for (int expected : forward)
    {
        rig.pressAt (120.0f);
        EXPECT_EQ (rig.params.filterRouting->get(), (double) expected);
        EXPECT_EQ (rig.button.routing, expected);
    }
    // Going back, the wrap comes first: 0 steps to 4.
    const int backward[] = { 4, 3, 2, 1, 0 };
    for (int expected : backward)
    {
        rig.pressAt (25.0f);
        EXPECT_EQ (rig.params.filterRouting->get(), (double) expected);
    }
    rig.pressAt (25.0f, SyntheticMouse::right);
    EXPECT_EQ (rig.params.filterRouting->get(), 0.0) << "a learn click steps nothing";

    // The numbers follow the chain order on the next poll.
    const auto before = rig.button.diagramPath.toString();
    // Written past the button, so the diagram keeps its old digits until update sees order 2,
    // "213".
    rig.params.filterOrder->value = 2.0;
    EXPECT_TRUE (rig.button.update (false));
    EXPECT_NE (rig.button.diagramPath.toString(), before);
}

TEST (FilterRoutingButton, TheDiagramOpensAMenuOfFiveWhoseOptionsSetTheRouting)
{
    RoutingRig rig;
    rig.params.filterRouting->value = 3.0;
    rig.button.update (false);

    // 73 is the middle of the diagram area, 49 + 48 / 2.
    rig.pressAt (73.0f);
    auto* menu = rig.menu();
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (rig.display.getLastPopupName(), "FilterRouting");
    EXPECT_EQ (menu->getName(), "filterRoutingMenu");
    EXPECT_EQ (menu->getWidth(), 362);
    EXPECT_TRUE (rig.button.popupOpen);
    ASSERT_EQ (menu->options.size(), 5u);
    // Five options of 72 plus a border of 1 on both sides make the width 362, so the fifth starts
    // at 1 + 4 * 72 = 289.
    EXPECT_EQ (menu->options[4]->getBounds(), juce::Rectangle<int> (289, 1, 72, 60));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (menu->options[(size_t) i]->selected, i == 3);

    SyntheticMouse m (*menu->options[1]);
    menu->options[1]->mouseDown (m.press (10.0f, 10.0f));
    EXPECT_EQ (rig.params.filterRouting->get(), 1.0);
    // The press sets the parameter; the menu moves its selection mark on its own poll, which
    // reports the change.
    EXPECT_TRUE (menu->update (false));
    EXPECT_TRUE (menu->options[1]->selected);
    EXPECT_FALSE (menu->options[3]->selected);
    EXPECT_EQ (rig.menu(), menu) << "the menu stays open";

    // A second press on the diagram while the menu is open opens no second one.
    rig.pressAt (73.0f);
    EXPECT_EQ (rig.menu(), menu);

    // The open menu keeps the numbers of the order it was opened with.
    EXPECT_EQ (menu->order, 0);
    rig.params.filterOrder->value = 4.0;
    menu->update (false);
    EXPECT_EQ (menu->order, 0);
}
