#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The modulation strip's skin: two colour lists, entry k for modulation slot k. */
class ModSlotSkin
{
public:
    virtual ~ModSlotSkin() = default;

    void addSlotColour (juce::Colour first, juce::Colour second);

    /** Adds the eight default slot colours (the same colour in both lists). */
    virtual void loadDefaults();

    /** Slot k's colours; magenta for a slot that has none. */
    juce::Colour slotColour (int slot) const noexcept { return lookup (slotColours, slot); }
    juce::Colour secondSlotColour (int slot) const noexcept { return lookup (secondSlotColours, slot); }
    int getColourCount() const noexcept { return colourCount; }

private:
    juce::Colour lookup (const std::vector<juce::Colour>& list, int slot) const noexcept;

    std::vector<juce::Colour> slotColours, secondSlotColours;
    int colourCount = 0;
};

/** The product's modulation skin, shared per process; it holds the default colours from the start. */
class MyModSlotSkin : public ModSlotSkin
{
public:
    MyModSlotSkin() { loadDefaults(); }
};
