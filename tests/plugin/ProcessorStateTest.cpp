/*
 * Checks that a plugin instance's saved state brings back the same settings in another instance,
 * and that damaged state leaves the current ones in place. A test saves through saveText, edits or
 * replaces the JSON text, feeds it back through restoreText, and compares Snapshot copies or
 * single getters. Preferences load while the message loop runs, so the tests that restore call
 * waitForPreferences first. The last test restores on a second thread while its own thread reads,
 * and counts values that belong to no single state.
 */
#include "harness/MessagePump.h"
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "plugin/ProcessorTestSupport.h"
#include "plugin/TuningTableCodec.h"
#include "presets/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
// The saved block ends in a zero byte. It is checked and then left out, so the result can be
// parsed, searched and cut as plain JSON text.
std::string saveText (MorrowgladeAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    EXPECT_GT (block.getSize(), 0u);
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);
    return std::string (static_cast<const char*> (block.getData()), block.getSize() - 1);
}

// Passes the text's length without a terminating zero, so a restore has to go by the size it is
// given, even when the text was cut short.
void restoreText (MorrowgladeAudioProcessor& p, const std::string& text)
{
    p.setStateInformation (text.data(), (int) text.size());
}

/** What a restore may change, for comparing two instances. */
struct Snapshot
{
    // Copies the values out of the processor, so a snapshot can outlive it and later edits do not
    // change it.
    explicit Snapshot (MorrowgladeAudioProcessor& p)
    {
        for (auto* param : p.getFlatParameterList())
        {
            values.push_back (param->get());
            locks.push_back (param->isLocked());
        }
        for (int n = 0; n < MidiCCManager::numControllers; ++n)
            cc.push_back (p.getBinding (n));
        // Sorted because only the set of assignments counts in a comparison, not the order in
        // which the processor hands them out.
        p.getMidiAssignments (ccAssign, noteAssign);
        std::sort (ccAssign.begin(), ccAssign.end());
        std::sort (noteAssign.begin(), noteAssign.end());
        tuningName = p.getScaleName();
        rootNote = p.getRootNote();
        rootFrequency = p.getRootFrequency();
        // One frequency for each of the 128 MIDI notes, so a tuning change that moves any note's
        // pitch makes two snapshots differ.
        for (int n = 0; n < 128; ++n)
            ratios.push_back (p.frequencyOfNote (n));
        prefs = p.getPluginPreferences().getDocument();
        for (const auto& knobName : p.getParams().metaKnobNames)
            metaNames.push_back (knobName.get());
    }

    bool operator== (const Snapshot& o) const
    {
        // Doubles are compared without tolerance: a restore has to give back the same values, not
        // close ones.
        return values == o.values && locks == o.locks && cc == o.cc && ccAssign == o.ccAssign && noteAssign == o.noteAssign
               && tuningName == o.tuningName && rootNote == o.rootNote && rootFrequency == o.rootFrequency && ratios == o.ratios
               && prefs == o.prefs && metaNames == o.metaNames;
    }

    std::vector<double> values;
    std::vector<bool> locks;
    std::vector<int> cc;
    std::vector<std::pair<int, std::string>> ccAssign, noteAssign;
    juce::String tuningName;
    int rootNote;
    double rootFrequency;
    std::vector<double> ratios;
    nlohmann::ordered_json prefs;
    std::vector<juce::String> metaNames;
};

class ProcessorState : public testing::Test
{
protected:
    // Constructed before a test body runs and destroyed after it, so it outlives every processor
    // that the body creates as a local.
    TemporaryHome home;
};
} // namespace

