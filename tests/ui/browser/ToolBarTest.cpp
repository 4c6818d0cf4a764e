/*
 * Tests the preset browser's tool bar: the name and search fields with their buttons, the sorter
 * and the cell size chooser. Input goes in as key presses, inserted text and synthetic clicks; the
 * results are read from the filter, the browser state, the saved layout and the preset files on
 * disk. Field changes arrive as messages and saving runs as a job, so a test pumps messages or
 * waits for jobs before it checks. The last test needs a real window, because it depends on
 * keyboard focus moving.
 */
#include "PresetFolderRig.h"

#include "ui/browser/PresetBrowserToolBar.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/DesktopWindow.h"

#include <gtest/gtest.h>

namespace
{
class ToolBar : public PresetFolderRig
{
protected:
    // Six presets: the visible counts in the search test rest on this number.
    ToolBar() : PresetFolderRig (6) {}

    void SetUp() override
    {
        PresetFolderRig::SetUp();
        bar = std::make_unique<PresetBrowserToolBar> (state(), proc());
        bar->setSkin (&skin);
        bar->setBounds (0, 0, 960, 36);
    }

    void TearDown() override
    {
        // The bar was built on the rig's state and processor, so it is deleted before they are
        // torn down.
        bar.reset();
        PresetFolderRig::TearDown();
    }

    /** Types into a field as the keyboard does (through the field's input filter), then lets its
        change message arrive. */
    void type (juce::TextEditor& field, const juce::String& text)
    {
        field.insertTextAtCaret (text);
        pumpMessages (10);
    }

    void press (juce::TextEditor& field, int keyCode)
    {
        // Handed straight to the field, so no window or keyboard focus is needed.
        field.keyPressed (juce::KeyPress (keyCode));
        pumpMessages (10);
    }

    /** The pointer moves onto a tool-bar control at x and presses there. */
    static void clickAt (juce::Component& control, float x)
    {
        // The sorter and the size chooser are 24 pixels high, so y = 12 hits their middle and x
        // alone decides what is clicked.
        SyntheticMouse mouse (control);
        control.mouseMove (mouse.at (x, 12));
        control.mouseDown (mouse.press (x, 12));
        pumpMessages (10);
    }

    std::unique_ptr<PresetBrowserToolBar> bar;
};
} // namespace

TEST_F (ToolBar, LaysOutItsFieldsButtonsAndChoosers)
{
    // Each button covers the right end of its field: 166 + 24 = 190 is also 10 + 180, and 356 + 24
    // = 380 is also 200 + 180.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        { &bar->nameEditor, { 10, 6, 180, 24 } },   { &bar->saveButton, { 166, 6, 24, 24 } },
        { &bar->searchEditor, { 200, 6, 180, 24 } }, { &bar->searchButton, { 356, 6, 24, 24 } },
        { &bar->sorter, { 570, 6, 107, 24 } },       { &bar->sizeChooser, { 687, 6, 87, 24 } },
    };
    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();
    EXPECT_EQ (bar->getName(), "Preset Browser ToolBar");
    EXPECT_FALSE (bar->saveButton.isEnabled());
    EXPECT_FALSE (bar->searchButton.isEnabled());
}

TEST_F (ToolBar, SaveIsEnabledOnlyByANameThatIsNotBlank)
{
    type (bar->nameEditor, "a");
    EXPECT_TRUE (bar->saveButton.isEnabled());
    // The second argument asks for a change message; without it the save button would not hear
    // that the field was emptied.
    bar->nameEditor.setText ("", true);
    pumpMessages (10);
    EXPECT_FALSE (bar->saveButton.isEnabled());
    type (bar->nameEditor, "   ");
    EXPECT_FALSE (bar->saveButton.isEnabled());
}

TEST_F (ToolBar, FieldsTakeOnlyNameCharactersUpToTwentyFour)
{
    for (auto* field : { &bar->nameEditor, &bar->searchEditor })
    {
        type (*field, "ab#c");
        EXPECT_EQ (field->getText(), "abc");
        // "abc" is already in the field, so 21 of the 30 characters fit before the limit of 24.
        type (*field, juce::String::repeatedString ("x", 30));
        EXPECT_EQ (field->getText().length(), 24);
    }
}

