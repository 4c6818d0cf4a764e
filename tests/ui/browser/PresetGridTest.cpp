/*
 * Tests the grid of preset cells over a list of 300: its layout, scrolling, clicks, selection and
 * drags. The fixture builds the grid without a browser around it and keeps the full list of ids,
 * so tests name presets by index. A test changes the filter, the state or the visible ids and then
 * rebuilds the grid, directly or by way of messages. Clicks and short moves are handed to a cell
 * and its drag detector in turn, while the last test sends mouse events through a real window.
 */
#include "DragTestSupport.h"
#include "PresetFolderRig.h"

#include "ui/browser/PresetBrowserPresetList.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/DesktopWindow.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
class PresetGrid : public PresetFolderRig
{
protected:
    PresetGrid() : PresetFolderRig (300) {}

    void SetUp() override
    {
        PresetFolderRig::SetUp();
        // Copied before a test narrows the filter, so an index means the same preset throughout,
        // whatever the grid shows.
        allIds = filter().visiblePresetIds;
        grid = std::make_unique<PresetBrowserPresetList> (proc(), state());
        grid->setSkin (&skin);
        // The same 600 x 177 that the default drawer leaves for the grid.
        grid->setBounds (0, 0, 600, 177);
        grid->rebuildPresetButtons();
    }

    void TearDown() override
    {
        grid.reset();
        PresetFolderRig::TearDown();
    }

    /** Shows the first n presets of the list in the grid. */
    void showFirst (int n)
    {
        // Writes the visible ids directly, past the filter's search, so the grid has to be rebuilt
        // by hand.
        filter().visiblePresetIds.assign (allIds.begin(), allIds.begin() + n);
        grid->rebuildPresetButtons();
    }

    PresetBtn& cell (int i) { return *grid->buttons[(size_t) i]; }

    /** A click (press and release without moving) as JUCE delivers it: the cell first, then its drag detector. */
    void click (int i, int mods)
    {
        auto& b = cell (i);
        SyntheticMouse mouse (b);
        const auto down = mouse.press (10, 10, mods);
        // The cell and its drag detector get the same event one after the other, for the press as
        // well as the release, since calling one does not reach the other.
        b.mouseDown (down);
        b.dragHandler.mouseDown (down);
        const auto up = mouse.at (10, 10, mods);
        b.mouseUp (up);
        b.dragHandler.mouseUp (up);
    }

    // The order of the indices matters: the last one selected is where a later shift click starts
    // its range.
    void select (std::initializer_list<int> indices)
    {
        proc().clearSelection();
        for (auto i : indices)
            proc().selectPreset (allIds[(size_t) i]);
    }

    std::set<std::string> selectedOf (std::initializer_list<int> indices)
    {
        std::set<std::string> ids;
        for (auto i : indices)
            ids.insert (allIds[(size_t) i]);
        return ids;
    }

    std::set<std::string> selection() { return { proc().selectedPresetIds.begin(), proc().selectedPresetIds.end() }; }

    std::vector<std::string> allIds;
    std::unique_ptr<PresetBrowserPresetList> grid;
};
} // namespace

TEST_F (PresetGrid, ShowsTheFilteredListInOrderAsCellsOfTheChosenSize)
{
    ASSERT_EQ (grid->buttons.size(), 300u);
    for (size_t i = 0; i < 300; i += 37)
    {
        EXPECT_EQ (grid->buttons[i]->presetId, allIds[i]);
        EXPECT_EQ (grid->buttons[i]->nameText, juce::String (nameFor ((int) i)));
    }

    // Matches Preset 010 to Preset 019, which makes ten, and shows that the search ignores case.
    filter().searchText = "preset 01";
    filter().update();
    pumpMessages (20);
    ASSERT_EQ (grid->buttons.size(), 10u);
    EXPECT_EQ (grid->buttons.front()->nameText, "Preset 010");

    // The new size is taken up when the filter update makes the grid rebuild its cells.
    state().presetSize = 2;
    filter().update();
    pumpMessages (20);
    EXPECT_EQ (grid->buttons.front()->getHeight(), 100);
    EXPECT_EQ (grid->buttons.front()->presetSize, 2);
}

