/*
 * Runs a whole plug-in processor against a temporary home folder and checks what its preset
 * operations leave in the preset list, in the files on disk, in the undo history and in the shared
 * record of write errors. All cases but the last share one fixture, which builds the processor,
 * gives it prepared dialog answers and empties the undo history. File work runs as jobs on the
 * list's pool, so a case calls the processor, waits for the jobs and only then looks at files or
 * paths. The table-driven cases hold the pool while steps queue up, or put obstacles in the folder
 * first, to pin down how edits and writes meet. The last case sets up its own harness because it
 * sends MIDI through the audio callback.
 */
#include "PresetTestSupport.h"

#include "harness/FileSizeLimit.h"
#include "harness/ProcessorHarness.h"
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "presets/PresetUndoActions.h"

#include <gtest/gtest.h>

namespace
{
/** Answers the manager's dialogs with prepared files. */
struct FakeDialogs : PresetFileDialogs
{
    // An empty array plays the part of a cancelled import dialog.
    juce::Array<juce::File> importFiles;
    juce::File exportFile;
    // Kept so that a case can check which file name the manager proposes to the dialog.
    juce::File lastExportStart;

    // The callback runs before this returns, so whatever the manager does with the answer has
    // already been started when the calling method comes back.
    void chooseImportFiles (std::function<void (const juce::Array<juce::File>&)> onChosen) override { onChosen (importFiles); }
    void chooseExportFile (const juce::File& start, std::function<void (const juce::File&)> onChosen) override
    {
        lastExportStart = start;
        onChosen (exportFile);
    }
    void chooseFileToOpen (const juce::String&, const juce::String&, std::function<void (const juce::File&)> onChosen) override
    {
        // A default-constructed File stands for a dialog closed without a choice.
        onChosen ({});
    }
    void chooseFolder (const juce::String&, const juce::File&, std::function<void (const juce::File&)> onChosen) override
    {
        onChosen ({});
    }
    void showFailure (const juce::String&, const juce::String&) override {}
};

class PresetManager : public testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<MorrowgladeAudioProcessor>();
        auto dialogs = std::make_unique<FakeDialogs>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. It
        // is good only while the processor keeps the dialogs, so no case may use it after the
        // processor is reset.
        fakeDialogs = dialogs.get();
        processor->setFileDialogs (std::move (dialogs));
        // Jobs queued at start-up, such as the folder scan, must be over before a case stores
        // files or counts jobs.
        waitForJobs (list());
        // Cases ask whether anything can be undone, so steps recorded during set-up must not be
        // left in the history.
        processor->getUndoManager().clearUndoHistory();
    }

    void TearDown() override
    {
        // Running jobs still use the list and the temporary folder, so they finish first, then the
        // processor goes, and the folder goes last with the fixture's members.
        waitForJobs (list());
        processor.reset();
    }

    VelaPresetList& list() { return *processor->presetList; }
    MorrowgladeAudioProcessor& proc() { return *processor; }
    // The index is a position in the flat parameter list and is not checked here; cases look up
    // the parameter's ID through it when they write preset values.
    VelaParam& param (int index) { return *proc().getFlatParameterList()[(size_t) index]; }

    /** A stored preset whose parameter `index` holds value. */
    VelaPreset storePreset (const std::string& name, int index, float value)
    {
        // Only the captured preset gets the value; the processor's own parameter keeps what it
        // had, so a later load makes a visible change.
        auto preset = proc().captureCurrentPreset (name);
        preset->parameters[param (index).paramID.toStdString()] = value;
        // Copied before the move, because the unique_ptr no longer holds the preset once the list
        // has it.
        VelaPreset copy (*preset);
        list().savePreset (std::move (preset));
        waitForJobs (list());
        return copy;
    }

    juce::Array<juce::File> presetFiles() { return home.presetsFolder().findChildFiles (juce::File::findFiles, false, "*.preset"); }

    /** The names of the files in the presets folder that hold the preset id. */
    std::set<std::string> filesHolding (const std::string& id)
    {
        std::set<std::string> names;
        // The id inside the file decides, not the file name, so a copy left behind under an old
        // name shows up as a second entry in the set.
        for (const auto& f : presetFiles())
            if (readPresetText (readFile (f))->id == id)
                names.insert (f.getFileName().toStdString());
        return names;
    }

    /** Saves the current state as a new preset and returns it as the list holds it. */
    VelaPreset saveAsNew (const std::string& name)
    {
        // Does not wait for the jobs, so it can be called while the pool is held; the file may not
        // exist yet when this returns.
        proc().saveCurrentAsNewPreset (name);
        return proc().getCurrentPresetCopy();
    }

    /** Renames a preset through an overwrite, as the browser does. */
    void rename (VelaPreset& preset, const std::string& newName)
    {
        // The copy keeps the id, and that is what makes this a rename and not a second preset.
        VelaPreset renamed (preset);
        renamed.name = newName;
        proc().overwritePreset (preset, renamed);
        // The caller's preset follows the change, so renames can be chained: going from Bass to
        // Sub Bass to Deep Bass, the second call passes Sub Bass as the preset being replaced.
        preset = renamed;
    }

    /** Deletes every preset of the list, files and records, as the browser would, and any other preset file:
        a case starts afresh. */
    void deleteAllPresets()
    {
        // The presets are copied under the lock and deleted after it is released, so the map is
        // not being walked while entries are taken out of it.
        std::vector<VelaPreset> all;
        {
            const juce::ScopedLock sl (list().presetsLock);
            for (const auto& entry : list().presets)
                all.push_back (*entry.second);
        }
        for (const auto& preset : all)
            list().deletePreset (preset, true);
        waitForJobs (list());
        for (const auto& f : presetFiles()) // written by another instance
            f.deleteFile();
    }

    void deleteWithUndo (const VelaPreset& preset)
    {
        // A transaction of its own, so that one undo brings back this preset and does not also
        // revert the step before it.
        proc().getUndoManager().beginNewTransaction ("Delete Selected Presets");
        // The undo manager takes ownership of the action.
        proc().getUndoManager().perform (new DeletePresetUndoAction (proc(), preset));
    }

    // Declared first so that the temporary home exists before the processor is built and outlives
    // it.
    TemporaryHome home;
    std::unique_ptr<MorrowgladeAudioProcessor> processor;
    // Not owned; the processor holds the object.
    FakeDialogs* fakeDialogs = nullptr;
};
} // namespace