TEST_F (ToolBar, ReturnSavesTheCurrentSoundUnderTheTypedNameAndResetsTheSearch)
{
    // Narrows the list first, so that the reset after saving has something to undo.
    type (bar->searchEditor, "Preset 00");
    ASSERT_EQ (filter().searchText, "preset 00");
    const auto before = presetFiles().size();

    type (bar->nameEditor, "Warm Pad");
    press (bar->nameEditor, juce::KeyPress::returnKey);
    waitForJobs();

    EXPECT_EQ (presetFiles().size(), before + 1);
    EXPECT_TRUE (home.presetsFolder().getChildFile ("Warm Pad.preset").existsAsFile());
    const auto id = idOf ("Warm Pad");
    ASSERT_FALSE (id.empty());
    EXPECT_TRUE (proc().isCurrentPreset (id));
    EXPECT_EQ (proc().getUndoManager().getUndoDescription(), "Add Preset");

    EXPECT_TRUE (bar->nameEditor.isEmpty());
    EXPECT_TRUE (bar->searchEditor.isEmpty());
    EXPECT_FALSE (bar->saveButton.isEnabled());
    EXPECT_EQ (filter().searchText, "");
    // All presets are visible again, the new one included.
    EXPECT_EQ ((int) filter().visiblePresetIds.size(), numPresets + 1);
}

TEST_F (ToolBar, BlankNamesSaveNothingAndRepeatedNamesSaveSeparatePresets)
{
    const auto before = presetFiles().size();
    // The last entry has characters but no letter or digit, and counts as blank too.
    for (const auto* blank : { "", "  ", "-' -" })
    {
        // Typed again on each pass, because Return clears the search even when nothing is saved.
        type (bar->searchEditor, "Preset");
        bar->nameEditor.setText (blank, false);
        press (bar->nameEditor, juce::KeyPress::returnKey);
        waitForJobs();
        EXPECT_EQ (presetFiles().size(), before) << "'" << blank << "'";
        EXPECT_TRUE (bar->searchEditor.isEmpty());
        EXPECT_EQ (filter().searchText, "");
    }

    // The same name is allowed twice. The second preset replaces nothing: its file gets a number,
    // Twin1.preset next to Twin.preset.
    for (int i = 0; i < 2; ++i)
    {
        type (bar->nameEditor, "Twin");
        bar->saveNewPreset();
        waitForJobs();
    }
    EXPECT_EQ (presetFiles().size(), before + 2);
    EXPECT_TRUE (home.presetsFolder().getChildFile ("Twin.preset").existsAsFile());
    EXPECT_TRUE (home.presetsFolder().getChildFile ("Twin1.preset").existsAsFile());
}

TEST_F (ToolBar, EscapeAndFocusLossClearTheNameAndEscapeClearsTheSearch)
{
    type (bar->nameEditor, "Half typed");
    press (bar->nameEditor, juce::KeyPress::escapeKey);
    EXPECT_TRUE (bar->nameEditor.isEmpty());
    EXPECT_FALSE (bar->saveButton.isEnabled());

    type (bar->nameEditor, "Again");
    // Called directly, since the bar is in no window here and has no focus to lose. A lost focus
    // drops a half typed name but, as checked below, keeps the search text.
    bar->textEditorFocusLost (bar->nameEditor);
    EXPECT_TRUE (bar->nameEditor.isEmpty());
    EXPECT_FALSE (bar->saveButton.isEnabled());

    type (bar->searchEditor, "Bo");
    bar->textEditorFocusLost (bar->searchEditor);
    EXPECT_EQ (bar->searchEditor.getText(), "Bo");
    press (bar->searchEditor, juce::KeyPress::escapeKey);
    EXPECT_TRUE (bar->searchEditor.isEmpty());
    EXPECT_EQ (filter().searchText, "");
    pumpMessages (10);
    EXPECT_EQ ((int) filter().visiblePresetIds.size(), numPresets);
}

TEST_F (ToolBar, SearchNarrowsTheListAtEveryKeystroke)
{
    int updates = 0;
    TypedListener<void> counter (filter().broadcaster, [&updates] { ++updates; });

    // Each entry is the text to insert and the number of presets visible afterwards. The pieces
    // add up to "Preset 003", and the list shrinks to one at the last digit.
    const std::pair<const char*, size_t> steps[] = { { "P", 6 }, { "r", 6 }, { "eset 00", 6 }, { "3", 1 } };
    std::string typed;
    for (const auto& [keys, visible] : steps)
    {
        type (bar->searchEditor, keys);
        typed += keys;
        EXPECT_EQ (filter().searchText, PresetListFilter::toLowerCopy (typed));
        EXPECT_EQ (filter().visiblePresetIds.size(), visible) << typed;
    }
    // One update for each insertion, not for each character: "eset 00" goes in as one piece and
    // counts once.
    EXPECT_EQ (updates, 4);
    EXPECT_EQ (filter().visiblePresetIds.front(), idOf ("Preset 003"));
}

