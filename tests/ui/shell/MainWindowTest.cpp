/*
 * Opens real editors on real processors and checks the main window as a user meets it: layout,
 * stacking, hit testing, painting, tooltips and the pace of the shared timer. Most tests get their
 * window from a fixture, act on its controls, let the message loop run and then read back
 * component state, processor state or pixels of a snapshot. The message loop matters because a
 * triggered click is only posted and has no effect until messages are pumped. Tests that need
 * focus, a peer or a display put the editor on the desktop first and take it off before the
 * fixture goes.
 */
#include "DesktopWindow.h"
#include "EditorInstance.h"

#include "ui/controls/SyntheticMouse.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The order of the members matters: the window reference comes from opening the instance, and the
// bar from that window. Both refer into the editor, so a test that deletes the editor must not use
// them afterwards.
struct MainWindowRig : testing::Test
{
    Instance instance;
    MainWindow& window = instance.open()->mainWindow;
    BottomUIBar& bar = window.bottomBar;
    PresetBrowserState& browser = instance.processor.getPresetBrowserState();

    // Spaces are dropped because the text is rebuilt from laid out glyphs; expected strings with
    // spaces in them must be stripped the same way.
    juce::String statusText() { return glyphText (bar.statusBar.glyphs).removeCharacters (" "); }
};
} // namespace