TEST_F (PresetManager, LoadWithUndoAndRedo)
{
    // Noted before the load, because undo has to bring back the identity of the current preset as
    // well as the parameter values.
    const auto startId = proc().getCurrentPresetCopy().id;
    const auto a = storePreset ("Bright", 3, 0.9f);

    proc().loadPresetWithUndo (a);
    EXPECT_EQ (param (3).getValue(), 0.9f);
    EXPECT_TRUE (proc().isCurrentPreset (a.id));
    EXPECT_EQ (proc().getUndoManager().getUndoDescription(), "Load Preset");

    ASSERT_TRUE (proc().getUndoManager().undo());
    EXPECT_NE (param (3).getValue(), 0.9f);
    EXPECT_TRUE (proc().isCurrentPreset (startId));

    ASSERT_TRUE (proc().getUndoManager().redo());
    EXPECT_EQ (param (3).getValue(), 0.9f);
    EXPECT_TRUE (proc().isCurrentPreset (a.id));

    // Locked parameters keep their values; the host hears of the change on the next tick.
    param (5).setLocked (true);
    // The lock holds off preset loads, not a direct setValue: 0.1 goes in here, and the 0.7 stored
    // in the preset must not replace it.
    param (5).setValue (0.1f);
    auto b = storePreset ("Locked", 5, 0.7f);
    proc().loadPresetWithUndo (b);
    EXPECT_EQ (param (5).getValue(), 0.1f);
    // A single parameter that still has to tell the host keeps this false, so the wait below
    // covers the whole list.
    const auto nonePending = [this]
    {
        for (auto* p : proc().getFlatParameterList())
            if (p->hostNotifyPending.load())
                return false;
        return true;
    };
    EXPECT_TRUE (pumpUntil (nonePending));
}

