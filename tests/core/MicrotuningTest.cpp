#include "core/Microtuning.h"
#include "harness/Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct TestTuning : Microtuning
{
    void retune() override { ++retunes; }
    int retunes = 0;
};

double equalTempered (int n) { return 440.0 * std::pow (2.0, (n - 69) / 12.0); }

/** Writes Scala text into a temporary file that is deleted with the object. */
struct ScalaFile
{
    ScalaFile (const juce::String& text, const juce::String& fileName = "test.scl")
        : file (dir.getChildFile (fileName))
    {
        dir.createDirectory();
        file.replaceWithText (text, false, false, nullptr);
    }
    ~ScalaFile() { dir.deleteRecursively(); }

    // Unique per object: tests run as parallel processes sharing the temporary folder.
    juce::File dir { juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("mg-scala-" + juce::Uuid().toString()) };
    juce::File file;
};

const char* const twelveTet = "! 12tet.scl\n!\n12 tone equal\n 12\n!\n100.0\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n2/1";
const char* const pentatonic = "Pentatonic\n5\n200.0\n400.0\n700.0\n900.0\n1200.0\n";
} // namespace

TEST (Microtuning, StartsChromaticAt440)
{
    TestTuning t;
    EXPECT_EQ (t.getScaleName(), "Chromatic");
    EXPECT_EQ (t.getScaleDescription(), "12 Note Equal tempered scale");
    EXPECT_EQ (t.getRootNote(), 69);
    EXPECT_EQ (t.getSnapshot().ratios, t.getScale().ratios);
    for (int n = 0; n < 128; ++n)
        EXPECT_NEAR (t.frequencyOfNote (n), equalTempered (n), equalTempered (n) * 1e-12) << n;
}

TEST (Microtuning, NormalisedConversions)
{
    TestTuning t;
    for (int n : { 0, 40, 76, 127 })
        for (double r : { 1.0, 5.0 })
            EXPECT_DOUBLE_EQ (t.normalisedFromNote (n, n, r), 0.5);
    EXPECT_NEAR (t.frequencyFromNormalised (76, 1.0, 5.0), 32.0 * t.frequencyOfNote (76), 1e-9);
    EXPECT_NEAR (t.normalisedFromFrequency (76, t.frequencyFromNormalised (76, 0.3, 5.0), 5.0), 0.3, 1e-12);
    EXPECT_EQ (t.frequencyOfNote (-5), t.frequencyOfNote (0)); // indices are clamped
    EXPECT_EQ (t.frequencyOfNote (400), t.frequencyOfNote (127));
}

TEST (Microtuning, FivesMappedOntoTwelveKeys)
{
    TestTuning t;
    ScalaFile f (pentatonic);
    ASSERT_TRUE (t.loadScalaFile (f.file, 60));
    EXPECT_EQ (t.getScaleName(), "test");
    EXPECT_EQ (t.getScaleDescription(), "Pentatonic");
    EXPECT_EQ (t.getScale().stepCount, 12);
    EXPECT_EQ (t.retunes, 1);
    const auto ratios = t.getSnapshot().ratios;

    const double cents[] = { 0, 200, 200, 400, 400, 700, 700, 700, 900, 900, 1200, 1200 };
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR (ratios[61 + i], std::pow (2.0, cents[i] / 1200.0), 1e-12) << 61 + i;
    EXPECT_DOUBLE_EQ (ratios[60], 1.0);
    EXPECT_NEAR (ratios[48], 0.5, 1e-12);
    EXPECT_NEAR (ratios[58], std::pow (2.0, -300.0 / 1200.0), 1e-12); // key 10 of the octave below plays 900 cents
    for (int n = 0; n < 128; ++n)
        EXPECT_TRUE (std::isfinite (ratios[n]) && ratios[n] > 0.0) << n;
}