TEST_F (ProcessorState, SavedInstanceRestoresIntoAFreshOne)
{
    std::string text;
    // Held outside the inner block because a is destroyed at its end, before b is created; the
    // snapshot and the text are what remains of it.
    std::unique_ptr<Snapshot> before;
    {
        MorrowgladeAudioProcessor a;
        waitForPreferences (a);
        auto& flat = a.getFlatParameterList();
        // One change for each kind of saved data, so a kind that the save or the restore drops
        // shows up in its own comparison below.
        flat[3]->setValue (0.25f);
        flat[100]->setValue (0.8f);
        flat[200]->setLocked (true);
        a.getParams().metaKnobNames[3].set ("Sweep");
        a.setBinding (7, 42);
        a.setBinding (120, 5);
        a.assignPresetToCC ("aaaa", 5);
        a.assignPresetToNote ("bbbb", 60);
        a.assignPresetToNote ("cccc", 61);
        a.setRootNote (60);
        a.setRootFrequency (432.0);
        a.getPluginPreferences().setValue ("cpu-quality", 2);
        a.getPluginPreferences().setValue ("PresetAuthor", "Ann");
        pumpMessages (30);
        text = saveText (a);
        before = std::make_unique<Snapshot> (a);
    }

    MorrowgladeAudioProcessor b;
    waitForPreferences (b);
    restoreText (b, text);
    pumpMessages (30);
    const Snapshot after (b);
    EXPECT_EQ (after.values, before->values);
    EXPECT_EQ (after.locks, before->locks);
    EXPECT_EQ (after.cc, before->cc);
    EXPECT_EQ (after.ccAssign, before->ccAssign);
    EXPECT_EQ (after.noteAssign, before->noteAssign);
    EXPECT_EQ (after.rootNote, 60);
    EXPECT_EQ (after.ratios, before->ratios);
    EXPECT_EQ (after.prefs, before->prefs);
    EXPECT_EQ (after.metaNames, before->metaNames);
    EXPECT_TRUE (b.isPresetAssignedToNote ("cccc"));
    // These two look past the preferences document: the restored entries must also have reached
    // the members that mirror them.
    EXPECT_EQ (b.getParams().cpuQuality, 2);
    EXPECT_EQ (b.presetAuthor, "Ann");

    // The text: preset keys first, controllers descending, the table, preferences last.
    EXPECT_EQ (text.rfind ("{\n    \"name\": ", 0), 0u);
    EXPECT_LT (text.find ("\"CC120\""), text.find ("\"CC7\""));
    EXPECT_LT (text.find ("\"Lock-"), text.find ("\"presetMIDIAssignments\""));
    EXPECT_NE (text.find ("\"Microtuning-Midi-Table\": \"2048."), std::string::npos);
    EXPECT_GT (text.find ("\"pluginPrefs\""), text.find ("\"Microtuning-Midi-Table\""));
}

// Types words and numbers that parse to no finite value into each parameter. The result must stay
// finite and, with one exception, equal the value the parameter already had.
TEST_F (ProcessorState, NonFiniteTypedTextLeavesEveryParameterAndItsSavedValue)
{
    MorrowgladeAudioProcessor p;
    const auto savedBefore = nlohmann::ordered_json::parse (saveText (p))["parameters"].size();

    // The two long numbers look ordinary but lie beyond the largest double, about 1.8e308, so
    // parsing can turn them into infinity just as the words do.
    for (const char* typed : { "nan", "inf", "-inf", "1e9999999999", "-1e400", " NaN %" })
    {
        for (auto* param : p.getFlatParameterList())
        {
            const float v = param->getValueForText (typed);
            // ASSERT ends the test at once, so a non-finite value never gets as far as
            // setValueNotifyingHost below.
            ASSERT_TRUE (std::isfinite (v)) << param->paramID << " takes " << typed;
            // The one exception: a parameter whose own text at its end is that word.
            if (juce::String (typed) != param->getText (0.0f, 0) && juce::String (typed) != param->getText (1.0f, 0))
                EXPECT_EQ (v, param->getValue()) << param->paramID << " takes " << typed;
            param->setValueNotifyingHost (v);
        }
    }

    // Compares the number of saved parameter entries, so a parameter that dropped out of the state
    // after the typing would be noticed.
    EXPECT_EQ (nlohmann::ordered_json::parse (saveText (p))["parameters"].size(), savedBefore);
}

