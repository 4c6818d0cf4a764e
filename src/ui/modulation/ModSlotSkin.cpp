#include "ui/modulation/ModSlotSkin.h"

#include "ui/shell/ColourSlots.h"
#include "ui/shell/PaletteColours.h"

// Holds a colour pair per modulation slot; both lists and the count grow together, so one slot
// number finds both entries.
void ModSlotSkin::addSlotColour (juce::Colour first, juce::Colour second)
{
    slotColours.push_back (first);
    secondSlotColours.push_back (second);
    ++colourCount;
}

void ModSlotSkin::loadDefaults()
{
    // Appends, so colours added earlier keep the lower slot numbers.
    for (auto c : Palette::ModSkin::slotColours)
        addSlotColour (juce::Colour (c), juce::Colour (c));
}

juce::Colour ModSlotSkin::lookup (const std::vector<juce::Colour>& list, int slot) const noexcept
{
    if (slot < 0 || slot >= colourCount || (size_t) slot >= list.size())
        return juce::Colour (ColourSlots::fallbackArgb);
    return list[(size_t) slot];
}