TEST (Microtuning, ScalaFilesThatLoad)
{
    struct Case { const char* what; juce::String text; juce::String fileName; int root; double octaveRatio; };
    const Case cases[] = {
        { "12 equal, no final line break", twelveTet, "a.scl", 69, 2.0 },
        { "12 equal, final line break", juce::String (twelveTet) + "\n", "b.scl", 69, 2.0 },
        { "upper-case extension", twelveTet, "c.SCL", 69, 2.0 },
        { "indented comment, count with words", "  ! comment\ndesc\n12 notes\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1100.\n1200.\n", "d.scl", 69, 2.0 },
        { "ratios", "r\n3\n5/4\n3/2\n2\n", "e.scl", 57, 2.0 },
        { "CRLF line breaks", "crlf\r\n2\r\n700.0\r\n1200.0\r\n", "f.scl", 69, 2.0 },
    };

    for (const auto& c : cases)
    {
        TestTuning t;
        ScalaFile f (c.text, c.fileName);
        EXPECT_TRUE (t.loadScalaFile (f.file, c.root)) << c.what;
        EXPECT_NEAR (t.getSnapshot().ratios[c.root + 12], c.octaveRatio, 1e-9) << c.what;
    }
}

TEST (Microtuning, EmptyLineBeforeDescriptionAndRatioWithFullStopComment)
{
    TestTuning t;
    ScalaFile f ("\n2\n3/2 ! a fifth.\n1200.0\n");
    ASSERT_TRUE (t.loadScalaFile (f.file, 60));
    EXPECT_EQ (t.getScaleDescription(), "");
    EXPECT_NEAR (t.getScale().cents[0], 3.0, 1e-12); // the line contains "." so it reads as 3 cents
}

TEST (Microtuning, RefusedScalaFilesLeaveTheTuningUnchanged)
{
    struct Case { const char* what; juce::String text; juce::String fileName; int root; };
    const Case cases[] = {
        { "wrong extension", twelveTet, "a.txt", 69 },
        { "empty file", "", "b.scl", 69 },
        { "only comments", "! x\n! y\n", "c.scl", 69 },
        { "negative count", "desc\n-3\n100.0\n200.0\n", "f.scl", 69 },
        { "count too large", "desc\n127\n100.0\n", "g.scl", 69 },
        { "huge count", "desc\n99999999999999999999\n100.0\n", "h.scl", 69 },
        { "fewer degrees than the count", "desc\n3\n100.0\n200.0\n", "i.scl", 69 },
        { "period without a number", "desc\n2\n700.0\nabc\n", "j.scl", 69 },
        { "period an empty line", "desc\n2\n700.0\n\n", "j2.scl", 69 },
        { "period of ratio 0, the only degree", "desc\n1\n0\n\n", "j3.scl", 69 },
        { "period of minus infinity cents", "desc\n2\n700.0\n-inf.\n", "j4.scl", 69 },
        { "division by zero", "desc\n2\n3/0\n1200.0\n", "k.scl", 69 },
        { "infinite ratio", "desc\n2\ninf\n1200.0\n", "k2.scl", 69 },
        { "ratio nan", "desc\n2\nnan\n1200.0\n", "k3.scl", 69 },
        { "fraction 0/0", "desc\n2\n0/0\n1200.0\n", "k4.scl", 69 },
        { "non-finite cents", "desc\n1\n1e999.\n", "l.scl", 69 },
        { "period too wide for the table", "desc\n1\n13000.0\n", "m.scl", 69 },
        { "negative period", "desc\n1\n-1200.0\n", "n.scl", 69 },
        { "root below 0", pentatonic, "p.scl", -1 },
        { "root above 127", pentatonic, "q.scl", 128 },
    };

    for (const auto& c : cases)
    {
        TestTuning t;
        ScalaFile good (pentatonic, "good.scl");
        ASSERT_TRUE (t.loadScalaFile (good.file, 62));
        t.setRootFrequency (432.0);
        const auto ratios = t.getSnapshot().ratios;
        const int retunes = t.retunes;

        ScalaFile f (c.text, c.fileName);
        EXPECT_FALSE (t.loadScalaFile (f.file, c.root)) << c.what;
        EXPECT_EQ (t.retunes, retunes) << c.what;
        const auto after = t.getSnapshot();
        EXPECT_EQ (after.name, "good") << c.what;
        EXPECT_EQ (after.rootNote, 62) << c.what;
        EXPECT_EQ (after.rootFrequency, 432.0) << c.what;
        EXPECT_EQ (after.ratios, ratios) << c.what;
    }
}

