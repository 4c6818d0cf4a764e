#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

/** The file dialogs the preset manager opens. The manager's logic takes explicit files; this
    interface only asks the user for them, so tests can answer without a dialog. */
class PresetFileDialogs
{
public:
    virtual ~PresetFileDialogs() = default;

    /** Asks for ".preset" files and ".zip" archives to import; an empty array means cancelled. */
    virtual void chooseImportFiles (std::function<void (const juce::Array<juce::File>&)> onChosen) = 0;

    /** Asks where to write an export archive, starting at startFile; an empty File means cancelled. */
    virtual void chooseExportFile (const juce::File& startFile, std::function<void (const juce::File&)> onChosen) = 0;

    /** Native choosers ("Import Presets" from the Desktop, "*.preset;*.zip"; "Export Presets", "*.zip"). */
    static std::unique_ptr<PresetFileDialogs> createNative();
};
