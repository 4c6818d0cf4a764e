/*
 * Drives a strip of three filter tabs with synthetic mouse events sent through a window's peer,
 * then checks the parameters and the tabs' own state. A tab's index is a position in the chain,
 * and the order parameter decides which filter slot stands there, so several tests use orders
 * where the two differ. Gestures change parameters, and tab fields such as slot follow when
 * polled, so pollAll has to run between a parameter change and a check of those fields.
 */
#include "harness/MessagePump.h"
#include "params/Params.h"
#include "params/VelaParamSelectors.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/browser/DragTestSupport.h"
#include "ui/controls/SyntheticMouse.h"
#include "FilterMenuParts.h"
#include "ui/filters/FilterMenu.h"
#include "ui/filters/FilterTabs.h"
#include "ui/shell/DesktopWindow.h"
#include "ui/shell/SettingsTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr int left = juce::ModifierKeys::leftButtonModifier;
constexpr int right = juce::ModifierKeys::rightButtonModifier;
constexpr int alt = juce::ModifierKeys::altModifier;
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;

// Slot at each chain position, by order value. Order 3 is { 1, 2, 0 }: tab 0 shows slot 1, tab 1
// slot 2 and tab 2 slot 0.
constexpr int orderRows[6][3] = { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } };

/** The strip as the main window builds it, with the filter menu, in a desktop window hosting drags
    that ends every tab's drag state like the main window does. */
struct TabsWindow : DragWindow
{
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails&) override
    {
        if (tabs != nullptr)
            tabs->dragOperationEnded();
    }
    FilterTabs* tabs = nullptr;
};

// The parameters, order table and menu come from the base, so they exist before the strip is built
// on them and outlive both strip and window.
struct TabsRig : FilterMenuParts
{
    TabsRig()
    {
        window.tabs = &strip;
        window.setSize (960, 300);
        menu.openBounds = { 0, 33, 960, 223 };
        window.addAndMakeVisible (menu);
        window.addAndMakeVisible (strip);
        strip.build (params, &orderTable, &menu);
        strip.setBounds (0, 0, 695, 54);
        showOnDesktop (window);
        peer = window.getPeer();
    }

    FilterTab& tab (int i) { return *strip.tabs[(size_t) i]; }

    // Runs the polls by hand so a test sees new parameter values at once: the strip first, then
    // each tab and its power button.
    void pollAll()
    {
        strip.update (false);
        for (auto& t : strip.tabs)
        {
            t->update (false);
            t->powerButton.update (false);
        }
    }

    /** A point in window coordinates on a tab's body (left of the arrows) or its arrows. */
    juce::Point<float> body (int i) { return window.getLocalPoint (&tab (i), juce::Point<float> (60.0f, 18.0f)); }
    juce::Point<float> arrow (int i, bool next)
    {
        auto& t = tab (i);
        return window.getLocalPoint (&t, (next ? t.nextArrow : t.previousArrow).area.getCentre());
    }

    // Each event is stamped 20 ms after the one before, so event time advances evenly however fast
    // the test runs.
    void mouse (juce::Point<float> pos, int mods) { sendMouseThroughPeer (*peer, pos, mods, time += 20); }
    // Move, press, release. The release clears only the button bits, so left | ctrl is let go as
    // ctrl alone, with the key still held.
    void click (juce::Point<float> pos, int mods = left)
    {
        mouse (pos, 0);
        mouse (pos, mods);
        mouse (pos, mods & ~(left | right));
        pollAll();
    }

    /** Drags from one point to another in steps, releasing there (modifiers held throughout). */
    void dragTo (juce::Point<float> from, juce::Point<float> to, int mods = 0)
    {
        mouse (from, mods);
        mouse (from, left | mods);
        // The last step, 6/6, reaches the target with the button still down, so the drag is over
        // it before the release.
        for (int i = 1; i <= 6; ++i)
            mouse (from + (to - from) * ((float) i / 6.0f), left | mods);
        // The drop reads the keys held at that moment.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (mods);
        mouse (to, mods);
        // The drag can outlast the release event, so messages are pumped until the window reports
        // none active. Only then are the held keys cleared, which keeps alt out of the next
        // gesture.
        pumpUntil ([this] { return ! window.isDragAndDropActive(); });
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        pollAll();
    }

