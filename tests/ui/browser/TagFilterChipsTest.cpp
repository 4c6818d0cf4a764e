/*
 * Checks the chips that filter the preset grid by tag, favourite, controller or note, and the
 * popup that exports a tag's presets. The shared fixture stores four presets with known tags; a
 * test typically sets up the filter, builds a chip, clicks it or drops a preset on it, and
 * compares the letters of the presets the grid lists or that carry the tag. Chips act on the
 * processor's one filter and preset list, so results are read there rather than from the chip
 * alone. Saves run as jobs and some counts follow by message, so the tests wait for them before
 * checking.
 */
#include "BrowserTestSupport.h"
#include "DragTestSupport.h"

#include "../shell/DesktopWindow.h"

#include "presets/VelaPresetManager.h"
#include "ui/browser/TagButtonPopup.h"
#include "ui/browser/TagFilterChips.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/PopupDisplay.h"

#include <map>
#include <set>

namespace
{
constexpr int left = SyntheticMouse::left, right = SyntheticMouse::right;
// Both modifiers are combined with the left button, as a modified click is still a left click.
constexpr int shift = SyntheticMouse::left | SyntheticMouse::shift, ctrl = SyntheticMouse::left | SyntheticMouse::ctrl;

/** Four stored presets: A {bass}, B {bass, dark}, C {dark}, D {}. */
class TagChips : public BrowserRig
{
protected:
    void SetUp() override
    {
        BrowserRig::SetUp();
        skin.buildAllPaths();
        const std::pair<const char*, std::unordered_set<std::string>> tagged[] = {
            { "A", { "bass" } }, { "B", { "bass", "dark" } }, { "C", { "dark" } }, { "D", {} }
        };
        for (const auto& [name, tags] : tagged)
        {
            auto preset = proc().captureCurrentPreset (name);
            preset->tags = tags;
            // The id is kept before the preset is moved away. The map from letter to id lets the
            // tests compare results as letters.
            ids[name] = preset->id;
            list().savePreset (std::move (preset));
        }
        // The order counts: the saves finish first, then any undo steps they left are dropped, and
        // then the filter works out its list and tag counts from all four presets.
        waitForJobs (list());
        undo().clearUndoHistory();
        filter().update();
    }

    PresetListFilter& filter() { return proc().presetFilter; }

    /** Which of A to D the grid lists. */
    std::set<std::string> listed() const
    {
        // This method is const, so it goes through processor instead of the non-const filter().
        // Ids other than the four known ones are ignored.
        const auto& visible = processor->presetFilter.visiblePresetIds;
        std::set<std::string> names;
        for (const auto& [name, id] : ids)
            if (std::find (visible.begin(), visible.end(), id) != visible.end())
                names.insert (name);
        return names;
    }

    /** Which of A to D carry tag in the shared list. */
    std::set<std::string> carrying (const std::string& tag)
    {
        // Looks at the presets themselves, so one that the filter hides from the grid still
        // counts.
        std::set<std::string> names;
        for (const auto& [name, id] : ids)
            if (list().copyPresetOrDefault (id)->tags.count (tag) > 0)
                names.insert (name);
        return names;
    }

    // Writes the filter's fields directly, so update() must follow to bring the visible ids into
    // line. Called without arguments it switches everything off and the grid lists all four
    // presets.
    void resetFilter (std::vector<std::string> included = {}, std::vector<std::string> excluded = {})
    {
        filter().includedTags = std::move (included);
        filter().excludedTags = std::move (excluded);
        filter().favouriteFilter = filter().ccFilter = filter().noteFilter = 0;
        filter().searchText.clear();
        filter().update();
    }

    /** A skinned chip laid out 20 high at its preferred width. */
    template <typename Chip>
    Chip& place (Chip& chip)
    {
        chip.setSkin (&skin);
        chip.setBounds (0, 0, chip.getPreferredWidth(), TagComponent::chipHeight);
        return chip;
    }

    // The chip gets its count from the filter's last update, so the filter must be up to date
    // before this call. A tag no preset carries, such as "lead", comes out as 0.
    std::unique_ptr<TagFilterBtn> tagChip (const std::string& tag)
    {
        auto chip = std::make_unique<TagFilterBtn> (juce::String (tag), filter().tagCounts[tag], proc());
        place (*chip);
        return chip;
    }

