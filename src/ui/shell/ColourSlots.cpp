/*
 * Keeps a component's cached slot colours in step with its own colour properties, so that painting
 * needs no lookup.
 */
#include "ui/shell/ColourSlots.h"

ColorSlotTable::ColorSlotTable (juce::Component* targetToUse)
{
    for (int g = 1; g <= ColourSlots::numGroups; ++g)
        for (int e = 1; e <= ColourSlots::entriesPerGroup; ++e)
        {
            auto& s = slots[(size_t) ColourSlots::indexFor (g, e)];
            s.target = targetToUse;
            s.colourId = ColourSlots::idFor (g, e);
        }
}

void ColorSlotTable::refreshAll()
{
    // The constructor gives every slot the same target, so the first answers for all.
    if (slots[0].target == nullptr)
        return;

    for (int g = 1; g <= ColourSlots::numGroups; ++g)
        refreshGroup (g);
}

void ColorSlotTable::refreshGroup (int group)
{
    for (int e = 1; e <= ColourSlots::entriesPerGroup; ++e)
    {
        auto& s = slots[(size_t) ColourSlots::indexFor (group, e)];
        // findColour prefers the target's own colour to the look-and-feel's, so one given through
        // setSlotColour survives later refreshes.
        const auto colour = s.target->findColour (s.colourId, false);
        s.target->setColour (s.colourId, colour);
        s.colour = colour;
    }
}

void ColorSlotTable::setSlotColour (int group, int entry, juce::Colour colour)
{
    const auto i = ColourSlots::indexFor (group, entry);
    if (i < 0)
        return;

    auto& s = slots[(size_t) i];
    if (s.target == nullptr)
        return;

    s.target->setColour (s.colourId, colour);
    s.colour = colour;
}
