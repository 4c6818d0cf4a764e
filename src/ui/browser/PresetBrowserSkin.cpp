#include "ui/browser/PresetBrowserSkin.h"

#include "ui/shell/PaletteColours.h"

PresetBrowserSkin::PresetBrowserSkin()
    : toolBarBackgroundColour (Palette::BrowserSkin::toolBar), tabColour (Palette::BrowserSkin::tab)
{
}

void PresetBrowserSkin::drawToolBarBackground (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<int>,
                                               juce::Rectangle<int>)
{
    g.setColour (tabColour);
    g.fillRect (bounds);
}

MyPresetBrowserSkin::MyPresetBrowserSkin()
{
    using namespace Palette::BrowserSkin;
    tabColour = juce::Colour (productTab);
    glowGradient = juce::ColourGradient (juce::Colour (glow), 0.0f, 0.0f, juce::Colour (glowEnd), 960.0f, 0.0f, false);
    shadowGradient = juce::ColourGradient (juce::Colour (shadowStops[0]), 0.0f, 28.0f, juce::Colour (shadowStops[2]),
                                           0.0f, 36.0f, false);
    shadowGradient.addColour (0.5, juce::Colour (shadowStops[1]));
    tabGradient = juce::ColourGradient (juce::Colour (tabTop), 0.0f, 0.0f, juce::Colour (tabBottom), 0.0f, 21.0f, false);
}

namespace
{
juce::Path slantedTab (float left, float right, float h)
{
    juce::Path p;
    p.startNewSubPath (left, 0.0f);
    p.lineTo (right, 0.0f);
    p.lineTo (right + 20.0f, h);
    p.lineTo (right + 30.0f, h);
    p = p.createPathWithRoundedCorners (5.0f);
    p.lineTo (left, h);
    p.closeSubPath();
    return p;
}
} // namespace

void MyPresetBrowserSkin::drawToolBarBackground (juce::Graphics& g, juce::Rectangle<int> bounds,
                                                 juce::Rectangle<int> first, juce::Rectangle<int> second)
{
    const auto h = (float) bounds.getHeight();
    if (rightTabPath.isEmpty())
    {
        leftTabPath = slantedTab (0.0f, 392.0f, h);
        rightTabPath = slantedTab (392.0f, 790.0f, h);
    }

    g.setColour (toolBarBackgroundColour);
    g.fillRect (bounds);
    g.setColour (tabColour);
    g.fillPath (rightTabPath);
    g.setGradientFill (tabGradient);
    g.fillPath (leftTabPath);

    g.setColour (toolBarBackgroundColour);
    g.fillRoundedRectangle (first.toFloat(), 5.0f);
    g.fillRoundedRectangle (second.toFloat(), 5.0f);

    const auto b = bounds.toFloat();
    g.setGradientFill (glowGradient);
    g.fillRect (b.withHeight (juce::jmax (0.0f, 0.55f * h)));
    g.setGradientFill (shadowGradient);
    g.fillRect (b.withTop (juce::jmin (b.getBottom(), 18.0f)));

    g.setColour (juce::Colour (Palette::BrowserSkin::edge));
    g.fillRect (bounds.withTop (bounds.getY() + bounds.getHeight() - 1));
    g.fillRect (bounds.withHeight (juce::jmin (1, bounds.getHeight())));

    g.setColour (toolBarBackgroundColour.withAlpha ((juce::uint8) 0xcc));
    g.fillRoundedRectangle (first.toFloat(), 5.0f);
    g.fillRoundedRectangle (second.toFloat(), 5.0f);
}