    /** Press at `at`, drag to `to` when it differs, release there. */
    static void click (juce::Component& c, juce::Point<float> at, int mods = left, std::optional<juce::Point<float>> to = {})
    {
        SyntheticMouse mouse (c);
        c.mouseDown (mouse.press (at.x, at.y, mods));
        const auto end = to.value_or (at);
        // mouseDrag is sent only when a target is given, so a plain click never passes through the
        // chip's drag handling.
        if (to)
            c.mouseDrag (mouse.drag (end.x, end.y, mods));
        c.mouseUp (mouse.at (end.x, end.y, mods));
    }

    /** A "preset" drop of the preset named name (its cell's component ID is the id), alt held or not. */
    static void dropPreset (juce::DragAndDropTarget& target, const std::string& id, bool alt)
    {
        juce::Component cell;
        cell.setComponentID (id);
        // The drop details carry no modifiers, so alt is set in JUCE's global modifier state for
        // the length of the drop. It is cleared afterwards, or later tests would run with alt
        // held.
        juce::ModifierKeys::currentModifiers = alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys();
        target.itemDropped ({ juce::String ("preset"), &cell, {} });
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    // Clears first, because selecting adds to the presets already selected.
    void selectOnly (std::initializer_list<const char*> names)
    {
        proc().clearSelection();
        for (auto* n : names)
            proc().selectPreset (ids[n]);
    }

    std::map<std::string, std::string> ids;
};

const std::set<std::string> all { "A", "B", "C", "D" };
} // namespace

TEST_F (TagChips, ClicksIncludeExcludeOrClearTheTagAndFilterTheGrid)
{
    struct Case
    {
        int before; // 0 off, 1 included, -1 excluded
        int mods;
        int after;
    };
    // Shift and ctrl matter only while the tag is off, where they exclude it instead of including
    // it. Once the tag is included or excluded, a left click with or without them clears it.
    const Case cases[] = {
        { 0, left, 1 },  { 0, shift, -1 },  { 0, ctrl, -1 },  { 1, left, 0 },  { 1, shift, 0 },
        { 1, ctrl, 0 },  { -1, left, 0 },   { -1, shift, 0 }, { -1, ctrl, 0 },
    };
    // Including "bass" lists A and B; excluding it lists C and also D, which has no tags at all.
    const std::map<int, std::set<std::string>> listedFor { { 0, all }, { 1, { "A", "B" } }, { -1, { "C", "D" } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.before << " mods " << c.mods);
        resetFilter (c.before == 1 ? std::vector<std::string> { "bass" } : std::vector<std::string> {},
                     c.before == -1 ? std::vector<std::string> { "bass" } : std::vector<std::string> {});
        auto chip = tagChip ("bass");
        EXPECT_EQ (chip->included, c.before == 1);
        EXPECT_EQ (chip->excluded, c.before == -1);

        click (*chip, { 5, 10 }, c.mods);
        EXPECT_EQ (filter().isTagIncluded ("bass"), c.after == 1);
        EXPECT_EQ (filter().isTagExcluded ("bass"), c.after == -1);
        EXPECT_EQ (listed(), listedFor.at (c.after));
    }
}

TEST_F (TagChips, AMoveOfMoreThanFivePixelsIsADragAndDoesNotToggle)
{
    // No drag container above the chip: the press still counts as dragged.
    const std::pair<juce::Point<float>, bool> moves[] = {
        { { 5, 0 }, true }, { { 3, 4 }, true }, { { 6, 0 }, false }, { { 4, 4 }, false }, // 5.66 rounds to 6
    };
    // The distance is measured in a straight line: (3, 4) is the root of 9 + 16, exactly 5, and
    // still a click, while (4, 4) is a drag though neither axis moved more than 5.
    for (const auto& [delta, toggles] : moves)
    {
        resetFilter();
        auto chip = tagChip ("bass");
        click (*chip, { 10, 10 }, left, juce::Point<float> (10, 10) + delta);
        EXPECT_EQ (filter().isTagIncluded ("bass"), toggles) << delta.toString();
        EXPECT_EQ (chip->dragStarted, ! toggles) << delta.toString();
    }
}

TEST_F (TagChips, TagAndFavouriteChipsDragTheirDescriptionAndMidiChipsDoNot)
{
    TagFilterBtn tag ("bass", 2, proc());
    // For this chip and the next, the first number is the count shown and the second the starting
    // state, here 1 for included.
    FavFilterBtn fav (0, 1, proc());
    MIDICCFilterBtn cc (0, 1, proc());
    const std::pair<TagFilterBtn*, const char*> chips[] = { { &tag, "tag" }, { &fav, "fav" }, { &cc, "" } };

    DragWindow window;
    window.setSize (300, 100);
    for (auto& [chip, description] : chips)
        window.addAndMakeVisible (place (*chip));
    showOnDesktop (window);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    auto t = (juce::int64) juce::Time::getMillisecondCounter();
    int y = 0;
    for (auto& [chip, description] : chips)
    {
        SCOPED_TRACE (description);
        // The chips are 20 high and go to y 25, 50 and 75, so they do not overlap and each press
        // reaches the chip it is meant for.
        chip->setTopLeftPosition (10, y += 25);
        const auto start = window.getLocalPoint (chip, juce::Point<int> (8, 10)).toFloat();
        const auto stateBefore = filter().favouriteFilter;
        sendMouseThroughPeer (*peer, start, left, t += 20);
        // 20 pixels is well past the five-pixel threshold, so a chip that can be dragged starts
        // its drag here; the next event moves on with the drag under way.
        sendMouseThroughPeer (*peer, start + juce::Point<float> (20, 0), left, t += 20);
        sendMouseThroughPeer (*peer, start + juce::Point<float> (30, 0), left, t += 20);

        EXPECT_EQ (window.isDragAndDropActive(), *description != 0);
        if (window.isDragAndDropActive())
        {
            EXPECT_EQ (window.getCurrentDragDescription().toString(), description);
            EXPECT_EQ (window.source.getComponent(), chip);
        }
        sendMouseThroughPeer (*peer, start + juce::Point<float> (30, 0), 0, t += 20);
        // The drag may end only after the release has been handled, so the test pumps until it is
        // over before using the window again.
        EXPECT_TRUE (pumpUntil ([&window] { return ! window.isDragAndDropActive(); }));
        EXPECT_FALSE (filter().isTagIncluded ("bass")); // a release after a drag toggles nothing
        if (chip == &fav)
            EXPECT_EQ (filter().favouriteFilter, stateBefore);
    }
    // A MIDI chip starts no drag, so its release switches its state.
    EXPECT_EQ (filter().ccFilter, 0);
    window.removeFromDesktop();
}

namespace
{
/** A main-window stand-in on the desktop holding the popup layer and a chip. */
struct Window : juce::Component, PopupDisplayLauncher
{
    // Component is the first base, so it exists by the time the launcher receives it. The size is
    // set last: that calls resized(), which needs the launcher already built to lay out its layer.
    Window() : PopupDisplayLauncher (static_cast<juce::Component&> (*this)) { setSize (960, 514); }
    void resized() override { layOutPopupDisplay(); }
};
} // namespace

TEST_F (TagChips, PopupMenuClickNarrowsTheFilterToTheTagAndOpensItsPopup)
{
    Window window;
    showOnDesktop (window);
    // Run twice, once for a chip with a popup layer above it and once without.
    const auto narrowed = [this]
    {
        EXPECT_EQ (filter().includedTags, std::vector<std::string> { "bass" });
        EXPECT_TRUE (filter().excludedTags.empty());
        EXPECT_TRUE (filter().searchText.empty());
        // Joined with a bitwise or, the three states give 0 only if all of them are 0, since -1
        // and 1 both set bits.
        EXPECT_EQ (filter().favouriteFilter | filter().ccFilter | filter().noteFilter, 0);
        EXPECT_EQ (listed(), (std::set<std::string> { "A", "B" }));
    };

    proc().addFavourite (ids["C"]);
    // Every part of the filter starts at something the click has to undo: the wrong tag included,
    // "bass" itself excluded, a search text and three states that are not 0.
    resetFilter ({ "dark" }, { "bass" });
    filter().searchText = "zz";
    filter().favouriteFilter = 1;
    filter().ccFilter = -1;
    filter().noteFilter = 1;
    filter().update();

    auto chip = tagChip ("bass");
    ASSERT_TRUE (chip->excluded);
    window.addAndMakeVisible (*chip);
    chip->setTopLeftPosition (100, 100);
    click (*chip, { 12, 8 }, right);
    narrowed();

    auto* popup = dynamic_cast<TagButtonPopup*> (window.popupDisplay.getCurrentPopup());
    ASSERT_NE (popup, nullptr);
    EXPECT_TRUE (window.popupDisplay.isShowing());
    EXPECT_EQ (window.popupDisplay.getLastPopupName(), "tag bass");
    EXPECT_EQ (popup->tag, "bass");
    // The popup opens where the click was: the chip at (100, 100) plus (12, 8) gives (112, 108).
    // Its two buttons of 40 make up the height of 80.
    EXPECT_EQ (popup->getBounds(), juce::Rectangle<int> (112, 108, 200, 80));
    EXPECT_EQ (popup->importButton.getBounds(), juce::Rectangle<int> (0, 0, 200, 40));
    EXPECT_EQ (popup->exportButton.getBounds(), juce::Rectangle<int> (0, 40, 200, 40));
    EXPECT_EQ (popup->importButton.getButtonText(), "Import");
    EXPECT_EQ (popup->exportButton.getButtonText(), "Export 'bass'");
    EXPECT_EQ ((int) popup->importButton.getProperties()["bid"], 2);
    EXPECT_EQ ((int) popup->exportButton.getProperties()["bid"], 3);

    // Without a popup layer above it the chip still narrows the filter.
    resetFilter ({ "dark" }, {});
    auto loose = tagChip ("bass");
    click (*loose, { 12, 8 }, right);
    narrowed();
    window.removeFromDesktop();
}

namespace
{
/** Holds the export dialog open until the test answers it. */
struct HeldExportDialogs : FakeFileDialogs
{
    void chooseExportFile (const juce::File& start, std::function<void (const juce::File&)> onChosen) override
    {
        // The callback is stored, not called, so a test can change the filter or delete presets
        // between the button press and the answer.
        lastExportStart = start;
        pending = std::move (onChosen);
    }
    // Empty until an export is asked for. Answering it through std::exchange empties it again, so
    // one dialog is not answered twice.
    std::function<void (const juce::File&)> pending;
};

/** The chip "bass" in a window with the popup layer; its export dialogs wait for the test. */
class TagExport : public TagChips
{
protected:
    void SetUp() override
    {
        TagChips::SetUp();
        auto held = std::make_unique<HeldExportDialogs>();
        // The plain pointer is taken before the unique_ptr is moved into the processor. It owns
        // nothing and just lets the tests reach the waiting callback.
        heldDialogs = held.get();
        proc().setFileDialogs (std::move (held));
        window = std::make_unique<Window>();
        showOnDesktop (*window);
        chip = tagChip ("bass");
        window->addAndMakeVisible (*chip);
    }

