#include "PresetTestSupport.h"

#include "harness/FileSizeLimit.h"
#include "harness/Fixtures.h"

#include "core/TypedBroadcaster.h"
#include "presets/InitPresets.h"
#include "presets/PluginPreferences.h"
#include "presets/PresetFiles.h"
#include "presets/PresetJobs.h"

#include <functional>

#if JUCE_LINUX || JUCE_MAC
 #include <sys/resource.h>
#endif

namespace
{
void writeFile (const juce::File& f, const std::string& bytes)
{
    f.getParentDirectory().createDirectory();
    ASSERT_TRUE (f.replaceWithData (bytes.data(), bytes.size()));
}

std::string presetTextWithId (const std::string& name, const std::string& id)
{
    auto p = makeSamplePreset (name);
    p.id = id;
    return presetToText (p);
}

std::vector<std::string> fileNamesIn (const juce::File& folder)
{
    std::vector<std::string> names;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
        names.push_back (f.getFileName().toStdString());
    std::sort (names.begin(), names.end());
    return names;
}

/** Collects the lines written to the log while it lives. */
struct LogLines : juce::Logger
{
    LogLines() { juce::Logger::setCurrentLogger (this); }
    ~LogLines() override { juce::Logger::setCurrentLogger (previous); }

    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock sl (lock);
        lines.add (message);
    }

    bool hasLineWith (const juce::String& a, const juce::String& b) const
    {
        const juce::ScopedLock sl (lock);
        for (const auto& line : lines)
            if (line.contains (a) && line.contains (b))
                return true;
        return false;
    }

    juce::Logger* const previous = juce::Logger::getCurrentLogger();
    juce::CriticalSection lock;
    juce::StringArray lines;
};

struct ListFixture : ::testing::Test
{
    TemporaryHome home;

    std::unique_ptr<VelaPresetList> makeList()
    {
        auto list = std::make_unique<VelaPresetList> (home.productFolder());
        waitForJobs (*list);
        return list;
    }
};
} // namespace

TEST_F (ListFixture, CreatesFoldersAndBuiltInPresets)
{
    auto list = makeList();
    EXPECT_TRUE (home.presetsFolder().isDirectory());
    EXPECT_TRUE (list->isLoaded());
    EXPECT_EQ (list->initPreset.id, InitPresets::initId);
    EXPECT_EQ (list->defaultPreset.id, InitPresets::fallbackId);
    EXPECT_EQ (list->defaultPreset.name, "Init");
    EXPECT_FALSE (list->initPreset.editable);
    EXPECT_FALSE (list->defaultPreset.editable);
    EXPECT_TRUE (list->presets.empty());
    EXPECT_EQ (presetToText (list->initPreset), InitPresets::makeText (InitPresets::parameterDefaults(), false));
    EXPECT_EQ (presetToText (list->defaultPreset), InitPresets::makeText (InitPresets::parameterDefaults(), true));

    const auto fallback = list->copyPresetOrDefault ("no such id");
    EXPECT_EQ (fallback->id, InitPresets::fallbackId);
    EXPECT_EQ (fallback->metadata.at ("knobName7"), "Meta Knob");
}

TEST_F (ListFixture, SharedListLivesFromFirstAcquireToLastRelease)
{
    auto* first = VelaPresetList::acquireShared();
    auto* second = VelaPresetList::acquireShared();
    EXPECT_EQ (first, second);
    EXPECT_EQ (first->productFolder, home.productFolder()); // under $XDG_CONFIG_HOME
    VelaPresetList::releaseShared();
    waitForJobs (*second);
    EXPECT_TRUE (second->isLoaded());
    VelaPresetList::releaseShared();
}

TEST_F (ListFixture, ScanLoadsGoodFilesAndSkipsCorruptAndForeignOnes)
{
    const auto folder = home.presetsFolder();
    writeFile (folder.getChildFile ("Good.preset"), presetTextWithId ("Good", std::string (32, 'a')));
    writeFile (folder.getChildFile ("deep/er/Nested.preset"), presetTextWithId ("Nested", std::string (32, 'b')));
    writeFile (folder.getChildFile (".Hidden.preset"), presetTextWithId ("Hidden", std::string (32, 'c')));
    writeFile (folder.getChildFile ("Bom.preset"), "\xEF\xBB\xBF" + presetTextWithId ("Bom", std::string (32, 'd')));
    writeFile (folder.getChildFile ("Wide.preset"), utf16LittleEndian (presetTextWithId ("Wide", std::string (32, '4'))));
    // As unpacked from an export archive: the text followed by a zero byte.
    writeFile (folder.getChildFile ("Unzipped.preset"), presetTextWithId ("Unzipped", std::string (32, '3')) + std::string (1, '\0'));
    writeFile (folder.getChildFile ("NotAPreset.txt"), presetTextWithId ("Txt", std::string (32, 'e')));
    writeFile (folder.getChildFile ("Corrupt.preset"), "{ \"name\": \"Morrowglade\", broken");
    writeFile (folder.getChildFile ("MissingDate.preset"),
               juce::String (presetTextWithId ("NoDate", std::string (32, 'f'))).replace ("dateCreated", "dateCreatedX").toStdString());
    writeFile (folder.getChildFile ("Foreign.preset"), "{\"name\": \"Other synth\", \"parameters\": {}}");
    writeFile (folder.getChildFile ("Spaced.preset"), " " + presetTextWithId ("Spaced", std::string (32, '1')));
    writeFile (folder.getChildFile ("Empty.preset"), "");

    // A link out of the presets folder is not followed.
    const auto outside = home.root.getChildFile ("outside");
    writeFile (outside.getChildFile ("Outside.preset"), presetTextWithId ("Outside", std::string (32, '2')));
    ASSERT_TRUE (outside.getChildFile ("Outside.preset").createSymbolicLink (folder.getChildFile ("Link.preset"), true));
    ASSERT_TRUE (outside.createSymbolicLink (folder.getChildFile ("linked-folder"), true));

    auto list = makeList();
    std::set<std::string> names;
    for (const auto& [id, preset] : list->presets)
        names.insert (preset->name);
    EXPECT_EQ (names, (std::set<std::string> { "Good", "Nested", "Hidden", "Bom", "Wide", "Unzipped" }));

    EXPECT_EQ (list->getPresetPath (std::string (32, 'b')), folder.getChildFile ("deep/er/Nested.preset").getFullPathName().toStdString());
    EXPECT_TRUE (folder.getChildFile ("Corrupt.preset").existsAsFile());
    EXPECT_TRUE (list->isLoaded());
}