    int typeOf (int slot) const { return (int) params.selectedFilter[slot]->get(); }

    // Declared before the window and so destroyed after it, which keeps the window's pointer to
    // the strip valid for the window's whole life.
    FilterTabs strip { params.selectedTab };
    TabsWindow window;
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = (juce::int64) juce::Time::getMillisecondCounter();
};
} // namespace

TEST (FilterTabs, EachTabShowsTheSlotOfItsChainPositionAndAClickSelectsIt)
{
    TabsRig rig;
    // 460 + 235 = 695, so the last tab ends at the right edge the rig gave the strip, and takes
    // its full height of 54.
    EXPECT_EQ (rig.tab (2).getBounds(), juce::Rectangle<int> (460, 0, 235, 54));
    EXPECT_FALSE (rig.strip.hitTest (20, 10)) << "the left end goes to what lies below";
    EXPECT_FALSE (rig.strip.hitTest (100, 40)) << "so does the bottom edge";
    EXPECT_TRUE (rig.strip.hitTest (100, 10));

    for (int order = 0; order < 6; ++order)
    {
        rig.params.filterOrder->value = order;
        rig.pollAll();
        for (int t = 0; t < 3; ++t)
        {
            const int slot = orderRows[order][t];
            EXPECT_EQ (rig.tab (t).slot, slot) << order << t;
            EXPECT_EQ (rig.tab (t).powerButton.slot, slot);
            EXPECT_EQ ((int) rig.tab (t).getProperties()["pIndex"], rig.params.selectedFilter[slot]->getParameterIndex());
        }
    }

    // Order 3 is { 1, 2, 0 }, so tab 1 shows slot 2. The selection still becomes 1: selectedTab
    // holds a chain position, not a slot.
    rig.params.filterOrder->value = 3.0;
    rig.click (rig.body (1));
    EXPECT_EQ (rig.params.selectedTab->get(), 1.0);
    EXPECT_TRUE (rig.tab (1).isSelected);
    EXPECT_EQ (rig.strip.background.getIndex(), 1) << "the strip raises the selected tab";
    EXPECT_FALSE (rig.menu.getIsOpen());

    // A click on the selected tab opens the menu, the next one closes it; another tab closes and selects.
    rig.click (rig.body (1));
    EXPECT_TRUE (rig.menu.getIsOpen());
    rig.click (rig.body (1));
    EXPECT_FALSE (rig.menu.getIsOpen());
    rig.click (rig.body (1));
    rig.click (rig.body (2));
    EXPECT_FALSE (rig.menu.getIsOpen());
    EXPECT_EQ (rig.params.selectedTab->get(), 2.0);

    // A learn click changes nothing; ctrl is the command key here and clicks normally.
    rig.click (rig.body (0), right);
    EXPECT_EQ (rig.params.selectedTab->get(), 2.0);
    rig.click (rig.body (0), left | ctrl);
    EXPECT_EQ (rig.params.selectedTab->get(), 0.0);
}

TEST (FilterTabs, ArrowsStepThroughTheDefinedTypesAndWrapAtBothEnds)
{
    TabsRig rig;
    const auto& defined = rig.params.filterCatalogue.definedTypes;
    const int first = defined.front().id, last = defined.back().id;
    rig.params.filterOrder->value = 4.0; // tab 1 shows slot 0
    rig.pollAll();

    struct Case
    {
        int from;
        bool next;
        int to;
    };
    // The expected neighbours come from the catalogue's list and not from id plus or minus one,
    // since an arrow steps by place in that list.
    const Case cases[] = {
        { first, false, last }, { last, true, first }, { first, true, defined[1].id }, { last, false, defined[defined.size() - 2].id },
    };
    for (const auto& c : cases)
    {
        rig.params.selectedFilter[0]->setRealValueWithGesture ((float) c.from);
        rig.pollAll();
        rig.click (rig.arrow (1, c.next));
        EXPECT_EQ (rig.typeOf (0), c.to) << c.from << (c.next ? " next" : " previous");
        EXPECT_EQ (rig.typeOf (1), 0) << "other slots keep their type";
        EXPECT_GE (rig.params.filterCatalogue.definitionIndexOf (rig.typeOf (0)), 0) << "never an id outside the catalogue";
    }
}

