/*
 * Checks preset import from loose files and zip archives, and export into an archive, all inside a
 * temporary home folder. An import runs as a job on the list's pool: it reads each source, skips
 * what is no preset, retags the rest, renews ids that are taken, and hands the results to a
 * collector in one go through the message loop. The presets are not added to the list by the job
 * itself. Export is checked by opening the archive and by importing it again.
 */
#include "PresetTestSupport.h"

#include "harness/Fixtures.h"

#include "presets/InitPresets.h"
#include "presets/PresetJobs.h"

namespace
{
struct ZipEntryFixture
{
    juce::String name;
    std::string content;
};

void writeZip (const juce::File& file, const std::vector<ZipEntryFixture>& entries)
{
    juce::ZipFile::Builder builder;
    // The builder reads the streams only in writeToStream, so each stream keeps its own copy of
    // the bytes.
    for (const auto& e : entries)
        builder.addEntry (new juce::MemoryInputStream (e.content.data(), e.content.size(), true), 9, e.name,
                          juce::Time::getCurrentTime());
    // FileOutputStream continues at the end of an existing file, so an old archive has to be
    // removed first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (builder.writeToStream (out, nullptr));
}

// The two tags let tests see the retagging: "my presets" must go and "Live" must stay. The default
// id is evaluated on every call, so each text gets a new one.
std::string textOf (const std::string& name, const std::string& id = makePresetId())
{
    auto p = makeSamplePreset (name);
    p.id = id;
    p.tags = { "my presets", "Live" };
    return presetToText (p);
}

struct ImportFixture : ::testing::Test
{
    TemporaryHome home;
    std::unique_ptr<VelaPresetList> list;
    ImportCollector collector;

    void SetUp() override
    {
        // Waits for the list's start-up jobs, so that they do not mix with the work of a test.
        list = std::make_unique<VelaPresetList> (home.productFolder());
        waitForJobs (*list);
    }

    void import (const juce::Array<juce::File>& files)
    {
        // Passing true hands the job to the pool, which deletes it when it has finished.
        list->addJob (new ImportPresetsWUndoJob (&collector, *list, files, nullptr), true);
        waitForJobs (*list);
    }

    // A set hides duplicates, so tests that depend on the number of presets check received.size()
    // as well.
    std::set<std::string> receivedNames() const
    {
        std::set<std::string> names;
        for (const auto& p : collector.received)
            names.insert (p->name);
        return names;
    }

    juce::File file (const char* name) const { return home.root.getChildFile (name); }
};
} // namespace

