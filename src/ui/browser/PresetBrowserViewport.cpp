/*
 * Fits a content to its scrolling frame. On each resize the frame asks the content for its height
 * at a given width, narrows it if a scroll bar is needed, and puts the scroll position back. The
 * last width and height are kept in the content, which also gets a pointer to its frame, so a
 * content that changes can store its new height and have the frame resized again.
 */
#include "ui/browser/PresetBrowserViewport.h"

PresetBrowserViewport::PresetBrowserViewport (PresetBrowserViewportComponent& c)
    : VelaSkinElement<PresetBrowserSkin> (this), viewport (juce::String()), content (&c)
{
    content->ownerViewport = this;
    viewport.setViewedComponent (content, false);
    viewport.setScrollBarsShown (true, false, false, false);
    addAndMakeVisible (viewport);
    setPaintingIsUnclipped (true);
}

int PresetBrowserViewport::contentHeightFor (int width)
{
    // At an unchanged width the stored height is returned without a new layout, so a content that
    // changes must update lastLayoutHeight itself.
    if (content->lastLayoutWidth != width)
    {
        content->lastLayoutWidth = width;
        content->lastLayoutHeight = content->layoutForWidth (width);
    }
    return content->lastLayoutHeight;
}

void PresetBrowserViewport::resized()
{
    const int w = getWidth(), h = getHeight();
    if (w < 1 || h < 1)
        return;

    const int y0 = viewport.getViewPositionY();
    int width = w;
    int height = contentHeightFor (width);
    if (height > h)
    {
        // The bar takes width from the content, so rows may wrap sooner and the height is measured
        // again. With a frame of 200 and a bar of 8, the second layout is for 192.
        width = w - viewport.getScrollBarThickness();
        height = contentHeightFor (width);
    }
    content->setBounds (0, 0, width, juce::jmax (h, height));
    viewport.setBounds (0, 0, w, h);

    if (viewport.getViewedComponent() != nullptr)
        viewport.setViewPosition (0, y0); // clamps into the content; the scroll position survives
}

void PresetBrowserViewport::paint (juce::Graphics& g)
{
    // Painting is unclipped: fillAll would cover the siblings too.
    g.setColour (backgroundColour);
    g.fillRect (getLocalBounds());
}

void PresetBrowserViewport::skinChanged()
{
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, skin->scrollThumbColour);
    backgroundColour = skin->listBackgroundColour;
    repaint();
}

void PresetBrowserViewport::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    viewport.useMouseWheelMoveIfNeeded (e.getEventRelativeTo (&viewport), wheel);
}
