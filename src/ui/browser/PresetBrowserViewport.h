#pragma once

#include "ui/browser/PresetBrowserSkin.h"
#include "ui/shell/VelaSkinElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A viewport that passes every key on, so the arrow keys and select-all reach the browser. */
class ViewportNoKeys : public juce::Viewport
{
public:
    using juce::Viewport::Viewport;
    bool keyPressed (const juce::KeyPress&) override { return false; }
};

class PresetBrowserViewport;

/** Base of the side-panel contents: they lay themselves out for a width and say how high they are. */
class PresetBrowserViewportComponent : public juce::Component,
                                       public VelaSkinElement<PresetBrowserSkin>
{
public:
    PresetBrowserViewportComponent() : VelaSkinElement<PresetBrowserSkin> (this) {}

    /** Lays the content out for width and returns the height it needs. */
    virtual int layoutForWidth (int width) = 0;

    int lastLayoutWidth = 0;
    int lastLayoutHeight = 0;
    /** The frame showing this content; a content whose height changes stores it and calls its resized. */
    PresetBrowserViewport* ownerViewport = nullptr;
};

/** The scrolling frame of a side panel: a vertical scroll bar only, the content sized to the height it
    asks for at the frame's width, and the scroll position kept across resizing. Does not own the content. */
class PresetBrowserViewport : public juce::Component,
                              public VelaSkinElement<PresetBrowserSkin>
{
public:
    explicit PresetBrowserViewport (PresetBrowserViewportComponent& content);

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void skinChanged() override;

    ViewportNoKeys viewport;
    PresetBrowserViewportComponent* content;
    juce::Colour backgroundColour { juce::Colours::transparentBlack };

private:
    int contentHeightFor (int width);
};