TEST_F (PresetGrid, RowsShareTheWidthAndTheScrollBarTakesItsShareOnlyForFullRows)
{
    struct Case
    {
        int width, size, count;
        std::vector<int> firstRowWidths;
        int contentWidth, contentHeight;
    };
    // Content is 4 narrower than the grid, or 10 with the scroll bar's share, and cells start 4
    // in. For 20 presets that is 600 - 10 - 4 = 586 over three columns: 195, 195 and the remaining
    // 196. Seven rows of 45 plus 4 make 319. For 10 presets the three full rows take 135 of 177,
    // so no share is taken, although four rows make 184.
    const Case cases[] = {
        { 600, 1, 20, { 195, 195, 196 }, 590, 319 }, // 6 full rows of 45 > 177: scroll bar share
        { 600, 1, 3, { 197, 197, 198 }, 596, 49 },
        { 600, 1, 10, { 197, 197, 198 }, 596, 184 }, // 3 full rows fit: no share although it scrolls
        { 150, 2, 1, { 142 }, 146, 104 },            // narrower than a cell: still one column
        { 600, 0, 5, { 148, 148, 148, 148 }, 596, 64 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " wide, size " << c.size << ", " << c.count << " presets");
        state().presetSize = c.size;
        grid->setSize (c.width, 177);
        showFirst (c.count);

        int x = 4;
        for (size_t i = 0; i < c.firstRowWidths.size(); ++i)
        {
            EXPECT_EQ (cell ((int) i).getBounds(), juce::Rectangle<int> (x, 4, c.firstRowWidths[i], PresetBrowserPresetList::cellSizeFor (c.size).height));
            x += c.firstRowWidths[i];
        }
        // The first cell that no longer fits starts the second row, back at x 4 and one cell
        // height down. Skipped when the presets fill just one row.
        if (c.count > (int) c.firstRowWidths.size())
            EXPECT_EQ (cell ((int) c.firstRowWidths.size()).getPosition(), juce::Point<int> (4, 4 + PresetBrowserPresetList::cellSizeFor (c.size).height));
        EXPECT_EQ (grid->content.getWidth(), c.contentWidth);
        EXPECT_EQ (grid->content.getHeight(), c.contentHeight);
    }
}

TEST_F (PresetGrid, LayoutScrollsTheCurrentPresetIntoView)
{
    showFirst (60);
    const auto makeCurrent = [this] (int i)
    {
        // Writes the id under its lock and loads nothing, so the rebuild that follows is what
        // makes the grid look for the current preset.
        const juce::ScopedLock sl (proc().currentPresetLock);
        proc().currentPreset.id = allIds[(size_t) i];
    };

    // Index 27 in three columns is row 9 counted from 0, so y is 4 + 9 * 45 = 409. Seen from the
    // top the cell lies below the view, which scrolls just far enough to show its bottom edge: 409
    // + 45 - 177 = 277.
    makeCurrent (27); // tenth row, y 409
    grid->viewport.setViewPosition (0, 0);
    grid->rebuildPresetButtons();
    EXPECT_EQ (grid->currentPresetY, 409);
    EXPECT_EQ (grid->viewport.getViewPositionY(), 409 + 45 - 177);

    // Now the cell lies above the view, so the view moves up to the cell's top edge. Sixty presets
    // make 20 rows, 904 high, so 600 is a position the viewport can take.
    grid->viewport.setViewPosition (0, 600);
    grid->rebuildPresetButtons();
    EXPECT_EQ (grid->viewport.getViewPositionY(), 409);

    // Filtered out of the grid: back to the top.
    filter().visiblePresetIds.erase (filter().visiblePresetIds.begin() + 27);
    grid->rebuildPresetButtons();
    EXPECT_EQ (grid->currentPresetY, 0);
    EXPECT_EQ (grid->viewport.getViewPositionY(), 0);
}

