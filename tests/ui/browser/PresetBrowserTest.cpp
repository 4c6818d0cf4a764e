/*
 * Tests the preset browser in two settings: by itself over five presets, and inside the main
 * window of an open editor. The first fixture builds the browser directly, so tests call its key,
 * drop and layout methods and look at its child components. The second works the drawer through
 * its handles or the window's peer. Results are read back from the processor's selection, undo
 * history, preset list and browser state. State changes reach the components as messages and
 * imports run on the list's pool, so tests pump messages or wait for jobs before comparing.
 */
#include "PresetFolderRig.h"

#include "ui/browser/PresetBrowser.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/DesktopWindow.h"
#include "ui/shell/MorrowgladeAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <set>

#include <sys/stat.h>

namespace
{
using R = juce::Rectangle<int>;

/** Five presets and a browser of the default drawer's size (960 x 213) on them. */
class PresetBrowserFrame : public PresetFolderRig
{
protected:
    PresetBrowserFrame() : PresetFolderRig (5) {}

    void SetUp() override
    {
        // The base rig returns once the filter shows the five presets, so it has to run first: the
        // browser is then built over a list that has been read.
        PresetFolderRig::SetUp();
        browser = makeBrowser();
    }

    void TearDown() override
    {
        // The browser was handed the rig's processor, state and skin, so it goes before the rig
        // takes those down.
        browser.reset();
        PresetFolderRig::TearDown();
    }

    std::unique_ptr<PresetBrowser> makeBrowser()
    {
        auto b = std::make_unique<PresetBrowser> (proc(), state(), &skin);
        b->setBounds (0, 0, 960, 213);
        return b;
    }

    std::string current() { return proc().getCurrentPresetCopy().id; }
    // Returned as a set, so the order of selecting plays no part in comparisons; selectionOrder is
    // where the order is checked.
    std::set<std::string> selection() { return { proc().selectedPresetIds.begin(), proc().selectedPresetIds.end() }; }

    /** A file in a folder of its own beside the presets folder. */
    juce::File dropFile (const juce::String& name)
    {
        // Lies outside the presets folder, so writing a file here does not by itself put a preset
        // into the list.
        auto folder = home.presetsFolder().getSiblingFile ("dropped");
        folder.createDirectory();
        return folder.getChildFile (name);
    }

    void drop (const juce::Array<juce::File>& files)
    {
        // The files go over in one filesDropped call, as a drag of several files would deliver
        // them. The import runs on the list's pool, hence the wait before returning.
        juce::StringArray paths;
        for (const auto& f : files)
            paths.add (f.getFullPathName());
        browser->filesDropped (paths, 10, 10);
        waitForJobs();
    }

    std::unique_ptr<PresetBrowser> browser;
};

std::string presetText (const std::string& name, const std::string& id)
{
    VelaPreset p (name);
    // The caller chooses the id, which lets a test write a file whose id is already taken in the
    // list.
    p.id = id;
    p.parameters = { { " Wet", 0.6f } };
    p.tags = { "my presets" };
    return presetToText (p);
}

void writeZip (const juce::File& file, const std::vector<std::pair<juce::String, std::string>>& entries)
{
    juce::ZipFile::Builder builder;
    // The builder takes ownership of the stream and reads it in writeToStream; passing true makes
    // the stream keep its own copy of the text.
    for (const auto& [name, text] : entries)
        builder.addEntry (new juce::MemoryInputStream (text.data(), text.size(), true), 9, name, juce::Time::getCurrentTime());
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (builder.writeToStream (out, nullptr));
}
} // namespace

