#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

class PopupDisplayLauncher;
class VelaPresetManager;

/** The two actions a popup-menu click on a tag chip offers: import preset files, and export the presets
    listed at the press (the tag's presets) into a zip archive. Both go to the preset manager; pressing
    either closes the popup. Buttons are told apart by their "bid" property. */
class TagButtonPopup : public juce::Component,
                       public juce::Button::Listener
{
public:
    enum ButtonId
    {
        importId = 2,
        exportId = 3
    };

    static constexpr int popupWidth = 200, popupHeight = 80, buttonHeight = 40;

    TagButtonPopup (VelaPresetManager& manager, const std::string& tag, PopupDisplayLauncher* popupDisplay);
    ~TagButtonPopup() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    VelaPresetManager& manager;
    juce::TextButton importButton;
    juce::TextButton exportButton;
    const std::string tag;
    PopupDisplayLauncher* popupDisplay;

private:
    JUCE_DECLARE_NON_COPYABLE (TagButtonPopup)
};
