#pragma once

#include "params/ModulationSlotColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <initializer_list>

/** The fills of an envelope curve editor in its slot's colours: the area under the curve and four
    stroke styles per segment (dimmed while the segment's value is 0, brighter while hovered). */
struct EnvelopeCurveStyle
{
    /** Vertical gradients over a height h from the slot's colour lists and the background colour. */
    void build (const ModulationSlotColours& colours, int slotIndex, float h);

    /** The stroke of one segment. */
    const juce::ColourGradient& segmentStyle (bool hovered, bool nonZero) const noexcept
    {
        return segmentStyles[(size_t) ((hovered ? 1 : 0) + (nonZero ? 2 : 0))];
    }

    struct Segment
    {
        const juce::Path& path;
        bool hovered, nonZero;
    };

    /** Fills outline with the area gradient, then strokes the segments in the given order. */
    void paint (juce::Graphics& g, const juce::Path& outline, std::initializer_list<Segment> segments, float lineThickness) const;

    std::array<juce::ColourGradient, 4> segmentStyles;
    juce::ColourGradient areaFill;
};
