#pragma once

#include <juce_graphics/juce_graphics.h>

/** Colours of one modulation slot in the modulation strip. */
struct ModulationSlotColourSet
{
    juce::Colour main, light, dark, text;
};

/** Per-slot colour sets of the modulation user interface; filled once by the editor. */
struct ModulationSlotColours
{
    juce::Colour background, outline;
    ModulationSlotColourSet slots[8];
    bool filled = false;
    juce::Array<juce::Colour> sourceColours, depthColours;
};
