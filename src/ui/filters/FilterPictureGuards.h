#pragma once

#include "ui/filters/FilterVisualBase.h"

#include <cmath>

namespace FilterPicture
{
/** Whether the snapshot fields can be drawn from: a drawing area of some size and every value finite.
    The painter sanitises its snapshots; this keeps a picture fed any other way from building paths
    out of NaNs or dividing by a zero width. */
inline bool canDraw (const FilterVisualBase& v) noexcept
{
    for (const float x : { v.cutoff, v.resonance, v.resonanceNorm, v.paramA, v.paramB, v.paramC, v.paramD,
                           v.bipolarD, v.areaWidth, v.areaHeight, v.halfWidth, v.halfHeight })
        if (! std::isfinite (x))
            return false;
    return v.areaWidth > 0.0f && v.areaHeight > 0.0f;
}

/** A colour with alpha x clamped to 0..1. */
inline juce::Colour withAlpha (juce::Colour c, float x) noexcept
{
    return c.withAlpha (juce::jlimit (0.0f, 1.0f, x));
}

/** Replaces a gradient's stops; positions are clamped to 0..1. */
inline void setStops (juce::ColourGradient& g, std::initializer_list<std::pair<float, juce::Colour>> stops)
{
    g.clearColours();
    for (const auto& [position, colour] : stops)
        g.addColour (juce::jlimit (0.0, 1.0, (double) position), colour);
}

/** Stops of the base glow, in the picture's main colour (what the base draw does before filling). */
inline void setGlowStops (juce::ColourGradient& g, juce::Colour c)
{
    constexpr juce::uint8 alphas[] = { 0x26, 0x1a, 0x0a };
    const int n = juce::jmin (3, g.getNumColours());
    for (int i = 0; i < n; ++i)
        g.setColour (i, c.withAlpha (alphas[i]));
}

/** A table row from a display value: truncated and kept inside the table (0 for a non-finite value). */
inline int tableIndex (float v, int size) noexcept
{
    return std::isfinite (v) ? (int) juce::jlimit (0.0f, (float) (size - 1), v) : 0;
}
} // namespace FilterPicture
