/*
 * Checks that the status bar swaps its version text for a write error and back. Failures land in
 * one WriteErrorRecord shared across the process, so both open editors show a failure that only
 * one of them caused. An error leaves the bar when its file is written after all or when a click
 * dismisses it. The tests provoke real failures with a file size limit or a blocked path, or
 * report one straight to the record, and let jobs and messages finish before they read the bar.
 */
#include "EditorInstance.h"

#include "harness/FileSizeLimit.h"
#include "presets/PresetTestSupport.h"
#include "presets/WriteErrors.h"
#include "ui/controls/SyntheticMouse.h"

namespace
{
/** A real instance with its editor open, as in a host. */
struct OpenInstance : Instance
{
    OpenInstance() { open(); }

    StatusBar& status() { return editor->mainWindow.bottomBar.statusBar; }
};

juce::String shownText (StatusBar& status) { return glyphText (status.glyphs); }

// JUCE reports two flags, one for the component and one for its children; only the first says
// whether the bar itself can be clicked.
bool takesClicks (const juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self;
}

// The bar changes its own bounds with its state. The error line spans x 476 to 956 and so covers
// the version line's 795 to 920.
const juce::Rectangle<int> versionLine { 795, 39, 125, 10 }, errorLine { 476, 38, 480, 13 };
} // namespace

TEST (StatusBarWriteError, AFailedSaveShowsInEveryEditorUntilItsFileIsWritten)
{
    OpenInstance first, second;
    auto& list = *first.processor.presetList;
    const auto preset = makeSamplePreset ("Bass Sweep");
    // savePreset takes ownership, so each call hands over a fresh copy; the wait lets the write
    // finish before the bar is read.
    const auto save = [&] { list.savePreset (std::make_unique<VelaPreset> (preset)); waitForJobs (list); };
    save();
    const auto file = list.presetsFolder.getChildFile ("Bass Sweep.preset");
    {
        FileSizeLimit fullDisk (100); // stands in for a full disk
        // Without a working limit the save would succeed, and the checks below would fail for a
        // reason unrelated to the bar.
        ASSERT_TRUE (fullDisk.isApplied());
        save();
    }
    for (auto* instance : { &first, &second })
    {
        auto& status = instance->status();
        EXPECT_TRUE (status.showsWriteError());
        EXPECT_EQ (shownText (status), "Could not save the preset \"Bass Sweep\" (Bass Sweep.preset)");
        EXPECT_EQ (status.getBounds(), errorLine);
        EXPECT_TRUE (takesClicks (status));
        EXPECT_EQ (status.getTooltip(), file.getFullPathName() + "  (click to dismiss)");
    }

    // The limit's scope has ended, so this save can write the same file, and that alone must clear
    // the error in both editors, without a click.
    save();
    for (auto* instance : { &first, &second })
    {
        auto& status = instance->status();
        EXPECT_FALSE (status.showsWriteError());
        EXPECT_EQ (shownText (status), "v1.0.1");
        EXPECT_EQ (status.getBounds(), versionLine);
        EXPECT_FALSE (takesClicks (status));
        EXPECT_TRUE (status.getTooltip().isEmpty());
    }
    file.deleteFile();
}

TEST (StatusBarWriteError, AClickDismissesItInEveryEditor)
{
    OpenInstance first, second;
    juce::SharedResourcePointer<WriteErrorRecord> record;
    record->reportFailure (WriteFailure::favouritesNotSaved (first.processor.presetList->favouritesFile));
    pumpMessages (10);
    ASSERT_TRUE (first.status().showsWriteError() && second.status().showsWriteError());

    // The point lies over the output meter too: the error is in front of it and takes the click.
    auto& window = first.editor->mainWindow;
    const juce::Point<int> overTheMeter (330, 2);
    // getComponentAt returns the frontmost component at the point, so this proves the stacking
    // order; the direct mouse calls below bypass hit testing and could not.
    EXPECT_EQ (window.getComponentAt (window.getLocalPoint (&first.status(), overTheMeter)), &first.status());
    SyntheticMouse mouse (first.status());
    first.status().mouseDown (mouse.press (330.0f, 2.0f));
    first.status().mouseUp (mouse.at (330.0f, 2.0f));
    pumpMessages (10);
    for (auto* instance : { &first, &second })
    {
        EXPECT_FALSE (instance->status().showsWriteError());
        EXPECT_EQ (shownText (instance->status()), "v1.0.1");
    }
}

