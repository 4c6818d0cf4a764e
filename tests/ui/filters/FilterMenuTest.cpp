/*
 * Drives the filter menu with mouse events sent through a real window and checks what they do to
 * the parameters, the marked button and the info pane. A rig holds the parameters, the menu and a
 * window that can host drags, and most tests press, move and release at points worked out from the
 * buttons. After parameters are written directly, the grid and the pane are updated by hand before
 * their state is read. The last test repeats opening and closing inside the plugin's own editor,
 * where the menu also hides the panel beneath it.
 */
#include "params/Params.h"
#include "params/VelaParamSelectors.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/browser/DragTestSupport.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/MorrowgladeAudioProcessorEditor.h"
#include "FilterMenuParts.h"
#include "ui/filters/FilterMenu.h"
#include "ui/shell/DesktopWindow.h"
#include "ui/shell/SettingsTestSupport.h"

#include <limits>

namespace
{
// The last argument of a mouse event tells which buttons are held. Passing one of these presses or
// drags, while passing 0 releases the button or merely moves the pointer.
constexpr int left = juce::ModifierKeys::leftButtonModifier;
constexpr int right = juce::ModifierKeys::rightButtonModifier;

/** Counts the change gestures a parameter opens. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // The counter listens from construction to destruction, so it must go before the parameter
    // does. In the tests it is declared after the rig that owns the parameter, which gives that
    // order.
    explicit GestureCounter (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
    ~GestureCounter() override { param.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    // Counts only the start of a gesture, so a complete begin and end pair adds one.
    void parameterGestureChanged (int, bool starting) override { begins += starting ? 1 : 0; }
    juce::AudioProcessorParameter& param;
    int begins = 0;
};

/** One instance's parameters with the menu open in a desktop window that hosts drags. */
struct MenuRig : FilterMenuParts
{
    MenuRig()
    {
        window.setSize (960, 300);
        window.addAndMakeVisible (menu);
        // The bounds have to be set before the menu is opened, because opening is what places the
        // menu there.
        menu.openBounds = { 0, 33, 960, 223 };
        showOnDesktop (window);
        menu.setOpen (true);
        // A component has a peer only once it is on the desktop, so this must come after the
        // window has been shown. The window owns the peer.
        peer = window.getPeer();
    }

    // Puts a tab and a filter order in force. The values are written straight into the parameters
    // without telling the host, and the two updates then bring the grid and the pane into line at
    // once instead of waiting for a later refresh.
    void select (int order, int tab)
    {
        params.filterOrder->value = order;
        params.selectedTab->value = tab;
        menu.grid.update (false);
        menu.infoPane.update (false);
    }

    double typeOf (int slot) const { return params.selectedFilter[slot]->get(); }

    /** A point inside a type's button, in window coordinates. */
    juce::Point<float> pointOn (int typeId, float dx = 20.0f, float dy = 10.0f)
    {
        // Call this only for types that have a button. For the others buttonFor returns null, and
        // getLocalPoint would then read the point as a screen position.
        auto* b = menu.grid.buttonFor (typeId);
        return window.getLocalPoint (b, juce::Point<float> (dx, dy));
    }

    // Each event is stamped 20 ms after the one before, so the times always rise, whatever the
    // real speed of the test.
    void mouse (juce::Point<float> pos, int mods) { sendMouseThroughPeer (*peer, pos, mods, t += 20); }

    void click (juce::Point<float> pos, int mods = left)
    {
        mouse (pos, mods);
        mouse (pos, 0);
    }

    // Members of the rig are destroyed before those of its base, so the window goes first, while
    // the menu it shows still exists.
    DragWindow window;
    juce::ComponentPeer* peer = nullptr;
    juce::int64 t = (juce::int64) juce::Time::getMillisecondCounter();
};
} // namespace

