#include "BrowserTestSupport.h"

#include "../shell/DesktopWindow.h"

#include "presets/VelaPresetManager.h"
#include "ui/browser/PresetBrowserPopup.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/PopupDisplay.h"

namespace
{
/** A main-window stand-in on the desktop holding the popup layer and one preset cell. */
struct Window : juce::Component, PopupDisplayLauncher
{
    // Component is the first base and therefore already constructed when the launcher receives it.
    // The cell is a member and does not exist yet at that point, so it is added in the body.
    Window() : PopupDisplayLauncher (static_cast<juce::Component&> (*this))
    {
        addAndMakeVisible (cell);
        // Changing the size calls resized(), which is what places the cell and the popup layer.
        setSize (960, 514);
    }
    void resized() override
    {
        cell.setBounds (100, 100, 160, 45);
        layOutPopupDisplay();
    }
    juce::Component cell;
};

class SelectedPresetsPopup : public BrowserRig
{
protected:
    void SetUp() override
    {
        BrowserRig::SetUp();
        showOnDesktop (window); // the popup takes the keyboard focus
    }

    /** A popup-menu click on the cell (for preset, or on empty grid space when null). */
    PresetBrowserPopup* open (const VelaPreset* preset, juce::Point<float> at = { 30, 10 })
    {
        SyntheticMouse mouse (window.cell);
        showPresetBrowserPopup (window, mouse.press (at.x, at.y, SyntheticMouse::right), proc(), preset);
        // The cast gives null when no popup, or one of another type, is showing.
        return dynamic_cast<PresetBrowserPopup*> (window.popupDisplay.getCurrentPopup());
    }

    // Judges by the popup's parent: a hidden popup has left the popup layer, while its object must
    // still exist for the tests to ask.
    bool shown (PresetBrowserPopup* popup) { return popup->getParentComponent() == &window.popupDisplay; }

    static std::vector<juce::String> buttonTexts (PresetBrowserPopup& popup)
    {
        std::vector<juce::Button*> buttons;
        for (auto* b : { &popup.overwriteButton, &popup.deleteButton, &popup.exportButton, &popup.importButton })
            if (b->isVisible() && b->getParentComponent() == &popup)
                buttons.push_back (b);
        // Sorted from top to bottom, so the texts come out in the order the user sees them,
        // whatever the order of the members.
        std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });
        std::vector<juce::String> texts;
        for (auto* b : buttons)
            texts.push_back (b->getButtonText());
        return texts;
    }

    std::string currentId() { return proc().getCurrentPresetCopy().id; }

    Window window;
};
} // namespace

TEST_F (SelectedPresetsPopup, ButtonsFollowTheClickAndTheSelection)
{
    const auto preset = storePreset ("Bright Pad");
    struct Case
    {
        bool onPreset, selection;
        std::vector<juce::String> texts;
        juce::Rectangle<int> bounds;
        juce::String name;
    };
    // Each button is 40 high, so one to four of them give 40, 80, 120 or 160. On empty grid space
    // the popup opens at the pointer: the cell at (100, 100) plus the click at (30, 10) gives
    // (130, 110). On a preset it opens at the cell's lower right corner: (100 + 160, 100 + 45) =
    // (260, 145). It is named after the preset's id, or "presetBrowser" when there is none.
    const Case cases[] = {
        { false, false, { "Import" }, { 130, 110, 200, 40 }, "presetBrowser" },
        { false, true, { "Delete Selected", "Export Selected", "Import" }, { 130, 110, 200, 120 }, "presetBrowser" },
        { true, false, { "Overwrite 'Bright Pad'", "Import" }, { 260, 145, 200, 80 }, juce::String (preset.id) },
        { true, true, { "Overwrite 'Bright Pad'", "Delete Selected", "Export Selected", "Import" }, { 260, 145, 200, 160 },
          juce::String (preset.id) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.texts.size());
        // The selection and the popup of the case before would carry over, so both are cleared
        // before the next popup opens.
        proc().clearSelection();
        if (c.selection)
            proc().selectPreset (preset.id);
        window.popupDisplay.hide();
        auto* popup = open (c.onPreset ? &preset : nullptr);
        ASSERT_NE (popup, nullptr);
        EXPECT_EQ (buttonTexts (*popup), c.texts);
        EXPECT_EQ (popup->getBounds(), c.bounds);
        EXPECT_EQ (window.popupDisplay.getLastPopupName(), c.name);
    }

    // A built-in preset has no file to overwrite.
    window.popupDisplay.hide();
    auto* popup = open (&list().initPreset);
    ASSERT_NE (popup, nullptr);
    EXPECT_FALSE (popup->overwriteButton.isVisible());
}

