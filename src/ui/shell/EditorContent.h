#pragma once

#include "ui/shell/ComponentHider.h"
#include "ui/shell/ImageLayers.h"
#include "ui/shell/PopupDisplay.h"
#include "ui/shell/SettingsButton.h"
#include "ui/shell/settings/SettingsScreen.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MorrowgladeAudioProcessor;

/** The editor's 960 x 514 logical content (the main window): background, bottom bar, the gear, the
    settings overlay and the popup layer for now. It is the component the scaler transforms, so
    everything in it, popups included, zooms together. */
class EditorContent : public juce::Component,
                      public PopupDisplayLauncher,
                      public SettingsScreenHost,
                      private juce::Button::Listener
{
public:
    /** plugin may be null (an editor opened on another processor shows the pictures only). */
    explicit EditorContent (MorrowgladeAudioProcessor* plugin);
    ~EditorContent() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void openSettingsScreen();
    void closeSettingsScreen() override;
    bool isSettingsScreenOpen() const noexcept { return settingsHider.isShown(); }

    static juce::Rectangle<int> settingsButtonBounds() { return { 9, 7, 24, 24 }; }

    MorrowgladeAudioProcessor* const plugin;
    BgImage background;
    ComponentHider<SettingsScreen> settingsHider;
    SettingsButton settingsButton;
    ImageBinary bottomBar;

private:
    void buttonClicked (juce::Button*) override;

    JUCE_DECLARE_NON_COPYABLE (EditorContent)
};
