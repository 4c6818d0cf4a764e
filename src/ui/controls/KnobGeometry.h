#pragma once

#include "ui/controls/ControlDrawing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

/** Small pieces the filter-panel knobs share. Angles follow JUCE's arcs: 0 at twelve o'clock,
    growing clockwise, in radians. */
namespace knobs
{
/** The point at angle a and radius r around c (y pointing down). */
inline juce::Point<float> pointAt (juce::Point<float> c, float r, float a) noexcept
{
    return { c.x + r * std::sin (a), c.y - r * std::cos (a) };
}

/** A 270-degree sweep: 0 at half past seven, 0.5 straight up, 1 at half past four. */
inline float sweepAngle (float position) noexcept
{
    return -0.75f * juce::MathConstants<float>::pi + 1.5f * juce::MathConstants<float>::pi * position;
}

/** x / top limited to 0..1; anything not finite (or a top that is not above 0) reads 0. */
inline float positionOf (float x, float top) noexcept
{
    const float p = top > 0.0f ? x / top : 0.0f;
    return std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, p) : 0.0f;
}

/** Each RGB channel lifted 2/7 of the way to white (truncated), alpha kept. */
inline juce::Colour liftedTowardWhite (juce::Colour c) noexcept
{
    const auto lift = [] (juce::uint8 x) { return (juce::uint8) (int) (255.0f - (255.0f - (float) x) * 5.0f / 7.0f); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

/** Each RGB channel scaled by 5/7 (truncated), alpha kept. */
inline juce::Colour darkenedFiveSevenths (juce::Colour c) noexcept
{
    const auto dim = [] (juce::uint8 x) { return (juce::uint8) (int) ((float) x * 5.0f / 7.0f); };
    return juce::Colour (dim (c.getRed()), dim (c.getGreen()), dim (c.getBlue()), c.getAlpha());
}
} // namespace knobs