    void TearDown() override
    {
        // Both go before the processor they point at.
        chip.reset();
        window.reset();
        TagChips::TearDown();
    }

    HeldExportDialogs* heldDialogs = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<TagFilterBtn> chip;
};
} // namespace

TEST_F (TagExport, PopupExportsThePresetsListedAtThePressAndEitherButtonCloses)
{
    auto& dialogs = *heldDialogs;
    auto& window = *this->window;
    // The right click also narrows the filter to "bass" again, so each opened popup starts from
    // the presets that carry that tag.
    const auto open = [&]
    {
        click (*chip, { 12, 8 }, right);
        return dynamic_cast<TagButtonPopup*> (window.popupDisplay.getCurrentPopup());
    };
    // A closed popup is taken off the layer, so its parent tells whether it is still open.
    const auto shown = [&window] (juce::Component* popup) { return popup->getParentComponent() == &window.popupDisplay; };

    auto* popup = open();
    ASSERT_NE (popup, nullptr);
    popup->buttonClicked (&popup->exportButton);
    EXPECT_FALSE (shown (popup));
    EXPECT_EQ (dialogs.lastExportStart.getFileName(), "bass");

    // The filter changes while the dialog is open: the export keeps what was listed at the press.
    filter().toggleTag ("bass", true);
    // The right click had included "bass", so the toggle before this one switched it off. With
    // "dark" on instead, the grid goes from A and B to B and C.
    filter().toggleTag ("dark", true);
    ASSERT_EQ (listed(), (std::set<std::string> { "B", "C" }));
    const auto zipFile = home.root.getChildFile ("bass.zip");
    ASSERT_TRUE (dialogs.pending != nullptr);
    dialogs.pending (zipFile);
    // The archive is written by a job, so it can be opened only after the wait.
    waitForJobs (list());
    juce::ZipFile zip (zipFile);
    juce::StringArray entries;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        entries.add (zip.getEntry (i)->filename);
    // Sorted because the order of entries in the archive is not what is being checked.
    entries.sort (false);
    EXPECT_EQ (entries, juce::StringArray ({ "A.preset", "B.preset" }));

    // Cancelled dialogs write and import nothing; the popup closed at the press all the same.
    for (auto button : { &TagButtonPopup::exportButton, &TagButtonPopup::importButton })
    {
        popup = open();
        ASSERT_NE (popup, nullptr);
        ASSERT_TRUE (shown (popup));
        popup->buttonClicked (&(popup->*button));
        EXPECT_FALSE (shown (popup));
        // An empty File stands for a cancelled dialog. The exchange in the export pass leaves
        // nothing pending, so the import pass does not answer that dialog again.
        if (dialogs.pending)
            std::exchange (dialogs.pending, nullptr) (juce::File());
        waitForJobs (list());
    }
    // The one archive is the one from the first export; the cancelled one added none.
    EXPECT_EQ (home.root.findChildFiles (juce::File::findFiles, true, "*.zip").size(), 1);
    EXPECT_EQ (listed(), (std::set<std::string> { "A", "B" }));
    EXPECT_FALSE (undo().canUndo());
}

TEST_F (TagExport, PopupExportLeavesOutPresetsDeletedBeforeTheDialogIsConfirmed)
{
    auto& dialogs = *heldDialogs;
    auto& window = *this->window;
    // Presses Export first, deletes presets while the dialog waits, and only then confirms it with
    // zipFile. The assertions inside leave just this lambda, not the whole test.
    const auto exportAndDelete = [&] (std::initializer_list<const char*> deleted, const juce::File& zipFile)
    {
        click (*chip, { 12, 8 }, right);
        auto* popup = dynamic_cast<TagButtonPopup*> (window.popupDisplay.getCurrentPopup());
        ASSERT_NE (popup, nullptr);
        popup->buttonClicked (&popup->exportButton);
        for (auto name : deleted)
            list().deletePreset (*list().copyPresetOrDefault (ids[name]), true);
        // Deletions reach the filter by message, so they are pumped through before the dialog is
        // answered.
        pumpMessages (10); // the filter drops them from the grid
        ASSERT_TRUE (dialogs.pending != nullptr);
        std::exchange (dialogs.pending, nullptr) (zipFile);
        waitForJobs (list());
    };

    // B goes while the dialog is open: the archive holds A alone, no stand-in for B.
    const auto zipFile = home.root.getChildFile ("bass.zip");
    exportAndDelete ({ "B" }, zipFile);
    juce::ZipFile zip (zipFile);
    ASSERT_EQ (zip.getNumEntries(), 1);
    EXPECT_EQ (zip.getEntry (0)->filename, "A.preset");
    // Leaving out a deleted preset is not a write error as long as something remains to export.
    EXPECT_EQ (list().getNumWriteErrors(), 0);

    // Every listed preset goes: no empty archive, and the export says it wrote nothing.
    const auto emptyZip = home.root.getChildFile ("nothing.zip");
    // B is already gone, so the right click lists A alone, and deleting A leaves the export with
    // nothing.
    exportAndDelete ({ "A" }, emptyZip);
    EXPECT_FALSE (emptyZip.exists());
    EXPECT_EQ (list().getNumWriteErrors(), 1);
}

TEST_F (TagChips, OnAPinnedChipOnlyTheCountBoxUnpinsWithUndo)
{
    list().pinTag ("bass");
    // The chip is built after this update so that it starts out pinned.
    filter().update();
    auto chip = tagChip ("bass");
    ASSERT_TRUE (chip->pinned);
    const auto box = chip->countBox;
    const juce::Point<float> inBox (box.getCentreX(), 10), onName (4, 10);
    SyntheticMouse mouse (*chip);

    // A press in the box without a move there first is a plain click.
    click (*chip, inBox);
    EXPECT_TRUE (filter().isTagIncluded ("bass"));
    EXPECT_TRUE (list().isTagPinned ("bass"));
    // The plain click included the tag. The filter is cleared so that the unpinning click below
    // can be shown to leave it alone.
    resetFilter();

    // hoverState is 0 over the chip, 1 over the count box of a pinned chip, and -1 when the
    // pointer is away.
    chip->mouseMove (mouse.at (onName.x, onName.y));
    EXPECT_EQ (chip->hoverState, 0);
    chip->mouseMove (mouse.at (inBox.x, inBox.y));
    EXPECT_EQ (chip->hoverState, 1);
    // The same click as before, but now the pointer has moved into the box first, so it unpins the
    // tag and leaves the filter unchanged.
    click (*chip, inBox);
    EXPECT_FALSE (list().isTagPinned ("bass"));
    EXPECT_FALSE (filter().isTagIncluded ("bass"));
    EXPECT_EQ (undo().getUndoDescription(), "Unpin Tag");
    undo().undo();
    EXPECT_TRUE (list().isTagPinned ("bass"));
    chip->mouseExit (mouse.at (-1, -1));
    EXPECT_EQ (chip->hoverState, -1);

    // An unpinned chip's count box is part of the chip.
    auto dark = tagChip ("dark");
    // The pointer is over the count box, yet the state is 0, because this chip has nothing to
    // unpin.
    dark->mouseEnter (mouse.at (dark->countBox.getCentreX(), 10));
    EXPECT_EQ (dark->hoverState, 0);
    click (*dark, { dark->countBox.getCentreX(), 10 });
    EXPECT_TRUE (filter().isTagIncluded ("dark"));
    waitForJobs (list());
}

TEST_F (TagChips, DroppedPresetsGetOrLoseTheTagAndTheCountsFollow)
{
    struct Case
    {
        const char* dropped;
        bool alt;
        std::set<std::string> carrying;
        const char* transaction;
    };
    // A drop on a preset inside the selection acts on the whole selection, here A and B; outside
    // it, on the dropped preset alone. The cases build on each other: A tags A and B, C adds
    // itself, B with alt clears A and B, and C with alt clears the last one. The undo name shows
    // which way was taken.
    const Case cases[] = {
        { "A", false, { "A", "B" }, "Add tag to selected presets" },
        { "C", false, { "A", "B", "C" }, "Overwrite Preset" },
        { "B", true, { "C" }, "Remove tag from selected presets" },
        { "C", true, {}, "Overwrite Preset" },
    };
    // No preset carries "lead" at the start, so every tag found below comes from a drop.
    auto chip = tagChip ("lead");
    EXPECT_EQ (chip->countText, "0");
    // The source component is null here: interest depends on the description alone.
    ASSERT_TRUE (chip->isInterestedInDragSource ({ juce::String ("preset"), nullptr, {} }));
    EXPECT_FALSE (chip->isInterestedInDragSource ({ juce::String ("tag"), nullptr, {} }));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dropped);
        selectOnly ({ "A", "B" }); // every filter update clears the selection
        chip->itemDragEnter ({ juce::String ("preset"), nullptr, {} });
        EXPECT_EQ (chip->hoverState, 0);
        dropPreset (*chip, ids[c.dropped], c.alt);
        EXPECT_EQ (chip->hoverState, -1);
        waitForJobs (list());
        EXPECT_EQ (carrying ("lead"), c.carrying);
        EXPECT_EQ (undo().getUndoDescription(), c.transaction);
        // The count is refreshed after the save, by message, so the test pumps until it matches
        // the number of carriers.
        EXPECT_TRUE (pumpUntil ([&] { return filter().tagCounts["lead"] == (int) c.carrying.size(); }));
    }

    // The read-only default (an id the list does not hold) and a vanished cell change nothing.
    const auto steps = undo().getNumActionsInCurrentTransaction();
    dropPreset (*chip, "no-such-preset", false);
    chip->itemDropped ({ juce::String ("preset"), nullptr, {} });
    waitForJobs (list());
    // The number of actions is compared because the last case left a step to undo, so canUndo()
    // could not show that these drops added nothing.
    EXPECT_EQ (undo().getNumActionsInCurrentTransaction(), steps);
    EXPECT_TRUE (carrying ("lead").empty());
}

