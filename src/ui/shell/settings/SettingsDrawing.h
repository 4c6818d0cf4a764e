#pragma once

#include <juce_graphics/juce_graphics.h>

/** Shapes the rounded preference buttons share. */
namespace settingsdrawing
{
/** The 1 px outline of a w x h rounded button, stroked into a path to fill. */
inline juce::Path roundedOutline (float w, float h, float corner)
{
    juce::Path outline;
    outline.addRoundedRectangle (0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), corner);
    juce::Path stroke;
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (stroke, outline);
    return stroke;
}

/** The 4 x 4 dot centred in the left h x h square. */
inline juce::Path markerDot (float h)
{
    juce::Path dot;
    dot.addEllipse ((h - 4.0f) / 2.0f, (h - 4.0f) / 2.0f, 4.0f, 4.0f);
    return dot;
}
} // namespace settingsdrawing