TEST_F (PresetBrowserFrame, LaysOutPanelsAndHandlesFromTheStoredDrawers)
{
    struct Case
    {
        const char* what;
        int tagsWidth;
        bool tagsOpen;
        int infoX;
        bool infoOpen;
        int height;
        R tags, grid, info, tagsHandle, infoHandle;
    };
    // Below the tool bar 213 - 36 = 177 is left for the panels. The grid runs from the tags edge
    // to infoX, 800 - 200 = 600 wide, and gains the width of a folded panel. The 16 x 40 handles
    // sit at 800 - 16 = 784 and at the tags edge, centred at 36 + (177 - 40) / 2 = 104, rounded
    // down. At 78 high this gives 36 + 1 = 37, at 77 it gives 36. With the tags edge at 850, past
    // infoX, the grid's width stops at 0 instead of going negative.
    const Case cases[] = {
        { "default drawer", 200, true, 800, true, 213,
          { 0, 36, 200, 177 }, { 200, 36, 600, 177 }, { 800, 36, 160, 177 }, { 200, 104, 16, 40 }, { 784, 104, 16, 40 } },
        { "tags folded", 200, false, 800, true, 213,
          { 0, 36, 0, 177 }, { 0, 36, 800, 177 }, { 800, 36, 160, 177 }, { 0, 104, 16, 40 }, { 784, 104, 16, 40 } },
        { "info folded", 250, true, 700, false, 213,
          { 0, 36, 250, 177 }, { 250, 36, 710, 177 }, { 960, 36, 0, 177 }, { 250, 104, 16, 40 }, { 944, 104, 16, 40 } },
        { "77 high: handles stop at the tool bar", 200, true, 800, true, 77,
          { 0, 36, 200, 41 }, { 200, 36, 600, 41 }, { 800, 36, 160, 41 }, { 200, 36, 16, 40 }, { 784, 36, 16, 40 } },
        { "78 high: centred", 200, true, 800, true, 78,
          { 0, 36, 200, 42 }, { 200, 36, 600, 42 }, { 800, 36, 160, 42 }, { 200, 37, 16, 40 }, { 784, 37, 16, 40 } },
        { "tags past the info panel", 850, true, 800, true, 213,
          { 0, 36, 850, 177 }, { 850, 36, 0, 177 }, { 800, 36, 160, 177 }, { 850, 104, 16, 40 }, { 784, 104, 16, 40 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        state().tagsWidth = c.tagsWidth;
        state().tagsOpen = c.tagsOpen;
        state().infoX = c.infoX;
        state().infoOpen = c.infoOpen;
        state().stateBroadcaster.sendUpdateAsync(); // the browser follows the state on its own
        pumpMessages (10);
        // Setting the size a component already has causes no new layout, so in the first three
        // cases, which stay 213 high, the bounds come from the state message alone. The later
        // three change the height as well.
        browser->setSize (960, c.height);

        EXPECT_EQ (browser->toolBar.getBounds(), R (0, 0, 960, 36));
        EXPECT_EQ (browser->tagsViewport.getBounds(), c.tags);
        EXPECT_EQ (browser->presetList.getBounds(), c.grid);
        EXPECT_EQ (browser->infoViewport.getBounds(), c.info);
        EXPECT_EQ (browser->tagsDrawer.getBounds(), c.tagsHandle);
        EXPECT_EQ (browser->infoDrawer.getBounds(), c.infoHandle);
        // Centred on the width, (960 - 40) / 2 = 460, whichever side panels are open.
        EXPECT_EQ (browser->browserDrawer.getBounds(), R (460, 1, 40, 16));
        EXPECT_EQ (browser->loading.getBounds(), R (0, 36, 960, c.height - 36));
    }
}

TEST_F (PresetBrowserFrame, ArrowsStepThroughTheListedPresetsAndCtrlASelectsThemAll)
{
    const auto& ids = filter().visiblePresetIds;
    ASSERT_EQ (ids.size(), 5u);
    constexpr int none = 0, shift = juce::ModifierKeys::shiftModifier, ctrl = juce::ModifierKeys::ctrlModifier,
                  alt = juce::ModifierKeys::altModifier;

    struct Case
    {
        int key, mods, start;
        bool handled;
        int expected; // index of the current preset afterwards; -1: everything selected, current unchanged
    };
    // The list wraps at both ends: down from index 4 gives 0 and up from 0 gives 4. An arrow with
    // shift, ctrl or alt is refused, and Ctrl+A takes either letter case but no further modifier,
    // not even a held mouse button. A refused key returns false, which leaves it to other
    // components, and the current preset and selection stay as they were.
    const Case cases[] = {
        { juce::KeyPress::downKey, none, 2, true, 3 },   { juce::KeyPress::rightKey, none, 2, true, 3 },
        { juce::KeyPress::upKey, none, 2, true, 1 },     { juce::KeyPress::leftKey, none, 2, true, 1 },
        { juce::KeyPress::downKey, none, 4, true, 0 },   { juce::KeyPress::upKey, none, 0, true, 4 },
        { juce::KeyPress::upKey, shift, 2, false, 2 },   { juce::KeyPress::downKey, ctrl, 2, false, 2 },
        { juce::KeyPress::leftKey, alt, 2, false, 2 },   { 'a', ctrl, 2, true, -1 },
        { 'A', ctrl, 2, true, -1 },                      { 'a', ctrl | shift, 2, false, 2 },
        { 'a', none, 2, false, 2 },                      { 'a', ctrl | juce::ModifierKeys::leftButtonModifier, 2, false, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "key " << c.key << " mods " << c.mods << " from " << c.start);
        // Sets the same footing for each case: the start preset is loaded and is the whole
        // selection. The history is cleared last because the load itself adds an undo step, which
        // would otherwise still supply the description checked at the end of the loop.
        proc().loadPresetWithUndo (*list().copyPresetOrDefault (ids[(size_t) c.start]));
        proc().clearSelection();
        proc().selectPreset (ids[(size_t) c.start]);
        undo().clearUndoHistory();

        EXPECT_EQ (browser->keyPressed (juce::KeyPress (c.key, juce::ModifierKeys (c.mods), 0)), c.handled);
        if (c.expected < 0)
        {
            EXPECT_EQ (selection(), std::set<std::string> (ids.begin(), ids.end()));
            // This compares vectors, so the order counts here, unlike in selection().
            EXPECT_EQ (proc().selectionOrder, ids) << "selected in list order";
            EXPECT_EQ (current(), ids[(size_t) c.start]);
            continue;
        }
        EXPECT_EQ (current(), ids[(size_t) c.expected]);
        EXPECT_EQ (selection(), std::set<std::string> { ids[(size_t) c.expected] }) << "the selection follows";
        EXPECT_EQ (undo().getUndoDescription(), c.handled ? "Load Preset" : "");
    }
}

TEST_F (PresetBrowserFrame, CtrlAOverAnEmptyListClearsTheSelection)
{
    filter().searchText = "nothing is called this";
    filter().update();
    pumpMessages (10);
    ASSERT_TRUE (filter().visiblePresetIds.empty());
    // idOf looks in the shared list and not in the filter, so a preset that the search has hidden
    // can still be found and selected.
    proc().selectPreset (idOf ("Preset 001"));

    // The key counts as handled though there is nothing to select. It replaces the selection with
    // the visible ids, here none, and so drops the hidden preset too.
    EXPECT_TRUE (browser->keyPressed (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE (proc().selectedPresetIds.empty());
    EXPECT_TRUE (proc().selectionOrder.empty());
}

TEST_F (PresetBrowserFrame, DroppedZipOfTwoPresetsAddsBothEvenWithACollidingId)
{
    const auto takenId = idOf ("Preset 001");
    const auto zip = dropFile ("Pack.zip");
    // Twin carries the id of a preset already listed while Fresh has a new one. The text file
    // joins the same drop to show that a refused file does not hold back its neighbour.
    writeZip (zip, { { "Twin.preset", presetText ("Twin", takenId) }, { "Fresh.preset", presetText ("Fresh", makePresetId()) } });
    const auto note = dropFile ("readme.txt");
    note.replaceWithText ("not a preset");

    juce::StringArray paths { zip.getFullPathName(), note.getFullPathName() };
    ASSERT_TRUE (browser->isInterestedInFileDrag (paths));
    browser->fileDragEnter (paths, 5, 5);
    EXPECT_TRUE (browser->fileDragActive);
    drop ({ zip, note });
    EXPECT_FALSE (browser->fileDragActive);

    // The jobs are done by now, but the filter's list follows through the message loop, so
    // messages are pumped until it holds 5 + 2 = 7 ids.
    ASSERT_TRUE (pumpUntil ([&] { return filter().visiblePresetIds.size() == 7; }));
    const auto twin = idOf ("Twin"), fresh = idOf ("Fresh");
    EXPECT_FALSE (twin.empty());
    EXPECT_FALSE (fresh.empty());
    EXPECT_NE (twin, takenId) << "the import never replaces a preset the user has";
    EXPECT_EQ (list().copyPresetOrDefault (takenId)->name, "Preset 001");
    EXPECT_EQ (list().copyPresetOrDefault (fresh)->tags.count ("imported"), 1u);
    EXPECT_EQ (undo().getUndoDescription(), "Add Presets");

    ASSERT_EQ (dialogs->failures.size(), 1) << "the text file is ignored with a message";
    EXPECT_TRUE (dialogs->failures[0].contains ("readme.txt"));
    EXPECT_FALSE (dialogs->failures[0].contains ("Pack.zip"));

    // One undo has to remove both presets, so the whole drop must be a single step.
    undo().undo();
    waitForJobs();
    EXPECT_FALSE (list().containsPreset (twin));
    EXPECT_FALSE (list().containsPreset (fresh));
}

TEST_F (PresetBrowserFrame, DropsOfOtherKindsOrTooLargeAreIgnoredWithAMessage)
{
    const auto good = dropFile ("Good.preset");
    good.replaceWithText (presetText ("Good", makePresetId()));
    const auto huge = dropFile ("Huge.preset");
    {
        // The block closes the stream, so the file is complete on disk before it is dropped. The
        // filler alone is maxPresetTextBytes long; with the preset text ahead of it the file
        // exceeds that size.
        juce::FileOutputStream out (huge);
        out << juce::String (presetText ("Huge", makePresetId()));
        out.writeRepeatedByte (' ', (size_t) PresetFiles::maxPresetTextBytes);
    }
    // A directory named like an archive: the ending alone must not get it imported.
    const auto folder = dropFile ("Folder.zip");
    folder.createDirectory();
    const auto text = dropFile ("notes.txt");
    text.replaceWithText ("{}");
    const auto pipe = dropFile ("Pipe.preset"); // opening it would block the pool until a writer came
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto link = dropFile ("Link.preset");
    // The link points at Good.preset, whose id the first case has already brought into the list.
    // The list must still grow by one, so the linked copy has to get an id of its own.
    ASSERT_TRUE (good.createSymbolicLink (link, true));

    struct Case
    {
        juce::String path;
        bool imported;
    };
    const Case cases[] = {
        { good.getFullPathName(), true },
        { huge.getFullPathName(), false },
        { folder.getFullPathName(), false },
        { text.getFullPathName(), false },
        { pipe.getFullPathName(), false },
        { link.getFullPathName(), true },
        { dropFile ("Missing.preset").getFullPathName(), false },
        { "relative/Good.preset", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        const auto before = list().presets.size();
        // Cleared for each path, so the count below belongs to this drop: 0 messages when
        // imported, 1 when ignored.
        dialogs->failures.clear();
        // Called directly because drop() takes juce::File objects, which want absolute paths, and
        // one of the cases is relative.
        browser->filesDropped ({ c.path }, 0, 0);
        waitForJobs();

        EXPECT_EQ (list().presets.size(), before + (c.imported ? 1u : 0u));
        ASSERT_EQ (dialogs->failures.size(), c.imported ? 0 : 1);
        // Builds the File without the debug assertion that the usual constructor raises for a
        // relative path; just the file name is needed from it.
        if (! c.imported)
            EXPECT_TRUE (dialogs->failures[0].contains (juce::File::createFileWithoutCheckingPath (c.path).getFileName()));
    }
    EXPECT_TRUE (idOf ("Huge").empty());
}

TEST_F (PresetBrowserFrame, FileDragsAreWelcomeWhenOnePathIsAPresetOrZipAndShowTheOverlay)
{
    // One fitting path among others is enough, the ending is compared without regard to case, and
    // .presets does not pass for .preset. The test creates none of these files, so the answer
    // rests on the names.
    const std::pair<juce::StringArray, bool> cases[] = {
        { { "/tmp/a.txt" }, false },
        { { "/tmp/a.txt", "/tmp/b.preset" }, true },
        { { "/tmp/PACK.ZIP" }, true },
        { { "/tmp/a.presets" }, false },
        { {}, false },
    };
    for (const auto& [paths, wanted] : cases)
        EXPECT_EQ (browser->isInterestedInFileDrag (paths), wanted) << paths.joinIntoString (", ");

    // The overlay veils the tool bar too, in the list's colour.
    const auto toolBarPixel = [this] { return browser->createComponentSnapshot (browser->getLocalBounds()).getPixelAt (600, 20); };
    // The sampled point (600, 20) lies inside the 36 high tool bar. It is read before, during and
    // after the drag: it must change while the overlay is up and return to exactly the same colour
    // once the drag leaves.
    const auto plain = toolBarPixel();
    browser->fileDragEnter ({ "/tmp/b.preset" }, 5, 5);
    EXPECT_NE (toolBarPixel(), plain);
    browser->fileDragExit ({ "/tmp/b.preset" });
    EXPECT_FALSE (browser->fileDragActive);
    EXPECT_EQ (toolBarPixel(), plain);
}

TEST_F (PresetBrowserFrame, SidePanelsPaintOnlyTheirOwnArea)
{
    // The panels paint unclipped; a fill beyond their bounds would hide the grid and the tool bar.
    filter().update();
    pumpMessages (10);
    ASSERT_EQ (browser->presetList.buttons.size(), 5u);
    const auto shot = browser->createComponentSnapshot (browser->getLocalBounds());
    // The snapshot shows the whole browser, so the cell's bounds are converted to the browser's
    // coordinates before a pixel is picked.
    const auto cell = browser->getLocalArea (browser->presetList.buttons[0].get(),
                                             browser->presetList.buttons[0]->getLocalBounds());
    const auto background = skin.listBackgroundColour;
    EXPECT_NE (shot.getPixelAt (cell.getX() + 4, cell.getCentreY()), background);
    // The top handle covers x 460 to 499 and y 1 to 16, so this point is inside it and also over
    // the tool bar.
    EXPECT_EQ (shot.getPixelAt (468, 3), skin.drawerColour) << "the top handle, beside its grip";
}

TEST_F (PresetBrowserFrame, LoadingOverlayCoversTheGridUntilTheListIsRead)
{
    EXPECT_EQ (browser->loading.getParentComponent(), nullptr) << "read before the browser opened: never shown";

    // A second browser is needed here, since the fixture's own was built after the list had been
    // read. One built while the flag is down adds the overlay as its child and starts the
    // overlay's timer.
    list().loaded = false; // as while the pool still reads the folder
    auto early = makeBrowser();
    ASSERT_EQ (early->loading.getParentComponent(), early.get());
    EXPECT_TRUE (early->loading.isTimerRunning());

    // A filter update does not take the overlay away while the flag is still down. Once the flag
    // is up, the next update removes it and stops its timer.
    filter().update();
    pumpMessages (10);
    EXPECT_EQ (early->loading.getParentComponent(), early.get()) << "still reading";

    list().loaded = true;
    filter().update();
    pumpMessages (10);
    EXPECT_EQ (early->loading.getParentComponent(), nullptr);
    EXPECT_FALSE (early->loading.isTimerRunning());
}

//==============================================================================
namespace
{
/** An instance with five presets whose editor is open; the browser is reached through its main window. */
class BrowserInWindow : public PresetFolderRig
{
protected:
    BrowserInWindow() : PresetFolderRig (5) {}

    void SetUp() override
    {
        PresetFolderRig::SetUp();
        openEditor();
    }

    void TearDown() override
    {
        // An editor keeps a reference to its processor, so it has to be destroyed before the rig
        // takes the processor down.
        editor.reset();
        PresetFolderRig::TearDown();
    }

    void openEditor()
    {
        // The old editor is destroyed before the next one is created, so two never exist side by
        // side. The processor lives on, and with it the browser state that the new editor starts
        // from.
        editor.reset();
        editor.reset (static_cast<MorrowgladeAudioProcessorEditor*> (proc().createEditor()));
        pumpMessages (10);
    }

    MainWindow& window() { return editor->mainWindow; }
    PresetBrowser& browser() { return window().presetBrowser; }

    /** A press on handle, a drag by (dx, dy) and the release, then the announcements run. */
    void dragHandle (DrawerHandle& handle, int dx, int dy)
    {
        SyntheticMouse mouse (handle);
        handle.mouseDown (mouse.press (5, 5));
        handle.mouseDrag (mouse.drag (5.0f + (float) dx, 5.0f + (float) dy));
        // The release repeats the end point of the drag, so it is still (dx, dy) away from the
        // press at (5, 5).
        handle.mouseUp (mouse.drag (5.0f + (float) dx, 5.0f + (float) dy, 0));
        pumpMessages (20);
    }

    void clickHandle (DrawerHandle& handle)
    {
        SyntheticMouse mouse (handle);
        handle.mouseDown (mouse.press (5, 5));
        // Releasing at the point of the press makes this a click, which folds or unfolds the
        // handle's panel instead of resizing it.
        handle.mouseUp (mouse.at (5, 5));
        pumpMessages (20);
    }

    std::unique_ptr<MorrowgladeAudioProcessorEditor> editor;
};
} // namespace

TEST_F (BrowserInWindow, DrawerOpensResizesAndClosesAndItsSizeSurvivesANewEditor)
{
    EXPECT_FALSE (browser().isVisible());
    state().setShown (true);
    pumpMessages (20);
    ASSERT_TRUE (browser().isVisible());
    EXPECT_EQ (browser().getBounds(), R (0, 255, 960, 213));
    EXPECT_EQ (browser().presetList.buttons.size(), 5u);

    // The tags edge moves to 200 + 50 = 250, the info edge to 800 - 60 = 740 and the drawer's top
    // to 255 - 55 = 200. Its bottom stays at 468, so it becomes 268 high and the grid 740 - 250 =
    // 490 by 268 - 36 = 232.
    dragHandle (browser().tagsDrawer, 50, 0);
    dragHandle (browser().infoDrawer, -60, 0);
    dragHandle (browser().browserDrawer, 0, -55);
    EXPECT_EQ (browser().getBounds(), R (0, 200, 960, 268));
    EXPECT_EQ (browser().presetList.getBounds(), R (250, 36, 490, 232));
    EXPECT_EQ (state().browserY, 200);
    EXPECT_EQ (state().tagsWidth, 250);
    EXPECT_EQ (state().infoX, 740);
    // The preferences must hold the same three numbers as the state once the drags are over; 0 is
    // the fallback for a missing key.
    const auto saved = savedLayout();
    EXPECT_EQ (saved.value ("pBrws-Y", 0), 200);
    EXPECT_EQ (saved.value ("pBrwsTags-X", 0), 250);
    EXPECT_EQ (saved.value ("pBrwsInfo-X", 0), 740);

    clickHandle (browser().tagsDrawer);
    EXPECT_FALSE (state().tagsOpen);
    EXPECT_EQ (browser().tagsViewport.getWidth(), 0);
    EXPECT_EQ (state().tagsWidth, 250) << "a folded panel remembers its width";

    // The components are new, so the sizes and the folded tags panel can only come from what the
    // processor kept.
    openEditor();
    ASSERT_TRUE (browser().isVisible()) << "the drawer stays open for the instance";
    EXPECT_EQ (browser().getBounds(), R (0, 200, 960, 268));
    EXPECT_EQ (browser().tagsViewport.getWidth(), 0);
    EXPECT_EQ (browser().infoViewport.getX(), 740);

    clickHandle (browser().tagsDrawer);
    EXPECT_EQ (browser().tagsViewport.getBounds(), R (0, 36, 250, 232));

    clickHandle (browser().browserDrawer);
    EXPECT_FALSE (state().shown);
    EXPECT_FALSE (browser().isVisible());
    EXPECT_EQ (window().mainContent.getBounds(), R (0, 0, 960, 514));

    state().setShown (true);
    pumpMessages (20);
    EXPECT_EQ (browser().getBounds(), R (0, 200, 960, 268)) << "reopens where it was";
    // 200 + 300 = 500 would put the top edge below the drawer's bottom at 468. The drawer is
    // hidden, and browserY keeps 200 instead of taking the dragged position.
    dragHandle (browser().browserDrawer, 0, 300);
    EXPECT_FALSE (state().shown) << "dragged down past the threshold: hidden";
    EXPECT_FALSE (browser().isVisible());
    EXPECT_EQ (state().browserY, 200);
}

TEST_F (BrowserInWindow, DrawerDragsUpToTheWindowsTopAndNoFurther)
{
    state().setShown (true);
    pumpMessages (20);
    ASSERT_TRUE (browser().isVisible());
    EXPECT_EQ (browser().browserDrawer.maxSize, 468) << "the window's height less 46";

    // 255 - 255 = 0 brings the top edge to the window's top. The drawer is then 468 high, which is
    // maxSize, and the main content has no height left.
    dragHandle (browser().browserDrawer, 0, -255);
    EXPECT_EQ (state().browserY, 0);
    EXPECT_EQ (browser().getBounds(), R (0, 0, 960, 468));
    EXPECT_EQ (window().mainContent.getHeight(), 0);

    dragHandle (browser().browserDrawer, 0, -40);
    EXPECT_EQ (state().browserY, 0) << "held at the top";
    EXPECT_TRUE (state().shown);
}

TEST_F (BrowserInWindow, KeysReachTheBrowserAfterAClickOnAPreset)
{
    // The click and the keys below go through a real window peer, so the editor has to be on the
    // desktop.
    showOnDesktop (*editor);
    state().setShown (true);
    pumpMessages (20);
    ASSERT_TRUE (browser().isShowing());
    // Taken as a copy, so the ids compared below keep the order they had before the click.
    const auto ids = filter().visiblePresetIds;
    ASSERT_EQ (browser().presetList.buttons.size(), 5u);

    clickThroughPeer (*editor, *browser().presetList.buttons[1]);
    ASSERT_EQ (proc().getCurrentPresetCopy().id, ids[1]);

    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);
    // The test gives no component the focus itself; the click on the cell has to lead the key to
    // the browser. Down then goes from index 1 to index 2.
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::downKey));
    pumpMessages (10);
    EXPECT_EQ (proc().getCurrentPresetCopy().id, ids[2]);

    peer->handleKeyPress (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 'a'));
    pumpMessages (10);
    EXPECT_EQ (proc().selectedPresetIds.size(), 5u);
    editor->removeFromDesktop();
}