TEST (MainWindowShared, TwoEditorsShareOneLookAndFeelAndSkinsUntilTheLastCloses)
{
    Instance first, second;
    auto* a = first.open();
    auto* b = second.open();
    EXPECT_EQ (a->getWidth(), 960);
    EXPECT_EQ (a->getHeight(), 514);
    // Addresses are compared, not types: two separate objects of the same class would fail here.
    EXPECT_EQ (&a->getLookAndFeel(), &b->getLookAndFeel());
    EXPECT_NE (dynamic_cast<MyLnF*> (&a->getLookAndFeel()), nullptr);
    EXPECT_EQ (a->mainWindow.getSkin(), b->mainWindow.getSkin());
    EXPECT_EQ (a->mainWindow.bottomBar.mainOutModButton.getSkin(), b->mainWindow.bottomBar.dryWetModButton.getSkin());

    const auto shot = a->createComponentSnapshot (a->getLocalBounds());
    const auto panel = shot.getPixelAt (600, 140);
    EXPECT_EQ (panel.getAlpha(), 255);
    // The panel pixel must be dark but not black: the upper limit catches a bright default
    // background, the lower one an area left unpainted in opaque black.
    EXPECT_LT (panel.getPerceivedBrightness(), 0.3f);
    EXPECT_GT (panel.getPerceivedBrightness(), 0.02f);

    // From here on the pointer a is dangling; only the second editor and the global default may be
    // looked at.
    first.editor.reset();
    EXPECT_NE (dynamic_cast<MyLnF*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr) << "still used by b";
    second.editor.reset();
    // JUCE falls back to a look and feel of its own when no default is set, so the result is a
    // valid object of another type, and the cast gives null.
    EXPECT_EQ (dynamic_cast<MyLnF*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST (MainWindowShared, ModulationColoursAreFilledOncePerInstanceFromTheLookAndFeel)
{
    Instance instance;
    auto& colours = instance.processor.getParams().modSlotColours;
    // Start from a value that differs from the expected 0.25, so the check below shows that
    // opening the window wrote it.
    colours.fadeAlpha = 0.2f;
    instance.open();
    ASSERT_TRUE (colours.filled);
    // This has to stop the test on failure, because slotSets[7] is read further down.
    ASSERT_EQ (colours.slotSets.size(), 8u);
    EXPECT_FLOAT_EQ (colours.fadeAlpha, 0.25f);
    EXPECT_TRUE (colours.usePopupGradient);
    auto& lnf = dynamic_cast<VelaLnF&> (instance.editor->getLookAndFeel());
    EXPECT_EQ (colours.slotSets[7].meterColours[1], lnf.findColour (0x2304040));

    // The colours belong to the processor and outlive the editor. The second opening must write
    // fadeAlpha again, yet leave the list at 8 sets; appending once more would give 16.
    colours.fadeAlpha = 0.2f;
    instance.editor.reset();
    instance.open();
    EXPECT_EQ (colours.slotSets.size(), 8u) << "a second window appends nothing";
    EXPECT_FLOAT_EQ (colours.fadeAlpha, 0.25f);
}

TEST (MainWindowShared, UndoAndRedoStartFromTheHistory)
{
    Instance instance;
    auto& p = instance.processor;
    // The preset is loaded before the window exists, so the window cannot learn of it from a
    // change notice and has to read the undo history when it is built.
    p.loadPresetWithUndo (p.presetList->initPreset);
    auto& window = instance.open()->mainWindow;
    EXPECT_TRUE (window.undoButton.isEnabled());
    EXPECT_FALSE (window.redoButton.isEnabled());

    window.undoButton.triggerClick();
    pumpMessages (10);
    EXPECT_TRUE (window.redoButton.isEnabled());
    window.redoButton.triggerClick();
    pumpMessages (10);
    // The history held one step; once it is redone nothing is left to redo.
    EXPECT_FALSE (window.redoButton.isEnabled());
}

TEST_F (MainWindowRig, ChildrenStackAndSitWhereTheLayoutPutsThem)
{
    // Pairs each child with a readable name, so that a failed comparison prints names instead of
    // addresses.
    const std::pair<const juce::Component*, std::string> named[] = {
        { &window.background, "background" },       { &window.mainContent, "mainContent" },
        { &window.settingsHider, "settingsHider" }, { &window.settingsHighlight, "settingsHighlight" },
        { &window.settingsButton, "settingsButton" }, { &window.presetBrowser, "presetBrowser" },
        { &window.bypassButton, "bypassButton" },   { &window.undoButton, "undoButton" },
        { &window.redoButton, "redoButton" },       { &window.bottomBar, "bottomBar" },
        { &window.popupDisplay, "popupDisplay" },   { &window.modulationArea, "modulationArea" },
        { &window.filtersUI, "filtersUI" },         { &window.titleButton, "titleButton" },
        { &window.filterTabs, "filterTabs" },       { &window.routingButton, "routingButton" },
        { &window.panicButton, "panicButton" },     { &window.legatoButton, "legatoButton" },
        { &window.filterMenu, "filterMenu" },
    };
    // Back to front, by name; the tooltip window (always on top, brought forward when it shows a tip) aside.
    const auto order = [&] (const juce::Component& parent)
    {
        std::vector<std::string> list;
        for (auto* c : parent.getChildren())
            if (c != window.getTooltipWindow())
            {
                auto it = std::find_if (std::begin (named), std::end (named), [c] (const auto& n) { return n.first == c; });
                // A child that is not in the table becomes "?", so adding a component to the
                // window fails the comparison until it is given its place in the order.
                list.push_back (it != std::end (named) ? it->second : "?");
            }
        return list;
    };
    const std::vector<std::string> expected { "background",   "mainContent",  "settingsHider", "settingsHighlight",
                                              "settingsButton", "presetBrowser", "bypassButton", "undoButton",
                                              "redoButton",   "bottomBar",    "popupDisplay" };
    EXPECT_EQ (order (window), expected);
    EXPECT_EQ (order (window.mainContent), (std::vector<std::string> { "modulationArea", "filtersUI", "titleButton", "filterTabs",
                                                                      "routingButton", "panicButton", "legatoButton", "filterMenu" }));

    // Showing and dragging the browser, opening and closing the settings screen keep the order.
    browser.browserY = 0;
    browser.setShown (true);
    pumpMessages (10);
    window.settingsButton.triggerClick();
    pumpMessages (10);
    // The two clicks are posted one after the other and handled in that order by the next pump:
    // the settings screen closes, then the browser is shown again.
    window.settingsButton.triggerClick();
    bar.browseButton.triggerClick();
    pumpMessages (10);
    ASSERT_TRUE (window.presetBrowser.isVisible());
    EXPECT_EQ (order (window), expected);

    // 461 + 53 = 514, so the bar ends flush with the bottom of the window.
    EXPECT_EQ (window.bottomBar.getBounds(), juce::Rectangle<int> (0, 461, 960, 53));
    EXPECT_EQ (window.bypassButton.getBounds(), juce::Rectangle<int> (923, 4, 31, 31));
    EXPECT_EQ (window.titleButton.getBounds(), juce::Rectangle<int> (312, 56, 140, 35));
    EXPECT_EQ (bar.mainOutKnob.getBounds(), juce::Rectangle<int> (693, 5, 54, 54));
    EXPECT_EQ (bar.mainOutModButton.getBounds(), juce::Rectangle<int> (693, 31, 54, 24));
    EXPECT_EQ (bar.dryWetModButton.popupOffset, juce::Point<int> (0, -280));
    EXPECT_EQ (bar.clipButton.getBounds(), juce::Rectangle<int> (925, 17, 28, 28));
    EXPECT_NE (window.titleButton.picture, nullptr) << "the logo was fitted";
    // The button is 140 wide, so the fitted logo has to stay narrower than the button.
    EXPECT_LE (window.titleButton.picture->getDrawableBounds().getWidth(), 139.0f);
}

TEST_F (MainWindowRig, BrowseButtonShowsTheBrowserAndClosesTheSettingsScreen)
{
    window.settingsButton.triggerClick();
    pumpMessages (10);
    ASSERT_TRUE (window.isSettingsScreenOpen());
    EXPECT_EQ (statusText(), ("v1.0.1" + MainWindow::buildStamp()).removeCharacters (" "));

    bar.browseButton.triggerClick();
    // Wait for the state itself instead of a fixed time; the checks below then report the failure
    // if the screen never closes.
    pumpUntil ([&] { return ! window.isSettingsScreenOpen(); });
    EXPECT_TRUE (browser.shown);
    EXPECT_FALSE (window.isSettingsScreenOpen());
    EXPECT_FALSE (window.settingsButton.getToggleState());
    EXPECT_EQ (window.mainContent.getBounds(), juce::Rectangle<int> (0, 0, 960, 255));
    // The browser starts where the shortened content ends, at 255, and reaches down to 468. That
    // is 7 pixels past the top of the bottom bar at 461, which stays visible because it is stacked
    // in front.
    EXPECT_EQ (window.presetBrowser.getBounds(), juce::Rectangle<int> (0, 255, 960, 213));
    EXPECT_TRUE (window.presetBrowser.isVisible());
    EXPECT_EQ (bar.browserOpenImage.getBounds(), juce::Rectangle<int> (145, 10, 329, 45));
    EXPECT_TRUE (statusText().endsWith (MainWindow::buildStamp().removeCharacters (" "))) << "kept until the gear is used";

    window.settingsButton.triggerClick(); // opening the settings hides the browser again
    pumpMessages (10);
    EXPECT_TRUE (window.isSettingsScreenOpen());
    EXPECT_FALSE (browser.shown);
    EXPECT_EQ (window.mainContent.getBounds(), juce::Rectangle<int> (0, 0, 960, 514));
    EXPECT_FALSE (window.presetBrowser.isVisible());
    // Empty bounds are how the bar hides the image of the open browser; in the open state above it
    // measures 329 by 45.
    EXPECT_TRUE (bar.browserOpenImage.getBounds().isEmpty());

    // Closing with the gear, unlike closing with the browse button, takes the build stamp out of
    // the status text.
    window.settingsButton.triggerClick();
    pumpMessages (10);
    EXPECT_EQ (statusText(), "v1.0.1");
}

TEST_F (MainWindowRig, TheBrowserDrawerCoversTheGearButNotPowerUndoAndRedo)
{
    const auto topmostAt = [&] (juce::Point<int> p) { return window.getComponentAt (p); };
    // The hit test returns the deepest component under the point, often a child of the one meant,
    // so descendants count as a hit as well.
    const auto inside = [] (const juce::Component* hit, const juce::Component& c) { return hit == &c || c.isParentOf (hit); };
    auto& nameField = window.presetBrowser.toolBar.nameEditor;

    // The drawer is tried at the top, at its lowest position and in between; only at the top does
    // it reach the gear.
    struct Case
    {
        int browserY;
        bool gearCovered;
    };
    for (const auto& [browserY, gearCovered] : { Case { 0, true }, Case { PresetBrowserState::maxBrowserY, false }, Case { 255, false } })
    {
        browser.browserY = browserY;
        browser.setShown (true);
        // Lay out directly, without waiting for messages, so that the hit tests below see the
        // drawer at its new position.
        window.resized();
        ASSERT_EQ (window.presetBrowser.getY(), browserY);
        SCOPED_TRACE (browserY);

        // The gear and its glow lie over the left end of the name field while the drawer is at the top.
        const auto gear = window.settingsButton.getBounds().getCentre();
        EXPECT_EQ (inside (topmostAt (gear), window.presetBrowser), gearCovered);
        EXPECT_EQ (inside (topmostAt (gear), window.settingsButton), ! gearCovered);
        // Three pixels in from the left edge, at half height: the part of the field that lies
        // closest to the gear when the drawer is at the top.
        const auto nameLeftEnd = window.getLocalPoint (&nameField, juce::Point<int> (3, nameField.getHeight() / 2));
        EXPECT_TRUE (inside (topmostAt (nameLeftEnd), nameField)) << nameLeftEnd.toString();

        // Power, undo and redo stay reachable over the empty right end of the tool bar.
        for (auto* button : std::initializer_list<juce::Component*> { &window.bypassButton, &window.undoButton, &window.redoButton })
            EXPECT_TRUE (inside (topmostAt (button->getBounds().getCentre()), *button)) << button->getName();
    }

    // A click on the left end of the name field reaches the field: no settings screen, the browser stays.
    browser.browserY = 0;
    window.resized();
    showOnDesktop (*instance.editor);
    if (auto* peer = instance.editor->getPeer())
    {
        // The peer belongs to the editor, so the point is converted to the editor's coordinates.
        // Going through the peer lets the normal hit testing choose the target; calling mouseDown
        // on the field would prove nothing about what covers it.
        const auto p = instance.editor->getLocalPoint (&nameField, juce::Point<int> (3, nameField.getHeight() / 2)).toFloat();
        const auto t = (juce::int64) juce::Time::getMillisecondCounter();
        sendMouseThroughPeer (*peer, p, juce::ModifierKeys::leftButtonModifier, t);
        // No modifiers means the button is up, so this second event is the release, 50 ms after
        // the press.
        sendMouseThroughPeer (*peer, p, 0, t + 50);
    }
    pumpMessages (20);
    EXPECT_FALSE (window.isSettingsScreenOpen());
    EXPECT_TRUE (browser.shown);
    EXPECT_TRUE (nameField.hasKeyboardFocus (true));
    instance.editor->removeFromDesktop();
}

TEST_F (MainWindowRig, TheCutoffScalesTopLabelIsDrawnWholeInTheWindow)
{
    auto* panel = window.filtersUI.getContainer();
    ASSERT_NE (panel, nullptr);
    auto& legend = panel->cutoffLegend;
    // The middle entry of the scale; the assertion on its text guards against a changed number of
    // labels.
    const int top = legend.labels.size() / 2; // straight up
    ASSERT_EQ (legend.labels[top], "0");
    // The legend's origin within the window, used to find the same pixel in both snapshots.
    const auto offset = window.getLocalPoint (&legend, juce::Point<int>());

    // Every solid pixel of the label drawn on its own shows lit in the window (nothing painted over it).
    for (float scale : { 1.0f, 2.0f })
    {
        const auto alone = legend.createComponentSnapshot (legend.getLocalBounds(), true, scale);
        const auto whole = window.createComponentSnapshot (window.getLocalBounds(), true, scale);
        // The snapshots grow with the scale, so the box and the offset are multiplied by it too.
        // An offset of 10, for example, becomes 20 in the snapshot at scale 2.
        const auto box = (legend.labelBoxes[(size_t) top] * scale).getSmallestIntegerContainer();
        int solid = 0, hidden = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                if (alone.getPixelAt (x, y).getAlpha() > 180)
                {
                    ++solid;
                    const auto p = whole.getPixelAt (x + juce::roundToInt (offset.x * scale), y + juce::roundToInt (offset.y * scale));
                    hidden += p.getPerceivedBrightness() < 0.3f ? 1 : 0;
                }
        // Without this lower limit a label that is not drawn at all would pass, having no hidden
        // pixels. The limit follows the area: more than 6 pixels at scale 1, more than 24 at scale
        // 2.
        EXPECT_GT (solid, (int) (6 * scale * scale)) << scale;
        EXPECT_EQ (hidden, 0) << "at " << scale * 100.0f << " %";
    }
}

TEST_F (MainWindowRig, StatusBarOfNoWidthKeepsItsText)
{
    bar.statusBar.extraText = ", more";
    bar.statusBar.setSize (0, 10);
    // With no room at all the glyphs still hold the version, and the extra text is not among them.
    EXPECT_EQ (statusText(), "v1.0.1");
}

TEST_F (MainWindowRig, InitButtonLoadsTheInitialSoundUndoably)
{
    auto& p = instance.processor;
    auto* cutoff = p.getParams().filterCutoff[0];
    cutoff->setValueNotifyingHost (0.1f);
    // Clear the step for the change above, so that an enabled undo button can only come from the
    // click on init.
    p.getUndoManager().clearUndoHistory();

    bar.initButton.triggerClick();
    pumpMessages (10);
    const float loaded = cutoff->getValue();
    EXPECT_NE (loaded, 0.1f);
    EXPECT_TRUE (window.undoButton.isEnabled());
    EXPECT_EQ (p.getUndoManager().getUndoDescription(), "Load Preset");
}

TEST_F (MainWindowRig, OneClickOnTheOutputMeterClearsEveryClipFlag)
{
    auto& params = instance.processor.getParams();
    // One flag in each of the three places, at differing indices, so a reset that covers only one
    // array or one channel is noticed.
    params.voiceDisplay.meterClip[1] = true;
    params.filterInputClip[2][0] = true;
    params.filterOutputClip[0][1] = true;

    SyntheticMouse mouse (bar.levelMeter);
    bar.levelMeter.mouseDown (mouse.press (5, 5));
    EXPECT_FALSE (params.voiceDisplay.meterClip[1]);
    EXPECT_FALSE (params.filterInputClip[2][0]);
    EXPECT_FALSE (params.filterOutputClip[0][1]);
}

TEST_F (MainWindowRig, ModulationStripSitsInTheContentWithTheWindowsHighlighterAndSkin)
{
    auto& strip = window.modulationArea;
    EXPECT_EQ (strip.getParentComponent(), &window.mainContent);
    // 1 + 958 = 959, which leaves one pixel free on either side of the 960 wide content.
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (1, 255, 958, 214));
    EXPECT_NE (strip.getSkin(), nullptr);
    // Which slot is expanded comes from a parameter, so the width is checked on that slot rather
    // than on a fixed one.
    const int expanded = (int) instance.processor.getParams().expandedModslot->get();
    EXPECT_EQ (strip.slot (expanded).getWidth(), 258);
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_TRUE (window.modulationHighlighter.isRegistered (&strip.slot (k).xModButton)) << k;
        EXPECT_FALSE (instance.processor.getParams().slotNames[(size_t) k].isEmpty()) << k;
    }
}