TEST_F (SelectedPresetsPopup, OverwriteStoresTheSoundKeepsTheRecordAndFillsItsBar)
{
    auto target = storePreset ("Target", 3, 0.2f);
    target.tags = { "keys" };
    target.author = "Someone";
    target.description = "kept";
    list().savePreset (std::make_unique<VelaPreset> (target));
    waitForJobs (list());
    // The stored sound has 0.2 for this parameter and the live one now 0.9, so the two can be told
    // apart in the file.
    param (3).setValueNotifyingHost (0.9f);
    proc().selectPreset (target.id);

    auto* popup = open (&target);
    ASSERT_NE (popup, nullptr);
    popup->buttonClicked (&popup->overwriteButton);
    popup->stopTimer(); // the test steps the bar itself
    EXPECT_EQ (popup->progress, 0);
    // The bar is drawn over the button that was clicked, so it has to take that button's bounds.
    EXPECT_EQ (popup->progressArea, popup->overwriteButton.getBounds());
    waitForJobs (list());

    // The sound changes while name, tags, author, description and creation date stay as stored,
    // and the file is replaced, not joined by a second one.
    const auto stored = list().copyPresetOrDefault (target.id);
    EXPECT_EQ (stored->name, "Target");
    EXPECT_EQ (stored->tags, target.tags);
    EXPECT_EQ (stored->author, "Someone");
    EXPECT_EQ (stored->description, "kept");
    // std::tm has no comparison operator, so both dates are turned into a time value first.
    EXPECT_EQ (std::mktime (&stored->dateCreated), std::mktime (&target.dateCreated));
    EXPECT_EQ (stored->parameters.at (param (3).paramID.toStdString()), 0.9f);
    EXPECT_EQ (presetFiles().size(), 1);
    EXPECT_EQ (undo().getUndoDescription(), "Overwrite Preset");

    // Each tick adds 8: twelve ticks give 96, still below 100, and the next one would pass it.
    for (int tick = 1; tick <= 12; ++tick)
        popup->timerCallback();
    EXPECT_EQ (popup->progress, 96);
    EXPECT_TRUE (shown (popup));
    popup->timerCallback();
    EXPECT_FALSE (shown (popup)) << "the 13th tick hides it";

    undo().undo();
    waitForJobs (list());
    EXPECT_EQ (list().copyPresetOrDefault (target.id)->parameters.at (param (3).paramID.toStdString()), 0.2f);
}

TEST_F (SelectedPresetsPopup, DeletingTheCurrentPresetAloneLoadsTheNextOneInOneUndoStep)
{
    const auto a = storePreset ("A", 3, 0.1f);
    const auto b = storePreset ("B", 3, 0.2f);
    const auto c = storePreset ("C", 3, 0.3f);
    // B is in the middle of the list, so loading the next one (C) can be told from falling back to
    // the first (A).
    proc().loadPresetWithUndo (b);
    ASSERT_EQ (currentId(), b.id);
    proc().selectPreset (b.id);

    auto* popup = open (&b);
    popup->buttonClicked (&popup->deleteButton);
    waitForJobs (list());
    EXPECT_FALSE (shown (popup));
    EXPECT_FALSE (list().containsPreset (b.id));
    EXPECT_EQ (presetFiles().size(), 2);
    EXPECT_EQ (currentId(), c.id);
    EXPECT_FLOAT_EQ ((float) param (3).getValue(), 0.3f);
    EXPECT_TRUE (proc().selectedPresetIds.empty());
    EXPECT_EQ (undo().getUndoDescription(), "Delete Selected Presets");

    // A single undo has to bring back the file, the list entry, the current preset and its sound.
    // Had deleting and loading been two steps, only a part of this would return.
    undo().undo();
    waitForJobs (list());
    EXPECT_TRUE (list().containsPreset (b.id));
    EXPECT_EQ (presetFiles().size(), 3);
    EXPECT_EQ (currentId(), b.id);
    EXPECT_FLOAT_EQ ((float) param (3).getValue(), 0.2f);
    // A is never compared; it only has to be in the list ahead of B.
    juce::ignoreUnused (a);
}