TEST (FilterMenu, OpensOverThePanelAreaAndLaysOutTwentySixButtonsColumnByColumn)
{
    MenuRig rig;
    auto& m = rig.menu;
    using R = juce::Rectangle<int>;
    EXPECT_EQ (m.getBounds(), R (0, 33, 960, 223));
    EXPECT_EQ (m.background.getBounds(), R (0, 0, 960, 223));
    // The children's bounds are relative to the menu, not the window. The grid is 741 wide, enough
    // for five columns of 148, though buttons fill only the first four.
    EXPECT_EQ (m.grid.getBounds(), R (2, 9, 741, 205));
    EXPECT_EQ (m.infoPane.getBounds(), R (755, 9, 207, 197));
    EXPECT_TRUE (m.hasKeyboardFocus (true)) << "opening moves the focus to the menu";

    // Rows are 29 pixels apart, so type 7 at y 174 is in the seventh row of its column and type 63
    // at y 116 in the fifth.
    ASSERT_EQ (m.grid.buttons.size(), 26u);
    // Column 0 starts with type 0, column 1 with 10, column 2 with 25; Bypass ends column 3; column 4 stays empty.
    const std::pair<int, R> places[] = { { 0, R (0, 0, 148, 29) },     { 7, R (0, 174, 148, 29) },
                                         { 10, R (148, 0, 148, 29) },  { 24, R (148, 174, 148, 29) },
                                         { 25, R (296, 0, 148, 29) },  { 41, R (444, 0, 148, 29) },
                                         { 63, R (444, 116, 148, 29) } };
    for (auto& [id, bounds] : places)
        EXPECT_EQ (rig.menu.grid.buttonFor (id)->getBounds(), bounds) << id;
    // A left edge below 592 keeps a button out of the fifth column.
    for (auto& b : m.grid.buttons)
        EXPECT_LT (b->getX(), 4 * 148) << b->name;
    EXPECT_EQ (m.grid.buttonFor (0)->name, "Swiss Army Knife");
    EXPECT_EQ ((int) m.grid.buttonFor (46)->getProperties()["filterID"], 46);
    // An id without a button gives null, so callers have to check before they use the result.
    EXPECT_EQ (m.grid.buttonFor (33), nullptr);

    m.close();
    // Closing shrinks the menu to nothing, and an empty component cannot catch clicks meant for
    // what lies beneath.
    EXPECT_TRUE (m.getBounds().isEmpty());
    EXPECT_TRUE (m.background.getBounds().isEmpty());
}

TEST (FilterMenu, ChoosingATypeSetsTheSlotUnderTheSelectedTabAndCloses)
{
    struct Case
    {
        int order, tab, type, slot;
    };
    // Order 2 puts slots 1, 0, 2 under the tabs; order 5 puts 2, 1, 0.
    const Case cases[] = { { 0, 1, 12, 1 }, { 2, 0, 27, 1 }, { 2, 2, 63, 2 }, { 5, 0, 41, 2 }, { 5, 2, 4, 0 } };

    MenuRig rig;
    for (auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "order " << c.order << " tab " << c.tab << " type " << c.type);
        rig.select (c.order, c.tab);
        // The choice in the previous row closed the menu, so it has to be opened again before its
        // buttons can be hit.
        rig.menu.setOpen (true);
        // Remembers all three slots, so the loop below can show that the click left the other two
        // alone.
        const double before[3] = { rig.typeOf (0), rig.typeOf (1), rig.typeOf (2) };
        // A new counter for each row, attached after the tab and order are set, counts only the
        // gestures of the clicks that follow.
        GestureCounter gestures (*rig.params.selectedFilter[c.slot]);

        rig.click (rig.pointOn (c.type));
        EXPECT_EQ (rig.typeOf (c.slot), c.type);
        EXPECT_EQ (gestures.begins, 1);
        for (int s = 0; s < 3; ++s)
            if (s != c.slot)
                EXPECT_EQ (rig.typeOf (s), before[s]) << "slot " << s;
        EXPECT_FALSE (rig.menu.getIsOpen());
        EXPECT_TRUE (rig.menu.getBounds().isEmpty());

        // The same type again: no change, no gesture, the menu still closes.
        rig.menu.setOpen (true);
        rig.click (rig.pointOn (c.type));
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_FALSE (rig.menu.getIsOpen());
    }
}