TEST_F (PresetManager, SaveAsNewPresetAndUndo)
{
    // The instance drops values until the preferences file has been read.
    auto& prefs = proc().getPluginPreferences();
    ASSERT_TRUE (pumpUntil ([&prefs] { return preferences::isUsableDocument (prefs.getDocument()); }));
    prefs.setValue ("PresetAuthor", "Ann");
    ASSERT_TRUE (pumpUntil ([this] { return proc().presetAuthor == "Ann"; }));
    // Tags the filter includes are given to a newly saved preset, which is why the set expected
    // below holds bass beside my presets.
    proc().presetFilter.includedTags = { "bass" };
    param (3).setValue (0.42f);

    // This name has characters but no letter or digit, and the call must leave no undo step.
    proc().saveCurrentAsNewPreset ("- ' -");
    EXPECT_FALSE (proc().getUndoManager().canUndo());

    proc().saveCurrentAsNewPreset ("My Sound");
    waitForJobs (list());
    const auto current = proc().getCurrentPresetCopy();
    EXPECT_EQ (current.name, "My Sound");
    EXPECT_EQ (current.author, "Ann");
    EXPECT_EQ (current.tags, (std::unordered_set<std::string> { "my presets", "bass" }));
    EXPECT_TRUE (list().containsPreset (current.id));
    EXPECT_EQ (proc().selectedPresetIds.count (current.id), 1u);
    EXPECT_TRUE (home.presetsFolder().getChildFile ("My Sound.preset").existsAsFile());
    EXPECT_EQ (proc().getUndoManager().getUndoDescription(), "Add Preset");

    // Moved away from the saved 0.42, so that the last check can tell a restored value from one
    // that was simply never touched.
    param (3).setValue (0.9f);
    proc().getUndoManager().undo();
    waitForJobs (list());
    EXPECT_FALSE (list().containsPreset (current.id));
    EXPECT_EQ (proc().selectedPresetIds.count (current.id), 0u);
    EXPECT_FALSE (home.presetsFolder().getChildFile ("My Sound.preset").existsAsFile());
    EXPECT_EQ (param (3).getValue(), 0.42f);
}

TEST_F (PresetManager, OverwriteThatRenamesLeavesOneFile)
{
    const auto old = storePreset ("Old Name", 3, 0.2f);
    // The starting count matters: the later checks for one file show that the old name's file went
    // away, which looking for the new name alone would not.
    ASSERT_EQ (presetFiles().size(), 1);

    VelaPreset renamed (old);
    renamed.name = "New Name";
    proc().overwritePreset (old, renamed);
    waitForJobs (list());
    EXPECT_EQ (proc().getUndoManager().getUndoDescription(), "Overwrite Preset");
    ASSERT_EQ (presetFiles().size(), 1);
    EXPECT_EQ (presetFiles()[0].getFileName(), "New Name.preset");

    proc().getUndoManager().undo();
    waitForJobs (list());
    ASSERT_EQ (presetFiles().size(), 1);
    EXPECT_EQ (presetFiles()[0].getFileName(), "Old Name.preset");
    // Undo has to put the name back in the list's own record as well as on disk.
    EXPECT_EQ (list().copyPresetOrDefault (old.id)->name, "Old Name");
}

// Saves, renames, overwrites, deletes and undo steps queued while the pool is busy (the start-up scan, an
// export): whatever the order, each preset id ends with one file, under its latest name, and that is the
// file the list records for it.
TEST_F (PresetManager, EachPresetHasOneFileUnderItsLatestName)
{
    auto& undo = proc().getUndoManager();
    const struct
    {
        const char* what;
        bool storedFirst; // the preset has its file before the pool is held
        // Gets the preset by reference, since rename updates it and later steps must start from
        // the latest name.
        std::function<void (VelaPreset&)> steps;
        // Empty when the steps end in a delete; then the list must have no path for the preset
        // either.
        std::set<std::string> files;
    } cases[] = {
        { "save, rename", false, [&] (VelaPreset& p) { rename (p, "Sub Bass"); }, { "Sub Bass.preset" } },
        { "save, rename twice", false, [&] (VelaPreset& p) { rename (p, "Sub Bass"); rename (p, "Deep Bass"); }, { "Deep Bass.preset" } },
        { "save, rename, undo", false, [&] (VelaPreset& p) { rename (p, "Sub Bass"); undo.undo(); }, { "Bass.preset" } },
        { "save, rename, undo, redo", false, [&] (VelaPreset& p) { rename (p, "Sub Bass"); undo.undo(); undo.redo(); }, { "Sub Bass.preset" } },
        { "save, tag, rename", false,
          [&] (VelaPreset& p)
          {
              proc().addTagToPreset (p, "dark");
              // The tag went into the list's copy, not into p. Without fetching it again, the
              // rename would be built from an untagged preset.
              p = *list().copyPresetOrDefault (p.id);
              rename (p, "Sub Bass");
          },
          { "Sub Bass.preset" } },
        { "save, rename, delete", false, [&] (VelaPreset& p) { rename (p, "Sub Bass"); deleteWithUndo (p); }, {} },
        { "save, delete, undo", false, [&] (VelaPreset& p) { deleteWithUndo (p); undo.undo(); }, { "Bass.preset" } },
        { "stored, rename, rename back", true, [&] (VelaPreset& p) { rename (p, "Sub Bass"); rename (p, "Bass"); }, { "Bass.preset" } },
        { "stored, rename, undo, delete", true, [&] (VelaPreset& p) { rename (p, "Sub Bass"); undo.undo(); deleteWithUndo (p); }, {} },
    };

    for (const auto& c : cases)
    {
        deleteAllPresets();

        // storePreset waits for the jobs, so it has to run before the pool is held. In the other
        // cases the placeholder is replaced by the preset saved during the hold.
        auto preset = c.storedFirst ? storePreset ("Bass", 3, 0.5f) : VelaPreset ("unused");
        {
            // The hold lasts to the end of this block, so all steps of the case are queued before
            // their jobs get to run.
            PoolHold busy (list());
            if (! c.storedFirst)
                preset = saveAsNew ("Bass");
            c.steps (preset);
        }
        waitForJobs (list());

        // Disk and list are checked separately, because the right file could exist while the list
        // records another path, or the other way round.
        EXPECT_EQ (filesHolding (preset.id), c.files) << c.what;
        const auto path = list().getPresetPath (preset.id);
        if (c.files.empty())
            EXPECT_EQ (path, "") << c.what;
        else
            EXPECT_EQ (juce::File (path), home.presetsFolder().getChildFile (*c.files.begin())) << c.what;
    }
}

