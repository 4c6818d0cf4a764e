#pragma once

#include "params/ModulationSlotColours.h"

class VelaLnF;

/** The highlight of a slot colour: the look-and-feel's brightening, made opaque when the colour had
    any alpha and left fully transparent otherwise. */
juce::Colour slotHighlight (const VelaLnF& lnf, juce::Colour colour);

/** Fills an instance's modulation colours from a look-and-feel (only the first call sets colours). */
void fillSlotColours (ModulationSlotColours& colours, const VelaLnF& lnf);
