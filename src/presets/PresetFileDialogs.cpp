#include "presets/PresetFileDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class NativePresetFileDialogs : public PresetFileDialogs
{
public:
    void chooseImportFiles (std::function<void (const juce::Array<juce::File>&)> onChosen) override
    {
        importChooser = std::make_unique<juce::FileChooser> ("Import Presets",
                                                             juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
                                                             "*.preset;*.zip", true);
        const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::canSelectMultipleItems;
        importChooser->launchAsync (flags, [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResults()); });
    }

    void chooseExportFile (const juce::File& startFile, std::function<void (const juce::File&)> onChosen) override
    {
        exportChooser = std::make_unique<juce::FileChooser> ("Export Presets", startFile, "*.zip", true);
        const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::warnAboutOverwriting;
        exportChooser->launchAsync (flags, [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResult()); });
    }

private:
    std::unique_ptr<juce::FileChooser> importChooser;
    std::unique_ptr<juce::FileChooser> exportChooser;
};
} // namespace

std::unique_ptr<PresetFileDialogs> PresetFileDialogs::createNative()
{
    return std::make_unique<NativePresetFileDialogs>();
}