// The presets folder cannot be written when "Lead Growl" is saved; once it can, a second "Lead Growl" takes
// the name the first never got. Deleting or overwriting the first leaves the second's file alone, and an
// overwrite gives the first a file of its own.
TEST_F (PresetManager, ASaveThatFailedLeavesNoPathBehind)
{
    // The first's failed save stands until that preset is written or deleted: the second's success
    // with the same file name does not clear it.
    const struct
    {
        const char* what;
        std::function<void (const VelaPreset&)> touchFirst;
        // For the overwrite, the second preset already has Lead Growl.preset, so the first gets
        // the same name with a 1 added: Lead Growl1.preset.
        std::set<std::string> filesOfFirst;
    } cases[] = {
        { "delete the first", [&] (const VelaPreset& p) { deleteWithUndo (p); }, {} },
        { "overwrite the first", [&] (const VelaPreset& p) { proc().addTagToPreset (p, "growl"); }, { "Lead Growl1.preset" } },
        { "delete the first, pool busy", [&] (const VelaPreset& p) { PoolHold busy (list()); deleteWithUndo (p); }, {} },
    };
    // Refers to the one record shared within the process, so failures reported by the list's jobs
    // can be read here.
    juce::SharedResourcePointer<WriteErrorRecord> record;

    const auto folder = home.presetsFolder();
    for (const auto& c : cases)
    {
        deleteAllPresets();
        ASSERT_TRUE (folder.deleteRecursively());
        // A plain file now stands where the folder was, so no preset file can be created beneath
        // this path and the save must fail.
        ASSERT_TRUE (folder.replaceWithText ("not a folder"));
        const auto first = saveAsNew ("Lead Growl");
        waitForJobs (list());
        // The list still knows the preset, but a path recorded for it now would later point at the
        // second preset's file.
        EXPECT_EQ (list().getPresetPath (first.id), "") << c.what;

        // The order counts: the folder cannot be created until the plain file of the same name is
        // gone.
        ASSERT_TRUE (folder.deleteFile() && folder.createDirectory());
        const auto second = saveAsNew ("Lead Growl");
        waitForJobs (list());
        const auto secondFile = folder.getChildFile ("Lead Growl.preset");
        const auto secondText = readFile (secondFile);
        // The second gets the name without a number, as the failed save must not have reserved it.
        ASSERT_EQ (readPresetText (secondText)->id, second.id) << c.what;
        EXPECT_EQ (record->current().failure.presetId, juce::String (first.id)) << c.what;

        // Works from the list's own copy of the first preset, which is still there although it has
        // no file.
        c.touchFirst (*list().copyPresetOrDefault (first.id));
        waitForJobs (list());
        EXPECT_TRUE (record->current().failure.isEmpty()) << c.what << ": " << record->current().failure.message();
        // Comparing the text shows that the second's file was neither removed nor rewritten, even
        // if a file of that name exists.
        EXPECT_EQ (readFile (secondFile), secondText) << c.what;
        EXPECT_EQ (juce::File (list().getPresetPath (second.id)), secondFile) << c.what;
        EXPECT_EQ (filesHolding (first.id), c.filesOfFirst) << c.what;
    }
}