TEST_F (MainWindowRig, HoldsTheFilterTabsAndRoutingButtonAndEndsATabDragState)
{
    EXPECT_EQ (window.filterTabs.getBounds(), juce::Rectangle<int> (0, 0, 695, 54));
    // The tab strip reaches to 695 and this button starts at 662, so they overlap by 33 pixels.
    // The button is later in the child order and therefore lies on top there.
    EXPECT_EQ (window.routingButton.getBounds(), juce::Rectangle<int> (662, 0, 146, 36));
    auto& tab = *window.filterTabs.tabs[1];
    EXPECT_EQ (tab.modIndicator.getDotCount(), 8) << "the window registers every tab's dots";
    EXPECT_EQ (tab.filterMenu, &window.filterMenu);

    tab.dragHover = tab.dragSource = true;
    // The handler is called directly with the details a finished drag would carry: a description,
    // the source component and a position. Both flags must be cleared in this one call.
    window.dragOperationEnded ({ "filterTab", &tab, {} });
    EXPECT_FALSE (tab.dragHover || tab.dragSource);
}

TEST_F (MainWindowRig, TheOpenFilterMenuIsTheTopmostChildOverItsWholeArea)
{
    window.filterMenu.setOpen (true);
    const auto menu = window.filterMenu.getBounds();
    // The area starts at 33 while the tab strip reaches down to 54 and the routing button to 36.
    // Those overlaps are where a wrong stacking order would show, hence the points (100, 36) and
    // (700, 34).
    ASSERT_EQ (menu, juce::Rectangle<int> (0, 33, 960, 223));
    // The first row of the menu lies under the lower part of the tab strip and the routing button.
    for (auto p : { juce::Point<int> (100, 36), juce::Point<int> (600, 50), juce::Point<int> (700, 34), juce::Point<int> (480, 200) })
    {
        auto* hit = window.mainContent.getComponentAt (p);
        EXPECT_TRUE (hit == &window.filterMenu || window.filterMenu.isParentOf (hit)) << p.toString();
    }
    window.filterMenu.close();
    // Once closed, the menu must let clicks through again: the same point now belongs to a tab.
    EXPECT_TRUE (window.filterTabs.isParentOf (window.mainContent.getComponentAt (juce::Point<int> (100, 36))));
}