// A save writes a hidden temporary beside its target and renames it; a crash leaves it behind. It is
// never taken for a preset, while the user's own hidden presets still are.
TEST_F (ListFixture, ScanSkipsASavesLeftoverTemporaryButTakesHiddenPresets)
{
    const auto folder = home.presetsFolder();
    // The name a write's temporary takes, as JUCE makes it (nothing is created).
    const auto madeByAWrite = juce::TemporaryFile (folder.getChildFile ("Keys.preset"), juce::TemporaryFile::useHiddenFile)
                                  .getFile()
                                  .getFileName();
    const struct
    {
        juce::String fileName;
        bool taken;
    } cases[] = {
        { madeByAWrite, false },
        { ".Lead_temp0123abcd.preset", false },
        { ".Lead 2_tempffffffff.preset", false }, // from a negative random number
        { ".Pad_temp1a2b2.preset", false },       // a counter after a taken name
        { ".Pad_temp12_2.preset", false },        // the same after a digit
        { ".Bass.2_temp9.preset", false },
        { ".Hidden.preset", true },
        { ".Old_temp.preset", true },
        { ".Warm_tempo.preset", true },
        { ".Keys_temp12AB.preset", true },
        { ".Notes_temp12_x.preset", true },
        { "Lead_temp0123abcd.preset", true },
    };
    std::set<std::string> expected;
    for (const auto& c : cases)
    {
        const auto name = c.fileName.toStdString();
        writeFile (folder.getChildFile (c.fileName), presetTextWithId (name, makePresetId()));
        if (c.taken)
            expected.insert (name);
    }
    // The usual leftover: an overwrite of Bass cut short, holding Bass's id.
    const std::string bassId (32, 'b');
    writeFile (folder.getChildFile ("Bass.preset"), presetTextWithId ("Bass", bassId));
    writeFile (folder.getChildFile (".Bass_temp5e0f.preset"), presetTextWithId ("Bass, half saved", bassId));
    expected.insert ("Bass");

    auto list = makeList();
    std::set<std::string> names;
    for (const auto& [id, preset] : list->presets)
        names.insert (preset->name);
    EXPECT_EQ (names, expected);
    EXPECT_EQ (list->getPresetPath (bassId), folder.getChildFile ("Bass.preset").getFullPathName().toStdString());
    EXPECT_TRUE (folder.getChildFile (".Bass_temp5e0f.preset").existsAsFile()) << "left as it is";
}

TEST_F (ListFixture, ScanLoadsManyFiles)
{
    for (int i = 0; i < 25; ++i)
        writeFile (home.presetsFolder().getChildFile ("P" + juce::String (i) + ".preset"),
                   presetTextWithId ("P" + std::to_string (i), makePresetId()));

    auto list = makeList();
    EXPECT_EQ (list->presets.size(), 25u);
    EXPECT_TRUE (list->isLoaded());
}

TEST_F (ListFixture, FavouritesAndPinnedTagsFilesAreReadAtStart)
{
    writeFile (home.productFolder().getChildFile ("favorites.txt"), "id1,id2,id3");
    writeFile (home.productFolder().getChildFile ("pinned-tags.json"), R"({"tags":["b","a"]})");
    auto list = makeList();
    EXPECT_EQ (list->favouriteIds, (std::unordered_set<std::string> { "id1", "id2" }));
    EXPECT_EQ (list->pinnedTags, (std::set<std::string> { "a", "b" }));
}

TEST_F (ListFixture, StartUpFilesHoldingOnlyAByteOrderMarkReadAsEmpty)
{
    const auto product = home.productFolder();
    product.createDirectory();
    home.presetsFolder().createDirectory();
    ASSERT_TRUE (fixtures::hostileInput ("favorites-bom-only.txt").copyFileTo (product.getChildFile ("favorites.txt")));
    ASSERT_TRUE (fixtures::hostileInput ("pinned-tags-bom-only.json").copyFileTo (product.getChildFile ("pinned-tags.json")));
    ASSERT_TRUE (fixtures::hostileInput ("bom-only.preset").copyFileTo (home.presetsFolder().getChildFile ("Empty.preset")));
    writeFile (home.presetsFolder().getChildFile ("Good.preset"), presetTextWithId ("Good", std::string (32, 'a')));

    auto list = makeList();
    EXPECT_TRUE (list->favouriteIds.empty());
    EXPECT_TRUE (list->pinnedTags.empty());
    EXPECT_TRUE (list->containsPreset (std::string (32, 'a')));
    EXPECT_TRUE (list->isLoaded());
}