TEST (StatusBarWriteError, APreferencesWriteFailureShowsToo)
{
    OpenInstance instance;
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    const auto file = folder.getChildFile ("Blocked-Preferences.prf");
    // A folder now occupies the file's own path; createDirectory makes the missing parent as well.
    ASSERT_TRUE (file.createDirectory()); // the load cannot write its new document there

    DefaultPluginPreferences defaults (file);
    pumpUntil ([&] { return ! defaults.defaultPrefsJson.value.is_null(); });
    pumpMessages (10);
    EXPECT_EQ (shownText (instance.status()), "Could not save the preferences (Blocked-Preferences.prf)");

    ASSERT_TRUE (file.deleteRecursively());
    // With the folder gone the path is free. The save runs as a job, so the queue has to empty
    // before the bar is read.
    defaults.save();
    pumpUntil ([&] { return defaults.getNumJobs() == 0; });
    pumpMessages (10);
    EXPECT_FALSE (instance.status().showsWriteError());
    folder.deleteRecursively();
}

TEST (StatusBarWriteError, LongNamesAreShortenedInTheMiddleNeverSqueezed)
{
    OpenInstance instance;
    const auto name = juce::String ("Evolving pad with a slow filter sweep and lots of motion, take seven");
    juce::SharedResourcePointer<WriteErrorRecord> record;
    // The long name goes in twice, as the preset name and inside the file name, so the line has
    // two parts to shorten.
    record->reportFailure (WriteFailure::presetNotSaved (name, juce::File ("/presets/" + name + " (final mix).preset")));
    pumpMessages (10);

    auto& status = instance.status();
    const auto text = shownText (status);
    EXPECT_TRUE (text.startsWith ("Could not save the preset \"Evolving pad")) << text;
    EXPECT_TRUE (text.contains ("take seven\" (Evolving pad")) << text;
    EXPECT_TRUE (text.endsWith ("(final mix).preset)")) << text;
    // Each ellipsis is three characters, so a difference of 6 means two cuts.
    EXPECT_EQ (text.length() - text.replace ("...", "").length(), 6) << text; // one cut in each name

    // Whole: every glyph at the font's natural width, inside the line.
    const auto box = status.glyphs.getBoundingBox (0, -1, true);
    EXPECT_TRUE (status.getLocalBounds().toFloat().contains (box)) << box.toString();
    EXPECT_LT (box.getRight(), status.getWidth() - 10.0f) << "clear of the cross at the right end";
    // A squeezed line would come out narrower than the font's own measure of the same text.
    EXPECT_NEAR (box.getWidth(), juce::Font (status.fontHeight).getStringWidthFloat (text), 1.0f);
    record->dismiss (record->current().serial);
}

// The bar keeps a failure that still stands: a delete that failed shows again once a newer failure, another
// preset's save, is cleared by writing that preset; a click then clears it.
TEST (StatusBarWriteError, AFailureThatStillStandsShowsAgainWhenANewerOneIsCleared)
{
    OpenInstance instance;
    auto& status = instance.status();
    auto& list = *instance.processor.presetList;
    juce::SharedResourcePointer<WriteErrorRecord> record;
    const auto preset = makeSamplePreset ("Bass Sweep");
    const auto save = [&] { list.savePreset (std::make_unique<VelaPreset> (preset)); waitForJobs (list); };
    save();
    const auto file = list.presetsFolder.getChildFile ("Bass Sweep.preset");

    // Reported by hand; no delete is tried. It is the older failure, so the failed save below
    // hides it without replacing it.
    record->reportFailure (WriteFailure::presetNotDeleted (list.presetsFolder.getChildFile ("Old Pad.preset")));
    {
        FileSizeLimit fullDisk (100);
        ASSERT_TRUE (fullDisk.isApplied());
        save();
    }
    EXPECT_EQ (shownText (status), "Could not save the preset \"Bass Sweep\" (Bass Sweep.preset)");

    // Clears only the failure tied to this file, which brings the older one back.
    save();
    EXPECT_TRUE (status.showsWriteError());
    EXPECT_EQ (shownText (status), "Could not delete the preset (Old Pad.preset)");
    EXPECT_EQ (status.getBounds(), errorLine);

    SyntheticMouse mouse (status);
    status.mouseDown (mouse.press (10.0f, 5.0f));
    status.mouseUp (mouse.at (10.0f, 5.0f));
    pumpMessages (10);
    EXPECT_FALSE (status.showsWriteError());
    EXPECT_EQ (shownText (status), "v1.0.1");
    file.deleteFile();
}