TEST (FilterTabs, PowerButtonShowsTheSlotNumberAndSwitchesThatSlot)
{
    TabsRig rig;
    rig.params.filterOrder->value = 2.0; // "213"
    rig.pollAll();
    auto& button = rig.tab (0).powerButton;
    EXPECT_EQ (button.slot, 1);
    const auto centre = rig.window.getLocalPoint (&button, button.getLocalBounds().getCentre().toFloat());

    // States are compared as on or off around 0.5 and against the one found here, so the test
    // holds whichever way the switch starts.
    const double before = rig.params.filterPower[1]->get();
    rig.click (centre);
    EXPECT_NE (rig.params.filterPower[1]->get() > 0.5, before > 0.5);
    EXPECT_EQ (rig.tab (0).powerOn, rig.params.filterPower[1]->get() > 0.5) << "the tab follows on its poll";
    rig.click (centre, right);
    EXPECT_NE (rig.params.filterPower[1]->get() > 0.5, before > 0.5) << "a learn click leaves it";
    rig.click (centre);
    EXPECT_EQ (rig.params.filterPower[1]->get() > 0.5, before > 0.5);
}

TEST (FilterTabs, DraggingATabSwapsChainPositionsAndOneUndoRestoresOrderAndSelection)
{
    TabsRig rig;
    // Order 0 is { 0, 1, 2 }; exchanging positions 0 and 2 gives { 2, 1, 0 }, order 5. Order 3, {
    // 1, 2, 0 }, becomes the same row when positions 1 and 0 trade. Row 7 gives -1 instead of
    // being clamped as the table's lookups are.
    EXPECT_EQ (FilterTab::exchangedOrder (rig.orderTable, 0, 0, 2), 5);
    EXPECT_EQ (FilterTab::exchangedOrder (rig.orderTable, 3, 1, 0), 5);
    EXPECT_EQ (FilterTab::exchangedOrder (rig.orderTable, 7, 0, 1), -1);

    rig.params.selectedTab->setRealValueWithGesture (0.0f);
    // Drops the setup gesture from the history, so the undo below takes back the drag and not the
    // selection made here.
    rig.processor.getUndoManager().clearUndoHistory();
    rig.pollAll();

    rig.dragTo (rig.body (0), rig.body (2));
    EXPECT_EQ (rig.params.filterOrder->get(), 5.0);
    EXPECT_EQ (rig.params.selectedTab->get(), 2.0) << "the selection follows the moved filter";
    EXPECT_EQ (rig.tab (2).slot, 0);
    for (int t = 0; t < 3; ++t)
        EXPECT_FALSE (rig.tab (t).dragHover || rig.tab (t).dragSource);

    ASSERT_TRUE (rig.processor.getUndoManager().canUndo());
    rig.processor.getUndoManager().undo();
    EXPECT_EQ (rig.params.filterOrder->get(), 0.0);

    // A short move is a click, not a drag; a drop outside every tab changes nothing.
    rig.dragTo (rig.body (1), rig.body (1) + juce::Point<float> (6.0f, 0.0f));
    EXPECT_EQ (rig.params.filterOrder->get(), 0.0);
    rig.dragTo (rig.body (0), { 400.0f, 200.0f });
    EXPECT_EQ (rig.params.filterOrder->get(), 0.0);
    rig.dragTo (rig.body (0), rig.body (0) + juce::Point<float> (40.0f, 0.0f));
    EXPECT_EQ (rig.params.filterOrder->get(), 0.0) << "a tab dropped on itself";
}

