#pragma once

#include "ui/browser/PresetBrowserSkin.h"
#include "ui/shell/VelaSkinElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Four 24-point stars turning against each other, darkened toward the rim of their disc. */
class PresetBrowserLoadingAnim : public juce::Component
{
public:
    PresetBrowserLoadingAnim();

    /** Rebuilds the stars for the current angle, advances it and repaints. */
    void advance();

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::ColourGradient vignette;
    juce::Colour rayColour { juce::Colours::transparentBlack };
    juce::Colour backgroundColour { juce::Colours::transparentBlack };
    juce::Path rays;
    juce::Path disc;
    float angle = 0.0f;
};

/** Covers the grid with a veil and an animated "LOADING PRESETS" panel while the shared preset list
    reads the preset folder for the first time. It animates only while it has a parent. */
class PresetBrowserLoading : public juce::Component,
                             public VelaSkinElement<PresetBrowserSkin>,
                             public juce::Timer
{
public:
    PresetBrowserLoading();
    ~PresetBrowserLoading() override;

    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void skinChanged() override;

    static constexpr int frameMs = 30;

    juce::GlyphArrangement loadingText;
    juce::Colour panelColour;
    juce::Colour messageColour;
    juce::Rectangle<float> panelArea;
    PresetBrowserLoadingAnim anim;
};