// A full disk (the file-size limit stands in for it) refuses a write of a preset that has its file. A rename
// writes the new file before the old one goes, in one job, so the preset keeps its last file under the name
// it had, and the status bar says what failed. Deleting the preset then settles that failure.
TEST_F (PresetManager, AWriteThatCannotBeMadeLeavesThePresetItsFile)
{
    auto& undo = proc().getUndoManager();
    const struct
    {
        const char* what;
        // The first function runs with room on the disk and its jobs are finished before the limit
        // applies; the second is the step whose write is turned down.
        std::function<void (VelaPreset&)> before, refused;
        // The file name the preset had before the refused step.
        const char* fileLeft;
        // The name the refused write was to store, which is the one the failure reports. Undoing
        // the rename to Sub Bass leaves Sub Bass.preset on disk while the failure names Bass.
        const char* nameRefused;
    } cases[] = {
        { "rename", [] (VelaPreset&) {}, [&] (VelaPreset& p) { rename (p, "Sub Bass"); }, "Bass.preset", "Sub Bass" },
        { "undo of a rename", [&] (VelaPreset& p) { rename (p, "Sub Bass"); }, [&] (VelaPreset&) { undo.undo(); },
          "Sub Bass.preset", "Bass" },
        { "redo of a rename", [&] (VelaPreset& p) { rename (p, "Sub Bass"); undo.undo(); }, [&] (VelaPreset&) { undo.redo(); },
          "Bass.preset", "Sub Bass" },
        { "tag edit", [] (VelaPreset&) {}, [&] (VelaPreset& p) { proc().addTagToPreset (p, "dark"); }, "Bass.preset", "Bass" },
    };
    juce::SharedResourcePointer<WriteErrorRecord> record;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        deleteAllPresets();
        auto preset = storePreset ("Bass", 3, 0.5f);
        c.before (preset);
        waitForJobs (list());
        {
            // The limit has to be smaller than a written preset, or the step would succeed and the
            // case would show nothing.
            FileSizeLimit fullDisk (1000);
            ASSERT_TRUE (fullDisk.isApplied());
            PoolHold busy (list());
            // Counted once the hold is in place, so the difference below comes from the step
            // alone.
            const int queued = list().getNumJobs();
            c.refused (preset);
            // Writing the new file and removing the old one must share a job; as two jobs, the
            // removal could go ahead after the write had failed.
            EXPECT_EQ (list().getNumJobs(), queued + 1) << "one step on the pool";
            // Released and waited for inside the block, so that the write runs while the limit is
            // still in force.
            busy.release();
            waitForJobs (list());
        }

        EXPECT_EQ (filesHolding (preset.id), std::set<std::string> { c.fileLeft });
        EXPECT_EQ (juce::File (list().getPresetPath (preset.id)), home.presetsFolder().getChildFile (c.fileLeft));
        const auto failure = record->current().failure;
        EXPECT_EQ (failure.presetId, juce::String (preset.id));
        EXPECT_EQ (failure.what, "Could not save the preset");
        EXPECT_EQ (failure.name, c.nameRefused);

        // Fetched from the list because undo, redo and tag edits do not update the local preset.
        // The limit is lifted by now.
        deleteWithUndo (*list().copyPresetOrDefault (preset.id));
        waitForJobs (list());
        EXPECT_TRUE (filesHolding (preset.id).empty());
        EXPECT_TRUE (record->current().failure.isEmpty()) << record->current().failure.message();
    }
}