TEST_F (PresetGrid, APresetLoadedElsewhereIsHighlightedAndScrolledIntoView)
{
    const auto far = allIds[250];
    // Loaded through the processor and not by a click. The grid hears of it in the message loop,
    // so the test pumps until the cell is marked.
    proc().loadPresetWithUndo (*list().copyPresetOrDefault (far));
    ASSERT_TRUE (pumpUntil ([&] { return cell (250).isCurrent; }));

    const auto view = grid->viewport.getViewArea();
    EXPECT_TRUE (view.contains (cell (250).getBounds())) << view.toString() << " " << cell (250).getBounds().toString();
    EXPECT_EQ (grid->currentPresetY, cell (250).getY());
    for (int i : { 0, 249, 251 })
        EXPECT_FALSE (cell (i).isCurrent);
}

TEST_F (PresetGrid, PlainClickSelectsAndLoadsWithOneUndoStep)
{
    const auto before = proc().getCurrentPresetCopy().id;
    // Three others are selected first to show that a plain click replaces the selection and does
    // not add to it.
    select ({ 1, 2, 3 });
    click (7, SyntheticMouse::left);

    EXPECT_EQ (selection(), selectedOf ({ 7 }));
    EXPECT_TRUE (proc().isCurrentPreset (allIds[7]));
    auto& undo = proc().getUndoManager();
    EXPECT_EQ (undo.getUndoDescription(), "Load Preset");
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 1);

    // One undo brings back the former preset and leaves nothing to undo, so selecting added no
    // step of its own.
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (proc().getCurrentPresetCopy().id, before);
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (PresetGrid, ShiftAndCommandClicksEditTheSelectionWithoutLoading)
{
    struct Case
    {
        const char* what;
        std::initializer_list<int> before;
        int clicked, mods;
        std::initializer_list<int> after;
    };
    const int shift = SyntheticMouse::left | SyntheticMouse::shift, ctrl = SyntheticMouse::left | SyntheticMouse::ctrl;
    // A range runs from the last selected preset to the clicked one and adds to what is there:
    // with 9 and then 2 selected, a shift click on 5 adds 3, 4 and 5 and keeps 9. A shift click on
    // a preset that is already selected removes just that one.
    const Case cases[] = {
        { "command adds", { 2 }, 5, ctrl, { 2, 5 } },
        { "command removes", { 2, 5 }, 5, ctrl, { 2 } },
        { "shift with nothing selected selects one", {}, 5, shift, { 5 } },
        { "shift selects the range from the last selected", { 9, 2 }, 5, shift, { 9, 2, 3, 4, 5 } },
        { "shift ranges backwards", { 8 }, 6, shift, { 6, 7, 8 } },
        { "shift removes a selected one", { 2, 5 }, 2, shift, { 5 } },
        { "shift with command ranges too", { 1 }, 3, shift | ctrl, { 1, 2, 3 } },
    };
    // Taken once before the loop, so the checks after it cover the clicks of the whole table.
    const auto current = proc().getCurrentPresetCopy().id;
    for (const auto& c : cases)
    {
        select (c.before);
        click (c.clicked, c.mods);
        EXPECT_EQ (selection(), selectedOf (c.after)) << c.what;
    }
    EXPECT_EQ (proc().getCurrentPresetCopy().id, current);
    EXPECT_FALSE (proc().getUndoManager().canUndo());
}

