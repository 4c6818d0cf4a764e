/*
 * Drives the panel that shows and edits the current preset, and checks the outcome in the panel,
 * in the preset's file and in the undo history. Most tests begin with loadStored, which saves a
 * preset through the list and makes it current; a broadcast then fills the panel, and the test
 * types, clicks or drops on it. Saves run as jobs and panel refreshes arrive as messages, so
 * waitForJobs or pumpMessages has to run before a check that depends on them. stored() does the
 * waiting itself and parses the file again, so it shows what was really written rather than what
 * the list holds in memory.
 */
#include "BrowserTestSupport.h"
#include "DragTestSupport.h"

#include "ui/browser/PresetBrowserInfo.h"
#include "ui/browser/TagFilterChips.h"
#include "ui/controls/SyntheticMouse.h"

namespace
{
class InfoPanel : public BrowserRig
{
protected:
    void SetUp() override
    {
        // The base comes first because the panel is built on its processor and uses its skin.
        BrowserRig::SetUp();
        info = std::make_unique<PresetBrowserInfo> (proc());
        info->setSkin (&skin);
        viewport = std::make_unique<PresetBrowserViewport> (*info);
        // The layout test relies on this size: its expected bounds are worked out for a width of
        // 300 and a height of 400.
        viewport->setBounds (0, 0, 300, 400);
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the viewport was built on a reference to the
        // panel, and the panel uses the rig's processor.
        viewport.reset();
        info.reset();
        BrowserRig::TearDown();
    }

    /** Stores a preset and makes it the current one (no undo step left). */
    VelaPreset loadStored (const std::string& name, std::unordered_set<std::string> tags = {})
    {
        // storePreset already saves a first version. The fields are then changed on the returned
        // copy and saved again under the same id, so that the file, the current preset and the
        // returned value all agree.
        auto preset = storePreset (name);
        preset.author = "Ada";
        preset.description = "Warm and slow";
        preset.tags = std::move (tags);
        list().savePreset (std::make_unique<VelaPreset> (preset));
        // The save has to finish before the preset is loaded, so that the panel finds a preset
        // that is in the list and can be edited.
        waitForJobs (list());
        load (preset);
        return preset;
    }

    void load (const VelaPreset& preset)
    {
        proc().loadPresetWithUndo (preset);
        pumpMessages (20); // the current-preset broadcaster refreshes the panel
        // Loading leaves an undo step of its own. Clearing it after the messages have run means
        // that canUndo() later in a test reports only what the test itself did.
        undo().clearUndoHistory();
    }

    /** Replaces a field's text as the keyboard does and presses a key (the field posts its callbacks). */
    static void typeAndPress (juce::TextEditor& editor, const juce::String& text, int key = juce::KeyPress::returnKey)
    {
        // Selecting everything first makes the insertion replace the old text. With an empty
        // string it just deletes the selection, which is how a test empties a field.
        editor.selectAll();
        editor.insertTextAtCaret (text);
        editor.keyPressed (juce::KeyPress (key));
        pumpMessages (20);
    }

    /** The preset as its file holds it now. */
    std::unique_ptr<VelaPreset> stored (const std::string& id)
    {
        // The wait comes before the path lookup because a pending rename changes the file's path
        // as well as its contents.
        waitForJobs (list());
        const auto path = list().getPresetPath (id);
        EXPECT_FALSE (path.empty());
        return readPresetText (juce::File (path).loadFileAsString().toStdString());
    }

    std::vector<std::string> chipNames()
    {
        std::vector<std::string> names;
        // The chip for adding a tag is told apart by its type and listed as "+", so an expected
        // list also fixes its place: one tag gives { "bass", "+" }.
        for (auto& chip : info->tagsEditor.chips)
            names.push_back (dynamic_cast<AddTagEditor*> (chip.get()) != nullptr ? "+" : chip->getName().toStdString());
        return names;
    }

    std::unique_ptr<PresetBrowserInfo> info;
    // Declared after info, so that even plain member destruction would take the viewport down
    // before the panel it refers to.
    std::unique_ptr<PresetBrowserViewport> viewport;
};
} // namespace