// "Bass" has a file; the file goes outside the plug-in (a file manager, another instance on the same folder)
// and a new "Bass" is saved, by this instance or by another that this one never hears of. The first's
// delete, tag edit, overwrite or rename then writes or removes only a file that still holds it: the new
// preset's file is left as it is, and the first gets a file of its own. A new file never takes the name the
// list still records for another preset.
TEST_F (PresetManager, APresetWritesAndRemovesOnlyAFileThatStillHoldsIt)
{
    const struct
    {
        const char* what;
        std::function<void (VelaPreset&)> touch;
        // A file saved by this instance avoids the recorded Bass.preset and becomes Bass1.preset,
        // so the first can write Bass.preset again. Another instance knows nothing of that record
        // and takes Bass.preset, so the first moves to Bass1.preset.
        std::set<std::string> filesOfFirst[2]; // the new "Bass" saved by this instance, by another
    } cases[] = {
        { "delete", [&] (VelaPreset& p) { deleteWithUndo (p); }, { {}, {} } },
        { "tag edit", [&] (VelaPreset& p) { proc().addTagToPreset (p, "dark"); }, { { "Bass.preset" }, { "Bass1.preset" } } },
        { "overwrite",
          [&] (VelaPreset& p)
          {
              VelaPreset edited (p);
              edited.description = "edited";
              proc().overwritePreset (p, edited);
          },
          { { "Bass.preset" }, { "Bass1.preset" } } },
        { "rename", [&] (VelaPreset& p) { rename (p, "Sub Bass"); }, { { "Sub Bass.preset" }, { "Sub Bass.preset" } } },
    };
    juce::SharedResourcePointer<WriteErrorRecord> record;

    for (const auto& c : cases)
        for (const bool byAnother : { false, true })
        {
            SCOPED_TRACE (std::string (c.what) + (byAnother ? ", new file by another instance" : ", new file by this instance"));
            deleteAllPresets();
            auto first = storePreset ("Bass", 3, 0.5f);
            // Removed behind the list's back: the list goes on recording this path for the first
            // preset.
            ASSERT_TRUE (home.presetsFolder().getChildFile ("Bass.preset").deleteFile());

            // Used as it is only when the other instance saves it; otherwise the preset saved
            // below takes its place.
            auto second = makeSamplePreset ("Bass");
            if (byAnother)
            {
                // A second list on the same product folder plays the other instance. It finishes
                // its start-up jobs before the save, and the save before it is destroyed at the
                // end of the block.
                VelaPresetList other (home.productFolder());
                waitForJobs (other);
                other.savePreset (std::make_unique<VelaPreset> (second));
                waitForJobs (other);
            }
            else
                second = saveAsNew ("Bass");
            waitForJobs (list());
            // Looked up by id, because the name the file was given depends on which instance saved
            // it.
            const auto secondFiles = filesHolding (second.id);
            ASSERT_EQ (secondFiles.size(), 1u);
            const auto secondFile = home.presetsFolder().getChildFile (*secondFiles.begin());
            EXPECT_EQ (secondFile.getFileName(), byAnother ? "Bass.preset" : "Bass1.preset");
            const auto secondText = readFile (secondFile);

            c.touch (first);
            waitForJobs (list());

            EXPECT_TRUE (readFile (secondFile) == secondText) << "the new preset's file is left as it is";
            EXPECT_EQ (filesHolding (second.id), std::set<std::string> { secondFile.getFileName().toStdString() });
            const auto& expected = c.filesOfFirst[byAnother ? 1 : 0];
            EXPECT_EQ (filesHolding (first.id), expected);
            const auto path = list().getPresetPath (first.id);
            if (expected.empty())
                EXPECT_EQ (path, "");
            else
                EXPECT_EQ (juce::File (path), home.presetsFolder().getChildFile (*expected.begin()));
            // Leaving another preset's file alone is an expected outcome, not a failed write, so
            // nothing may be reported.
            EXPECT_TRUE (record->current().failure.isEmpty()) << record->current().failure.message();
            // The recorded steps concern presets that the next round deletes.
            proc().getUndoManager().clearUndoHistory();
        }
}

TEST_F (PresetManager, TagsOfSelectedPresetsAreOneStep)
{
    const auto a = storePreset ("A", 3, 0.2f);
    const auto b = storePreset ("B", 3, 0.3f);
    proc().selectPreset (a.id);
    proc().selectPreset (b.id);
    proc().selectPreset (list().defaultPreset.id); // not editable: skipped

    // Stored in lower case, so the checks look for dark. Both presets change in one transaction,
    // and the single undo below must clear the tag from both.
    proc().addTagToSelectedPresets ("Dark");
    waitForJobs (list());
    EXPECT_EQ (list().copyPresetOrDefault (a.id)->tags.count ("dark"), 1u);
    EXPECT_EQ (list().copyPresetOrDefault (b.id)->tags.count ("dark"), 1u);
    EXPECT_EQ (proc().getUndoManager().getUndoDescription(), "Add tag to selected presets");

    proc().getUndoManager().undo();
    waitForJobs (list());
    EXPECT_EQ (list().copyPresetOrDefault (a.id)->tags.count ("dark"), 0u);
    EXPECT_EQ (list().copyPresetOrDefault (b.id)->tags.count ("dark"), 0u);

    // Single preset: built-ins are left alone.
    const int before = proc().getUndoManager().getNumActionsInCurrentTransaction();
    proc().addTagToPreset (list().defaultPreset, "x");
    EXPECT_EQ (proc().getUndoManager().getNumActionsInCurrentTransaction(), before);
    proc().addTagToPreset (*list().copyPresetOrDefault (a.id), "Warm");
    waitForJobs (list());
    EXPECT_EQ (list().copyPresetOrDefault (a.id)->tags.count ("warm"), 1u);
    proc().removeTagFromPreset (*list().copyPresetOrDefault (a.id), "warm");
    waitForJobs (list());
    EXPECT_EQ (list().copyPresetOrDefault (a.id)->tags.count ("warm"), 0u);
}

