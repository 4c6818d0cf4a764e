/*
 * Builds whole processors against a temporary home folder and checks the state they start in, what
 * instances share, and how stored preferences reach them. Preferences and preset list work finish
 * after the constructor returns, so the tests pump messages or wait for jobs before they look at
 * the results. The preference tests go through the file on disk first, then change the live
 * document and watch the parameters follow.
 */
#include "harness/MessagePump.h"
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "plugin/ProcessorTestSupport.h"
#include "presets/PresetTestSupport.h"

#include <gtest/gtest.h>


TEST (ProcessorConstruction, ParametersHoldTheBuiltInPresetAndUndoIsEmpty)
{
    // Declared before the processor so that it is destroyed after it: the folder must outlast
    // everything that may still read or write there.
    TemporaryHome home;
    MorrowgladeAudioProcessor p;

    EXPECT_EQ (p.getName(), "Morrowglade");
    EXPECT_EQ (p.getLatencySamples(), 7); // hosts may ask before prepareToPlay
    EXPECT_FALSE (p.getUndoManager().canUndo());

    const auto builtIn = p.presetList->copyPresetOrDefault (p.presetList->defaultPreset.id);
    EXPECT_TRUE (p.isCurrentPreset (builtIn->id));
    ASSERT_EQ (p.getFlatParameterList().size(), 1931u);
    for (auto* param : p.getFlatParameterList())
    {
        SCOPED_TRACE (param->paramID);
        // A locked parameter keeps its own value when a preset is applied, so it need not match
        // the preset.
        if (param->isLocked())
            continue;
        // A parameter the preset does not name is expected at its default, which getParam gets as
        // the fallback.
        EXPECT_EQ (param->getValue(), builtIn->getParam (param->paramID.toStdString(), param->getDefaultValue()));
        EXPECT_FALSE (param->hostNotifyPending.load());
    }
    EXPECT_EQ (p.getParams().wheelUp->get(), 200.0);
    EXPECT_EQ (p.getParams().wheelDown->get(), 1200.0);
    for (const auto& name : p.getParams().metaKnobNames)
        EXPECT_EQ (name.get(), "Meta Knob");

    // Preferences arrive later than the constructor and set parameters too, so the undo history is
    // checked a second time once they are in.
    waitForPreferences (p);
    EXPECT_FALSE (p.getUndoManager().canUndo());
}

TEST (ProcessorConstruction, InstancesShareOnePresetListDeletedWithTheLast)
{
    TemporaryHome home;
    {
        auto a = std::make_unique<MorrowgladeAudioProcessor>();
        auto b = std::make_unique<MorrowgladeAudioProcessor>();
        ASSERT_EQ (a->presetList, b->presetList);
        waitForJobs (*a->presetList);

        {
            // The inner scope releases the lock before the instance is destroyed and the tag is
            // looked up.
            const juce::ScopedLock sl (a->presetList->pinnedLock);
            // The tag exists only in this list object, so finding it later proves that the same
            // object is still in use. Comparing addresses could not, since a new list may land
            // where the old one was.
            a->presetList->pinnedTags.insert ("in-memory marker");
        }
        a.reset();
        EXPECT_TRUE (b->presetList->isTagPinned ("in-memory marker")); // still the same list
    }

    // The second instance went with the scope above, so no processor is left when this one is
    // built.
    MorrowgladeAudioProcessor c;
    EXPECT_FALSE (c.presetList->isTagPinned ("in-memory marker")); // a fresh list after the last one went
    waitForJobs (*c.presetList);
}

TEST (ProcessorConstruction, InstancesBuiltAndDestroyedOffTheMessageThread)
{
    TemporaryHome home;
    // Lives on the message thread through the whole test, so the makers never create the first
    // instance or destroy the last.
    MorrowgladeAudioProcessor keepTimerAlive;

    std::vector<std::unique_ptr<juce::Thread>> threads;
    struct Maker : juce::Thread
    {
        Maker() : juce::Thread ("maker") {}
        void run() override
        {
            for (int i = 0; i < 2; ++i)
                MorrowgladeAudioProcessor p;
        }
    };
    for (int i = 0; i < 2; ++i)
    {
        threads.push_back (std::make_unique<Maker>());
        threads.back()->startThread();
    }
    // Pumps instead of joining, so the message loop keeps running while the makers work. It ends
    // as soon as both are done, or after 2000 rounds of 5 ms, about 10 seconds.
    for (int i = 0; i < 2000 && std::any_of (threads.begin(), threads.end(), [] (auto& t) { return t->isThreadRunning(); }); ++i)
        pumpMessages (5); // the shared timer keeps ticking meanwhile
    // stopThread returns false if the thread had to be killed after the 10 second limit, so a hung
    // constructor or destructor fails here.
    for (auto& t : threads)
        EXPECT_TRUE (t->stopThread (10000));
    pumpMessages (50);
    waitForJobs (*keepTimerAlive.presetList);
}

