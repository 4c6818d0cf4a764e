#pragma once

#include "ui/shell/ColourSlots.h"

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

/** The rounded option and preference buttons: fill, 1 px outline and marker dot, with an off/on
    colour pair for fill (6.2, 1.1 at alpha 0x0f) and outline (5.2, 5.1). */
struct RoundButtonShapes
{
    void layOut (const ColorSlotTable& slots, float w, float h, float corner)
    {
        fillColours[0] = slots.get (6, 2);
        fillColours[1] = slots.get (1, 1).withAlpha ((juce::uint8) 0x0f);
        outlineColours[0] = slots.get (5, 2);
        outlineColours[1] = slots.get (5, 1);
        fillPath.clear();
        fillPath.addRoundedRectangle (0.0f, 0.0f, w, h, corner);
        outlinePath = roundedOutline (w, h, corner);
        markerPath = markerDot (h);
    }

    void paintFrame (juce::Graphics& g, bool fillOn, bool outlineOn) const
    {
        g.setColour (fillColours[fillOn ? 1 : 0]);
        g.fillPath (fillPath);
        g.setColour (outlineColours[outlineOn ? 1 : 0]);
        g.fillPath (outlinePath);
    }

    juce::Path fillPath, outlinePath, markerPath;
    juce::Colour fillColours[2], outlineColours[2];
};
} // namespace settingsdrawing