TEST_F (ImportFixture, ImportsPresetFilesAndRetags)
{
    // The extension is matched without regard to case.
    const auto good = file ("Good.PRESET");
    good.replaceWithText (textOf ("Good"));
    const auto spaced = file ("Spaced.preset");
    // One leading space is enough for the file to be skipped, as the expected names below show.
    spaced.replaceWithText (" " + textOf ("Spaced"));
    const auto wide = file ("Wide.preset");
    const auto wideBytes = utf16LittleEndian (textOf ("Wide"));
    ASSERT_TRUE (wide.replaceWithData (wideBytes.data(), wideBytes.size()));
    const auto other = file ("Other.txt");
    other.replaceWithText (textOf ("Other"));
    const auto corrupt = file ("Corrupt.preset");
    corrupt.replaceWithText ("{\"name\": \"Morrowglade\"}");

    import ({ good, spaced, wide, other, corrupt, file ("Missing.preset") });

    // Six files, four of them skipped, still give a single hand-over.
    EXPECT_EQ (collector.handOvers, 1);
    ASSERT_EQ (receivedNames(), (std::set<std::string> { "Good", "Wide" }));
    EXPECT_EQ (collector.received[0]->tags, (std::unordered_set<std::string> { "Live", "imported" }));
    EXPECT_TRUE (home.presetsFolder().getChildFile ("imported").isDirectory());
    // The import creates the folder but saves nothing into it; storing the presets is left to the
    // receiver.
    EXPECT_EQ (home.presetsFolder().getChildFile ("imported").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (ImportFixture, ImportsNestedZipEntries)
{
    const auto zip = file ("Pack.zip");
    // Entries match by the end of their name, so "apreset" counts even without a dot, and
    // subfolders and letter case do not matter. A byte order mark before the text is accepted,
    // while JSON that is no preset is skipped.
    writeZip (zip, { { "folder/a.preset", textOf ("A") },
                     { "notes.txt", "hello" },
                     { "apreset", textOf ("NoDot") },
                     { "deep/er/B.Preset", "\xEF\xBB\xBF" + textOf ("B") },
                     { "foreign.preset", "{\"name\": \"x\"}" } });
    import ({ zip });
    EXPECT_EQ (receivedNames(), (std::set<std::string> { "A", "NoDot", "B" }));
}

TEST_F (ImportFixture, HostileZipWritesNothingAndSkipsHugeEntries)
{
    const auto zip = file ("Hostile.zip");
    std::string huge = textOf ("Huge");
    // Trailing spaces are valid JSON, so this entry can be refused only for its size: the preset's
    // own text plus the full limit is always over the limit.
    huge.append (static_cast<size_t> (PresetFiles::maxPresetTextBytes), ' ');
    writeZip (zip, { { "../../escape.preset", textOf ("Escape") },
                     { "/abs/olute.preset", textOf ("Absolute") },
                     { "huge.preset", huge },
                     { "ok.preset", textOf ("Ok") } });

    // Counted after the archive is written, so the difference at the end comes from the import
    // alone.
    const auto before = home.root.findChildFiles (juce::File::findFilesAndDirectories, true, "*").size();
    import ({ zip, file ("NotThere.zip") });

    // Entry names never become paths: contents are read in memory only.
    EXPECT_EQ (receivedNames(), (std::set<std::string> { "Escape", "Absolute", "Ok" }));
    EXPECT_FALSE (home.root.getParentDirectory().getChildFile ("escape.preset").exists());
    EXPECT_FALSE (juce::File ("/abs/olute.preset").exists());
    const auto after = home.root.findChildFiles (juce::File::findFilesAndDirectories, true, "*").size();
    EXPECT_EQ (after, before + 1); // only the "imported" folder
}

TEST_F (ImportFixture, DamagedZipContributesNothing)
{
    const auto zip = file ("Damaged.zip");
    // Starts with a real zip signature, so a check of the first bytes would not be enough. The
    // hand-over still happens once, with nothing in it.
    zip.replaceWithText ("PK\x03\x04 not really a zip");
    import ({ zip });
    EXPECT_EQ (collector.handOvers, 1);
    EXPECT_TRUE (collector.received.empty());
}

TEST_F (ImportFixture, FilesAndEntriesHoldingOnlyAByteOrderMarkImportNothing)
{
    const auto preset = file ("bom-only.preset");
    const auto zip = file ("bom-only-entry.zip");
    ASSERT_TRUE (fixtures::hostileInput ("bom-only.preset").copyFileTo (preset));
    ASSERT_TRUE (fixtures::hostileInput ("bom-only-entry.zip").copyFileTo (zip));
    // The valid file comes last, which shows that the empty sources before it do not stop the
    // batch.
    const auto good = file ("good.preset");
    good.replaceWithText (textOf ("Good"));

    import ({ preset, zip, good });
    EXPECT_EQ (collector.handOvers, 1);
    EXPECT_EQ (receivedNames(), (std::set<std::string> { "Good" }));
}

TEST_F (ImportFixture, CollidingIdsGetFreshIds)
{
    // 32 letters "a" form a well-formed id, so the incoming preset that shares it is renamed
    // because of the collision and not because of its shape.
    const std::string taken (32, 'a');
    list->addPreset (std::make_unique<VelaPreset> (makeSamplePreset ("Mine")));
    {
        auto mine = makeSamplePreset ("Mine");
        mine.id = taken;
        list->addPreset (std::make_unique<VelaPreset> (mine));
    }

    const auto a = file ("a.preset");
    a.replaceWithText (textOf ("Same", taken));
    const auto b = file ("b.preset");
    // This file and the next share an id that the list does not hold: the first keeps it and the
    // second gets a new one, so ids are also compared within a batch.
    b.replaceWithText (textOf ("Twice", std::string (32, 'b')));
    const auto c = file ("c.preset");
    c.replaceWithText (textOf ("Twice again", std::string (32, 'b')));
    const auto d = file ("d.preset");
    d.replaceWithText (textOf ("Odd id", "../not-an-id"));
    const auto e = file ("e.preset");
    e.replaceWithText (textOf ("Builtin", InitPresets::fallbackId));

    import ({ a, b, c, d, e });
    ASSERT_EQ (collector.received.size(), 5u);

    std::set<std::string> ids;
    for (const auto& p : collector.received)
    {
        EXPECT_TRUE (isWellFormedPresetId (p->id)) << p->id;
        ids.insert (p->id);
    }
    EXPECT_EQ (ids.size(), 5u);
    EXPECT_EQ (ids.count (taken), 0u);
    EXPECT_EQ (ids.count (InitPresets::fallbackId), 0u);
    EXPECT_EQ (collector.received[1]->id, std::string (32, 'b'));
    // The preset already in the list keeps its id and content; only the incoming one changes.
    EXPECT_EQ (list->copyPresetOrDefault (taken)->name, "Mine");
}

TEST_F (ImportFixture, HandOffIsDroppedWhenTheManagerIsGone)
{
    const auto good = file ("Good.preset");
    good.replaceWithText (textOf ("Good"));
    auto target = std::make_unique<ImportCollector>();
    list->addJob (new ImportPresetsWUndoJob (target.get(), *list, { good }, nullptr), true);
    // Sleeps without pumping messages, so the job finishes while its hand-over is still
    // undelivered. waitForJobs would not leave that gap.
    while (list->getNumJobs() > 0)
        juce::Thread::sleep (2);
    target.reset();
    pumpMessages (20); // must not touch the destroyed target
    SUCCEED();
}

TEST_F (ImportFixture, ExportAndReimportRoundTrip)
{
    std::unordered_set<std::string> ids;
    std::map<std::string, std::string> textsByName;
    // Names that need care as entry names: the second "Bass" becomes Bass1, the slash is dropped,
    // and ".." falls back to Preset.
    for (auto name : { "Bass", "Bass", "Lead/Sub", "..", "Pad" })
    {
        auto p = makeSamplePreset (name);
        // The set grows by one per round, so the values are 0/7, 1/7 up to 4/7, and most have no
        // short decimal form.
        p.parameters["F1 Cutoff"] = static_cast<float> (ids.size()) / 7.0f;
        ids.insert (p.id);
        list->savePreset (std::make_unique<VelaPreset> (p));
    }
    ids.insert ("vanished id"); // left out, not exported as the built-in fallback
    waitForJobs (*list);

    const auto zipFile = file ("Export.zip");
    // Existing content must be replaced, not extended: the archive below has to open with exactly
    // five entries.
    zipFile.replaceWithText ("old content");
    list->exportPresets (ids, zipFile);
    waitForJobs (*list);
    EXPECT_EQ (list->getNumWriteErrors(), 0);

    juce::ZipFile zip (zipFile);
    ASSERT_EQ (zip.getNumEntries(), 5);
    std::set<std::string> entryNames;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        entryNames.insert (zip.getEntry (i)->filename.toStdString());
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        juce::MemoryBlock bytes;
        in->readIntoMemoryBlock (bytes);
        ASSERT_GT (bytes.getSize(), 0u);
        // Each exported entry ends with a zero byte after its text, which the import below has to
        // accept. The size assertion before it keeps the index from wrapping around.
        EXPECT_EQ (static_cast<const char*> (bytes.getData())[bytes.getSize() - 1], '\0');
    }
    EXPECT_EQ (entryNames, (std::set<std::string> { "Bass.preset", "Bass1.preset", "LeadSub.preset", "Preset.preset",
                                                     "Pad.preset" }));

    import ({ zipFile });
    ASSERT_EQ (collector.received.size(), 5u);
    for (const auto& p : collector.received)
    {
        EXPECT_TRUE (p->tags.count ("imported")) << p->name;
        EXPECT_FALSE (p->tags.count ("my presets")) << p->name;
        EXPECT_FALSE (list->containsPreset (p->id)) << p->name; // colliding ids were renewed
        EXPECT_EQ (p->parameters.size(), 5u);
        EXPECT_EQ (p->metadata.at ("knobName1"), "Sweep \u00fc");
    }
}

TEST_F (ImportFixture, ExportToNowhereWritesNothing)
{
    list->exportPresets ({ "x" }, juce::File());
    waitForJobs (*list);
    // An empty destination is ignored without an error, unlike the export without presets in the
    // next test, which is reported.
    EXPECT_EQ (list->getNumWriteErrors(), 0);
}

TEST_F (ImportFixture, ExportWithNoPresetLeftKeepsTheDestinationAndReportsIt)
{
    const std::unordered_set<std::string> none, vanished { "vanished id", "gone too" };
    // Running total to expect, since the list's error count is not reset between rounds: 2 after
    // the first set of ids, 4 after the second.
    int reports = 0;
    for (const auto* ids : { &none, &vanished })
    {
        const auto existing = file ("Existing.zip"), fresh = file ("Fresh.zip");
        existing.replaceWithText ("old content");
        list->exportPresets (*ids, existing);
        list->exportPresets (*ids, fresh);
        waitForJobs (*list);
        reports += 2;

        EXPECT_EQ (existing.loadFileAsString(), "old content");
        EXPECT_FALSE (fresh.exists());
        EXPECT_EQ (list->getNumWriteErrors(), reports);
        // The export to Fresh.zip was queued second, so its message is the last one.
        EXPECT_TRUE (list->getLastWriteError().contains ("Fresh.zip"));
    }
}