TEST (ProcessorPreferences, FirstRunWritesTheFileAndDefaultsApply)
{
    TemporaryHome home;
    MorrowgladeAudioProcessor p;
    waitForPreferences (p);

    const auto file = home.productFolder().getChildFile ("Morrowglade-Preferences.prf");
    ASSERT_TRUE (file.existsAsFile());
    // Compared as exact text, so key order and the lack of whitespace count as well.
    EXPECT_EQ (readFile (file), R"({"Ambertide":"Plugin Preferences","PluginName":"Morrowglade","PluginVersion":"1.0.1"})");
    EXPECT_EQ (p.getParams().cpuQuality, 1);
    EXPECT_TRUE (p.getParams().knobRotationFlag);
    EXPECT_EQ (p.presetAuthor, "");
    EXPECT_FALSE (p.getUndoManager().canUndo());
}

TEST (ProcessorPreferences, CorruptFileIsBackedUpAndReplaced)
{
    TemporaryHome home;
    const auto file = home.productFolder().getChildFile ("Morrowglade-Preferences.prf");
    home.productFolder().createDirectory();
    // The object is never closed, so parsing fails even though the quality entry itself is
    // readable. That 2 must not be picked up: the quality below stays at 1.
    ASSERT_TRUE (file.replaceWithText ("{\"cpu-quality\": 2,"));

    MorrowgladeAudioProcessor p;
    waitForPreferences (p);

    EXPECT_EQ (readFile (file.getSiblingFile ("Morrowglade-Preferences.prf.bak")), "{\"cpu-quality\": 2,");
    EXPECT_TRUE (preferences::isUsableDocument (nlohmann::ordered_json::parse (readFile (file))));
    EXPECT_EQ (p.getParams().cpuQuality, 1);
}

TEST (ProcessorPreferences, ValuesApplyWithFallbacksAndWithoutUndo)
{
    TemporaryHome home;
    MorrowgladeAudioProcessor p;
    waitForPreferences (p);
    auto& prefs = p.getPluginPreferences();

    // Each row sets one key and lists all four results, so the other three columns show the
    // defaults 1, true, 200 and an empty author. Numbers outside the range are limited, as 99
    // gives quality 2 and 100000 gives 2400, but 1.0e12 falls back to 200.
    const struct
    {
        const char* key;
        nlohmann::ordered_json value;
        int quality;
        bool rotation;
        double wheelUp;
        const char* author;
    } cases[] = {
        { "cpu-quality", 2, 2, true, 200.0, "" },
        { "cpu-quality", 1.9, 1, true, 200.0, "" },
        { "cpu-quality", true, 1, true, 200.0, "" },
        { "cpu-quality", "high", 1, true, 200.0, "" },
        { "cpu-quality", 99, 2, true, 200.0, "" },
        { "knobRotation", false, 1, false, 200.0, "" },
        { "knobRotation", 0, 1, true, 200.0, "" },
        { "pitch-wheel-Up", 700, 1, true, 700.0, "" },
        { "pitch-wheel-Up", 1.0e12, 1, true, 200.0, "" },
        { "pitch-wheel-Up", 100000, 1, true, 2400.0, "" },
        { "PresetAuthor", "Ann", 1, true, 200.0, "Ann" },
        { "PresetAuthor", 5, 1, true, 200.0, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key + std::string (" = ") + c.value.dump());
        // Starts each row from the defaults. Otherwise the quality of 2 from the first row would
        // still be in the document when the wheel rows expect 1.
        prefs.replaceDocument (preferences::newDefaultDocument());
        prefs.setValue (c.key, c.value);
        // The new value reaches the parameters through the message loop, not inside setValue.
        pumpMessages (30);
        EXPECT_EQ (p.getParams().cpuQuality, c.quality);
        EXPECT_EQ (p.getParams().knobRotationFlag, c.rotation);
        EXPECT_EQ (p.getParams().wheelUp->get(), c.wheelUp);
        EXPECT_EQ (p.presetAuthor, c.author);
    }
    EXPECT_FALSE (p.getUndoManager().canUndo());
}
