/*
 * Supplies an instance's slot colours from the look-and-feel through two callbacks, one finding a
 * colour by id and one deriving its highlight.
 */
#include "ui/modulation/SlotColourFill.h"

#include "ui/shell/VelaLnF.h"

juce::Colour slotHighlight (const VelaLnF& lnf, juce::Colour colour)
{
    return lnf.brightenColour (colour).withAlpha (colour.getAlpha() != 0 ? (juce::uint8) 255 : (juce::uint8) 0);
}

void fillSlotColours (ModulationSlotColours& colours, const VelaLnF& lnf)
{
    colours.fill ([&lnf] (int id) { return lnf.findColour (id); },
                  [&lnf] (juce::Colour c) { return slotHighlight (lnf, c); });
}