TEST_F (MainWindowRig, TheLogoIsFilledInTheTitleColourFromTheFirstPaint)
{
    auto& lnf = dynamic_cast<VelaLnF&> (window.getLookAndFeel());
    // The cast selects the overload that takes alpha from 0 to 255; 230 is about 90 percent.
    const auto title = lnf.findColour (ColourSlots::idFor (22, 1)).withAlpha ((juce::uint8) 230);
    for (auto& picture : { window.titleButton.picture, window.titleButton.pressedPicture })
    {
        auto* path = dynamic_cast<juce::DrawablePath*> (picture.get());
        ASSERT_NE (path, nullptr);
        EXPECT_EQ (path->getFill().colour, title);
    }

    // The brightest pixel of the title is the title colour over the background, not near-black.
    const auto shot = window.titleButton.createComponentSnapshot (window.titleButton.getLocalBounds());
    float brightest = 0.0f;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            brightest = juce::jmax (brightest, shot.getPixelAt (x, y).getPerceivedBrightness());
    // Alpha 230 over black keeps about 0.9 of the brightness, so 0.8 leaves some room for
    // smoothing while a near-black logo still fails.
    EXPECT_GT (brightest, title.getPerceivedBrightness() * 0.8f);
}

TEST_F (MainWindowRig, ATooltipAppearsOverAKnobInTheWindowsOwnTipWindow)
{
    EXPECT_EQ (window.getTooltipWindow(), nullptr) << "no pointer in the window, no tip timers";
    auto* editor = instance.editor.get();
    showOnDesktop (*editor);
    auto& knob = window.bottomBar.mainOutKnob;
    pumpUntil ([] { return juce::Process::isForegroundProcess(); }, 2000); // tips show only for the active app
    // A real pointer: first elsewhere in the window, then resting on the knob.
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto centre = knob.getScreenBounds().getCentre().toFloat();
    mouse.setScreenPosition (window.getScreenBounds().getCentre().toFloat());
    pumpMessages (100);
    mouse.setScreenPosition (centre);
    pumpMessages (50);
    // A nudge of one pixel makes sure there is one more move after the pointer has arrived on the
    // knob.
    mouse.setScreenPosition (centre + juce::Point<float> (1.0f, 0.0f));
    // Without a window manager the warped pointer may not reach the window: move it there through the peer too.
    if (auto* peer = editor->getPeer())
        sendMouseThroughPeer (*peer, editor->getLocalPoint (&knob, knob.getLocalBounds().getCentre()).toFloat(), 0,
                              (juce::int64) juce::Time::getMillisecondCounter());
    // The tip comes only after the pointer has rested for a while, so up to three seconds are
    // allowed.
    ASSERT_TRUE (pumpUntil ([&] { return window.getTooltipWindow() != nullptr && window.getTooltipWindow()->isVisible(); }, 3000))
        << "no tip over the knob";
    auto& tip = *window.getTooltipWindow();
    EXPECT_EQ (tip.getParentComponent(), &window) << "zooms with the window";
    EXPECT_TRUE (tip.isAlwaysOnTop());
    EXPECT_FALSE (knob.getTooltip().isEmpty());
    const auto box = tip.getBounds();
    EXPECT_EQ (box.getHeight(), 20);
    // The look and feel makes a tip as wide as its text plus 16 and 20 high; a narrower box would
    // cut the text.
    EXPECT_GE (box.getWidth(), 16 + (int) juce::Font (14.0f).getStringWidthFloat (knob.getTooltip()));
    EXPECT_TRUE (window.getLocalBounds().contains (box));

    // The tip window watches the pointer on timers of its own: it goes when the pointer rests where no tip
    // shows, or leaves the window, and comes back with the next move.
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    const auto moveTo = [&] (juce::Point<float> inEditor)
    {
        // The real pointer too: the tip window asks the desktop where the pointer is.
        mouse.setScreenPosition (editor->localPointToGlobal (inEditor));
        sendMouseThroughPeer (*peer, inEditor, 0, (juce::int64) juce::Time::getMillisecondCounter());
    };
    // Runs at once and yields one point in editor coordinates. It walks down the column at x = 20
    // from y = 300 in steps of 10 and takes the first component that offers no tooltip.
    const auto noTip = [&]
    {
        for (int y = 300; y < window.getHeight(); y += 10)
            if (auto* c = window.getComponentAt (20, y); c != nullptr && dynamic_cast<juce::TooltipClient*> (c) == nullptr)
                return editor->getLocalPoint (&window, juce::Point<int> (20, y)).toFloat();
        ADD_FAILURE() << "no spot without a tip";
        return juce::Point<float>();
    }();
    moveTo (noTip);
    // Checked before any message is pumped: the tip window goes only after the pointer has rested,
    // not with the move itself.
    EXPECT_NE (window.getTooltipWindow(), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return window.getTooltipWindow() == nullptr; })) << "resting without a tip";
    moveTo (noTip + juce::Point<float> (1.0f, 0.0f));
    // One pixel of movement is enough to bring the tip window back, again without pumping.
    EXPECT_NE (window.getTooltipWindow(), nullptr);
    moveTo ({ -20.0f, -20.0f });
    EXPECT_EQ (window.getTooltipWindow(), nullptr) << "the pointer left the window";
    editor->removeFromDesktop();
}