TEST_F (PresetGrid, PopupClickSelectsAnUnselectedEditablePresetOnly)
{
    const int right = SyntheticMouse::right;
    struct Case
    {
        const char* what;
        std::initializer_list<int> before;
        int clicked, mods;
        std::initializer_list<int> after;
    };
    // A popup click on a selected preset leaves the selection alone, so a menu can act on several
    // presets; on an unselected one it selects that preset by itself. With command or shift it
    // adds or ranges as a left click does.
    const Case cases[] = {
        { "alone", { 1, 2 }, 5, right, { 5 } },
        { "kept when already selected", { 1, 5 }, 5, right, { 1, 5 } },
        { "added with command", { 1 }, 5, right | SyntheticMouse::ctrl, { 1, 5 } },
        { "ranged with shift", { 2 }, 4, right | SyntheticMouse::shift, { 2, 3, 4 } },
    };
    for (const auto& c : cases)
    {
        select (c.before);
        click (c.clicked, c.mods);
        EXPECT_EQ (selection(), selectedOf (c.after)) << c.what;
    }

    // A cell of a record that cannot be edited (the list's fallback for an unknown id) ignores it.
    filter().visiblePresetIds = { "no-such-preset" };
    grid->rebuildPresetButtons();
    ASSERT_FALSE (cell (0).editable);
    // Selecting another preset beforehand shows that the ignored click neither selects the cell
    // nor clears what was selected.
    select ({ 3 });
    click (0, right);
    EXPECT_EQ (selection(), selectedOf ({ 3 }));
    EXPECT_FALSE (proc().getUndoManager().canUndo());
}

TEST_F (PresetGrid, AMoveBeyondEightPixelsIsADragAndNotAClick)
{
    // Exactly 8 pixels still count as a click, 9 as a drag. The two passes use different cells, so
    // the preset loaded by the first cannot be mistaken for a result of the second.
    for (const auto& [i, distance, isDrag] : { std::tuple { 4, 8.0f, false }, { 5, 9.0f, true } })
    {
        proc().clearSelection();
        auto& b = cell (i);
        SyntheticMouse mouse (b);
        const auto down = mouse.press (10, 10);
        b.mouseDown (down);
        b.dragHandler.mouseDown (down);
        const auto move = mouse.drag (10 + distance, 10);
        b.mouseDrag (move);
        b.dragHandler.mouseDrag (move);
        const auto up = mouse.at (10 + distance, 10);
        b.mouseUp (up);
        b.dragHandler.mouseUp (up);

        // The click loads and selects its preset; the drag does neither.
        EXPECT_EQ (proc().isCurrentPreset (allIds[(size_t) i]), ! isDrag) << distance;
        EXPECT_EQ (selection().empty(), isDrag) << distance;
        pumpMessages (20); // the load rebuilds the grid
    }
}

TEST_F (PresetGrid, DragCarriesUpToTenSelectedNamesOrItsOwn)
{
    // Fifteen are selected, with 20 first. The names follow the order of selecting, so the ten
    // carried are 20 and then 3 to 11. Cell 40 is not selected and carries its own name alone,
    // leaving the selection as it is.
    select ({ 20, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 });
    const auto names = cell (3).dragNames();
    ASSERT_EQ (names.size(), 10u);
    EXPECT_EQ (names.front(), nameFor (20));
    EXPECT_EQ (names.back(), nameFor (11));
    EXPECT_EQ (cell (40).dragNames(), std::vector<std::string> { nameFor (40) });
    EXPECT_EQ (selection().size(), 15u);
}

