/*
 * Checks that a failed write to disk ends up in the shared error record and that a later success
 * for the same file removes it. The first test drives real writes through a preset list and a
 * preferences object, breaking and then repairing the target file. The other two feed failures,
 * successes and dismissals straight into the record to pin down which failure is shown. Real
 * writes finish in background jobs, so those jobs have to be drained before the record is read.
 */
#include "PresetTestSupport.h"

#include "harness/FileSizeLimit.h"

#include "presets/PluginPreferences.h"
#include "presets/WriteErrors.h"

#include <functional>
#include <optional>
#include <vector>

namespace
{
struct WriteErrorsFixture : ::testing::Test
{
    TemporaryHome home;
    // The same record that the writing code reports to: a SharedResourcePointer gives each holder
    // one common instance, kept alive for as long as a holder exists.
    juce::SharedResourcePointer<WriteErrorRecord> record;

    WriteFailure shown() const { return record->current().failure; }
};
} // namespace

TEST_F (WriteErrorsFixture, EveryWriteReportsItsFileFailedAndThenWritten)
{
    auto list = std::make_unique<VelaPresetList> (home.productFolder());
    const auto preset = makeSamplePreset ("Bass Sweep");
    list->savePreset (std::make_unique<VelaPreset> (preset));
    waitForJobs (*list);
    const auto presetFile = home.presetsFolder().getChildFile ("Bass Sweep.preset");
    ASSERT_TRUE (presetFile.existsAsFile());

    const auto preferencesFile = home.productFolder().getChildFile ("Test-Preferences.prf");
    DefaultPluginPreferences defaults (preferencesFile);
    // Waits for the jobs of both writers first and pumps messages last, so that anything the
    // finished jobs posted to the message thread has arrived before the record is read.
    const auto settle = [&]
    {
        waitForJobs (*list);
        pumpUntil ([&] { return defaults.getNumJobs() == 0; });
        pumpMessages (10);
    };
    // Nothing has called save() on the preferences yet; the file checked next comes from
    // constructing them.
    settle();
    ASSERT_TRUE (preferencesFile.existsAsFile());

    const auto archive = home.root.getChildFile ("Bank.zip");
    // One kind of write: how to start it, the file it goes to, and the exact message its failure
    // must show.
    struct Case
    {
        const char* what;
        juce::File file;
        std::function<void()> write;
        juce::String message;
        bool fullDisk = false; // else a folder where the file goes
    };
    const Case cases[] = {
        { "preset", presetFile, [&] { list->savePreset (std::make_unique<VelaPreset> (preset)); },
          "Could not save the preset \"Bass Sweep\" (Bass Sweep.preset)", true },
        { "favourites", list->favouritesFile, [&] { list->saveFavourites(); }, "Could not save your favourites (favorites.txt)" },
        { "pinned tags", list->pinnedTagsFile, [&] { list->savePinnedTags(); },
          "Could not save your pinned tags (pinned-tags.json)" },
        { "export", archive, [&] { list->exportPresets ({ preset.id }, archive); }, "Could not export the presets (Bank.zip)" },
        { "preferences", preferencesFile, [&] { defaults.save(); }, "Could not save the preferences (Test-Preferences.prf)" },
    };
    for (const auto& c : cases)
    {
        // A preset's save takes a new file when a folder stands where its file was: only a full disk (the
        // file-size limit stands in for it) stops it.
        std::optional<FileSizeLimit> fullDisk;
        // The limit has to be in place before the write starts and stay until settle() returns,
        // because the job may do its writing at any point up to then.
        if (c.fullDisk)
        {
            fullDisk.emplace (100);
            ASSERT_TRUE (fullDisk->isApplied()) << c.what;
        }
        else
        {
            c.file.deleteRecursively();
            ASSERT_TRUE (c.file.createDirectory()) << c.what;
        }
        c.write();
        settle();
        // Lifted before the second write below, which has to succeed.
        fullDisk.reset();
        EXPECT_EQ (shown().message(), c.message) << c.what;
        EXPECT_EQ (shown().file, c.file) << c.what;
        EXPECT_TRUE (shown().logLine().contains (c.file.getFullPathName())) << c.what;

        // Clears the blocking folder, or in the full-disk case whatever preset file is left, so
        // the existsAsFile() check below can only pass if the second write created the file.
        ASSERT_TRUE (c.file.deleteRecursively());
        c.write();
        settle();
        EXPECT_TRUE (c.file.existsAsFile()) << c.what;
        EXPECT_TRUE (shown().isEmpty()) << c.what << ": written, so no longer shown";
    }

    // Removing the preset's file counts as writing it.
    record->reportFailure (WriteFailure::presetNotSaved ("Bass Sweep", presetFile));
    // The failure reported by hand gives the deletion something to clear; without it the empty
    // record below would prove nothing.
    list->deletePreset (preset, true);
    settle();
    EXPECT_FALSE (presetFile.exists());
    EXPECT_TRUE (shown().isEmpty());
}

