#pragma once

#include "presets/VelaPreset.h"

#include <juce_gui_basics/juce_gui_basics.h>

class PopupDisplayLauncher;
class VelaPresetManager;

/** The column of actions opened by a popup-menu click in the preset grid: overwrite the clicked preset
    with the current sound, delete or export the selection, import files. Every action goes to the preset
    manager; the popup writes no file itself. Buttons are told apart by their "bid" property. */
class PresetBrowserPopup : public juce::Component,
                           public juce::Button::Listener,
                           public juce::Timer
{
public:
    enum ButtonId
    {
        overwriteId = 1,
        deleteId = 2,
        exportId = 3,
        importId = 4
    };

    explicit PresetBrowserPopup (VelaPresetManager& manager);
    ~PresetBrowserPopup() override;

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    /** Removes the popup from its display, which keeps owning it. */
    void hide();

    /** Adds a 200 x 40 button at y, listened to and marked with its id. */
    void showButton (juce::TextButton& button, ButtonId id, int y);

    static constexpr int buttonWidth = 200, buttonHeight = 40;

    VelaPresetManager& manager;
    juce::TextButton importButton { "Import" };
    juce::TextButton exportButton { "Export Selected" };
    juce::TextButton overwriteButton { "Overwrite" };
    juce::TextButton deleteButton { "Delete Selected" };
    VelaPreset presetCopy { "empty" };
    PopupDisplayLauncher* popupDisplay = nullptr;
    int progress = 100;
    juce::Rectangle<int> progressArea;

private:
    void overwrite();
    void deleteSelection();
};

/** Builds the popup for a click on preset (null: on empty grid space), lays it out and launches it on the
    launcher's display next to the click. */
void showPresetBrowserPopup (PopupDisplayLauncher& launcher, const juce::MouseEvent& event, VelaPresetManager& manager,
                             const VelaPreset* preset);