TEST_F (TagChips, AltShowsTheRemovalCursorUntilReleased)
{
    auto chip = tagChip ("bass");
    FavFilterBtn fav (1, 0, proc());
    // The cast gives both entries one type, so the favourites chip goes through the same checks as
    // the tag chip.
    for (TagFilterBtn* c : { chip.get(), static_cast<TagFilterBtn*> (&fav) })
    {
        c->modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::altModifier));
        EXPECT_NE (c->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
        // Empty modifiers mean that alt has been let go.
        c->modifierKeysChanged ({});
        EXPECT_EQ (c->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    }
}

TEST_F (TagChips, ChipGeometryFollowsItsTexts)
{
    // Rounds up as the chips do, so that a fraction of a pixel never cuts off the text.
    const auto width = [] (const juce::String& s) { return (int) std::ceil (juce::Font (14.0f).getStringWidthFloat (s)); };

    list().pinTag ("dark");
    filter().update();
    auto chip = tagChip ("dark");
    // B and C carry "dark", so the count reads "2".
    const int countWidth = width ("2");
    EXPECT_EQ (chip->getWidth(), countWidth + width ("dark") + 30);
    // The count box is the count's width plus 16 and ends flush with the right end of the chip.
    EXPECT_EQ (chip->countBox, juce::Rectangle<float> ((float) (chip->getWidth() - countWidth - 16), 0, (float) countWidth + 16, 20));
    // The unpin cross: 6 pixels (plus its 2-pixel stroke) centred in the count box.
    const auto cross = chip->unpinGlyph.getBounds();
    EXPECT_NEAR (cross.getCentreX(), chip->countBox.getCentreX(), 0.25);
    EXPECT_NEAR (cross.getCentreY(), 10.0f, 0.25);
    EXPECT_NEAR (cross.getWidth(), 6.0f + 2.0f, 0.5);

    MIDINoteFilterBtn note (12, 0, proc());
    place (note);
    // Without a name, the width is the count plus 36. The box takes 16 of that, so it starts at x
    // 20 whatever the count.
    EXPECT_EQ (note.getWidth(), width ("12") + 36);
    EXPECT_EQ (note.countBox.getX(), (float) (note.getWidth() - width ("12") - 16));
    EXPECT_FALSE (note.icon.isEmpty());
    EXPECT_EQ (note.iconColour, skin.textColour);

    // The heart fits (4, 4, 12, 12) and stays there when the chip is laid out again.
    FavFilterBtn fav (3, 0, proc());
    place (fav);
    // Laid out twice on purpose: if resized() scaled the path it had already scaled, the heart
    // would drift or change size in the second pass.
    for (int i = 0; i < 2; ++i)
    {
        const auto heart = fav.icon.getBounds();
        // The heart keeps its proportions, so only its longer side has to reach 12.
        EXPECT_NEAR (juce::jmax (heart.getWidth(), heart.getHeight()), 12.0f, 0.01);
        EXPECT_NEAR (heart.getCentreX(), 10.0f, 0.01);
        EXPECT_NEAR (heart.getCentreY(), 10.0f, 0.01);
        fav.resized();
    }
    EXPECT_EQ (fav.iconColour, skin.accentColour);
    const auto image = fav.createComponentSnapshot (fav.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (10, 10).getRed(), skin.accentColour.getRed()); // the heart is painted
}