TEST_F (WriteErrorsFixture, ClearedOnlyByItsOwnFileOrByDismissingWhatWasSeen)
{
    const auto a = home.root.getChildFile ("a.txt"), b = home.root.getChildFile ("b.txt");
    record->reportFailure (WriteFailure::favouritesNotSaved (a));
    // Kept as a click would keep it: the serial of the failure that was on screen at that moment.
    const int seen = record->current().serial;
    record->reportSuccess (b);
    EXPECT_EQ (shown().file, a) << "another file's write leaves it";

    record->reportFailure (WriteFailure::pinnedTagsNotSaved (b));
    // The serial belongs to the failure of a, which b now covers. It is removed all the same: once
    // b is dismissed too, the record is empty instead of falling back to a.
    record->dismiss (seen);
    EXPECT_EQ (shown().file, b) << "a failure newer than the one clicked stays";
    record->dismiss (record->current().serial);
    EXPECT_TRUE (shown().isEmpty());
}

// Every failure stands until its file is written or it is clicked away; the bar shows the latest that still
// stands, so a success of one file never hides another file's failure.
TEST_F (WriteErrorsFixture, TheLatestFailureThatStillStandsIsShown)
{
    const auto del = home.root.getChildFile ("Old Pad.preset"), save = home.root.getChildFile ("Bass.preset"),
               other = home.root.getChildFile ("favorites.txt");
    enum Op
    {
        fails,
        written,
        clicked
    };
    // One event and the file whose failure must be on show right after it.
    struct Step
    {
        Op op;
        juce::File file; // none for a click
        juce::File shownAfter; // none: nothing shown
    };
    // In the first case del fails and is shown, save fails and covers it, then save is written and
    // del comes back, since its own failure was never resolved.
    const struct
    {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        { "a failed delete, a failed save of another file, that file written",
          { { fails, del, del }, { fails, save, save }, { written, save, del } } },
        { "written in the order they failed", { { fails, del, del }, { fails, save, save }, { written, del, save }, { written, save, {} } } },
        { "a file that fails again is the latest, once", { { fails, del, del }, { fails, save, save }, { fails, del, del }, { written, del, save } } },
        { "another file written leaves them", { { fails, del, del }, { written, other, del } } },
        { "a click clears only what it showed", { { fails, del, del }, { fails, save, save }, { clicked, {}, del }, { clicked, {}, {} } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const auto& step : c.steps)
        {
            // Only del gets the "not deleted" failure, so the message check below can tell that
            // the original failure came back whole and not just its path.
            if (step.op == fails)
                record->reportFailure (step.file == del ? WriteFailure::presetNotDeleted (del)
                                                        : WriteFailure::presetNotSaved (step.file.getFileNameWithoutExtension(), step.file));
            else if (step.op == written)
                record->reportSuccess (step.file);
            else
                record->dismiss (record->current().serial);
            EXPECT_EQ (shown().file, step.shownAfter);
            // A default File stands for "nothing shown", so the path and isEmpty() have to agree
            // at each step.
            EXPECT_EQ (shown().isEmpty(), step.shownAfter == juce::File());
            if (step.shownAfter == del)
                EXPECT_EQ (shown().message(), "Could not delete the preset (Old Pad.preset)");
        }
        // The record outlives each case, and some cases end with failures still standing. A
        // success for each file involved empties it, so the next case starts from nothing.
        for (const auto& f : { del, save, other })
            record->reportSuccess (f);
        ASSERT_TRUE (shown().isEmpty());
    }
}
