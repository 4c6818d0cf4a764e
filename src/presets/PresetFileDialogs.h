#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** The file dialogs of an instance: the preset manager's and the editor's (tuning file, screenshot
    folder). Callers' logic takes explicit files; this interface only asks the user for them (and
    tells them about a failure), so tests can answer without a dialog. */
class PresetFileDialogs
{
public:
    virtual ~PresetFileDialogs() = default;

    /** Asks for ".preset" files and ".zip" archives to import; an empty array means cancelled. */
    virtual void chooseImportFiles (std::function<void (const juce::Array<juce::File>&)> onChosen) = 0;

    /** Asks where to write an export archive, starting at startFile; an empty File means cancelled. */
    virtual void chooseExportFile (const juce::File& startFile, std::function<void (const juce::File&)> onChosen) = 0;

    /** Asks for one existing file matching patterns ("*.scl"); an empty File means cancelled. */
    virtual void chooseFileToOpen (const juce::String& title, const juce::String& patterns,
                                   std::function<void (const juce::File&)> onChosen) = 0;

    /** Asks for a folder, starting at startFolder; an empty File means cancelled. */
    virtual void chooseFolder (const juce::String& title, const juce::File& startFolder,
                               std::function<void (const juce::File&)> onChosen) = 0;

    /** Tells the user that something they asked for failed. */
    virtual void showFailure (const juce::String& title, const juce::String& message) = 0;

    /** The Desktop folder, or the home folder where there is none. */
    static juce::File desktopOrHome();

    /** Native choosers ("Import Presets" from the Desktop, "*.preset;*.zip"; "Export Presets", "*.zip"). */
    static std::unique_ptr<PresetFileDialogs> createNative();
};