TEST (FilterMenu, OnlyAClickChoosesADragAwayOrAReleaseOutsideChoosesNothing)
{
    struct Case
    {
        const char* what;
        int mods;
        std::vector<juce::Point<float>> moves; // offsets from the press, in order
        bool chooses, drags;
        float pressY = 12.0f;
    };
    // The second move in the wobble row is exactly 8 pixels from the press and still counts as a
    // click. In the last row the press is at y 25 and the release at 31, outside the button but
    // only 6 pixels away, so no drag starts either.
    const Case cases[] = {
        { "plain click", left, {}, true, false },
        { "wobble within 8 pixels", left, { { 5, 3 }, { 8, 0 } }, true, false },
        { "right click", right, {}, true, false },
        { "drag beyond 8 pixels and back", left, { { 12, 0 }, { 20, 0 }, { 0, 0 } }, false, true },
        { "right drag", right, { { 12, 0 }, { 20, 0 }, { 0, 0 } }, false, false },
        { "release outside the button", left, { { 0, 3 }, { 0, 6 } }, false, false, 25.0f }, // below its 29 pixels
    };

    MenuRig rig;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Starts each row from type 1, so that a choice of type 12 is a real change and a row that
        // chooses nothing is seen to keep 1.
        rig.params.selectedFilter[0]->setRealValueNotifyingHost (1.0f);
        rig.select (0, 0);
        rig.menu.setOpen (true);
        const auto start = rig.pointOn (12, 20.0f, c.pressY);
        rig.mouse (start, c.mods);
        bool dragged = false;
        for (auto offset : c.moves)
        {
            rig.mouse (start + offset, c.mods);
            // The drag must be noted while the button is still down, since releasing it ends the
            // drag.
            dragged = dragged || rig.window.isDragAndDropActive();
        }
        // Releases where the last move ended, or at the press itself when the row has no moves.
        rig.mouse (start + (c.moves.empty() ? juce::Point<float>() : c.moves.back()), 0);
        // The end of a drag may need the message loop to run, so the test waits for it before
        // judging the result and before the next row presses again.
        EXPECT_TRUE (pumpUntil ([&rig] { return ! rig.window.isDragAndDropActive(); }));

        EXPECT_EQ (rig.typeOf (0), c.chooses ? 12.0 : 1.0);
        EXPECT_EQ (dragged, c.drags);
        EXPECT_EQ (rig.menu.getIsOpen(), ! c.chooses) << "only a choice closes the menu";
    }
}

TEST (FilterMenu, DraggingAButtonCarriesItsTypeToADropTarget)
{
    MenuRig rig;
    const auto start = rig.pointOn (35);
    rig.mouse (start, left);
    // The first move, at 10 pixels, already passes the 8 pixel limit; the second carries the drag
    // on.
    rig.mouse (start + juce::Point<float> (10, 0), left);
    rig.mouse (start + juce::Point<float> (20, 0), left);

    ASSERT_TRUE (rig.window.isDragAndDropActive());
    // The description is a fixed text that does not tell the type. A drop target has to read it
    // from the source button's filterID property, which is checked below.
    EXPECT_EQ (rig.window.getCurrentDragDescription().toString(), "filterMenuBtn");
    ASSERT_EQ (rig.window.source.getComponent(), rig.menu.grid.buttonFor (35));
    EXPECT_EQ ((int) rig.window.source->getProperties()["filterID"], 35);

    rig.mouse (start + juce::Point<float> (20, 0), 0);
    EXPECT_TRUE (pumpUntil ([&rig] { return ! rig.window.isDragAndDropActive(); }));
    EXPECT_TRUE (rig.menu.getIsOpen()) << "the menu stays open during and after a drag";
}

TEST (FilterMenu, TheMarkFollowsTabOrderAndTypeAndSkipsIdsWithoutAButton)
{
    MenuRig rig;
    auto& grid = rig.menu.grid;
    // Collects every marked button rather than the first, so comparing with a list of one id also
    // proves that no second button is marked.
    const auto marked = [&grid]
    {
        std::vector<int> ids;
        for (auto& b : grid.buttons)
            if (b->selected)
                ids.push_back (b->typeId);
        return ids;
    };

    // Three different types, one in each slot, so the marked id tells which slot the grid is
    // following.
    for (int s = 0; s < 3; ++s)
        rig.params.selectedFilter[s]->setRealValueNotifyingHost ((float) (s == 0 ? 2 : (s == 1 ? 19 : 36)));
    rig.select (0, 0);
    EXPECT_EQ (marked(), std::vector<int> { 2 });
    rig.select (2, 0); // slot 1 under the first tab
    EXPECT_EQ (marked(), std::vector<int> { 19 });
    EXPECT_EQ (grid.slot, 1);
    rig.select (2, 2);
    EXPECT_EQ (marked(), std::vector<int> { 36 });
    EXPECT_FALSE (grid.update (false)) << "nothing changed, nothing to do";

    // Values a preset or the host may leave: no button, nothing marked; a real type marks again.
    for (double v : { 33.0, 200.0, -4.0, std::numeric_limits<double>::quiet_NaN() })
    {
        // Written directly to the parameter, so the odd value arrives as it is, without passing
        // through the normal setter.
        rig.params.selectedFilter[2]->value = v;
        rig.select (2, 2);
        EXPECT_TRUE (marked().empty()) << v;
    }
    // Returning to a real type shows that a spell without a mark does not leave the grid stuck.
    rig.params.selectedFilter[2]->value = 8.0;
    rig.select (2, 2);
    EXPECT_EQ (marked(), std::vector<int> { 8 });

    // Tab and order values out of range stay inside the table.
    rig.params.selectedTab->value = 7.0;
    rig.params.filterOrder->value = -3.0;
    grid.update (false);
    EXPECT_EQ (grid.slot, 2);
}

