/*
 * Picture layers that let clicks through and paint by way of one scaling function. They are
 * buffered, so a changed picture shows only after repaint().
 */
#include "ui/shell/ImageLayers.h"

void drawImageLayer (juce::Graphics& g, const juce::Image& image, float scale)
{
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return;

    // At scale 0.5 a 1920 x 1028 picture covers 960 x 514.
    g.drawImageTransformed (image, juce::AffineTransform::scale (scale), false);
}

namespace
{
void makeLayer (juce::Component& c)
{
    c.setBufferedToImage (true);
    c.setInterceptsMouseClicks (false, false);
    c.setOpaque (false);
}
} // namespace

BgImage::BgImage (const juce::Image& imageToShow, float drawScale) : image (imageToShow), scale (drawScale)
{
    makeLayer (*this);
    toBack();
}

ImageBinary::ImageBinary (const juce::Image& imageToShow, bool toBackFlag) : image (imageToShow)
{
    makeLayer (*this);
    if (toBackFlag)
        toBack();
    else
        setAlwaysOnTop (true);
}

ImageSwitcher::ImageSwitcher()
{
    makeLayer (*this);
}

ImageSwitcher::~ImageSwitcher()
{
    while (! images.empty())
        images.pop_back();
}

void ImageSwitcher::setIndex (int newIndex)
{
    // With three images, 7 becomes 2 and -1 becomes 0; an empty list gives 0, so add images first.
    index = juce::jlimit (0, juce::jmax (0, (int) images.size() - 1), newIndex);
    repaint();
}

void ImageSwitcher::paint (juce::Graphics& g)
{
    if (images.empty())
        return;

    // Clamped again because the public list may have shrunk since setIndex.
    drawImageLayer (g, images[(size_t) juce::jlimit (0, (int) images.size() - 1, index)], scale);
}