TEST_F (InfoPanel, ShowsTheCurrentPresetAndFollowsItsChanges)
{
    auto preset = loadStored ("Shown", { "bass" });
    EXPECT_EQ (info->nameEditor.getText(), "Shown");
    EXPECT_EQ (info->authorEditor.getText(), "Ada");
    EXPECT_EQ (info->descriptionEditor.getText(), "Warm and slow");
    EXPECT_EQ (info->dateLabel.getText(), PresetBrowserInfo::formatDate (preset.dateModified));
    EXPECT_EQ (chipNames(), (std::vector<std::string> { "bass", "+" }));
    EXPECT_EQ (info->favourite.presetId, preset.id);
    EXPECT_TRUE (info->isShowingEditable());
    // No note is assigned to the preset yet, and the field shows that as two dashes.
    EXPECT_EQ (info->midiAssign.noteEditor.getText(), "--");

    // MIDI and favourite changes arrive through the current-preset broadcaster.
    proc().assignPresetToNote (preset.id, 61);
    pumpMessages (20);
    // Note 60 counts as C4 here, so 61 is one semitone above it, C#4.
    EXPECT_EQ (info->midiAssign.noteEditor.getText(), "C#4");
    EXPECT_TRUE (info->midiAssign.noteButton.getToggleState());

    // std::tm counts years from 1900 and months from 0, so 124 means 2024 and 2 means March. The
    // day, 5, and the minute, 7, are single digits to show that both are padded with a zero.
    std::tm date {};
    date.tm_year = 124;
    date.tm_mon = 2;
    date.tm_mday = 5;
    date.tm_hour = 14;
    date.tm_min = 7;
    EXPECT_EQ (PresetBrowserInfo::formatDate (date), "Mar 05 '24 14:07");
}

TEST_F (InfoPanel, AuthorEditIsOneUndoableOverwrite)
{
    const auto preset = loadStored ("Edited");

    // A restored session: the current preset carries the preset's id with another sound, which an edit of
    // the author must not write into the file.
    const auto paramId = param (3).paramID.toStdString();
    auto session = proc().getCurrentPresetCopy();
    session.parameters[paramId] = 0.9f;
    proc().applyPreset (session, true);
    pumpMessages (20);

    typeAndPress (info->authorEditor, "Bo Smith");
    EXPECT_EQ (stored (preset.id)->author, "Bo Smith");
    // Only the author may change: the file still holds 0.5 for this parameter although the running
    // session has 0.9.
    EXPECT_EQ (stored (preset.id)->getParam (paramId, -1.0f), 0.5f);
    EXPECT_EQ (proc().getCurrentPresetCopy().author, "Bo Smith");
    EXPECT_EQ (undo().getUndoDescription(), "Overwrite Preset");
    pumpMessages (20);
    EXPECT_EQ (info->authorEditor.getText(), "Bo Smith");

    undo().undo();
    EXPECT_EQ (stored (preset.id)->author, "Ada");
    pumpMessages (20);
    EXPECT_EQ (info->authorEditor.getText(), "Ada");
    // One undo emptied the history, which proves that the whole edit was a single step.
    EXPECT_FALSE (undo().canUndo());
}

TEST_F (InfoPanel, NameEntryRenamesRefusesAnEmptyNameAndEscapeDropsTyping)
{
    const auto preset = loadStored ("Lead");

    // Each refused entry is followed by a canUndo() check: restoring the text is not enough, the
    // entry must not leave a step in the history either.
    typeAndPress (info->nameEditor, "");
    EXPECT_EQ (info->nameEditor.getText(), "Lead") << "the stored name comes back";
    EXPECT_FALSE (undo().canUndo());

    typeAndPress (info->nameEditor, "Lead 3", juce::KeyPress::escapeKey);
    EXPECT_EQ (info->nameEditor.getText(), "Lead");
    EXPECT_FALSE (undo().canUndo());

    typeAndPress (info->nameEditor, "Lead"); // unchanged: nothing to store
    EXPECT_FALSE (undo().canUndo());

    typeAndPress (info->nameEditor, "Lead 2");
    EXPECT_EQ (stored (preset.id)->name, "Lead 2");
    EXPECT_EQ (presetFiles().size(), 1) << "the file under the old name went";

    typeAndPress (info->descriptionEditor, "Bright and short"); // Return stores, it starts no new line
    EXPECT_EQ (stored (preset.id)->description, "Bright and short");

    // Steps come back last first: the first undo restores the description, the second the name.
    // Both are checked afterwards, so neither undo may bring back the other field's edited value.
    undo().undo();
    undo().undo();
    EXPECT_EQ (stored (preset.id)->name, "Lead");
    EXPECT_EQ (stored (preset.id)->description, "Warm and slow");
}