TEST_F (PresetGrid, DroppedTagsAndFavouritesEditThePresetOrTheSelection)
{
    juce::Component tagChip;
    // The dropped tag is told by the name of the dragged component; the description just says what
    // kind of drag it is.
    tagChip.setName ("bass");
    const auto drop = [&] (int i, const char* description, bool alt)
    {
        // The drop's details carry no modifier keys, so alt is set in JUCE's global state for the
        // call. It is reset afterwards so that later drops do not see it.
        juce::ModifierKeys::currentModifiers = alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys();
        juce::DragAndDropTarget::SourceDetails details (juce::String (description), &tagChip, {});
        ASSERT_TRUE (cell (i).isInterestedInDragSource (details));
        cell (i).itemDropped (details);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        waitForJobs();
    };
    const auto hasTag = [&] (int i) { return list().copyPresetOrDefault (allIds[(size_t) i])->tags.count ("bass") > 0; };

    // Nothing is selected, so the drop edits the one preset under it; with alt it takes the tag
    // away again.
    drop (6, "tag", false);
    EXPECT_TRUE (hasTag (6));
    EXPECT_FALSE (hasTag (7));
    drop (6, "tag", true);
    EXPECT_FALSE (hasTag (6));

    select ({ 1, 2, 3 });
    // Cell 2 is part of the selection, so 1, 2 and 3 are edited together. Cell 4 is not, so the
    // next drop changes it alone, and the alt drop on 2 leaves its favourite standing.
    drop (2, "fav", false);
    for (int i : { 1, 2, 3 })
        EXPECT_TRUE (list().isFavourite (allIds[(size_t) i])) << i;
    EXPECT_FALSE (list().isFavourite (allIds[4]));
    drop (4, "fav", false);
    EXPECT_TRUE (list().isFavourite (allIds[4]));
    drop (2, "fav", true);
    EXPECT_FALSE (list().isFavourite (allIds[1]));
    EXPECT_TRUE (list().isFavourite (allIds[4]));

    juce::DragAndDropTarget::SourceDetails preset (juce::String ("preset"), &tagChip, {});
    EXPECT_FALSE (cell (5).isInterestedInDragSource (preset));
    // An unknown id gives a cell that cannot be edited, which refuses even a tag drag.
    filter().visiblePresetIds = { "no-such-preset" };
    grid->rebuildPresetButtons();
    EXPECT_FALSE (cell (0).isInterestedInDragSource ({ juce::String ("tag"), &tagChip, {} }));
}

TEST_F (PresetGrid, DraggingACellStartsAPresetDragOfThatCell)
{
    DragWindow window;
    window.setSize (600, 177);
    // The window serves as the drag container, which JUCE looks for among the parents of the
    // dragged component.
    window.addAndMakeVisible (*grid);
    showOnDesktop (window);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    auto& source = cell (4);
    const auto start = window.getLocalPoint (&source, juce::Point<int> (20, 15)).toFloat();
    const auto t = (juce::int64) juce::Time::getMillisecondCounter();
    // The times rise by 20 ms so that the events form one gesture. At 5 pixels it is still within
    // the click distance; at 20 it is past it and the drag begins.
    sendMouseThroughPeer (*peer, start, juce::ModifierKeys::leftButtonModifier, t);
    sendMouseThroughPeer (*peer, start + juce::Point<float> (5, 0), juce::ModifierKeys::leftButtonModifier, t + 20);
    EXPECT_FALSE (window.isDragAndDropActive());
    sendMouseThroughPeer (*peer, start + juce::Point<float> (20, 0), juce::ModifierKeys::leftButtonModifier, t + 40);
    sendMouseThroughPeer (*peer, start + juce::Point<float> (30, 0), juce::ModifierKeys::leftButtonModifier, t + 60);

    EXPECT_TRUE (window.isDragAndDropActive());
    EXPECT_EQ (window.getCurrentDragDescription().toString(), "preset");
    EXPECT_EQ (juce::DragAndDropContainer::findParentDragContainerFor (&source), &window);

    // Passing 0 as modifiers releases the button. The drag ends through the message loop, so the
    // test pumps until it is over.
    sendMouseThroughPeer (*peer, start + juce::Point<float> (30, 0), 0, t + 80);
    EXPECT_TRUE (pumpUntil ([&window] { return ! window.isDragAndDropActive(); }));
    EXPECT_TRUE (proc().selectedPresetIds.empty()); // the release after a drag selects nothing
    window.removeFromDesktop();
}
