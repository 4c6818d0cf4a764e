#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Draws an image scaled by scale from the origin; an image without pixels (or of zero size) draws nothing. */
void drawImageLayer (juce::Graphics& g, const juce::Image& image, float scale);

/** The editor's full-size background picture, stored at twice its logical size and drawn at half. */
class BgImage : public juce::Component
{
public:
    explicit BgImage (const juce::Image& imageToShow, float drawScale = 0.5f);
    ~BgImage() override = default;

    void paint (juce::Graphics& g) override { drawImageLayer (g, image, scale); }

    juce::Image image;
    float scale;
};

/** A fixed picture layer at half its pixel size; toBack false keeps it above ordinary siblings.
    The owner may replace image later, then repaint. */
class ImageBinary : public juce::Component
{
public:
    ImageBinary (const juce::Image& imageToShow, bool toBack);
    ~ImageBinary() override = default;

    void paint (juce::Graphics& g) override { drawImageLayer (g, image, scale); }

    juce::Image image;
    float scale = 0.5f;
};

/** One of several pictures, chosen by index (clamped to the list). */
class ImageSwitcher : public juce::Component
{
public:
    ImageSwitcher();
    ~ImageSwitcher() override;

    void addImage (const juce::Image& image) { images.push_back (image); }
    void setIndex (int newIndex);
    int getIndex() const noexcept { return index; }

    void paint (juce::Graphics& g) override;

    std::vector<juce::Image> images;
    float scale = 0.5f;

private:
    int index = 0;
};
