#pragma once

#include "harness/MessagePump.h"
#include "presets/PluginPreferences.h"
#include "presets/PreferencesRig.h"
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
