/*
 * Prepares an envelope editor's gradients ahead of time, so that painting only picks among them by
 * hover and value state. build has to run before paint, and again whenever the height or the
 * slot's colours change.
 */
#include "ui/modulation/EnvelopeCurveStyle.h"

namespace
{
juce::ColourGradient vertical (juce::Colour top, juce::Colour bottom, float h)
{
    return juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, h, false);
}

juce::Colour brightnessTimes (juce::Colour c, float factor)
{
    return c.withBrightness (juce::jmin (1.0f, c.getBrightness() * factor));
}
} // namespace

void EnvelopeCurveStyle::build (const ModulationSlotColours& colours, int slotIndex, float h)
{
    const auto& set = colours.setFor (slotIndex);
    const auto p0 = set.primary[0], p1 = set.primary[1], q0 = set.secondary[0], q1 = set.secondary[1];
    const auto background = colours.backgroundColour;

    areaFill = vertical (p0.withAlpha ((juce::uint8) 76), q0.withAlpha ((juce::uint8) 0), h);
    // About 15% slot colour over the background, halved again towards the bottom. The hovered
    // variant multiplies the brightness of this mix and caps it at 1: times 1.75, 0.4 becomes 0.7
    // and 0.6 becomes 1.
    const auto faded = p0.interpolatedWith (background, 0.85f);
    segmentStyles[0] = vertical (faded, faded.interpolatedWith (background, 0.5f), h);
    segmentStyles[1] = vertical (brightnessTimes (faded, 1.75f), brightnessTimes (faded, 1.25f), h);
    segmentStyles[2] = vertical (p0, q0, h);
    segmentStyles[3] = vertical (p1, q1, h);
}

void EnvelopeCurveStyle::paint (juce::Graphics& g, const juce::Path& outline, std::initializer_list<Segment> segments,
                                float lineThickness) const
{
    g.setGradientFill (areaFill);
    g.fillPath (outline);
    const juce::PathStrokeType stroke (lineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    for (const auto& s : segments)
    {
        g.setGradientFill (segmentStyle (s.hovered, s.nonZero));
        g.strokePath (s.path, stroke);
    }
}