TEST_F (ProcessorState, TuningTableEncoding)
{
    juce::MemoryBlock abc ("abc", 3);
    // Pins JUCE's own Base64 form, which the saved table relies on: the byte count, a dot, then
    // six bits per character. Three bytes are 24 bits, hence four characters.
    EXPECT_EQ (abc.toBase64Encoding(), "3.gI1X");

    TuningScale chromatic;
    chromatic.setChromatic();
    const auto text = TuningTableCodec::encode (chromatic.ratios.data()).toStdString();
    // "2048." takes 5 characters. The 2048 bytes are 16384 bits, and at six bits each they need
    // 2730.67, so 2731 characters.
    EXPECT_EQ (text.size(), 5u + 2731u);
    EXPECT_EQ (text.rfind ("2048.", 0), 0u);
    const auto decoded = TuningTableCodec::decode (text);
    ASSERT_TRUE (decoded.has_value());
    EXPECT_EQ (*decoded, chromatic.ratios);

    // A short block leaves notes without a ratio: refused rather than restored as 0.
    EXPECT_FALSE (TuningTableCodec::decode ("16." + text.substr (5, 22)).has_value());
    // Huge or negative counts are limited to the table.
    EXPECT_EQ (TuningTableCodec::decode ("99999999999999999999999" + text.substr (4)), decoded);
    EXPECT_FALSE (TuningTableCodec::decode ("-5" + text.substr (4)).has_value());
}

TEST_F (ProcessorState, HostileBlobsRestoreNothing)
{
    MorrowgladeAudioProcessor p;
    waitForPreferences (p);
    // Gives the instance settings of its own, so a blob that is wrongly accepted has something to
    // overwrite.
    p.getFlatParameterList()[10]->setValue (0.3f);
    p.setBinding (3, 9);
    const auto good = saveText (p);
    const Snapshot before (p);

    std::vector<std::string> blobs = {
        "",
        std::string ("\0\0\0", 3),
        "not json at all",
        good.substr (0, good.size() / 2),
        "[1, 2, 3]",
        "42",
        "{}",
        "{\"name\": 5}",
        "{} trailing",
        "/* comment */ {}",
    };
    // Swaps the first match in a copy of the good state, so each such blob differs from a valid
    // one in a single place.
    auto replaced = [&good] (const std::string& from, const std::string& to)
    {
        auto t = good;
        const auto at = t.find (from);
        EXPECT_NE (at, std::string::npos) << from;
        return t.replace (at, from.size(), to);
    };
    // The old object moves under the key "x", which keeps the text valid JSON. The refusal must
    // therefore come from the type of "parameters", not from the parser. The dateCreated case
    // below works the same way.
    blobs.push_back (replaced ("\"parameters\": {", "\"parameters\": 7, \"x\": {"));
    blobs.push_back (replaced ("\"softwareId\": \"Morrowglade\"", "\"softwareId\": \"Other\""));
    blobs.push_back (replaced ("\"dateCreated\": ", "\"dateCreated\": \"yesterday\", \"y\": "));

    // The fixed seed gives the same noise on each run, so a failure can be repeated. Lengths run
    // from 0 to 1999 bytes.
    juce::Random rng (7);
    for (int i = 0; i < 20; ++i)
    {
        std::string noise ((size_t) rng.nextInt (2000), '\0');
        for (auto& c : noise)
            c = (char) rng.nextInt (256);
        blobs.push_back (noise);
    }

    // The blobs all go into the same instance and are compared with the same snapshot, so a change
    // made by one blob also fails the checks after it.
    for (const auto& blob : blobs)
    {
        SCOPED_TRACE (blob.substr (0, 60));
        restoreText (p, blob);
        pumpMessages (5);
        EXPECT_TRUE (Snapshot (p) == before);
    }
    p.setStateInformation (nullptr, 100);
    p.setStateInformation (good.data(), -1);
    EXPECT_TRUE (Snapshot (p) == before);
}

