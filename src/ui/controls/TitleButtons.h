#pragma once

#include "ui/shell/ColourSlots.h"

#include <memory>

/** What both title buttons share: whether they react to the pointer, and the press shift. */
class IconTitleButton
{
public:
    explicit IconTitleButton (bool isInteractive) : interactive (isInteractive) {}

    bool interactive;
    float pressOffset = 1.0f;
};

/** A logo outline filled in colour slot 22.1, 20 % brighter (slot 22.3) while hovered or pressed,
    shifted by the press offset while pressed. */
class MonocolorTitleButton : public juce::Button, public IconTitleButton
{
public:
    MonocolorTitleButton (const juce::String& name, bool isInteractive);

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    ColorSlotTable colourSlots { this };
    juce::Path icon;
    juce::Path pressedIcon;
};

/** A full-colour logo picture drawn as it is; the owner sets both pictures. */
class MulticolorTitleButton : public juce::Button, public IconTitleButton
{
public:
    MulticolorTitleButton (const juce::String& name, bool isInteractive);

    void resized() override { colourSlots.refreshAll(); }
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    std::shared_ptr<juce::Drawable> picture, pressedPicture;
    ColorSlotTable colourSlots { this };
};