TEST_F (MainWindowRig, TheSharedTimerTicksWithTheDisplayWhileTheWindowIsShown)
{
    int ticks = 0;
    // Being a client gives the test access to the shared timer, and so to its pace after the
    // editor has gone.
    GlobalTimerClient client ([&] { ++ticks; });
    auto* editor = instance.editor.get();
    showOnDesktop (*editor);
    EXPECT_TRUE (pumpUntil ([&] { return client.timer->isPacedByDisplay() && ticks > 2; }, 3000));

    // Taken off the desktop, the editor keeps its parent (none) and loses its peer: the window sees it at
    // the desktop's focus callback, the next message, long before the timer's own check (every 250 ms).
    editor->removeFromDesktop();
    // Nothing has been dispatched yet, so the window cannot have noticed the loss of its peer.
    EXPECT_TRUE (client.timer->isPacedByDisplay());
    // Each round runs the loop for 0 ms. The change therefore has to come from messages already
    // waiting, not from the slower check of the timer.
    for (int i = 0; i < 20 && client.timer->isPacedByDisplay(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
    EXPECT_FALSE (client.timer->isPacedByDisplay());
    EXPECT_EQ (client.timer->getTimerInterval(), GlobalTimer::periodMs);
}

TEST_F (MainWindowRig, WhenTheWindowLeavesItsScreenTheSharedTimersOwnPeriodTakesOverAtOnce)
{
    GlobalTimerClient client ([] {});
    // The reference is taken from the client, which outlives the editor, so it can still be read
    // after the editor is deleted.
    auto& timer = client.timer.get();
    auto* editor = instance.editor.get();

    // As in a host: the editor lives in the host's window and is taken out of it, then deleted.
    juce::Component hostWindow;
    hostWindow.setSize (editor->getWidth(), editor->getHeight());
    // Adding a child by pointer does not pass ownership; the instance still owns the editor and
    // deletes it below.
    hostWindow.addAndMakeVisible (editor);
    showOnDesktop (hostWindow);
    ASSERT_TRUE (pumpUntil ([&] { return timer.isPacedByDisplay(); }, 3000));

    hostWindow.removeChildComponent (editor);
    // No messages are pumped in between: a change of parent reaches the window synchronously,
    // unlike the removal from the desktop in the test above.
    EXPECT_FALSE (timer.isPacedByDisplay());
    EXPECT_EQ (timer.getTimerInterval(), GlobalTimer::periodMs);

    hostWindow.addAndMakeVisible (editor);
    ASSERT_TRUE (pumpUntil ([&] { return timer.isPacedByDisplay(); }, 3000));
    // Deleted while still a child of the host window; a JUCE component leaves its parent when it
    // is destroyed. The fixture's references into the window are invalid from here on.
    instance.editor.reset();
    EXPECT_FALSE (timer.isPacedByDisplay());
    EXPECT_EQ (timer.getTimerInterval(), GlobalTimer::periodMs);
    hostWindow.removeFromDesktop();
}