// Here the document as a whole is valid and single fields are not. Each bad field must be skipped
// or limited by itself while its good neighbours still take effect.
TEST_F (ProcessorState, UnusableFieldsFallBackOneByOne)
{
    MorrowgladeAudioProcessor p;
    waitForPreferences (p);
    auto doc = nlohmann::ordered_json::parse (saveText (p));
    const auto ratiosBefore = Snapshot (p).ratios;

    doc["Microtuning-Name"] = "Odd";
    doc["Microtuning-Root-Note"] = 200;
    doc["Microtuning-Root-Freq"] = -3.0;
    doc["Microtuning-Midi-Table"] = "16.AAAAAAAAAAAAAAAAAAAAAA";
    doc["CC5"] = "seven";
    // Three ways to be unusable: a string, a number too large for an int, and an int that fits but
    // is no usable binding. CC8 is the good neighbour.
    doc["CC6"] = 1.0e30;
    doc["CC7"] = 123456789;
    doc["CC8"] = 12;
    // The "cc" list holds one good pair, a pair with text for its number, an array that is too
    // short and a bare number; "note" is no list at all. Only "ok" may survive.
    doc["presetMIDIAssignments"] = { { "cc", { { 1, "ok" }, { "x", "bad" }, { 2 }, 5 } }, { "note", "nope" } };
    doc["pluginPrefs"] = "a string";
    doc["parameters"][p.getParams().filterCutoff[0]->paramID.toStdString()] = 1.0e30;
    const auto text = doc.dump (4);
    restoreText (p, text);
    pumpMessages (20);

    EXPECT_EQ (p.getScaleName(), "Odd");
    EXPECT_EQ (p.getRootNote(), 69); // table refused: root and ratios stay
    EXPECT_EQ (Snapshot (p).ratios, ratiosBefore);
    // -1 is what getBinding returns for a controller without a binding.
    for (int n : { 5, 6, 7 })
        EXPECT_EQ (p.getBinding (n), -1);
    EXPECT_EQ (p.getBinding (8), 12);
    EXPECT_TRUE (p.isPresetAssignedToCC ("ok"));
    EXPECT_FALSE (p.isPresetAssignedToCC ("bad"));
    EXPECT_TRUE (preferences::isUsableDocument (p.getPluginPreferences().getDocument()));
    // 1.0e30 is a number, so it is limited to the top of the range instead of being skipped.
    EXPECT_EQ (p.getParams().filterCutoff[0]->getValue(), 1.0f);

    // Root note above the range is limited with a good table.
    doc = nlohmann::ordered_json::parse (saveText (p));
    doc["Microtuning-Root-Note"] = 200;
    TuningScale chromatic;
    chromatic.setChromatic();
    doc["Microtuning-Midi-Table"] = TuningTableCodec::encode (chromatic.ratios.data()).toStdString();
    restoreText (p, doc.dump());
    EXPECT_EQ (p.getRootNote(), 127);
}

