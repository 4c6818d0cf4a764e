#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The editor's colour scheme: 22 groups of 6 numbered slots, each a JUCE colour id whose colour a
    palette writes into the look-and-feel. Slot g.e (g 1..22, e 1..6) has id 0x09900000 + g * 0x1000 + e. */
namespace ColourSlots
{
constexpr int numGroups = 22;
constexpr int entriesPerGroup = 6;
constexpr int numSlots = numGroups * entriesPerGroup; // 132
constexpr int firstId = 0x09901001;
constexpr int lastId = 0x09916006;

/** Shown for any slot asked for outside the 22 x 6 table: loud, so a wrong id is seen at once. */
constexpr juce::uint32 fallbackArgb = 0xffff00ff;

constexpr bool isValid (int group, int entry) noexcept
{
    return group >= 1 && group <= numGroups && entry >= 1 && entry <= entriesPerGroup;
}

constexpr int idFor (int group, int entry) noexcept
{
    return 0x09900000 + group * 0x1000 + entry;
}

/** Table position of slot g.e (0..131), or -1 outside the table. */
constexpr int indexFor (int group, int entry) noexcept
{
    return isValid (group, entry) ? (group - 1) * entriesPerGroup + (entry - 1) : -1;
}

/** Table position of a colour id, or -1 when the id is not a slot id. */
constexpr int indexForId (int colourId) noexcept
{
    return indexFor ((colourId - 0x09900000) / 0x1000, (colourId - 0x09900000) % 0x1000);
}

constexpr bool isSlotId (int colourId) noexcept
{
    return colourId >= firstId && colourId <= lastId && indexForId (colourId) >= 0;
}
} // namespace ColourSlots

/** One cached slot colour. */
struct ColorSlot
{
    juce::Component* target = nullptr; // the component whose colour property the slot reads and writes
    juce::Colour colour;               // transparent until the first refresh or write
    int colourId = 0;
};

/** The 132 slot colours of one component (or of a palette, with no target), group-major. Paint code
    reads cached colours; refreshAll copies the look-and-feel's colours in at layout time. */
class ColorSlotTable
{
public:
    explicit ColorSlotTable (juce::Component* target);

    /** Reads every slot through the target's findColour and stores it as the target's own colour. */
    void refreshAll();

    /** Gives this table's owner its own colour for one slot (no-op without a target or outside the table). */
    void setSlotColour (int group, int entry, juce::Colour colour);

    /** Cached colour of slot g.e; the fallback colour outside the table. */
    juce::Colour get (int group, int entry) const noexcept
    {
        const auto i = ColourSlots::indexFor (group, entry);
        return i >= 0 ? slots[(size_t) i].colour : juce::Colour (ColourSlots::fallbackArgb);
    }

    const ColorSlot& slot (int index) const noexcept { return slots[(size_t) index]; }
    ColorSlot& slot (int index) noexcept { return slots[(size_t) index]; }
    static constexpr int size() noexcept { return ColourSlots::numSlots; }

private:
    void refreshGroup (int group);

    std::array<ColorSlot, ColourSlots::numSlots> slots;

    JUCE_DECLARE_NON_COPYABLE (ColorSlotTable)
};

/** A component that caches its slot colours: refresh at the start of resized, paint from the cache. */
class BaseColoredComponent : public juce::Component
{
public:
    BaseColoredComponent() : colourSlots (this) {}
    ~BaseColoredComponent() override = default;

    ColorSlotTable colourSlots;
};