TEST (FilterTabs, AltDragCopiesTheWholeSlotWithoutChangingOrderOrSelection)
{
    TabsRig rig;
    auto& p = rig.params;
    const int type = p.filterCatalogue.definedTypes[3].id;
    p.selectedFilter[0]->setRealValueWithGesture ((float) type);
    p.filterCutoff[0]->setValueWithGesture (0.3f);
    p.filterWet[0]->setValueWithGesture (0.6f);
    p.filterCutoffMod[0][4][0]->setValueWithGesture (0.9f);
    p.filterPanMod[0][2][0]->setValueWithGesture (0.2f);
    p.selectedTab->setRealValueWithGesture (1.0f);
    // Lets messages queued by the setup run before the history is cleared, so that the undo below
    // meets the copy and not the setup.
    pumpMessages (50);
    rig.processor.getUndoManager().clearUndoHistory();
    rig.pollAll();

    // In order 0 tab and slot numbers agree, so this copies slot 0 to slot 2. The selected tab 1
    // is neither end of the drag, so a selection that moved with it would show.
    rig.dragTo (rig.body (0), rig.body (2), alt);
    EXPECT_EQ (rig.typeOf (2), type);
    EXPECT_FLOAT_EQ (p.filterCutoff[2]->getValue(), 0.3f);
    EXPECT_FLOAT_EQ (p.filterWet[2]->getValue(), 0.6f);
    EXPECT_FLOAT_EQ (p.filterCutoffMod[2][4][0]->getValue(), p.filterCutoffMod[0][4][0]->getValue());
    EXPECT_FLOAT_EQ (p.filterPanMod[2][2][0]->getValue(), p.filterPanMod[0][2][0]->getValue());
    EXPECT_EQ (p.filterOrder->get(), 0.0);
    EXPECT_EQ (p.selectedTab->get(), 1.0);
    EXPECT_EQ (rig.typeOf (1), 0) << "the slot between is untouched";

    ASSERT_TRUE (rig.processor.getUndoManager().canUndo());
    rig.processor.getUndoManager().undo();
    EXPECT_NE (rig.typeOf (2), type) << "one undo takes the copy back";
}

TEST (FilterTabs, ATypeDroppedFromTheMenuSetsThatTabsSlotAndOtherDropsDoNothing)
{
    TabsRig rig;
    rig.params.filterOrder->value = 1.0; // tab 2 shows slot 1
    rig.pollAll();

    // A bare component with a filterID property stands in for a menu button, and the drop handlers
    // are called directly, without a mouse. It has to outlive the drag details that refer to it.
    juce::Component button;
    button.getProperties().set ("filterID", 63);
    auto& target = rig.tab (2);
    const juce::DragAndDropTarget::SourceDetails menuDrop { "filterMenuBtn", &button, {} };
    ASSERT_TRUE (target.isInterestedInDragSource (menuDrop));
    target.itemDragEnter (menuDrop);
    EXPECT_TRUE (target.dragHover);
    target.itemDropped (menuDrop);
    EXPECT_EQ (rig.typeOf (1), 63) << "Bypass";
    EXPECT_FALSE (target.dragHover);

    // JUCE asks isInterestedInDragSource first and would not deliver this drop. Calling
    // itemDropped anyway shows that the handler ignores such a source by itself.
    const juce::DragAndDropTarget::SourceDetails other { "somethingElse", &button, {} };
    EXPECT_FALSE (target.isInterestedInDragSource (other));
    target.itemDropped (other);
    // Described as a tab, but its component carries only filterID, so nothing says which tab to
    // exchange with.
    const juce::DragAndDropTarget::SourceDetails noIndex { "filterTab", &button, {} };
    target.itemDropped (noIndex);
    // A null component is what a drop finds when the dragged component was deleted during the
    // drag.
    const juce::DragAndDropTarget::SourceDetails gone { "filterTab", nullptr, {} };
    target.itemDropped (gone);
    EXPECT_EQ (rig.params.filterOrder->get(), 1.0);
    EXPECT_EQ (rig.typeOf (1), 63);
}
