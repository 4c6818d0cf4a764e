/*
 * Turns the pointer entering or leaving a modulation slot into lit or unlit modulation buttons.
 * Entering sets the highlight of every registered button from reaches(), so it also clears buttons
 * the slot does not modulate; leaving clears them all. The set holds plain pointers, so a button
 * must be removed before it is destroyed.
 */
#include "ui/modulation/ModulationHighlighter.h"

#include "ui/modulation/ModulationButton.h"

namespace
{
const juce::Identifier slotProperty ("slot");
}

int ModulationHighlighter::findSlotIndex (juce::Component* c)
{
    for (; c != nullptr; c = c->getParentComponent())
        if (const auto* v = c->getProperties().getVarPointer (slotProperty))
            return (int) *v;
    return -1;
}

bool ModulationHighlighter::reaches (const ModulationButton& b, int slot)
{
    if (slot < 0 || (size_t) slot >= b.bars.size())
        return false;
    const auto& bar = b.bars[(size_t) slot];
    // A NaN depth compares unequal to 0, so it counts as reaching.
    return bar.active && (bar.depthLeft != 0.0f || (*bar.stereoMode == 2.0 && bar.depthRight != 0.0f));
}

void ModulationHighlighter::mouseEnter (const juce::MouseEvent& e)
{
    const int slot = findSlotIndex (e.eventComponent);
    if (slot < 0)
        return;
    for (auto* b : registered)
    {
        const int lit = reaches (*b, slot) ? 1 : 0;
        // Only a button whose state changes is repainted.
        if (b->highlighted != lit)
        {
            b->highlighted = lit;
            b->repaint();
        }
    }
}

void ModulationHighlighter::mouseExit (const juce::MouseEvent& e)
{
    if (findSlotIndex (e.eventComponent) < 0)
        return;
    for (auto* b : registered)
        if (b->highlighted != 0)
        {
            b->highlighted = 0;
            b->repaint();
        }
}
