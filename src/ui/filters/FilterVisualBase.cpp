/*
 * Turns one snapshot of display values into the fields a filter picture draws from, then paints a
 * faint radial glow with an outline over it. The painter sanitises the snapshot, and its worker
 * then applies it, lets the picture rebuild its paths and calls draw, so fields and paths belong
 * to the same render.
 */
#include "ui/filters/FilterVisualBase.h"

#include <cmath>

namespace
{
float finiteOr (float v, float fallback) noexcept { return std::isfinite (v) ? v : fallback; }

int imageSide (float logical, float scale) noexcept
{
    return (int) (logical * scale + 0.5f);
}

constexpr juce::uint8 glowAlphas[] = { 0x26, 0x1a, 0x0a };
} // namespace

void FilterVisualSnapshot::sanitise() noexcept
{
    // The finite check has to come first, because a NaN would pass through jlimit unchanged. An
    // infinity becomes 0 too, not the upper limit.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = juce::jlimit (0.0f, i == 1 ? maxResonance : 1.0f, finiteOr (values[i], 0.0f));

    width = juce::jlimit (0.0f, maxSize, finiteOr (width, 0.0f));
    height = juce::jlimit (0.0f, maxSize, finiteOr (height, 0.0f));
    scale = finiteOr (scale, 1.0f);
    if (scale <= 0.0f)
        scale = 1.0f;
    scale = juce::jmin (scale, maxScale);
    // A 3000 unit side at scale 2 would need 6000 pixels, so the scale drops to 4096 / 3000, about
    // 1.37. With both sides 0 the test fails, which keeps the division away from zero.
    if (const auto longest = juce::jmax (width, height); longest * scale > maxPixels)
        scale = maxPixels / longest;
}

int FilterVisualSnapshot::imageWidth() const noexcept { return imageSide (width, scale); }
int FilterVisualSnapshot::imageHeight() const noexcept { return imageSide (height, scale); }

FilterVisualBase::FilterVisualBase()
{
    for (auto* p : { &fillPath, &outlinePath, &extraPath, &glowEllipse })
        p->setUsingNonZeroWinding (true);
}

void FilterVisualBase::applySnapshot (const FilterVisualSnapshot& s)
{
    mainColour = s.mainColour;
    secondColour = s.secondColour;
    cutoff = s.values[0];
    resonance = s.values[1];
    resonanceNorm = resonance * 0.8333333f;
    paramA = s.values[2];
    paramB = s.values[3];
    paramC = s.values[4];
    paramD = s.values[5];
    bipolarD = paramD * 2.0f - 1.0f;
    areaWidth = s.width - 8.0f;
    areaHeight = s.height - 8.0f;
    halfWidth = areaWidth * 0.5f;
    halfHeight = areaHeight * 0.5f;

    glowEllipse.clear();
    glowEllipse.addEllipse (0.0f, 0.0f, s.width, s.height);

    // The outer point at x = -4 is the image's left edge once beginDraw has moved the origin, so a
    // width of 108 gives a radius of 54.
    gradient = juce::ColourGradient (mainColour.withAlpha (glowAlphas[0]), halfWidth, halfHeight,
                                     mainColour.withAlpha (glowAlphas[2]), -4.0f, halfHeight, true);
    gradient.addColour (0.8, mainColour.withAlpha (glowAlphas[1]));
}

void FilterVisualBase::beginDraw (juce::Graphics& g)
{
    // The ellipse is in whole-image coordinates, so the clip must be set before the origin moves.
    g.reduceClipRegion (glowEllipse);
    g.setOrigin (4, 4);
}

void FilterVisualBase::fillGlow (juce::Graphics& g)
{
    const auto fill = blendFillByC ? mainColour.interpolatedWith (secondColour, paramC) : mainColour;
    const int stops = juce::jmin (3, gradient.getNumColours());
    // The stop at 0.8 sorts between the two end colours, so stop i takes alpha i.
    for (int i = 0; i < stops; ++i)
        gradient.setColour (i, fill.withAlpha (glowAlphas[i]));

    if (fillPath.isEmpty() || g.isClipEmpty())
        return;
    g.setGradientFill (gradient);
    g.fillPath (fillPath);
}

void FilterVisualBase::fillOutline (juce::Graphics& g)
{
    if (outlinePath.isEmpty() || g.isClipEmpty())
        return;
    g.setColour (secondColourOutline && resonance > 1.0f ? secondColour : mainColour);
    g.fillPath (outlinePath);
}

void FilterVisualBase::endDraw (juce::Graphics& g)
{
    g.setOrigin (-4, -4);
}

void FilterVisualBase::draw (juce::Graphics& g)
{
    beginDraw (g);
    fillGlow (g);
    fillOutline (g);
    endDraw (g);
}
