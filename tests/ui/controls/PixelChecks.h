#pragma once

#include "SyntheticMouse.h"
#include "params/VelaParam.h"
#include "ui/controls/ParamComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

/** Picture checks on component snapshots: properties and a few pixels, never whole images. */
namespace pixels
{
inline juce::Image snapshot (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds()); }

/** Whether two colours are alike in RGB (within tolerance, summed over the channels). */
inline bool alike (juce::Colour a, juce::Colour b, int tolerance = 24)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue())
           < tolerance;
}

/** Whether some clearly drawn pixel has about colour c. */
inline bool hasColour (const juce::Image& image, juce::Colour c)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getAlpha() > 100 && alike (p, c))
                return true;
    return false;
}

/** Pixels drawn more than half opaque. */
inline int solidPixels (const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
    return n;
}

inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** Clicks a parameter button once per expected value, checking the value each click leaves and
    returning the picture before the first click and after each one. */
inline std::vector<juce::Image> clickThrough (ParamComponent& button, const VelaParam& param, std::vector<double> expected)
{
    SyntheticMouse mouse (button);
    const auto centre = button.getLocalBounds().getCentre().toFloat();
    std::vector<juce::Image> pictures { snapshot (button) };
    for (double v : expected)
    {
        button.mouseDown (mouse.press (centre.x, centre.y));
        EXPECT_DOUBLE_EQ (param.get(), v);
        button.update (false);
        pictures.push_back (snapshot (button));
    }
    return pictures;
}
} // namespace pixels