TEST_F (InfoPanel, APresetThatCannotBeEditedIsVeiledAndNeverWritten)
{
    const auto gone = loadStored ("Gone");
    // Renders a single pixel of the panel. The point (2, 2) lies above and to the left of the
    // fields, which start at (5, 5), so it shows the panel's background and not a field's.
    const auto brightness = [this] { return info->createComponentSnapshot ({ 2, 2, 1, 1 }).getPixelAt (0, 0).getBrightness(); };
    // Measured while the preset can still be edited, as the reference for the veiled state.
    const float open = brightness();
    // gone is a copy, so it can still be loaded as the current preset after its entry and its file
    // have been deleted.
    list().deletePreset (gone, true);
    waitForJobs (list());

    // Two separate reasons for refusing edits: the preset is built in, or its id is no longer in
    // the list.
    const struct
    {
        const char* what;
        VelaPreset preset;
    } cases[] = { { "built-in", list().initPreset }, { "no longer in the list", gone } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        load (c.preset);
        EXPECT_FALSE (info->isShowingEditable());
        // Both flags start as true and are overwritten by the call. Both must come back false,
        // because a panel that let only its children take clicks would still open its fields.
        bool self = true, children = true;
        info->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
        EXPECT_LT (brightness(), open * 0.75f) << "the veil darkens the panel";

        // A field that kept the keyboard focus takes no typing, and Return stores nothing.
        EXPECT_TRUE (info->nameEditor.isReadOnly());
        EXPECT_TRUE (info->midiAssign.noteEditor.isReadOnly());
        info->nameEditor.keyPressed (juce::KeyPress ('X', 0, 'X'));
        info->nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages (20);
        EXPECT_EQ (info->nameEditor.getText(), juce::String (c.preset.name));

        // Whatever reaches the panel is refused as well.
        info->nameEditor.setText ("Hacked", false);
        info->textEditorReturnKeyPressed (info->nameEditor);
        info->tagEntered ("hacked");
        TagFilterBtn fromTagsPanel ("dropped", 1, proc());
        info->itemDropped ({ "tag", &fromTagsPanel, { 5, 5 } });
        pumpMessages (20);
        // The refusal also puts the preset's name back over the text that was just forced into the
        // field.
        EXPECT_EQ (info->nameEditor.getText(), juce::String (c.preset.name));
        EXPECT_FALSE (undo().canUndo());
        // The only stored preset was deleted above, so one file found here would mean that the
        // panel had written it.
        EXPECT_TRUE (presetFiles().isEmpty());
        EXPECT_FALSE (list().containsPreset (c.preset.id));
    }
}

TEST_F (InfoPanel, VeiledPanelIgnoresRealClicks)
{
    load (list().initPreset);
    DragWindow window;
    window.setSize (320, 420);
    // The window only borrows the viewport. The fixture still owns it and destroys it in TearDown,
    // after the window has gone.
    window.addAndMakeVisible (*viewport);
    showOnDesktop (window);
    // The state is remembered and compared, so the test does not depend on whether the built-in
    // preset starts as a favourite.
    const bool wasFavourite = list().isFavourite (list().initPreset.id);

    // These clicks enter through the window's peer and are routed like real ones, so they test the
    // veil's mouse blocking, which calling the handlers directly would miss.
    clickThroughPeer (window, info->nameEditor);
    clickThroughPeer (window, info->favourite);
    clickThroughPeer (window, info->midiAssign.noteButton);
    EXPECT_FALSE (info->nameEditor.hasKeyboardFocus (false));
    EXPECT_EQ (list().isFavourite (list().initPreset.id), wasFavourite);
    EXPECT_TRUE (proc().presetIdByNote.empty());

    // An editable preset takes the same clicks.
    loadStored ("Editable");
    clickThroughPeer (window, info->nameEditor);
    EXPECT_TRUE (info->nameEditor.hasKeyboardFocus (false));
    // Typed without Return, so the text is still unsaved when the next click takes the focus away.
    info->nameEditor.insertTextAtCaret ("Typed");
    clickThroughPeer (window, info->midiAssign.noteButton);
    EXPECT_EQ (proc().presetIdByNote.size(), 1u);
    EXPECT_EQ (info->nameEditor.getText(), "Editable") << "leaving the field drops the typing";

    // From a field straight to the add-tag chip: the chip's field opens and stays open.
    clickThroughPeer (window, info->authorEditor);
    ASSERT_TRUE (info->authorEditor.hasKeyboardFocus (false));
    // The add chip is the last one. Its address is kept to show that the author field losing its
    // focus does not rebuild the chips: the same object must still be last after the messages have
    // run.
    auto* add = dynamic_cast<AddTagEditor*> (info->tagsEditor.chips.back().get());
    ASSERT_NE (add, nullptr);
    clickThroughPeer (window, *add);
    pumpMessages (20);
    // Guards the back() call below, which is undefined on an empty vector.
    ASSERT_FALSE (info->tagsEditor.chips.empty());
    EXPECT_EQ (info->tagsEditor.chips.back().get(), add);
    EXPECT_TRUE (add->isOpen);
    EXPECT_TRUE (add->editor.hasKeyboardFocus (false));
    window.removeFromDesktop();
}