TEST (Microtuning, DegreeWithoutANumberIsNeverPlayed)
{
    // Read as a ratio, a degree without a number is ratio 0, minus infinity cents: no key is ever
    // nearer to it, so the file maps exactly as the same file without that degree.
    struct Case { const char* what; juce::String text; juce::String same; };
    const Case cases[] = {
        { "a word as a middle degree", "desc\n5\n200.0\nabc\n700.0\n900.0\n1200.0\n", "desc\n4\n200.0\n700.0\n900.0\n1200.0\n" },
        { "an empty line as the first degree", "desc\n5\n\n200.0\n700.0\n900.0\n1200.0\n", "desc\n4\n200.0\n700.0\n900.0\n1200.0\n" },
        { "ratio 0 and a fraction without a numerator", "desc\n6\n0\n200.0\n/3\n700.0\n900.0\n1200.0\n",
          "desc\n4\n200.0\n700.0\n900.0\n1200.0\n" },
        { "only the period has a number", "desc\n3\nx\ny\n2/1\n", "desc\n1\n2/1\n" },
        { "minus infinity cents", "desc\n3\n200.0\n-inf.\n1200.0\n", "desc\n2\n200.0\n1200.0\n" },
        // With a full stop the line reads as cents: no number is the unison, not a missing degree.
        { "a full stop without a number", "desc\n3\n.\n700.0\n1200.0\n", "desc\n3\n0.0\n700.0\n1200.0\n" },
    };

    for (const auto& c : cases)
    {
        for (int root : { 0, 60, 127 })
        {
            TestTuning t, reference;
            ScalaFile f (c.text), g (c.same);
            ASSERT_TRUE (t.loadScalaFile (f.file, root)) << c.what;
            ASSERT_TRUE (reference.loadScalaFile (g.file, root)) << c.what;

            const auto scale = t.getScale();
            EXPECT_EQ (scale.stepCount, 12) << c.what;
            for (int k = 0; k < scale.stepCount; ++k)
                EXPECT_TRUE (std::isfinite (scale.cents[(size_t) k])) << c.what << " key " << k;
            EXPECT_EQ (t.getSnapshot().ratios, reference.getSnapshot().ratios) << c.what << " root " << root;
            for (int n = 0; n < 128; ++n)
                EXPECT_TRUE (std::isfinite (t.frequencyOfNote (n)) && t.frequencyOfNote (n) > 0.0) << c.what << " note " << n;

            // A new root re-maps what the keys already play.
            t.setRootNote (64);
            reference.setRootNote (64);
            EXPECT_EQ (t.getSnapshot().ratios, reference.getSnapshot().ratios) << c.what << " root 64 after " << root;
        }
    }

    // The first case key by key from root 60: the unnumbered degree between 200 and 700 takes no key.
    TestTuning t;
    ScalaFile f (cases[0].text);
    ASSERT_TRUE (t.loadScalaFile (f.file, 60));
    const double cents[] = { 0, 200, 200, 200, 700, 700, 700, 700, 900, 900, 1200, 1200 };
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR (t.getSnapshot().ratios[(size_t) (61 + i)], std::pow (2.0, cents[i] / 1200.0), 1e-12) << 61 + i;
}

TEST (Microtuning, NoDegreesOrAPeriodOfNoKeyGiveAFlatTable)
{
    struct Case { const char* what; juce::String text; };
    const Case cases[] = {
        { "count 0", "desc\n0\n\n" },
        { "count 0 as the last line", "desc\n0" },
        { "count 0, degrees after it ignored", "desc\n 0 notes\n100.0\n1200.0\n" },
        { "count is a word", "desc\nnotes\n\n" },
        { "period below 50 cents", "desc\n1\n40.0\n" },
        { "period of 0 cents", "desc\n1\n0.\n" },
    };
    for (const auto& c : cases)
    {
        TestTuning t;
        ScalaFile good (pentatonic, "good.scl");
        ASSERT_TRUE (t.loadScalaFile (good.file, 62));
        t.setRootFrequency (432.0);
        const int retunes = t.retunes;

        ScalaFile f (c.text, "flat.scl");
        EXPECT_TRUE (t.loadScalaFile (f.file, 57)) << c.what;
        EXPECT_EQ (t.retunes, retunes + 1) << c.what;
        EXPECT_EQ (t.getScaleName(), "flat") << c.what;
        EXPECT_EQ (t.getScaleDescription(), "desc") << c.what;
        EXPECT_EQ (t.getScale().stepCount, 0) << c.what;
        EXPECT_EQ (t.getRootNote(), 57) << c.what;
        for (int n : { 0, 56, 57, 58, 127 })
            EXPECT_EQ (t.frequencyOfNote (n), 432.0) << c.what << " note " << n;

        // A new root note keeps the table flat.
        t.setRootNote (60);
        EXPECT_EQ (t.frequencyOfNote (72), 432.0) << c.what;
    }
}

