/*
 * Checks how the preferences file is loaded, replaced when unusable, shared and saved, and how an
 * instance's document follows the process defaults until it has its own values.
 * DefaultPluginPreferences loads in the background and publishes a JSON document; a
 * PluginPreferences built on it answers typed reads through entries that hold a key and a
 * fallback. The fixture tests work on a private temporary folder and wait for the load before
 * checking values. Changes of the defaults reach an instance through the message loop, so a test
 * has to pump messages before it sees them.
 */
#include "PresetTestSupport.h"

#include "harness/Fixtures.h"
#include "harness/MessagePump.h"
#include "presets/PluginPreferences.h"

#include <gtest/gtest.h>

namespace
{
struct PreferencesFixture : testing::Test
{
    juce::TemporaryFile tempFolder;
    juce::File folder;
    juce::File file;

    // Creates the folder but not the file, so a test that writes nothing itself exercises the
    // first run.
    void SetUp() override
    {
        folder = tempFolder.getFile();
        folder.createDirectory();
        file = folder.getChildFile ("Morrowglade-Preferences.prf");
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** Loads the file on the pool thread and waits until the defaults are published. */
    void waitForLoad (DefaultPluginPreferences& d)
    {
        // A null document means the load has not finished, so this relies on unusable files also
        // ending in a published, non-null document. A failed assertion leaves only this helper;
        // the calling test goes on.
        ASSERT_TRUE (pumpUntil ([&] { return ! d.defaultPrefsJson.value.is_null(); }));
    }
};

// The second value is what getValue returns when the key is missing or holds an unusable type.
const PreferenceEntry<int> scale { "scale", 100 };
const PreferenceEntry<int> quality { "cpu-quality", 1 };
const PreferenceEntry<bool> knobRotation { "knobRotation", true };
const PreferenceEntry<int> wheelUp { "pitch-wheel-Up", 200 };
const PreferenceEntry<int> wheelDown { "pitch-wheel-Down", 1200 };
const PreferenceEntry<std::string> author { "PresetAuthor", "" };
} // namespace

TEST_F (PreferencesFixture, FirstRunWritesTheIdentificationDocument)
{
    DefaultPluginPreferences defaults (file);
    waitForLoad (defaults);
    // The written document holds none of the preference keys, so the values read below all come
    // from the entries' fallbacks.
    EXPECT_EQ (file.loadFileAsString(), R"({"Ambertide":"Plugin Preferences","PluginName":"Morrowglade","PluginVersion":"1.0.1"})");

    PluginPreferences prefs (&defaults);
    EXPECT_EQ (prefs.getValue (scale), 100);
    EXPECT_EQ (prefs.getValue (quality), 1);
    EXPECT_TRUE (prefs.getValue (knobRotation));
    EXPECT_EQ (prefs.getValue (wheelUp), 200);
    EXPECT_EQ (prefs.getValue (wheelDown), 1200);
    EXPECT_EQ (prefs.getValue (author), "");
}

TEST_F (PreferencesFixture, UnusableFilesAreBackedUpAndReplaced)
{
    // Some of these parse but are not objects with content; others do not parse at all. 1e999
    // overflows a double, which makes the JSON parser reject the whole text.
    for (const char* content : { "{}", "[]", "[1,2]", "42", "\"text\"", "not json at all", "{\"scale\": 1e999}" })
    {
        file.replaceWithText (content);
        {
            // The scope destroys the defaults before the file is read back, so a write still
            // queued by then has been carried out.
            DefaultPluginPreferences defaults (file);
            waitForLoad (defaults);
            EXPECT_EQ (defaults.defaultPrefsJson.value, preferences::newDefaultDocument()) << content;
        }
        EXPECT_TRUE (file.loadFileAsString().startsWith ("{\"Ambertide\"")) << content;
        EXPECT_EQ (file.getSiblingFile (file.getFileName() + ".bak").loadFileAsString(), content);
    }
}

TEST_F (PreferencesFixture, FilesThatDecodeToNothingAreBackedUpByteForByte)
{
    const std::string bomOnly ("\xEF\xBB\xBF");
    // The explicit length is needed, because a string built from the bare literal would stop at
    // the first zero and be empty.
    const std::string zeros ("\0\0\0", 3);
    // An empty file holds nothing to keep (ListFixture.AnEmptyStartUpFileIsNeverCopiedOverItsBackup).
    for (const auto& bytes : { fixtures::bytesOf (fixtures::hostileInput ("preferences-leading-nul.prf")), bomOnly, zeros })
    {
        // appendData adds to the end of a file, so the document left by the previous case has to
        // go first.
        file.deleteFile();
        ASSERT_TRUE (file.create());
        file.appendData (bytes.data(), bytes.size());
        {
            DefaultPluginPreferences defaults (file);
            waitForLoad (defaults);
            EXPECT_EQ (defaults.defaultPrefsJson.value, preferences::newDefaultDocument()) << bytes.size();
        }
        const auto backup = file.getSiblingFile (file.getFileName() + ".bak");
        ASSERT_TRUE (backup.existsAsFile()) << bytes.size();
        EXPECT_EQ (fixtures::bytesOf (backup), bytes);
        // Without this, the next case could find the old backup and pass the existence check
        // without a new one.
        backup.deleteFile();
    }
}

// The document before a zero is used, and the file is kept whole before a save writes only that document.
TEST_F (PreferencesFixture, UsableDocumentCutShortByAZeroIsUsedAndTheFileBackedUp)
{
    const std::string before = R"({"scale":150})", after = R"({"PresetAuthor":"me"})";
    // UTF-16 little endian: a byte order mark, then each character followed by a zero byte, which
    // is right only because both texts are ASCII. The 35 bytes of the plain form become 2 + 70 =
    // 72.
    std::string utf16 = "\xFF\xFE";
    for (const char c : before + std::string (1, '\0') + after)
        utf16 += std::string { c, '\0' };

    for (const auto& bytes : { before + std::string (1, '\0') + after, utf16 })
    {
        file.replaceWithData (bytes.data(), bytes.size());
        const auto backup = file.getSiblingFile (file.getFileName() + ".bak");
        {
            DefaultPluginPreferences defaults (file);
            waitForLoad (defaults);
            PluginPreferences prefs (&defaults);
            EXPECT_EQ (prefs.getValue (scale), 150);
            // The backup must exist after the load alone, before any save can overwrite the part
            // behind the zero.
            EXPECT_EQ (fixtures::bytesOf (backup), bytes);

            defaults.save();
            while (defaults.getNumJobs() > 0)
                juce::Thread::sleep (5);
        }
        // Both encodings end as the same plain text: a save writes just the 13 bytes of the first
        // document, without a mark.
        EXPECT_EQ (fixtures::bytesOf (file), before);
        EXPECT_EQ (fixtures::bytesOf (backup), bytes);
        backup.deleteFile();
    }
}

TEST_F (PreferencesFixture, UsableFileIsPublishedUnchangedAndFollowedUntilTheInstanceHasItsOwn)
{
    file.replaceWithText (R"({"scale":150})");
    DefaultPluginPreferences defaults (file);
    PluginPreferences early (&defaults); // built before the load finished: its document is still null

    early.setValue ("scale", 75); // dropped: nothing to write into yet
    waitForLoad (defaults);
    // Lets the announcement of the loaded defaults reach the early instance, which then reads 150
    // and not the dropped 75.
    pumpMessages (20);
    EXPECT_EQ (file.loadFileAsString(), R"({"scale":150})");
    EXPECT_EQ (early.getValue (scale), 150);

    early.setValue ("scale", 200);
    EXPECT_EQ (early.getValue (scale), 200);
    EXPECT_TRUE (early.differsFromDefault ("scale"));
    EXPECT_FALSE (early.differsFromDefault ("cpu-quality"));

    // A later change of the defaults does not overwrite a usable instance document.
    defaults.defaultPrefsJson.value["scale"] = 50;
    // Writing into the JSON value announces nothing by itself, so the update is sent by hand.
    defaults.broadcaster.sendUpdateAsync();
    pumpMessages (20);
    EXPECT_EQ (early.getValue (scale), 200);
}

TEST_F (PreferencesFixture, WrongTypesFallBackToDefaults)
{
    // Each key is judged alone: 2.0 is accepted as the integer 2, the number 7 is no string and
    // yields the empty fallback, and the valid 300 survives beside its bad neighbours.
    file.replaceWithText (R"({"scale":"big","cpu-quality":2.0,"knobRotation":1,"PresetAuthor":7,"pitch-wheel-Up":300})");
    DefaultPluginPreferences defaults (file);
    waitForLoad (defaults);
    PluginPreferences prefs (&defaults);
    EXPECT_EQ (prefs.getValue (scale), 100);
    EXPECT_EQ (prefs.getValue (quality), 2);
    EXPECT_TRUE (prefs.getValue (knobRotation));
    EXPECT_EQ (prefs.getValue (author), "");
    EXPECT_EQ (prefs.getValue (wheelUp), 300);
}

TEST_F (PreferencesFixture, SaveWritesTheDefaultDocumentAndRestoreNeedsAUsableDocument)
{
    DefaultPluginPreferences defaults (file);
    waitForLoad (defaults);
    PluginPreferences prefs (&defaults);
    prefs.setValue ("PresetAuthor", "Zoë");
    defaults.defaultPrefsJson.value = prefs.getDocument();
    defaults.save();
    // The save runs on the pool, so the test polls the file until the new text appears.
    while (! file.loadFileAsString().contains ("Zo"))
        juce::Thread::sleep (5);
    EXPECT_TRUE (file.loadFileAsString().contains (juce::String::fromUTF8 ("\"PresetAuthor\":\"Zo\xc3\xab\"")));

    // An array and an empty object are both refused, and the refusal must leave the current
    // document as it was, which the author read below confirms.
    EXPECT_FALSE (prefs.replaceDocument (nlohmann::ordered_json::array()));
    EXPECT_FALSE (prefs.replaceDocument (nlohmann::ordered_json::object()));
    EXPECT_EQ (prefs.getValue (author), "Zo\xc3\xab");
    EXPECT_TRUE (prefs.replaceDocument ({ { "scale", 75 } }));
    EXPECT_EQ (prefs.getValue (scale), 75);
}

TEST (SharedDefaultPreferences, OnePerProcessWhileUsersLive)
{
    juce::TemporaryFile home;
    home.getFile().createDirectory();
    // Must be set before the first acquire, because the shared file's location follows this
    // variable; otherwise the test would work on the user's own settings.
    setenv ("XDG_CONFIG_HOME", home.getFile().getFullPathName().toRawUTF8(), 1);

    auto* a = DefaultPluginPreferences::acquire();
    auto* b = DefaultPluginPreferences::acquire();
    EXPECT_EQ (a, b);
    EXPECT_TRUE (a->file.getFullPathName().endsWith ("Ambertide/Morrowglade/Morrowglade-Preferences.prf"));
    EXPECT_TRUE (a->file.isAChildOf (home.getFile()));
    // Each acquire needs its own release; the second one ends the shared object.
    DefaultPluginPreferences::release();
    DefaultPluginPreferences::release();

    // Acquiring again after the last release must work. The new object may get the old address, so
    // only null is ruled out.
    auto* c = DefaultPluginPreferences::acquire();
    EXPECT_NE (c, nullptr);
    DefaultPluginPreferences::release();
    unsetenv ("XDG_CONFIG_HOME");
    home.getFile().deleteRecursively();
}

// "Save as default" while the pool is still busy, then the last instance closes: the file holds the save.
TEST_F (PreferencesFixture, ASaveQueuedWhenTheDefaultsGoIsWritten)
{
    auto defaults = std::make_unique<DefaultPluginPreferences> (file);
    waitForLoad (*defaults);
    {
        PoolHold slowJob (*defaults, 400);
        defaults->defaultPrefsJson.value["scale"] = 150;
        defaults->save();
        // Destroys the defaults while their save is still waiting, so the destructor has to let
        // that save finish instead of dropping it.
        defaults.reset();
    }
    EXPECT_TRUE (file.loadFileAsString().contains ("\"scale\":150")) << file.loadFileAsString();
}