TEST_F (SelectedPresetsPopup, DeletingSeveralLoadsNothingAndVanishedIdsAreLeftAlone)
{
    const auto a = storePreset ("A", 3, 0.1f);
    const auto b = storePreset ("B", 3, 0.2f);
    proc().loadPresetWithUndo (b);
    proc().selectPreset (a.id);
    proc().selectPreset (b.id);
    // The selection holds plain ids, so it can contain one that no longer has a preset behind it.
    proc().selectPreset ("an-id-deleted-elsewhere");

    auto* popup = open (nullptr);
    popup->buttonClicked (&popup->deleteButton);
    waitForJobs (list());
    EXPECT_EQ (presetFiles().size(), 0);
    EXPECT_EQ (currentId(), b.id) << "deleting several loads nothing";

    undo().undo();
    waitForJobs (list());
    EXPECT_EQ (presetFiles().size(), 2) << "undo brings back what was deleted and writes nothing else";
    EXPECT_FALSE (list().containsPreset ("an-id-deleted-elsewhere"));
    // Neither the vanished id nor the default preset may get into the list by way of the undo.
    EXPECT_FALSE (list().containsPreset (list().defaultPreset.id));

    // A selection of a vanished id alone does nothing at all.
    proc().selectPreset ("an-id-deleted-elsewhere");
    popup = open (nullptr);
    popup->buttonClicked (&popup->deleteButton);
    // If the click had recorded a step, this undo would play it back. The unchanged two files and
    // the absent default preset show that it did not.
    undo().undo();
    waitForJobs (list());
    EXPECT_EQ (presetFiles().size(), 2);
    EXPECT_FALSE (list().containsPreset (list().defaultPreset.id));
}

TEST_F (SelectedPresetsPopup, ExportWritesTheSelectionToTheChosenZip)
{
    const auto a = storePreset ("First One");
    const auto b = storePreset ("Second");
    // Stored but not selected, to prove that the export follows the selection and not the whole
    // list.
    storePreset ("Not Selected");
    proc().selectPreset (a.id);
    proc().selectPreset (b.id);
    dialogs->exportAnswer = home.root.getChildFile ("out.zip");

    auto* popup = open (nullptr);
    popup->buttonClicked (&popup->exportButton);
    waitForJobs (list());
    EXPECT_FALSE (shown (popup));
    // The dialog is offered the name of the first selected preset.
    EXPECT_EQ (dialogs->lastExportStart.getFileName(), "First One");

    juce::ZipFile zip (dialogs->exportAnswer);
    ASSERT_EQ (zip.getNumEntries(), 2);
    // Compared after sorting, so the order of the entries in the archive does not matter.
    juce::StringArray names { zip.getEntry (0)->filename, zip.getEntry (1)->filename };
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "First One.preset", "Second.preset" }));

    // A cancelled dialog writes nothing.
    dialogs->exportAnswer = juce::File();
    popup = open (nullptr);
    popup->buttonClicked (&popup->exportButton);
    waitForJobs (list());
    EXPECT_EQ (home.root.findChildFiles (juce::File::findFiles, true, "*.zip").size(), 1);
}

TEST_F (SelectedPresetsPopup, ImportStaysInsideThePresetFolderAndIsOneUndoStep)
{
    const auto source = home.root.getChildFile ("incoming");
    source.createDirectory();
    auto loose = proc().captureCurrentPreset ("Loose");
    source.getChildFile ("Loose.preset").replaceWithText (presetToText (*loose));

    // An archive whose entry name and preset name both try to leave the folder.
    auto sneaky = proc().captureCurrentPreset ("../../Escape");
    const auto text = presetToText (*sneaky);
    const auto archive = source.getChildFile ("bundle.zip");
    {
        // The enclosing block ends before the import starts, so the output stream has been flushed
        // and closed by the time the archive is read.
        juce::ZipFile::Builder builder;
        // The builder takes ownership of the stream, the true makes the stream keep its own copy
        // of the text, and 0 stores the entry without compression.
        builder.addEntry (new juce::MemoryInputStream (text.data(), text.size(), true), 0, "../../escape.preset", juce::Time::getCurrentTime());
        juce::FileOutputStream out (archive);
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }
    // One import receives a loose preset file and an archive, so both routes have to end in the
    // same undo step.
    dialogs->importAnswer = { source.getChildFile ("Loose.preset"), archive };

    auto* popup = open (nullptr);
    popup->buttonClicked (&popup->importButton);
    EXPECT_FALSE (shown (popup));
    // The import job hands over on the message thread, which then queues the saves.
    pumpUntil ([this] { return undo().canUndo() && list().getNumJobs() == 0; });
    waitForJobs (list());

    const auto folder = home.presetsFolder();
    EXPECT_EQ (presetFiles().size(), 2);
    // Searches the whole test home and not just the preset folder, so that a file written beside
    // the folder is found too. The source folder is allowed because Loose.preset was put there
    // above.
    for (const auto& f : home.root.findChildFiles (juce::File::findFiles, true, "*.preset"))
        EXPECT_TRUE (f.isAChildOf (folder) || f.isAChildOf (source)) << f.getFullPathName();
    EXPECT_EQ (undo().getUndoDescription(), "Add Presets");

    // One undo removes both imported presets, the loose one and the one from the archive.
    undo().undo();
    waitForJobs (list());
    EXPECT_EQ (presetFiles().size(), 0);
}