TEST (Microtuning, HostileScalaFilesAreRefused)
{
    // A huge finite period (its key count overflowed the int conversion) and a number with a
    // huge exponent (it overflowed inside the string-to-double routine).
    for (const char* name : { "scala-huge-period-float-cast.scl", "scala-long-exponent.scl" })
    {
        TestTuning t;
        const auto hostile = fixtures::hostileInput (name);
        const auto copy = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("mg-" + juce::Uuid().toString() + ".scl");
        ASSERT_TRUE (hostile.copyFileTo (copy));
        EXPECT_FALSE (t.loadScalaFile (copy, 60)) << name;
        copy.deleteFile();
        EXPECT_EQ (t.getScaleName(), "Chromatic") << name;
        EXPECT_EQ (t.retunes, 0) << name;
    }

    // The note table limits what it is handed the same way.
    TuningScale s;
    s.setChromatic();
    s.stepCount = 1;
    for (double period : { 1.0e30, -1.0e30, 1.0e300 })
    {
        s.cents[0] = period;
        s.stepCount = 1;
        s.rebuildNoteTable (60);
        EXPECT_EQ (s.stepCount, 0) << period;
        EXPECT_EQ (s.ratios[72], 1.0) << period;
    }
}

TEST (Microtuning, MissingFileAndFolderAreRefused)
{
    TestTuning t;
    const auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("mg-dir-" + juce::Uuid().toString() + ".scl");
    EXPECT_FALSE (t.loadScalaFile (dir, 69));
    dir.createDirectory();
    EXPECT_FALSE (t.loadScalaFile (dir, 69));
    dir.deleteRecursively();
    EXPECT_EQ (t.getScaleName(), "Chromatic");
}

TEST (Microtuning, RootNoteEdges)
{
    TuningScale s;
    s.setChromatic();
    for (auto& r : s.ratios)
        r = -1.0;
    s.rebuildNoteTable (200);
    EXPECT_EQ (s.rootNote, 127);
    EXPECT_EQ (s.ratios[127], 1.0);
    EXPECT_NEAR (s.ratios[115], 0.5, 1e-12);
    EXPECT_NEAR (s.ratios[0], std::pow (2.0, -127.0 / 12.0), 1e-15);

    s.rebuildNoteTable (0);
    EXPECT_EQ (s.ratios[0], 1.0);
    EXPECT_NEAR (s.ratios[127], std::pow (2.0, 127.0 / 12.0), 1e-6);

    s.rebuildNoteTable (-40); // limited to 0 as well
    EXPECT_EQ (s.rootNote, 0);
}

TEST (Microtuning, RestoreFromHostState)
{
    TestTuning t;
    std::array<double, 128> ratios {};
    ratios[0] = 1.5;
    t.restoreState ("Saved", "desc", 200, 432.0, &ratios);
    EXPECT_EQ (t.getRootNote(), 127);
    EXPECT_EQ (t.getScale().name, "Saved");
    EXPECT_EQ (t.getSnapshot().ratios[0], 1.5);
    EXPECT_EQ (t.getSnapshot().ratios[1], 0.0);
    EXPECT_EQ (t.frequencyOfNote (0), 648.0);
    EXPECT_EQ (t.retunes, 1);

    t.restoreState ("Name only", "d2", 60, 440.0, nullptr); // empty table: name and description only
    EXPECT_EQ (t.getScaleName(), "Name only");
    EXPECT_EQ (t.getScale().name, "Saved");
    EXPECT_EQ (t.getRootNote(), 127);
    EXPECT_EQ (t.retunes, 2);
}

TEST (Microtuning, PanelWritesPublish)
{
    TestTuning t;
    t.setRootNote (60);
    EXPECT_EQ (t.getRootNote(), 60);
    EXPECT_NEAR (t.frequencyOfNote (60), 440.0, 1e-9);
    t.setRootFrequency (std::nan (""));
    t.setRootFrequency (-1.0);
    EXPECT_EQ (t.getRootFrequency(), 440.0);
    t.resetToChromatic();
    EXPECT_EQ (t.getRootNote(), 69);
    EXPECT_EQ (t.retunes, 2);
}