TEST_F (InfoPanel, LayoutFollowsTheWidthAndTheContent)
{
    loadStored ("Short", { "bass" });
    // The heart takes the last 40 of the 300 pixels, hence x = 260. The name and author fields
    // start at 5 and end where the heart begins: 260 - 5 = 255.
    EXPECT_EQ (info->favourite.getBounds(), juce::Rectangle<int> (260, 5, 40, 40));
    EXPECT_EQ (info->nameEditor.getBounds(), juce::Rectangle<int> (5, 5, 255, 20));
    EXPECT_EQ (info->authorEditor.getBounds(), juce::Rectangle<int> (5, 25, 255, 20));
    EXPECT_EQ (info->dateLabel.getY(), 45);
    EXPECT_EQ (info->midiLabel.getY(), 66);
    // Starts at 35 and leaves a margin of 5 on the right: 300 - 35 - 5 = 260.
    EXPECT_EQ (info->midiAssign.getBounds(), juce::Rectangle<int> (35, 65, 260, 20));
    EXPECT_EQ (info->infoLabel.getY(), 95);
    EXPECT_EQ (info->descriptionEditor.getY(), 115);
    EXPECT_EQ (info->tagsLabel.getY(), info->descriptionEditor.getBottom() + 15);
    EXPECT_EQ (info->tagsEditor.getBounds(), juce::Rectangle<int> (5, info->tagsLabel.getBottom(), 295, 26));
    EXPECT_EQ (info->getHeight(), 400) << "the viewport fills its height when the content is shorter";

    EXPECT_EQ (info->layoutForWidth (0), 20);

    // Narrow: the fields keep 100, the heart and the chips follow the real width.
    info->layoutForWidth (60);
    // At a width of 60 the fields are laid out as if it were 100: 100 - 10 = 90 for the date and
    // the description, and 100 - 40 = 60 for the MIDI row. The tags use the real width: 60 - 5 =
    // 55.
    EXPECT_EQ (info->dateLabel.getWidth(), 90);
    EXPECT_EQ (info->midiAssign.getWidth(), 60);
    EXPECT_EQ (info->descriptionEditor.getWidth(), 90);
    EXPECT_EQ (info->tagsEditor.getWidth(), 55);

    // A long name pushes the heart to its right; a long description and many tags push the tags down.
    auto p = proc().getCurrentPresetCopy();
    p.name = "A rather long preset name";
    for (int i = 0; i < 18; ++i)
        p.description += "slow warm pad ";
    p.tags = { "one", "two", "three", "four", "five", "six", "seven", "eight" };
    // Goes through the processor and not through the panel, so the new layout has to come from the
    // refresh that the next line lets through.
    proc().overwritePreset (proc().getCurrentPresetCopy(), p);
    pumpMessages (20);
    const int nameW = (int) std::ceil (juce::Font (16.0f).getStringWidthFloat ("A rather long preset name"));
    // The heart stays at 260 until the text, rounded up to whole pixels, plus 7 reaches further.
    // The test measures the name with the same font size, as text widths differ between systems.
    EXPECT_EQ (info->favourite.getX(), juce::jmax (260, nameW + 7));
    EXPECT_GT (info->descriptionEditor.getHeight(), 40);
    EXPECT_EQ (info->tagsLabel.getY(), info->descriptionEditor.getBottom() + 15);

    // Walks the chips in order and treats a change of y as a new row. Each row has to start at x =
    // 3, and each after the first has to lie 23 below the one before; the -1 marks that there is
    // no earlier row to measure from. No chip may reach past 297, which leaves the same margin of
    // 3 on the right.
    int rows = 0, lastY = -1;
    for (auto& chip : info->tagsEditor.chips)
    {
        EXPECT_LT (chip->getRight(), 300 - 3 + 1) << chip->getName();
        if (chip->getY() != lastY)
        {
            if (lastY >= 0)
                EXPECT_EQ (chip->getY(), lastY + 23);
            EXPECT_EQ (chip->getX(), 3);
            lastY = chip->getY();
            ++rows;
        }
    }
    EXPECT_GT (rows, 1);
    // The height follows from the last row, so the editor grows by 23 for each row that the tags
    // need.
    EXPECT_EQ (info->tagsEditor.getHeight(), lastY + 23);
    EXPECT_EQ (info->lastLayoutHeight, info->tagsEditor.getBottom());
}