// A host may restore a state or load a preset on its own thread while the editor is open. The
// editor's readers (the meta-knob labels, the tuning panel, the cutoff knobs' note texts) must only
// ever see a whole name and a whole tuning of one moment.
TEST_F (ProcessorState, RestoresOffTheMessageThreadWhileTheEditorReads)
{
    MorrowgladeAudioProcessor p;
    waitForPreferences (p);
    auto& names = p.getParams().metaKnobNames;

    // One complete tuning. The ratios are compared as well as the texts, so a name from one state
    // beside the table of another matches none of the three.
    struct Tuning
    {
        const char* name;
        const char* description;
        double rootFrequency;
        std::array<double, TuningScale::numNotes> ratios;
    };
    TuningScale scale;
    scale.setChromatic();
    const Tuning initial { "Chromatic", "12 Note Equal tempered scale", 440.0, scale.ratios };
    const Tuning first { "First", "twelve around A", 432.0, scale.ratios };
    // first shares its ratios with initial and differs in texts and frequency; second also gets a
    // table rebuilt around note 60.
    scale.rebuildNoteTable (60);
    const Tuning second { "Second scale with a longer name", "twelve around C", 415.0, scale.ratios };

    const auto stateWith = [&p] (const Tuning& t, const std::string& knobPrefix)
    {
        auto doc = nlohmann::ordered_json::parse (saveText (p));
        for (int i = 0; i < Params::numModSlots; ++i)
            doc["metadata"]["knobName" + std::to_string (i)] = knobPrefix + " " + std::to_string (i);
        doc["Microtuning-Name"] = t.name;
        doc["Microtuning-Description"] = t.description;
        doc["Microtuning-Root-Freq"] = t.rootFrequency;
        doc["Microtuning-Midi-Table"] = TuningTableCodec::encode (t.ratios.data()).toStdString();
        return doc.dump (4);
    };
    const std::string states[] = { stateWith (first, "Alpha"), stateWith (second, "Beta") };
    auto preset = p.captureCurrentPreset ("Gamma");
    for (int i = 0; i < Params::numModSlots; ++i)
        preset->metadata["knobName" + std::to_string (i)] = "Gamma " + std::to_string (i);

    constexpr int restoreRounds = 40;
    std::atomic<bool> readerStarted { false }, restoring { true };
    std::thread host ([&]
    {
        // Waits for the reader's first pass; otherwise all the restores could be over before
        // anything was read.
        while (! readerStarted.load())
            std::this_thread::yield();
        for (int round = 0; round < restoreRounds; ++round)
        {
            // Even rounds restore first and odd rounds second, so the last one, round 39, leaves
            // second. The preset applied after it leaves the Gamma names.
            restoreText (p, states[round % 2]);
            p.applyPreset (*preset, false);
        }
        restoring.store (false);
    });

    const auto sameTuning = [] (const TuningSnapshot& s, const Tuning& t)
    {
        return s.name == t.name && s.description == t.description && s.rootFrequency == t.rootFrequency && s.ratios == t.ratios;
    };
    auto* cutoff = p.getParams().filterCutoff[0];
    int rounds = 0, tornNames = 0, tornTunings = 0, badCutoffTexts = 0;
    do
    {
        readerStarted.store (true);
        for (int i = 0; i < Params::numModSlots; ++i)
        {
            const auto name = names[i].get();
            const auto digit = " " + juce::String (i);
            if (name != "Meta Knob" && name != "Alpha" + digit && name != "Beta" + digit && name != "Gamma" + digit)
                ++tornNames;
        }

        const auto tuning = p.getSnapshot();
        if (! sameTuning (tuning, initial) && ! sameTuning (tuning, first) && ! sameTuning (tuning, second))
            ++tornTunings;
        // A separate read: a restore may land between it and getSnapshot, so the name is checked
        // against the three tunings and not against the snapshot above.
        const auto shownName = p.getScaleName();
        if (shownName != initial.name && shownName != first.name && shownName != second.name)
            ++tornTunings;
        if (! cutoff->getCurrentValueAsText().endsWith ("Hz"))
            ++badCutoffTexts;

        if (++rounds % 8 == 0)
            pumpMessages (1); // broadcasts and timer ticks reach the message thread as they would
    } while (restoring.load());
    // Joined before the final checks, so no restore is still running when the end state is read.
    host.join();
    pumpMessages (20);

    EXPECT_GT (rounds, 0);
    EXPECT_EQ (tornNames, 0);
    EXPECT_EQ (tornTunings, 0);
    EXPECT_EQ (badCutoffTexts, 0);

    // The last state and preset stay in effect.
    EXPECT_TRUE (sameTuning (p.getSnapshot(), second));
    for (int i = 0; i < Params::numModSlots; ++i)
        EXPECT_EQ (names[i].get(), "Gamma " + juce::String (i));
}