TEST (FilterMenu, InfoPaneShowsTheHoveredTypeThenTheCurrentOne)
{
    MenuRig rig;
    auto& pane = rig.menu.infoPane;
    auto& catalogue = rig.params.filterCatalogue;
    rig.params.selectedFilter[1]->setRealValueNotifyingHost (12.0f);
    rig.select (0, 1);
    EXPECT_EQ (pane.nameText, "Vowel");

    // No button is held, so this only moves the pointer over the type and chooses nothing.
    rig.mouse (rig.pointOn (27), 0);
    // The hovered entry is kept as an index into the catalogue's definitions, not as a type id, so
    // the id has to be converted before the two are compared.
    EXPECT_EQ (rig.menu.hoveredIndex, catalogue.definitionIndexOf (27));
    pane.update (false);
    EXPECT_EQ (pane.nameText, "Strings");
    EXPECT_EQ (pane.descriptionText, catalogue.typeForId (27).description);
    EXPECT_EQ (pane.categoryText, catalogue.typeForId (27).category->name.toUpperCase());

    rig.select (0, 2); // another tab while still hovering: still the hovered type
    EXPECT_EQ (pane.nameText, "Strings");

    rig.mouse (rig.pointOn (41), 0); // the next button
    pane.update (false);
    EXPECT_EQ (pane.nameText, "Zozezidi");

    // The menu ends at y 33 + 223 = 256, so y 290 is below it. An index of -1 stands for no
    // hovered type.
    rig.mouse ({ 900.0f, 290.0f }, 0); // off the grid: the selected slot's type again
    EXPECT_EQ (rig.menu.hoveredIndex, -1);
    rig.select (0, 1);
    EXPECT_EQ (pane.nameText, "Vowel");

    // Ids without a type, and ids above 63, show the blank (Bypass) record.
    for (double v : { 33.0, 99.0 })
    {
        // The pane reads the slot under the selected tab, here slot 1 with order 0, so this is the
        // slot to change.
        rig.params.selectedFilter[1]->value = v;
        pane.update (false);
        EXPECT_EQ (pane.nameText, "Bypass") << v;
    }
}

TEST (FilterMenu, InfoPaneBadgesFollowTheTypesFlagsAndSitAfterTheirTexts)
{
    MenuRig rig;
    auto& pane = rig.menu.infoPane;
    EXPECT_EQ (pane.closeButton.getBounds(), juce::Rectangle<int> (178, 4, 14, 14));
    EXPECT_EQ (pane.badgeArea.getY(), 178.0f);
    EXPECT_EQ (pane.feature1CaptionArea.getY(), 138.0f);

    // These record which kinds of type the loop met. Without the check after it, a catalogue with,
    // say, no saturating types would let the badge tests pass without trying that case.
    bool sawSaturating = false, sawLinear = false, sawSelfResonating = false;
    for (auto& r : rig.params.filterCatalogue.definedTypes)
    {
        SCOPED_TRACE (r.name.toStdString());
        rig.params.selectedFilter[0]->setRealValueNotifyingHost ((float) r.id);
        rig.select (0, 0);
        EXPECT_EQ (pane.nameText, r.name);
        EXPECT_EQ (pane.badgeText, r.saturating ? "Saturating" : "Linear");
        EXPECT_EQ (pane.showSelfResonating, r.selfResonating);
        sawSaturating |= r.saturating;
        sawLinear |= ! r.saturating;
        sawSelfResonating |= r.selfResonating;

        // The badge drawing's box starts 11 pixels (stroke half-width less) after the end of the badge text.
        const float textEnd = pane.badgeArea.getX() + juce::Font (12.0f).getStringWidthFloat (pane.badgeText);
        EXPECT_NEAR (pane.badgeIconPath.getBounds().getX(), textEnd + 2.0f + 9.0f - 0.5f, 0.6f);
        EXPECT_FALSE (pane.selfResonatingIconPath.isEmpty()) << "laid out for every type";
        EXPECT_NEAR (pane.selfResonatingIconPath.getBounds().getCentreY(), pane.badgeArea.getCentreY(), 0.6f);
    }
    EXPECT_TRUE (sawSaturating && sawLinear && sawSelfResonating);

    // Feature values are each followed by two spaces.
    const auto& first = rig.params.filterCatalogue.definedTypes.front();
    rig.params.selectedFilter[0]->setRealValueNotifyingHost ((float) first.id);
    rig.select (0, 0);
    // The trailing spaces belong to the expected text: values x and y give "x  y  ", because the
    // join puts spaces only between them.
    EXPECT_EQ (pane.feature1Values, first.firstFeatureValues.joinIntoString ("  ") + "  ");
}

