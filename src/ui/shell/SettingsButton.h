#pragma once

#include "ui/shell/ColourSlots.h"

/** The gear that opens and closes the settings screen: a twelve-tooth gear with a caption below it
    and a small cross over it while on. Its owner listens and acts on the toggle state. */
class SettingsButton : public juce::Button
{
public:
    SettingsButton();

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    /** Rebuilds the gear and the cross for the current width. */
    virtual void updatePaths();

    ColorSlotTable colourSlots { this };
    juce::String captions[2] { "SETTINGS", "CLOSE" };
    juce::Rectangle<int> captionArea;
    juce::Path gearPath, crossPath;
    juce::Colour gearColour, crossColour;
};