TEST_F (InfoPanel, TagsComeFromDroppedChipsAndTheAddChipAndGoWithTheirCrosses)
{
    const auto preset = loadStored ("Tagged", { "bass" });

    // A chip of the tags panel dropped on the panel adds its tag; the panel's own chips are refused.
    TagFilterBtn fromTagsPanel ("Warm", 3, proc());
    // The drop carries the text "tag" and the chip it came from. The panel looks at both, as the
    // two refusals further down show.
    const juce::DragAndDropTarget::SourceDetails drop ("tag", &fromTagsPanel, { 10, 10 });
    ASSERT_TRUE (info->isInterestedInDragSource (drop));
    info->itemDragEnter (drop);
    EXPECT_TRUE (info->dragHovering);
    info->itemDropped (drop);
    EXPECT_FALSE (info->dragHovering);
    // Checked before any messages are pumped: the undo step exists as soon as itemDropped returns,
    // while the file follows later.
    EXPECT_EQ (undo().getUndoDescription(), "Overwrite Preset");
    pumpMessages (20);
    // The chip is called "Warm" but the tag is stored as "warm", so tags are put in lower case on
    // the way in.
    EXPECT_EQ (stored (preset.id)->tags, (std::unordered_set<std::string> { "bass", "warm" }));

    auto* own = info->tagsEditor.chips.front().get();
    // The same drag text with one of the panel's own chips as its source: that tag is already on
    // the preset.
    EXPECT_FALSE (info->isInterestedInDragSource ({ "tag", own, { 10, 10 } }));
    // The source is the chip accepted above, so here only the other drag text can cause the
    // refusal.
    EXPECT_FALSE (info->isInterestedInDragSource ({ "preset", &fromTagsPanel, { 10, 10 } }));

    info->tagEntered ("Dark");
    pumpMessages (20);
    EXPECT_EQ (stored (preset.id)->tags, (std::unordered_set<std::string> { "bass", "warm", "dark" }));

    // The cross of the bass chip.
    auto it = std::find_if (info->tagsEditor.chips.begin(), info->tagsEditor.chips.end(),
                            [] (auto& c) { return c->getName() == "bass"; });
    ASSERT_NE (it, info->tagsEditor.chips.end());
    auto& chip = **it;
    SyntheticMouse mouse (chip);
    // The cross sits at the right end of the chip. Press and release happen at the same point, 6
    // pixels in from the edge, so that they count as a click and not as a drag.
    const auto x = (float) chip.getWidth() - 6;
    chip.mouseDown (mouse.press (x, 10));
    chip.mouseUp (mouse.at (x, 10));
    pumpMessages (20);
    EXPECT_EQ (stored (preset.id)->tags, (std::unordered_set<std::string> { "warm", "dark" }));
    auto names = chipNames();
    // Sorted for the same reason as the search above. "+" comes before the letters in character
    // order, so it leads the expected list.
    std::sort (names.begin(), names.end());
    EXPECT_EQ (names, (std::vector<std::string> { "+", "dark", "warm" }));
}