TEST (FilterMenu, CloseButtonAndPressesOutsideCloseThePressesInsideDoNot)
{
    MenuRig rig;
    // Covers y 260 to 300, just below the menu's end at 256, so that a press there lands on
    // another component. As it is declared after the rig, it is destroyed while the window still
    // exists.
    juce::Component outside;
    outside.setBounds (0, 260, 960, 40);
    rig.window.addAndMakeVisible (outside);
    // The true includes presses on nested children, so the menu hears of every press in the
    // window, also those outside its own bounds.
    rig.window.addMouseListener (&rig.menu, true); // as the main window does

    // Gaps, background, info pane: the menu stays open.
    for (auto p : { juce::Point<float> (870, 33 + 5), juce::Point<float> (700, 33 + 150), juce::Point<float> (800, 33 + 100) })
    {
        rig.click (p);
        EXPECT_TRUE (rig.menu.getIsOpen()) << p.toString();
    }

    rig.click ({ 100, 280 });
    EXPECT_FALSE (rig.menu.getIsOpen());

    rig.menu.setOpen (true);
    // The close button is 14 pixels square, so (7, 7) is its middle.
    rig.click (rig.window.getLocalPoint (&rig.menu.infoPane.closeButton, juce::Point<float> (7, 7)));
    EXPECT_FALSE (rig.menu.getIsOpen());
    rig.window.removeMouseListener (&rig.menu);
}

TEST (FilterMenu, InTheMainWindowItHidesThePanelWhileOpenAndAPressElsewhereClosesIt)
{
    MorrowgladeAudioProcessor processor;
    processor.setFileDialogs (std::make_unique<FakeFileDialogs>());
    // The editor is declared after the processor and so destroyed before it, as JUCE requires.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    // The cast is not checked at run time, so it relies on createEditor returning exactly this
    // editor class.
    auto& window = static_cast<MorrowgladeAudioProcessorEditor&> (*editor).mainWindow;
    auto& menu = window.filterMenu;
    showOnDesktop (*editor);
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    EXPECT_TRUE (menu.getBounds().isEmpty()) << "closed at the start";
    EXPECT_EQ (menu.filtersUI, &window.filtersUI);
    menu.setOpen (true);
    EXPECT_EQ (menu.getBounds(), juce::Rectangle<int> (0, 33, 960, 223));
    EXPECT_FALSE (window.filtersUI.isVisible());
    EXPECT_TRUE (menu.hasKeyboardFocus (true));
    EXPECT_EQ (menu.getParentComponent(), &window.mainContent);
    // Children with a higher index are drawn in front, so this shows that the open menu lies above
    // the modulation area.
    EXPECT_GT (window.mainContent.getIndexOfChildComponent (&menu),
               window.mainContent.getIndexOfChildComponent (&window.modulationArea));

    auto t = (juce::int64) juce::Time::getMillisecondCounter();
    // Clicks at a point given in the component's own coordinates. The peer belongs to the editor,
    // so the point is first converted to the editor's coordinates.
    const auto click = [&] (juce::Component& c, juce::Point<int> at)
    {
        const auto p = editor->getLocalPoint (&c, at).toFloat();
        sendMouseThroughPeer (*peer, p, left, t += 20);
        sendMouseThroughPeer (*peer, p, 0, t += 20);
    };

    // The grid's buttons end at x 592, so x 700 hits the menu without hitting a button.
    click (menu.grid, { 700, 100 }); // the empty fifth column
    EXPECT_TRUE (menu.getIsOpen());

    click (window.modulationArea, { 400, 100 });
    EXPECT_FALSE (menu.getIsOpen());
    EXPECT_TRUE (window.filtersUI.isVisible());
    EXPECT_TRUE (menu.getBounds().isEmpty());
}