TEST_F (TagChips, FilterChipsSwitchTheirThreeWayStateAndFilterTheGrid)
{
    // Each kind of chip has exactly one preset that meets it: A is a favourite, B has a controller
    // and C has a note.
    proc().addFavourite (ids["A"]);
    proc().assignPresetToCC (ids["B"], 5);
    proc().assignPresetToNote (ids["C"], 60);
    struct Kind
    {
        const char* name;
        std::function<std::unique_ptr<MIDICCFilterBtn> (int)> make;
        // A pointer to member lets one loop read the right filter field for all three kinds.
        std::int32_t PresetListFilter::*field;
        const char* with;
    };
    const Kind kinds[] = {
        { "fav", [this] (int s) { return std::make_unique<FavFilterBtn> (1, s, proc()); }, &PresetListFilter::favouriteFilter, "A" },
        { "cc", [this] (int s) { return std::make_unique<MIDICCFilterBtn> (1, s, proc()); }, &PresetListFilter::ccFilter, "B" },
        { "note", [this] (int s) { return std::make_unique<MIDINoteFilterBtn> (1, s, proc()); }, &PresetListFilter::noteFilter, "C" },
    };
    // Shift and ctrl play no part; the popup click is the right button here.
    const std::tuple<int, int, int> clicks[] = {
        { 0, left, 1 },  { 1, left, 0 },  { -1, left, 1 }, { 0, shift, 1 }, { -1, ctrl, 1 },
        { 0, right, -1 }, { 1, right, -1 }, { -1, right, 0 },
    };

    // A left click turns 1 into 0 and anything else into 1; a right click turns -1 into 0 and
    // anything else into -1.
    for (const auto& kind : kinds)
        for (const auto& [before, mods, after] : clicks)
        {
            SCOPED_TRACE (testing::Message() << kind.name << " " << before << " mods " << mods);
            resetFilter();
            // Only the chip is told the state before the click, while the filter stays at 0. With
            // 1 and a left click the result is 0, so the new state follows from the chip's own
            // state and is then written to the filter.
            auto chip = kind.make (before);
            place (*chip);
            EXPECT_EQ (chip->included, before == 1);
            EXPECT_EQ (chip->excluded, before == -1);
            EXPECT_FALSE (chip->pinned);

            click (*chip, { 8, 10 }, mods);
            EXPECT_EQ (filter().*kind.field, after);
            // State 0 lists all four presets, 1 leaves only the one that meets the chip, and -1
            // lists the three others.
            auto expected = all;
            if (after == 1)
                expected = { kind.with };
            else if (after == -1)
                expected.erase (kind.with);
            EXPECT_EQ (listed(), expected);
        }

    // A drag beyond the threshold: the favourites chip's release changes nothing, a MIDI chip's still does.
    for (const auto& kind : kinds)
    {
        resetFilter();
        auto chip = kind.make (0);
        place (*chip);
        // The move is 22 pixels, far beyond the threshold of five.
        click (*chip, { 8, 10 }, left, juce::Point<float> (30, 10));
        EXPECT_EQ (filter().*kind.field, kind.field == &PresetListFilter::favouriteFilter ? 0 : 1) << kind.name;
    }
}