TEST (PresetFiles, DecodeTextTable)
{
    // whole: the text holds everything the bytes held.
    const std::tuple<std::string, std::string, bool> cases[] = {
        { "", "", true },
        { "\xEF\xBB\xBF", "", true },
        { "\xEF\xBB", "\xEF\xBB", true },
        { "\xEF\xBB\xBF{}", "{}", true },
        { std::string ("ab\0cd", 5), "ab", false },
        { std::string ("\0{}", 3), "", false },
        { std::string ("ab\0", 3), "ab", false },
        { "\xC3", "\xC3", true }, // a cut sequence is passed on for the readers to refuse
        { std::string ("\xFF\xFEh\0\xE9\0", 6), "h\xC3\xA9", true },
        { std::string ("\xFE\xFF\0h\0\xE9", 6), "h\xC3\xA9", true },
        { std::string ("\xFF\xFEh\0i", 5), "h", false }, // odd last byte
        { std::string ("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80", true },
        { std::string ("\xFF\xFE\x3D\xD8", 4), "\xEF\xBF\xBD", false }, // lone surrogate
        { std::string ("\xFF\xFE" "a\0\0\0b\0", 8), "a", false },
        { std::string ("\xFE\xFF\0a\0\0\0b", 8), "a", false },
        { "\xFF\xFE", "", true },
    };
    for (const auto& [bytes, expected, whole] : cases)
    {
        const auto hex = juce::String::toHexString (bytes.data(), (int) bytes.size());
        EXPECT_EQ (PresetFiles::decodeText (bytes.data(), bytes.size()), expected) << hex;
        bool readWhole = ! whole;
        EXPECT_EQ (PresetFiles::decodeText (bytes.data(), bytes.size(), readWhole), expected) << hex;
        EXPECT_EQ (readWhole, whole) << hex;
    }

    // Invalid UTF-8 never reaches JUCE's strings, whose reading can run past the end on it.
    const std::pair<std::string, std::string> repairs[] = {
        { "ok \xC3\xA9", "ok \xC3\xA9" },
        { "\x83\xCD", "\xEF\xBF\xBD\xEF\xBF\xBD" },
        { "a\xFB\n3", "a\xEF\xBF\xBD\n3" },
        { "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD" }, // overlong
        { "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" }, // surrogate
        { "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" }, // beyond U+10FFFF
        { "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80" },
        { "\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD" },
    };
    for (const auto& [bytes, expected] : repairs)
        EXPECT_EQ (PresetFiles::validUtf8 (bytes), expected) << juce::String::toHexString (bytes.data(), (int) bytes.size());

    // UTF-16 favourites read like UTF-8 ones.
    const juce::String ids ("id1,id2,");
    juce::MemoryOutputStream utf16;
    utf16.writeShort ((short) 0xFEFF);
    for (auto c : ids)
        utf16.writeShort ((short) c);
    EXPECT_EQ (PresetFiles::textFromBytes (utf16.getMemoryBlock()), ids);
}

TEST_F (ListFixture, FavouritesReadSavedAndReadAgainAreTheSame)
{
    const auto file = home.productFolder().getChildFile ("favorites.txt");
    const std::pair<const char*, std::string> files[] = {
        { "found by fuzzing", fixtures::bytesOf (fixtures::hostileInput ("favourites-roundtrip.txt")) },
        { "plain", "id1,id2," },
        { "empty id", "a,,b," },
        { "an id that begins with a byte-order mark", "\xEF\xBB\xBF\xEF\xBB\xBF" "b," },
        { "UTF-16", utf16LittleEndian ("x,y,") },
        { "text after the last comma", "a,b,c" },
    };
    for (const auto& [what, bytes] : files)
    {
        writeFile (file, bytes);
        std::unordered_set<std::string> read;
        {
            auto list = makeList();
            read = list->favouriteIds;
            list->removeFavouriteId ("not a favourite"); // saves the set as it is
            waitForJobs (*list);
        }
        auto again = makeList();
        EXPECT_EQ (again->favouriteIds, read) << what;
        if (std::string (what) == "found by fuzzing")
            EXPECT_EQ (read.size(), 2u);
    }
}

TEST_F (ListFixture, FavouritesTextAfterTheLastCommaIsKeptAside)
{
    const auto file = home.productFolder().getChildFile ("favorites.txt");
    writeFile (file, "a,b,c");
    auto list = makeList();
    EXPECT_EQ (list->favouriteIds, (std::unordered_set<std::string> { "a", "b" }));
    EXPECT_EQ (readFile (file.getSiblingFile ("favorites.txt.bak")), "a,b,c");
}

// A zero ends the text the readers see. What followed it is not lost: the file is kept aside before the
// next save writes only what was read.
TEST_F (ListFixture, StartUpFilesCutShortByAZeroAreKeptAsideBeforeASave)
{
    const auto favourites = home.productFolder().getChildFile ("favorites.txt");
    const auto pinned = home.productFolder().getChildFile ("pinned-tags.json");
    const std::string zeroUnit ("\0\0", 2);
    const std::string pinnedText = R"({"tags":["a"]})";
    const std::string laterPinned = R"({"tags":["b","c"]})";
    struct Case
    {
        const char* what;
        juce::File file;
        std::string bytes;
        std::set<std::string> read; // favourite ids or pinned tags
        std::string saved;
    };
    const Case cases[] = {
        { "favourites, UTF-8", favourites, std::string ("a,\0b,c,", 7), { "a" }, "a," },
        { "favourites, UTF-16", favourites, utf16LittleEndian ("a,") + zeroUnit + utf16LittleEndian ("b,c,").substr (2), { "a" }, "a," },
        { "pinned tags, UTF-8", pinned, pinnedText + std::string (1, '\0') + laterPinned, { "a" }, pinnedText },
        { "pinned tags, UTF-16", pinned, utf16LittleEndian (pinnedText) + zeroUnit + utf16LittleEndian (laterPinned).substr (2), { "a" },
          pinnedText },
        { "pinned tags, zero inside the JSON", pinned, R"({"tags":["a",)" + std::string (1, '\0') + R"("b"]})", {}, R"({"tags":[]})" },
    };
    const auto readBy = [&] (const VelaPresetList& list, const Case& c)
    {
        if (c.file == favourites)
            return std::set<std::string> (list.favouriteIds.begin(), list.favouriteIds.end());
        return list.pinnedTags;
    };
    for (const auto& c : cases)
    {
        home.productFolder().deleteRecursively();
        writeFile (c.file, c.bytes);
        const auto backup = c.file.getSiblingFile (c.file.getFileName() + ".bak");
        {
            auto list = makeList();
            EXPECT_EQ (readBy (*list, c), c.read) << c.what;
            EXPECT_EQ (readFile (backup), c.bytes) << c.what << ": kept aside at start-up";

            // Saves write what was read; the backup keeps b and c.
            list->removeFavouriteId ("not a favourite");
            list->unpinTag ("not pinned");
            waitForJobs (*list);
        }
        EXPECT_EQ (readFile (c.file), c.saved) << c.what;
        auto again = makeList();
        EXPECT_EQ (readBy (*again, c), c.read) << c.what;
        EXPECT_EQ (readFile (backup), c.bytes) << c.what << ": the saved file reads whole and leaves the backup alone";
    }
}

namespace
{
/** A start-up file read in part: what it holds, what its owner reads of it and what the owner saves after
    the change "new", each in the owner's text for its file. */
struct ReadInPart
{
    const char* what;
    juce::File file;
    std::string bytes;
    std::string read;
    std::string saved;
};

std::vector<ReadInPart> filesReadInPart (const juce::File& product)
{
    const std::string zero (1, '\0');
    auto defaultsWithAuthor = preferences::newDefaultDocument();
    defaultsWithAuthor["PresetAuthor"] = "new";
    return {
        { "favourites cut at a zero", product.getChildFile ("favorites.txt"), "a," + zero + "b,", "a,", "a,new," },
        { "pinned tags cut at a zero", product.getChildFile ("pinned-tags.json"), R"({"tags":["a"]})" + zero + R"({"tags":["b"]})",
          R"({"tags":["a"]})", R"({"tags":["a","new"]})" },
        { "preferences cut at a zero", product.getChildFile ("Morrowglade-Preferences.prf"),
          R"({"scale":150})" + zero + R"({"scale":50})", R"({"scale":150})", R"({"scale":150,"PresetAuthor":"new"})" },
        { "unusable preferences", product.getChildFile ("Morrowglade-Preferences.prf"), R"({"scale":)",
          preferences::newDefaultDocument().dump(), defaultsWithAuthor.dump() },
    };
}

/** What one process holds of the three start-up files: the preset list and the default preferences, both
    loaded. */
struct StartUpFileOwners
{
    explicit StartUpFileOwners (const juce::File& product)
        : list (std::make_unique<VelaPresetList> (product)), defaults (product.getChildFile ("Morrowglade-Preferences.prf"))
    {
        waitForJobs (*list);
        EXPECT_TRUE (pumpUntil ([this] { return ! defaults.defaultPrefsJson.value.is_null(); }));
    }

    bool isPreferences (const juce::File& file) const { return file == defaults.file; }

    /** What the owner of file holds, in its text for the file. */
    std::string inMemory (const juce::File& file) const
    {
        if (file == list->favouritesFile)
            return PresetFiles::favouritesText (list->favouriteIds);
        if (file == list->pinnedTagsFile)
            return PresetFiles::pinnedTagsText (list->pinnedTags);
        return defaults.defaultPrefsJson.value.dump();
    }

    /** Adds name to the favourites and the pinned tags and makes it the default author; all three save. */
    void change (const std::string& name)
    {
        list->addFavouriteId (name);
        list->pinTag (name);
        defaults.defaultPrefsJson.value["PresetAuthor"] = name;
        defaults.save();
        waitForSaves();
    }

    void saveAgain()
    {
        list->saveFavourites();
        list->savePinnedTags();
        defaults.save();
        waitForSaves();
    }

    void waitForSaves()
    {
        waitForJobs (*list);
        pumpUntil ([this] { return defaults.getNumJobs() == 0; });
    }

    std::unique_ptr<VelaPresetList> list;
    DefaultPluginPreferences defaults;
};

juce::File backupOf (const juce::File& file)
{
    return file.getSiblingFile (file.getFileName() + ".bak");
}

/** The case's file alone in a fresh product folder, with a non-empty folder at its ".bak" path so that no
    copy can be made there (the tests run as root). Returns that path. */
juce::File onlyFileWithItsCopyBlocked (const juce::File& product, const ReadInPart& c)
{
    product.deleteRecursively();
    writeFile (c.file, c.bytes);
    const auto backup = backupOf (c.file);
    EXPECT_TRUE (backup.getChildFile ("keep").create());
    return backup;
}
} // namespace

// A file read in part whose copy cannot be made (a folder stands at its ".bak" path) is not replaced by a
// save, and what was read stays in use; once a copy can be made, the next save makes it and writes.
TEST_F (ListFixture, AFileWhoseCopyFailsIsNotReplacedUntilACopySucceeds)
{
    const auto product = home.productFolder();
    for (const auto& c : filesReadInPart (product))
    {
        const auto backup = onlyFileWithItsCopyBlocked (product, c);

        LogLines log;
        StartUpFileOwners owners (product);
        auto& list = owners.list;
        EXPECT_EQ (owners.inMemory (c.file), c.read) << c.what;

        owners.change ("new");
        EXPECT_EQ (readFile (c.file), c.bytes) << c.what << ": left as it was";
        EXPECT_EQ (owners.inMemory (c.file), c.saved) << c.what;
        EXPECT_TRUE (log.hasLineWith (c.file.getFullPathName(), "unchanged")) << c.what;
        // The list reports its own files only.
        const bool listFile = ! owners.isPreferences (c.file);
        EXPECT_EQ (list->getNumWriteErrors() > 0, listFile) << c.what;
        EXPECT_EQ (list->getLastWriteError().contains (c.file.getFullPathName()), listFile) << c.what;

        const int errors = list->getNumWriteErrors();
        ASSERT_TRUE (backup.deleteRecursively());
        owners.saveAgain();
        EXPECT_EQ (readFile (backup), c.bytes) << c.what;
        EXPECT_EQ (readFile (c.file), c.saved) << c.what;
        EXPECT_EQ (list->getNumWriteErrors(), errors) << c.what;
    }
}

// The copy owed covers what was read, in that file. Once the user removes the file (and what blocked its
// copy), nothing read in part is left there: the next save writes, with no copy and no complaint.
TEST_F (ListFixture, ACopyOwedLapsesWhenTheFileIsRemoved)
{
    const auto product = home.productFolder();
    for (const auto& c : filesReadInPart (product))
    {
        const auto backup = onlyFileWithItsCopyBlocked (product, c);

        StartUpFileOwners owners (product);
        ASSERT_TRUE (c.file.deleteFile() && backup.deleteRecursively());

        LogLines log;
        const int errors = owners.list->getNumWriteErrors();
        owners.change ("new");
        EXPECT_EQ (readFile (c.file), c.saved) << c.what;
        EXPECT_FALSE (backup.exists()) << c.what;
        EXPECT_FALSE (log.hasLineWith (c.file.getFullPathName(), "unchanged")) << c.what;
        EXPECT_EQ (owners.list->getNumWriteErrors(), errors) << c.what;
    }
}

// Two processes: A reads a file in part while its copy is blocked; the block goes, B reads the same file,
// keeps it aside and saves over it. A's debt was for bytes the file no longer holds: its save writes and
// leaves B's ".bak", the only place left holding what followed the zero.
TEST_F (ListFixture, ACopyOwedNeverPutsAnotherProcesssFileOverTheBackup)
{
    const auto product = home.productFolder();
    for (const auto& c : filesReadInPart (product))
    {
        const auto backup = onlyFileWithItsCopyBlocked (product, c);

        StartUpFileOwners a (product);
        ASSERT_TRUE (backup.deleteRecursively());
        StartUpFileOwners b (product);
        EXPECT_EQ (readFile (backup), c.bytes) << c.what << ": B keeps the file aside";
        b.change ("other");
        ASSERT_NE (readFile (c.file), c.bytes) << c.what;

        LogLines log;
        a.change ("new");
        EXPECT_EQ (readFile (backup), c.bytes) << c.what;
        EXPECT_EQ (readFile (c.file), c.saved) << c.what;
        EXPECT_FALSE (log.hasLineWith (c.file.getFullPathName(), "unchanged")) << c.what;
    }
}

// An empty start-up file holds nothing to keep: it never replaces the copy an earlier start kept aside, and
// the next save writes the file.
TEST_F (ListFixture, AnEmptyStartUpFileIsNeverCopiedOverItsBackup)
{
    const auto product = home.productFolder();
    const std::string earlier = "kept at an earlier start";
    for (const auto& name : { "favorites.txt", "pinned-tags.json", "Morrowglade-Preferences.prf" })
    {
        SCOPED_TRACE (name);
        product.deleteRecursively();
        const auto file = product.getChildFile (name);
        writeFile (backupOf (file), earlier);
        ASSERT_TRUE (file.create().wasOk());

        LogLines log;
        StartUpFileOwners owners (product);
        EXPECT_EQ (readFile (backupOf (file)), earlier);
        owners.change ("new");
        EXPECT_EQ (readFile (file), owners.inMemory (file));
        EXPECT_EQ (readFile (backupOf (file)), earlier);
        EXPECT_FALSE (log.hasLineWith (file.getFullPathName(), "unchanged"));
    }
}

/** A fresh folder for a favourites file and its ".bak", deleted with the object. */
struct ScratchFolder
{
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("morrowglade-scratch-" + juce::Uuid().toString());
    const juce::File file = folder.getChildFile ("favorites.txt");
    const juce::File backup = folder.getChildFile ("favorites.txt.bak");
};

// A file too large for its reader is copied whole; a copy that cannot take the ".bak" name says so and
// leaves nothing behind.
TEST (PresetFiles, KeepAsideCopiesEveryByteOrFails)
{
    const ScratchFolder scratch;
    const auto &folder = scratch.folder, &file = scratch.file, &backup = scratch.backup;

    std::string bytes (static_cast<size_t> (PresetFiles::maxPresetTextBytes) + 70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char> (i * 7 + i / 251);
    writeFile (file, bytes);
    EXPECT_TRUE (PresetFiles::keepAside (file));
    EXPECT_TRUE (readFile (backup) == bytes);

    ASSERT_TRUE (backup.deleteFile() && backup.getChildFile ("keep").create());
    EXPECT_FALSE (PresetFiles::keepAside (file));
    EXPECT_TRUE (backup.getChildFile ("keep").existsAsFile());
    EXPECT_EQ (fileNamesIn (folder), (std::vector<std::string> { "favorites.txt" }));
}

// A copy owed is for what was read: the bytes the reader took or, from a file too large to take, the bytes
// known by their fingerprint. A retry copies exactly those while the file still holds them; once it is gone
// or holds other bytes, the debt lapses without a copy.
TEST (PresetFiles, ACopyOwedCoversOnlyTheBytesRead)
{
    const ScratchFolder scratch;
    const auto &folder = scratch.folder, &file = scratch.file, &backup = scratch.backup;

    const std::string small ("a,\0b,", 5);
    std::string large (static_cast<size_t> (PresetFiles::maxPresetTextBytes) + 70000, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char> (i * 7 + i / 251);
    auto largeChanged = large;
    largeChanged[large.size() / 2] ^= 1;

    const struct
    {
        const char* what;
        std::string bytes;
        bool taken; // by the reader, else the file was too large for it
        std::function<void()> afterwards;
        bool copied;
    } cases[] = {
        { "read, unchanged", small, true, [] {}, true },
        { "read, rewritten", small, true, [&] { writeFile (file, "a,x,"); }, false },
        { "read, grown", small, true, [&] { writeFile (file, small + "c,"); }, false },
        { "read, removed", small, true, [&] { file.deleteFile(); }, false },
        { "too large, unchanged", large, false, [] {}, true },
        { "too large, one byte changed", large, false, [&] { writeFile (file, largeChanged); }, false },
        { "too large, removed", large, false, [&] { file.deleteFile(); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        file.deleteFile();
        ASSERT_TRUE (file.create().wasOk());
        if (! c.bytes.empty())
            writeFile (file, c.bytes);
        backup.deleteRecursively();
        ASSERT_TRUE (backup.getChildFile ("keep").create());

        PresetFiles::PendingKeepAside keptAside;
        const juce::MemoryBlock read (c.bytes.data(), c.bytes.size());
        EXPECT_FALSE (keptAside.keepAside (file, c.taken ? &read : nullptr));
        EXPECT_TRUE (keptAside.isOwed());
        EXPECT_FALSE (keptAside.mayReplace (file)) << "the file still holds what was read, and its copy is still blocked";
        EXPECT_TRUE (keptAside.isOwed());

        ASSERT_TRUE (backup.deleteRecursively());
        c.afterwards();
        EXPECT_TRUE (keptAside.mayReplace (file));
        EXPECT_FALSE (keptAside.isOwed());
        EXPECT_EQ (backup.existsAsFile(), c.copied);
        EXPECT_TRUE (readFile (backup) == (c.copied ? c.bytes : std::string()));
        EXPECT_TRUE (keptAside.mayReplace (file)) << "settled for good";
        EXPECT_EQ (fileNamesIn (folder).size(), (file.exists() ? 1u : 0u) + (c.copied ? 1u : 0u)) << "no temporary left";
    }
}

#if JUCE_LINUX || JUCE_MAC
// A file that could not even be opened at start owes its copy with nothing of it known but which file it was
// (size, modification time, inode). A retry copies it only while the path still holds that file: another
// file there, say one another process saved after keeping the first aside, never goes over the ".bak".
TEST (PresetFiles, ACopyOwedForAFileNeverReadGoesOnlyToThatFile)
{
    const ScratchFolder scratch;
    const auto &file = scratch.file, &backup = scratch.backup;
    const std::string bytes = "a,b,c", earlier = "kept at an earlier start";

    const auto inPlace = [&] (const std::string& newBytes)
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk() && out.setPosition (0) && out.truncate().wasOk());
        out.write (newBytes.data(), newBytes.size());
    };
    const struct
    {
        const char* what;
        std::function<void()> afterwards;
        bool copied;
    } cases[] = {
        { "unchanged", [] {}, true },
        { "replaced", [&] { writeFile (file, "x,y,z"); }, false },
        { "rewritten in place, grown", [&] { inPlace (bytes + "d,"); }, false },
        { "rewritten in place, same size, later", [&]
          {
              inPlace ("x,y,z");
              ASSERT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (10)));
          },
          false },
        { "removed", [&] { file.deleteFile(); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeFile (file, bytes);
        writeFile (backup, earlier);

        // No file can be opened while the process may hold no more descriptors. The sanitizers' dynamic type
        // check probes memory through a pipe: it meets the stream's type once while it still can.
        { juce::FileInputStream typeSeenOnce (file); }
        rlimit saved {};
        ASSERT_EQ (getrlimit (RLIMIT_NOFILE, &saved), 0);
        rlimit none = saved;
        none.rlim_cur = 0;
        ASSERT_EQ (setrlimit (RLIMIT_NOFILE, &none), 0);
        PresetFiles::PendingKeepAside keptAside;
        const bool kept = keptAside.keepAside (file, nullptr);
        ASSERT_EQ (setrlimit (RLIMIT_NOFILE, &saved), 0);
        EXPECT_FALSE (kept);
        EXPECT_TRUE (keptAside.isOwed());

        c.afterwards();
        EXPECT_TRUE (keptAside.mayReplace (file));
        EXPECT_FALSE (keptAside.isOwed());
        EXPECT_EQ (readFile (backup), c.copied ? bytes : earlier);
    }
}

// A disk that fills mid-write cuts the write short without an error from the stream: neither a save nor a
// copy aside may then give the cut file the target's name. The process's file-size limit stands in for the
// full disk (past it a write stops short, then fails).
TEST (PresetFiles, AWriteCutShortNeverTakesTheTargetsName)
{
    const ScratchFolder scratch;
    const auto &folder = scratch.folder, &file = scratch.file, &backup = scratch.backup;
    const std::string original (3000, 'a'), replacement (6000, 'b');

    const struct
    {
        const char* what;
        std::function<bool()> write;
        juce::File target;
        std::string before;
    } cases[] = {
        { "a save", [&] { return PresetFiles::replaceFileAtomically (file, replacement); }, file, original },
        { "a copy aside", [&] { return PresetFiles::keepAside (file); }, backup, "old copy" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeFile (file, original);
        writeFile (backup, "old copy");

        FileSizeLimit limit (1000);
        ASSERT_TRUE (limit.isApplied());
        const bool written = c.write();
        limit.lift();

        EXPECT_FALSE (written);
        EXPECT_TRUE (readFile (c.target) == c.before);
        EXPECT_TRUE (readFile (file) == original);
        EXPECT_EQ (fileNamesIn (folder), (std::vector<std::string> { "favorites.txt", "favorites.txt.bak" }));
    }
}
#endif

TEST (PresetFiles, FavouritesTextIsSortedAndReadsBack)
{
    EXPECT_EQ (PresetFiles::favouritesText ({ "b", "a", "" }), ",a,b,");
    EXPECT_EQ (PresetFiles::favouritesText ({ "x,y", std::string ("z\0", 2), "k" }), "k,"); // no file could give these back
    EXPECT_EQ (PresetFiles::favouritesText ({ "\xFE\xFFq" }), "\xEF\xBB\xBF\xFE\xFFq,");
    EXPECT_EQ (PresetFiles::favouritesText ({}), "");

    std::string rest;
    const std::unordered_set<std::string> ids { "\xEF\xBB\xBFlead", "\xFF\xFE", "plain" };
    const auto text = PresetFiles::favouritesText (ids);
    const auto back = PresetFiles::favouriteIdsFromText (PresetFiles::decodeText (text.data(), text.size()), rest);
    EXPECT_EQ (std::unordered_set<std::string> (back.begin(), back.end()), ids);
    EXPECT_TRUE (rest.empty());
}

TEST_F (ListFixture, PinnedTagsReadSavedAndReadAgainAreTheSame)
{
    const auto file = home.productFolder().getChildFile ("pinned-tags.json");
    const std::pair<const char*, std::string> files[] = {
        { "plain", R"({"tags":["b","a"]})" },
        { "null tags", R"({"tags":null})" },
        { "other members", R"({"tags":["\u00e9","a"],"x":1})" },
        { "a zero character", R"({"tags":["x\u0000y"]})" },
        { "white space and a byte-order mark", "\xEF\xBB\xBF { \"tags\" : [ \"pad\" ] }\n" },
        { "UTF-16", utf16LittleEndian (R"({"tags":["bass"]})") },
    };
    for (const auto& [what, bytes] : files)
    {
        writeFile (file, bytes);
        std::set<std::string> read;
        {
            auto list = makeList();
            read = list->pinnedTags;
            list->unpinTag ("not pinned"); // saves the set as it is
            waitForJobs (*list);
        }
        auto again = makeList();
        EXPECT_EQ (again->pinnedTags, read) << what;
        EXPECT_FALSE (file.getSiblingFile ("pinned-tags.json.bak").existsAsFile()) << what;
    }
}

TEST_F (ListFixture, UnreadablePinnedTagsLeaveTheRestLoading)
{
    const std::pair<const char*, const char*> badFiles[] = {
        { "not json", "{tags: [" },
        { "tag not a string", R"({"tags":["a",3]})" },
        { "tags not an array", R"({"tags":"a"})" },
    };
    for (const auto& [what, text] : badFiles)
    {
        writeFile (home.productFolder().getChildFile ("pinned-tags.json"), text);
        writeFile (home.productFolder().getChildFile ("favorites.txt"), "x,");
        writeFile (home.presetsFolder().getChildFile ("Good.preset"), presetTextWithId ("Good", std::string (32, 'a')));
        auto list = makeList();
        EXPECT_TRUE (list->pinnedTags.empty()) << what;
        EXPECT_TRUE (list->isFavourite ("x")) << what;
        EXPECT_TRUE (list->containsPreset (std::string (32, 'a'))) << what;
        // Kept aside before a pin replaces it.
        EXPECT_EQ (readFile (home.productFolder().getChildFile ("pinned-tags.json.bak")), text) << what;
    }
}

TEST_F (ListFixture, FavouritesAndPinnedTagsAreWrittenWhole)
{
    auto list = makeList();
    const auto favourites = home.productFolder().getChildFile ("favorites.txt");
    const auto pinned = home.productFolder().getChildFile ("pinned-tags.json");

    list->addFavouriteId ("one");
    list->addFavouriteId ("two");
    waitForJobs (*list);
    const auto text = readFile (favourites);
    EXPECT_TRUE (text == "one,two," || text == "two,one,") << text;

    list->removeFavouriteId ("one");
    list->removeFavouriteId ("two");
    waitForJobs (*list);
    EXPECT_TRUE (favourites.existsAsFile());
    EXPECT_EQ (readFile (favourites), "");

    list->pinTag ("pad");
    list->pinTag ("bass");
    list->pinTag ("bass");
    waitForJobs (*list);
    EXPECT_EQ (readFile (pinned), R"({"tags":["bass","pad"]})");
    list->unpinTag ("pad");
    list->unpinTag ("never pinned");
    waitForJobs (*list);
    EXPECT_EQ (readFile (pinned), R"({"tags":["bass"]})");

    // Read back by a new list.
    list.reset();
    list = makeList();
    EXPECT_EQ (list->pinnedTags, (std::set<std::string> { "bass" }));
    EXPECT_TRUE (list->favouriteIds.empty());
}

TEST_F (ListFixture, NewFilesAreNamedAfterThePreset)
{
    auto list = makeList();
    const char* names[] = { "Bass", "Bass", "Bass", "Bass.2", "Bass.2", "../../Escape", "~/Home", "a/b\\c:d", "", "..", "~" };
    for (auto* name : names)
        list->savePreset (std::make_unique<VelaPreset> (name));
    waitForJobs (*list);

    EXPECT_EQ (fileNamesIn (home.presetsFolder()),
               (std::vector<std::string> { "....Escape.preset", "Bass.2.preset", "Bass.21.preset", "Bass.preset", "Bass1.preset",
                                           "Bass2.preset", "Home.preset", "Preset.preset", "Preset1.preset", "Preset2.preset",
                                           "abcd.preset" }));
    EXPECT_EQ (fileNamesIn (home.productFolder()), (std::vector<std::string> {}));
    EXPECT_FALSE (home.root.getChildFile ("config/Escape.preset").exists());
    EXPECT_EQ (list->getNumWriteErrors(), 0);
}

TEST_F (ListFixture, SavedFileHoldsThePresetText)
{
    auto list = makeList();
    auto preset = std::make_unique<VelaPreset> (makeSamplePreset ("Keys"));
    const auto expected = presetToText (*preset);
    const auto id = preset->id;
    list->savePreset (std::move (preset));
    waitForJobs (*list);

    const auto file = home.presetsFolder().getChildFile ("Keys.preset");
    EXPECT_EQ (readFile (file), expected);
    EXPECT_EQ (list->getPresetPath (id), file.getFullPathName().toStdString());

    // A second list reads it back equal.
    list.reset();
    list = makeList();
    ASSERT_TRUE (list->containsPreset (id));
    EXPECT_EQ (presetToText (*list->copyPresetOrDefault (id)), expected);
}

TEST_F (ListFixture, SavingAnExistingIdOverwritesItsRecordedFile)
{
    auto list = makeList();
    auto preset = makeSamplePreset ("Original");
    list->savePreset (std::make_unique<VelaPreset> (preset));
    waitForJobs (*list);

    preset.name = "Renamed";
    preset.description = "changed";
    list->savePreset (std::make_unique<VelaPreset> (preset));
    waitForJobs (*list);

    EXPECT_EQ (fileNamesIn (home.presetsFolder()), (std::vector<std::string> { "Original.preset" }));
    EXPECT_EQ (readFile (home.presetsFolder().getChildFile ("Original.preset")), presetToText (preset));
}

// A full disk (the file-size limit stands in for it) cuts the write short: the save says so and leaves
// neither a cut file nor its temporary behind.
TEST_F (ListFixture, FailedWriteIsReportedAndLeavesNoHalfFile)
{
    auto list = makeList();
    int reports = 0;
    TypedListener<void> errorListener (list->writeErrorBroadcaster, [&reports] { ++reports; });

    auto preset = makeSamplePreset ("Blocked");
    {
        FileSizeLimit limit (100);
        ASSERT_TRUE (limit.isApplied());
        list->savePreset (std::make_unique<VelaPreset> (preset));
        waitForJobs (*list);
    }

    EXPECT_EQ (list->getNumWriteErrors(), 1);
    EXPECT_GE (reports, 1);
    EXPECT_TRUE (list->getLastWriteError().contains ("Blocked"));
    EXPECT_EQ (list->getPresetPath (preset.id), "");
    EXPECT_EQ (home.presetsFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*").size(), 0);
}

TEST_F (ListFixture, AtomicReplaceKeepsTheOldFileWhenTheWriteCannotHappen)
{
    const auto target = home.root.getChildFile ("target.txt");
    ASSERT_TRUE (PresetFiles::replaceFileAtomically (target, std::string ("old")));
    ASSERT_TRUE (PresetFiles::replaceFileAtomically (target, std::string ("new")));
    EXPECT_EQ (readFile (target), "new");
    EXPECT_FALSE (PresetFiles::replaceFileAtomically (home.root.getChildFile ("missing/target.txt"), std::string ("x")));
    EXPECT_EQ (home.root.findChildFiles (juce::File::findFiles, false, "*").size(), 1);
}

TEST_F (ListFixture, DeletedFilesGoToTheTrash)
{
    auto list = makeList();
    auto preset = makeSamplePreset ("Gone");
    list->savePreset (std::make_unique<VelaPreset> (preset));
    waitForJobs (*list);
    const auto file = home.presetsFolder().getChildFile ("Gone.preset");
    ASSERT_TRUE (file.existsAsFile());

    list->deletePreset (*list->copyPresetOrDefault (preset.id), true);
    waitForJobs (*list);
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (list->containsPreset (preset.id));
    EXPECT_EQ (list->getPresetPath (preset.id), "");

    const auto trashed = home.dataHome().getChildFile ("Trash/files/Gone.preset");
    EXPECT_EQ (readFile (trashed), presetToText (preset));
    const auto info = juce::String (readFile (home.dataHome().getChildFile ("Trash/info/Gone.preset.trashinfo")));
    EXPECT_TRUE (info.startsWith ("[Trash Info]\nPath=/"));
    EXPECT_TRUE (info.contains ("/presets/Gone.preset\n"));
    EXPECT_TRUE (info.contains ("DeletionDate="));

    list.reset();
    list = makeList();
    EXPECT_FALSE (list->containsPreset (preset.id));
}

TEST_F (ListFixture, SaveFollowedAtOnceByDeleteLeavesNoFile)
{
    auto list = makeList();
    auto preset = makeSamplePreset ("Brief");
    list->savePreset (std::make_unique<VelaPreset> (preset));
    list->deletePreset (preset, true);
    waitForJobs (*list);

    EXPECT_FALSE (home.presetsFolder().getChildFile ("Brief.preset").exists());
    EXPECT_TRUE (home.dataHome().getChildFile ("Trash/files/Brief.preset").existsAsFile());
    EXPECT_EQ (list->getPresetPath (preset.id), "");

    // Deleted and saved again (an undo) before any job ran: the file stays.
    list->savePreset (std::make_unique<VelaPreset> (preset));
    list->deletePreset (preset, true);
    list->savePreset (std::make_unique<VelaPreset> (preset));
    waitForJobs (*list);
    EXPECT_TRUE (list->containsPreset (preset.id));
    EXPECT_TRUE (juce::File (list->getPresetPath (preset.id)).existsAsFile());
}

// The job thread may be inside the save while the delete is queued; whatever the interleaving, no file stays.
TEST_F (ListFixture, DeleteRacingARunningSaveLeavesNoFile)
{
    auto list = makeList();
    for (int i = 0; i < 40; ++i)
    {
        auto preset = makeSamplePreset ("Race " + std::to_string (i));
        list->savePreset (std::make_unique<VelaPreset> (preset));
        juce::Thread::yield();
        list->deletePreset (preset, false);
    }
    waitForJobs (*list);
    EXPECT_EQ (home.presetsFolder().findChildFiles (juce::File::findFiles, false, "*.preset").size(), 0);
}

TEST_F (ListFixture, DeleteFallsBackToAFolderBesideThePresets)
{
    ASSERT_TRUE (home.dataHome().replaceWithText ("not a folder")); // no trash can be made here
    auto list = makeList();
    auto preset = makeSamplePreset ("Gone");
    list->savePreset (std::make_unique<VelaPreset> (preset));
    waitForJobs (*list);
    list->deletePreset (preset, false);
    waitForJobs (*list);

    EXPECT_FALSE (home.presetsFolder().getChildFile ("Gone.preset").exists());
    EXPECT_TRUE (home.productFolder().getChildFile ("deleted/Gone.preset").existsAsFile());
    list.reset();
    list = makeList();
    EXPECT_TRUE (list->presets.empty());
}

TEST_F (ListFixture, DeleteNeverTouchesFilesOutsideThePresetsFolder)
{
    auto list = makeList();
    const auto outside = home.root.getChildFile ("keep.preset");
    writeFile (outside, "keep");
    VelaPreset preset ("x");
    list->setPresetPath (preset.id, outside.getFullPathName().toStdString());
    list->deletePreset (preset, true);
    waitForJobs (*list);
    EXPECT_TRUE (outside.existsAsFile());
}

TEST_F (ListFixture, LegalStemTable)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Bass", "Bass" },       { "Bass.2", "Bass.2" },   { "a/b", "ab" },         { "../x", "..x" },
        { "~", "Preset" },        { "~~/etc", "etc" },      { "", "Preset" },        { "..", "Preset" },
        { "  ", "Preset" },       { "Tab\there", "Tabhere" }, { "\u00e9t\u00e9", "\u00e9t\u00e9" },
    };
    for (const auto& [name, stem] : cases)
        EXPECT_EQ (PresetFiles::legalStem (juce::String::fromUTF8 (name)), juce::String::fromUTF8 (stem)) << name;
}

// The host closes the last instance while a slow job (the scan, an export) still runs: what the user saved,
// deleted, starred or pinned meanwhile is on disk once the list is gone; the reading jobs behind it stop.
TEST_F (ListFixture, WritesQueuedWhenTheListGoesAreCarriedOut)
{
    auto list = makeList();
    const auto old = makeSamplePreset ("Old");
    list->savePreset (std::make_unique<VelaPreset> (old));
    waitForJobs (*list);
    ASSERT_TRUE (home.presetsFolder().getChildFile ("Old.preset").existsAsFile());

    const auto presetFile = home.root.getChildFile ("incoming.preset");
    writeFile (presetFile, presetTextWithId ("Incoming", std::string (32, 'c')));
    const auto archive = home.root.getChildFile ("out.zip");
    ImportCollector collector;
    const auto kept = makeSamplePreset ("Kept");
    {
        PoolHold slowJob (*list, 400);
        list->addJob (new ImportPresetsWUndoJob (&collector, *list, { presetFile }, nullptr), true);
        list->savePreset (std::make_unique<VelaPreset> (kept));
        list->deletePreset (old, true);
        list->addFavouriteId (kept.id);
        list->pinTag ("live");
        list->exportPresets ({ kept.id }, archive);
        list.reset();
    }
    pumpMessages (20);

    const struct
    {
        const char* what;
        juce::File file;
        std::string expected; // empty: the file does not exist
    } cases[] = {
        { "preset saved", home.presetsFolder().getChildFile ("Kept.preset"), presetToText (kept) },
        { "preset deleted", home.presetsFolder().getChildFile ("Old.preset"), "" },
        { "favourite", home.productFolder().getChildFile ("favorites.txt"), kept.id + "," },
        { "pinned tag", home.productFolder().getChildFile ("pinned-tags.json"), R"({"tags":["live"]})" },
        { "export stopped", archive, "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.file.existsAsFile(), ! c.expected.empty()) << c.what;
        EXPECT_EQ (readFile (c.file), c.expected) << c.what;
    }
    EXPECT_EQ (collector.handOvers, 0); // the import was stopped
    EXPECT_TRUE (home.dataHome().getChildFile ("Trash/files/Old.preset").existsAsFile());

    list = makeList();
    EXPECT_TRUE (list->containsPreset (kept.id));
    EXPECT_FALSE (list->containsPreset (old.id));
    EXPECT_TRUE (list->isFavourite (kept.id));
    EXPECT_TRUE (list->isTagPinned ("live"));
}