TEST_F (PresetManager, FavouritesAndPinning)
{
    const auto a = storePreset ("A", 3, 0.2f);
    proc().selectPreset (a.id);
    proc().addSelectedToFavourites();
    EXPECT_TRUE (list().isFavourite (a.id));
    proc().removeFavourite (a.id);
    EXPECT_FALSE (list().isFavourite (a.id));

    proc().pinTag ("bass");
    EXPECT_TRUE (list().isTagPinned ("bass"));
    EXPECT_EQ (proc().getUndoManager().getUndoDescription(), "Pin Tag");
    proc().getUndoManager().undo();
    EXPECT_FALSE (list().isTagPinned ("bass"));
    proc().getUndoManager().redo();
    EXPECT_TRUE (list().isTagPinned ("bass"));
}

TEST_F (PresetManager, PinningAnEmptyOrPinnedTagRecordsNothingThatUndoCouldUnpin)
{
    auto& undo = proc().getUndoManager();
    proc().pinTag ("bass");
    // Drops the step of the genuine pin, so that canUndo speaks only for the two calls that
    // follow.
    undo.clearUndoHistory();

    proc().pinTag ("bass");
    proc().pinTag ("");
    EXPECT_FALSE (undo.canUndo());
    // Had pinning the tag a second time been recorded, this would take away the first pin.
    undo.undo();
    EXPECT_TRUE (list().isTagPinned ("bass"));
    EXPECT_FALSE (list().isTagPinned (""));
}

TEST_F (PresetManager, NameInputFilterKeepsTwentyFourAllowedCharacters)
{
    juce::TextEditor field;
    // The false keeps ownership with the processor, whose member the filter is; the field must not
    // delete it.
    field.setInputFilter (&proc().nameInputFilter, false);
    // The #, / and _ are dropped, which leaves 15 characters. Of the 20 inserted next, 9 still
    // fit, making 24.
    field.insertTextAtCaret ("Dark Pad's #1-/x_y");
    EXPECT_EQ (field.getText(), "Dark Pad's 1-xy");
    field.insertTextAtCaret ("0123456789abcdefghij");
    EXPECT_EQ (field.getText().length(), 24);
}

TEST_F (PresetManager, NextAndPreviousWrap)
{
    const auto a = storePreset ("A", 3, 0.2f);
    const auto b = storePreset ("B", 3, 0.3f);
    // The visible ids are worked out by this call, so it has to follow the stores.
    proc().presetFilter.update();
    // A copy, so the expected order stays fixed while presets are loaded. Which of the two comes
    // first is not assumed.
    const auto visible = proc().presetFilter.visiblePresetIds;
    ASSERT_EQ (visible.size(), 2u);

    proc().loadNextPreset(); // current (built-in) not visible: first
    EXPECT_TRUE (proc().isCurrentPreset (visible[0]));
    proc().loadNextPreset();
    EXPECT_TRUE (proc().isCurrentPreset (visible[1]));
    proc().loadNextPreset();
    EXPECT_TRUE (proc().isCurrentPreset (visible[0]));
    proc().loadPreviousPreset();
    EXPECT_TRUE (proc().isCurrentPreset (visible[1]));
}

TEST_F (PresetManager, ImportThroughTheDialogIsOneUndoStep)
{
    const auto source = home.root.getChildFile ("in");
    source.createDirectory();
    for (const char* name : { "One", "Two" })
    {
        auto p = proc().captureCurrentPreset (name);
        // Both files carry the same value, so the check on the parameter holds whichever of them
        // ends up loaded.
        p->parameters[param (3).paramID.toStdString()] = 0.77f;
        source.getChildFile (juce::String (name) + ".preset").replaceWithText (presetToText (*p));
    }
    fakeDialogs->importFiles = source.findChildFiles (juce::File::findFiles, false, "*.preset");

    proc().importPresetsWUndo();
    waitForJobs (list());
    // Waiting for the jobs covers the file work; this gives messages posted to the message thread
    // time to run before the selection and the value are checked.
    pumpMessages (50);
    EXPECT_EQ (proc().selectedPresetIds.size(), 2u);
    EXPECT_EQ (param (3).getValue(), 0.77f);
    EXPECT_EQ (proc().getUndoManager().getUndoDescription(), "Add Presets");

    proc().getUndoManager().undo();
    waitForJobs (list());
    // One undo removes the files of both imported presets.
    EXPECT_EQ (presetFiles().size(), 0);
    EXPECT_NE (param (3).getValue(), 0.77f);

    // A cancelled dialog queues nothing.
    fakeDialogs->importFiles.clear();
    proc().importPresetsWUndo();
    EXPECT_EQ (list().getNumJobs(), 0);
}

