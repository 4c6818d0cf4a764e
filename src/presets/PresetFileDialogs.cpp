/*
 * Asks for files and folders through JUCE's asynchronous choosers. Each choose method stores a new
 * chooser in the member for its kind, launches it and returns at once; the answer arrives later
 * through onChosen, which the lambda holds as a copy. The object must therefore stay alive while a
 * dialog is open.
 */
#include "presets/PresetFileDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class NativePresetFileDialogs : public PresetFileDialogs
{
public:
    void chooseImportFiles (std::function<void (const juce::Array<juce::File>&)> onChosen) override
    {
        // Assigning destroys the chooser of an earlier import request, and with it that request's
        // pending callback. The other choose methods work the same way with their own members, so
        // dialogs of different kinds don't disturb each other.
        importChooser = std::make_unique<juce::FileChooser> ("Import Presets",
                                                             desktopOrHome(),
                                                             "*.preset;*.zip", true);
        const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::canSelectMultipleItems;
        // Several files can be selected, hence getResults(); the single-choice dialogs use
        // getResult().
        importChooser->launchAsync (flags, [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResults()); });
    }

    void chooseExportFile (const juce::File& startFile, std::function<void (const juce::File&)> onChosen) override
    {
        exportChooser = std::make_unique<juce::FileChooser> ("Export Presets", startFile, "*.zip", true);
        const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                          | juce::FileBrowserComponent::warnAboutOverwriting;
        exportChooser->launchAsync (flags, [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResult()); });
    }

    void chooseFileToOpen (const juce::String& title, const juce::String& patterns,
                           std::function<void (const juce::File&)> onChosen) override
    {
        // With an empty start File, JUCE picks a default location for the platform.
        openChooser = std::make_unique<juce::FileChooser> (title, juce::File(), patterns, true);
        const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
        openChooser->launchAsync (flags, [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResult()); });
    }

    void chooseFolder (const juce::String& title, const juce::File& startFolder,
                       std::function<void (const juce::File&)> onChosen) override
    {
        folderChooser = std::make_unique<juce::FileChooser> (title, startFolder, juce::String(), true);
        // Without canSelectFiles only folders can be chosen, so the chooser gets no file patterns.
        const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
        folderChooser->launchAsync (flags, [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResult()); });
    }

    void showFailure (const juce::String& title, const juce::String& message) override
    {
        // Returns before the user has closed the box, and the caller isn't told when that happens.
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
    }

private:
    // Members rather than locals, because a chooser must outlive the method that launches it.
    std::unique_ptr<juce::FileChooser> importChooser;
    std::unique_ptr<juce::FileChooser> exportChooser;
    std::unique_ptr<juce::FileChooser> openChooser;
    std::unique_ptr<juce::FileChooser> folderChooser;
};
} // namespace

juce::File PresetFileDialogs::desktopOrHome()
{
    // isDirectory() also fails for an empty path or a plain file, so those lead to the home folder
    // too.
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    return desktop.isDirectory() ? desktop : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

std::unique_ptr<PresetFileDialogs> PresetFileDialogs::createNative()
{
    // Each call gives a separate object with its own choosers. Only the interface is visible to
    // callers, which keeps juce_gui_basics out of the header.
    return std::make_unique<NativePresetFileDialogs>();
}
