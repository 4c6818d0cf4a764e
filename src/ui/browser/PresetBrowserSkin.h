#pragma once

#include <juce_graphics/juce_graphics.h>

/** The preset browser's skin: tool-bar colours and drawing. */
class PresetBrowserSkin
{
public:
    PresetBrowserSkin();
    virtual ~PresetBrowserSkin() = default;

    /** Fills bounds with the tab colour; the product skin draws tabs, glow and shadow. */
    virtual void drawToolBarBackground (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<int> first,
                                        juce::Rectangle<int> second);

    juce::Colour toolBarBackgroundColour;
    juce::Colour tabColour;
};

/** The product's browser skin: two slanted tabs with a gradient, a glow and a shadow. */
class MyPresetBrowserSkin : public PresetBrowserSkin
{
public:
    MyPresetBrowserSkin();

    void drawToolBarBackground (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<int> first,
                                juce::Rectangle<int> second) override;

    juce::ColourGradient glowGradient, shadowGradient, tabGradient;
    juce::Path rightTabPath, leftTabPath; // built at the first drawing, at that height
};