TEST_F (PresetManager, ExportWritesTheSelection)
{
    const auto a = storePreset ("Exported", 3, 0.2f);
    proc().selectPreset (a.id);
    fakeDialogs->exportFile = home.root.getChildFile ("out.zip");
    proc().exportSelectedPresets();
    waitForJobs (list());
    EXPECT_EQ (fakeDialogs->lastExportStart.getFileName(), "Exported");
    // Opened only after the wait, since the archive is written on the pool.
    juce::ZipFile zip (fakeDialogs->exportFile);
    ASSERT_EQ (zip.getNumEntries(), 1);
    EXPECT_EQ (zip.getEntry (0)->filename, "Exported.preset");
}

TEST_F (PresetManager, MidiAssignmentsMoveAndFree)
{
    // The ids are plain strings here; no preset with either id is stored.
    proc().assignPresetToCC ("a", 5);
    proc().assignPresetToCC ("b", 5);
    // A number holds one preset, so giving 5 to b takes it from a.
    EXPECT_FALSE (proc().isPresetAssignedToCC ("a"));
    EXPECT_TRUE (proc().isPresetAssignedToCC ("b"));
    proc().assignPresetToCC ("b", 7);
    // Moving b to 7 must free 5, not leave a second binding behind.
    EXPECT_EQ (proc().presetIdByCC.count (5), 0u);
    proc().unassignPresetFromCC ("b", false);
    EXPECT_FALSE (proc().isPresetAssignedToCC ("b"));
    proc().assignPresetToNote ("a", 60);
    // Note and controller bindings are kept apart, so a can have one of each.
    proc().assignPresetToCC ("a", 3);
    EXPECT_TRUE (proc().isPresetAssignedToNote ("a"));
    EXPECT_TRUE (proc().isPresetAssignedToCC ("a"));
}

TEST (PresetManagerMidi, NoteAndController119LoadOnTheMessageThread)
{
    // Declared before the harness so that the plug-in starts in the temporary home and is gone
    // before the home is.
    TemporaryHome home;
    ProcessorHarness harness (48000.0, 256);
    auto& proc = harness.morrowglade();
    waitForJobs (*proc.presetList);

    auto* target = proc.getFlatParameterList()[3];
    auto byNote = proc.captureCurrentPreset ("By Note");
    byNote->parameters[target->paramID.toStdString()] = 0.61f;
    auto byCC = proc.captureCurrentPreset ("By CC");
    byCC->parameters[target->paramID.toStdString()] = 0.33f;
    const auto noteId = byNote->id, ccId = byCC->id;
    proc.presetList->savePreset (std::move (byNote));
    proc.presetList->savePreset (std::move (byCC));
    proc.assignPresetToNote (noteId, 60);
    // The number is the value of controller 119 that calls up the preset, not a controller number:
    // sending 119 with value 5 loads this one.
    proc.assignPresetToCC (ccId, 5);
    proc.assignPresetToCC ("deleted preset", 6);
    waitForJobs (*proc.presetList);
    proc.getUndoManager().clearUndoHistory();

    const auto before = target->getValue();
    const auto audio = testsignals::silence (2, 256);

    // Processes one block of silence with a single event at sample 10, so each message gets its
    // own callback.
    auto send = [&] (const juce::MidiMessage& m)
    {
        juce::MidiBuffer midi;
        midi.addEvent (m, 10);
        harness.processBlock (audio, nullptr, midi);
    };

    send (juce::MidiMessage::noteOn (3, 61, 0.5f)); // unbound note
    send (juce::MidiMessage::controllerEvent (1, 119, 6)); // bound to a preset that is gone
    send (juce::MidiMessage::controllerEvent (1, 119, 9)); // unbound value
    // Without time for messages to run, a load triggered by mistake would go unnoticed by the
    // check below.
    pumpMessages (50);
    EXPECT_EQ (target->getValue(), before);

    // The binding was made without a channel, so note 60 must work on channel 16 too.
    send (juce::MidiMessage::noteOn (16, 60, 0.5f));
    EXPECT_EQ (target->getValue(), before); // nothing applied on the audio thread
    EXPECT_TRUE (pumpUntil ([&] { return target->getValue() == 0.61f; }));
    EXPECT_TRUE (proc.isCurrentPreset (noteId));

    send (juce::MidiMessage::controllerEvent (2, 119, 5));
    EXPECT_TRUE (pumpUntil ([&] { return target->getValue() == 0.33f; }));
    EXPECT_TRUE (proc.isCurrentPreset (ccId));
    EXPECT_FALSE (proc.getUndoManager().canUndo()); // MIDI loads are not undoable

    // The jobs finish before the harness and the temporary home are destroyed.
    waitForJobs (*proc.presetList);
}