TEST_F (ToolBar, SearchFieldShowsTheFilterTextSetElsewhereAndAgainWhenRebuilt)
{
    type (bar->searchEditor, "Pre");
    filter().searchText = "preset 004";
    // Assigning the text does not reach the field by itself; the tool bar picks it up from the
    // filter's update.
    filter().update();
    pumpMessages (20);
    EXPECT_EQ (bar->searchEditor.getText(), "preset 004");

    // The browser closed and opened again: a new tool bar shows what was left.
    bar = std::make_unique<PresetBrowserToolBar> (state(), proc());
    // No messages are pumped after construction, so the constructor itself must fill the field.
    // The old bar is destroyed after the new one is built, and that must not clear the filter's
    // text either.
    EXPECT_EQ (bar->searchEditor.getText(), "preset 004");
}

TEST_F (ToolBar, SorterCyclesTheFieldFlipsTheOrderAndRemembersBoth)
{
    auto& sorter = bar->sorter;
    ASSERT_EQ (sorter.caption, "Sort by: Name");

    // Each entry is the x of the click, then the caption, sort field and order expected after it.
    // In the 107 wide control, 82 still changes the field while 90 flips the order. The field runs
    // 0, 1, 2 and back to 0, and the flipped order survives that last step.
    const std::tuple<float, const char*, int, bool> clicks[] = {
        { 20, "Sort by: Author", 1, true }, { 82, "Sort by: Date", 2, true }, { 90, "Sort by: Date", 2, false },
        { 20, "Sort by: Name", 0, false },
    };
    for (const auto& [x, caption, sortBy, ascending] : clicks)
    {
        clickAt (sorter, x);
        EXPECT_EQ (sorter.caption, caption);
        EXPECT_EQ (filter().sortBy, sortBy);
        EXPECT_EQ (filter().sortAscending, ascending);
        // Read after each click, because a choice must be saved at once and not when the browser
        // closes.
        const auto saved = savedLayout();
        ASSERT_TRUE (saved.is_object()) << caption;
        EXPECT_EQ (saved["pBrws-SortBy"], sortBy);
        EXPECT_EQ (saved["pBrws-SortAsc"], ascending);
    }

    // Descending by name: the last name comes first.
    EXPECT_EQ (filter().visiblePresetIds.front(), idOf (nameFor (numPresets - 1)));

    // Changed elsewhere (restored preferences): the caption follows the filter's next update.
    filter().sortBy = 1;
    filter().update();
    pumpMessages (20);
    EXPECT_EQ (sorter.caption, "Sort by: Author");
}

TEST_F (ToolBar, CellSizeChooserSetsTheSizeByThirdsAndSavesOnlyChanges)
{
    auto& chooser = bar->sizeChooser;

    // The chooser is 87 wide, so a third is 29: x = 28 is the last pixel of size 0, 29 the first
    // of size 1, and 86 the last of size 2.
    for (const auto& [x, size] : { std::pair { 28.0f, 0 }, { 29.0f, 1 }, { 86.0f, 2 } })
    {
        clickAt (chooser, x);
        EXPECT_EQ (chooser.hoverZone, size);
        EXPECT_EQ (state().presetSize, size);
        EXPECT_EQ (savedLayout()["pBrws-PresetSize"], size) << x;
    }

    int writes = 0;
    TypedListener<void> counter (proc().getPluginPreferences().broadcaster, [&writes] { ++writes; });
    // 60 lies in the last third, which starts at 58, and size 2 is already set from the loop, so
    // nothing may be written.
    clickAt (chooser, 60);
    EXPECT_EQ (writes, 0);
    EXPECT_EQ (state().presetSize, 2);
}

//==============================================================================

TEST_F (ToolBar, ClickingSaveKeepsTheTypedNameFromTheFocusLossAndSavesIt)
{
    // Does not own the bar: when the window goes at the end of the test, JUCE detaches its
    // children, and TearDown deletes the bar.
    juce::Component window;
    window.setSize (960, 36);
    window.addAndMakeVisible (*bar);
    showOnDesktop (window);

    bar->nameEditor.grabKeyboardFocus();
    pumpMessages (20);
    ASSERT_TRUE (bar->nameEditor.hasKeyboardFocus (false));
    type (bar->nameEditor, "Clicked");
    ASSERT_TRUE (bar->saveButton.isEnabled());

    // The press takes the focus from the name field, which would normally clear the name. For the
    // save button it has to last until the click has saved it.
    clickThroughPeer (window, bar->saveButton);
    waitForJobs();
    EXPECT_TRUE (home.presetsFolder().getChildFile ("Clicked.preset").existsAsFile());
    EXPECT_TRUE (bar->nameEditor.isEmpty());

    // A click anywhere else takes the focus and drops the unsaved name.
    type (bar->nameEditor, "Dropped");
    clickThroughPeer (window, bar->searchEditor);
    EXPECT_TRUE (bar->nameEditor.isEmpty());
    EXPECT_FALSE (bar->saveButton.isEnabled());
    window.removeFromDesktop();
}
