#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

/** Colours of one modulation slot. The two lists hold the normal colour [0] and the highlighted
    one [1]; panel gradients run from primary at the top to secondary at the bottom. */
struct ModulationSlotColourSet
{
    ModulationSlotColourSet() = default;
    /** Twelve colours: primary pair, secondary pair, depth colours 1-3, depth pair, depth colour 4, meter pair. */
    ModulationSlotColourSet (juce::Colour p0, juce::Colour p1, juce::Colour s0, juce::Colour s1, juce::Colour d1,
                             juce::Colour d2, juce::Colour d3, juce::Colour pair0, juce::Colour pair1, juce::Colour d4,
                             juce::Colour meter0, juce::Colour meter1)
        : primary { p0, p1 }, secondary { s0, s1 }, depthColour1 (d1), depthColour2 (d2), depthColour3 (d3),
          depthColour4 (d4), depthPair { pair0, pair1 }, meterColours { meter0, meter1 }
    {
    }

    std::array<juce::Colour, 2> primary, secondary;
    juce::Colour depthColour1, depthColour2, depthColour3, depthColour4;
    std::array<juce::Colour, 2> depthPair, meterColours;
};

/** Per-slot colour sets of the modulation user interface; filled once by the editor. */
struct ModulationSlotColours
{
    juce::Colour backgroundColour, primaryColour, accentColour, trackColour, popupBackgroundColour;
    std::vector<ModulationSlotColourSet> slotSets;
    bool filled = false;
    std::vector<juce::Colour> gradientColours, popupGradientColours;
    float fadeAlpha = 0.2f;
    bool usePopupGradient = false;

    /** Slot k's set; a set of transparent colours for a slot without one (nothing is drawn with it). */
    const ModulationSlotColourSet& setFor (int slot) const noexcept
    {
        static const ModulationSlotColourSet none;
        return slot >= 0 && (size_t) slot < slotSets.size() ? slotSets[(size_t) slot] : none;
    }
};
