#pragma once

#include "harness/MessagePump.h"
#include "presets/PluginPreferences.h"
#include "presets/PresetFileDialogs.h"
#include "ui/shell/MyLnF.h"

#include <gtest/gtest.h>

/** Answers every chooser with a prepared file (an empty File = cancelled) and records failures. */
struct FakeFileDialogs : PresetFileDialogs
{
    juce::File answer;
    juce::String lastTitle, lastPatterns;
    juce::File lastStart;
    juce::StringArray failures;

    juce::Array<juce::File> importAnswer; // what the import chooser returns (empty = cancelled)
    juce::File exportAnswer;              // what the export chooser returns
    juce::File lastExportStart;

    void chooseImportFiles (std::function<void (const juce::Array<juce::File>&)> onChosen) override { onChosen (importAnswer); }
    void chooseExportFile (const juce::File& start, std::function<void (const juce::File&)> onChosen) override
    {
        lastExportStart = start;
        onChosen (exportAnswer);
    }
    void chooseFileToOpen (const juce::String& title, const juce::String& patterns,
                           std::function<void (const juce::File&)> onChosen) override
    {
        lastTitle = title;
        lastPatterns = patterns;
        onChosen (answer);
    }
    void chooseFolder (const juce::String& title, const juce::File& start, std::function<void (const juce::File&)> onChosen) override
    {
        lastTitle = title;
        lastStart = start;
        onChosen (answer);
    }
    void showFailure (const juce::String&, const juce::String& message) override { failures.add (message); }
};

/** The editor's look-and-feel as the default while a test builds components without an editor. */
struct LookAndFeelScope
{
    LookAndFeelScope() { juce::LookAndFeel::setDefaultLookAndFeel (&lnf.get()); }
    ~LookAndFeelScope() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    juce::SharedResourcePointer<MyLnF> lnf;
};

/** Process defaults on a private file and one instance document, both loaded. */
struct PreferencesRig
{
    juce::TemporaryFile folderHolder;
    juce::File folder = folderHolder.getFile();
    juce::File file = [this] { folder.createDirectory(); return folder.getChildFile ("prefs.prf"); }();
    DefaultPluginPreferences defaults { file };
    PluginPreferences prefs { &defaults };

    PreferencesRig()
    {
        for (int i = 0; i < 400 && ! preferences::isUsableDocument (prefs.getDocument()); ++i)
            pumpMessages (5);
        pumpMessages (10);
        EXPECT_TRUE (preferences::isUsableDocument (prefs.getDocument()));
    }

    ~PreferencesRig() { folder.deleteRecursively(); }

    /** Waits for the pool to write the file (a save queued before). */
    juce::String fileTextAfterSave()
    {
        for (int i = 0; i < 400 && defaults.getNumJobs() > 0; ++i)
            pumpMessages (5);
        return file.loadFileAsString();
    }
};