TEST_F (TagChips, PresetsDroppedOnTheFavouritesChipBecomeFavouritesAndTheCountFollows)
{
    struct Case
    {
        const char* dropped;
        bool alt;
        std::set<std::string> favourites;
    };
    // As with tags, a drop from the selection acts on A and B together and any other drop on one
    // preset. The favourites carry over from case to case, down to none at the end.
    const Case cases[] = {
        { "A", false, { "A", "B" } }, { "C", false, { "A", "B", "C" } }, { "B", true, { "C" } }, { "C", true, {} },
    };
    FavFilterBtn fav (0, 0, proc());
    place (fav);
    EXPECT_TRUE (fav.isInterestedInDragSource ({ juce::String ("preset"), nullptr, {} }));
    EXPECT_FALSE (MIDICCFilterBtn (0, 0, proc()).isInterestedInDragSource ({ juce::String ("preset"), nullptr, {} }));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dropped);
        selectOnly ({ "A", "B" });
        dropPreset (fav, ids[c.dropped], c.alt);
        std::set<std::string> favourites;
        for (const auto& [name, id] : ids)
            if (list().isFavourite (id))
                favourites.insert (name);
        EXPECT_EQ (favourites, c.favourites);
        // Checked without pumping: the count is already right when the drop returns.
        EXPECT_EQ (filter().favouriteCount, (int) c.favourites.size());
    }

    // A favourite changed elsewhere (a preset cell, another instance) is counted without a filter update.
    waitForJobs (list());
    // Lets messages from the drops above run out first. The count then stands at 0, so the 1
    // awaited below can come only from D.
    pumpMessages (20);
    proc().addFavourite (ids["D"]);
    EXPECT_TRUE (pumpUntil ([this] { return filter().favouriteCount == 1; }));
    waitForJobs (list());
}
