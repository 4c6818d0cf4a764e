#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>
#include <vector>

/** Colours of one modulation slot. The two lists hold the normal colour [0] and its highlight [1];
    panel gradients run from primary at the top to secondary at the bottom. */
struct ModulationSlotColourSet
{
    /** Transparent colours throughout; every list has its two entries. */
    ModulationSlotColourSet() = default;

    /** Twelve colours: primary pair, secondary pair, depth colours 1-3, depth pair, depth colour 4,
        meter pair. The tenth argument is stored before the two lists that follow it in the order. */
    ModulationSlotColourSet (juce::Colour p0, juce::Colour p1, juce::Colour s0, juce::Colour s1, juce::Colour d1,
                             juce::Colour d2, juce::Colour d3, juce::Colour pair0, juce::Colour pair1, juce::Colour d4,
                             juce::Colour meter0, juce::Colour meter1)
        : primary { p0, p1 }, secondary { s0, s1 }, depthColour1 (d1), depthColour2 (d2), depthColour3 (d3),
          depthColour4 (d4), depthPair { pair0, pair1 }, meterColours { meter0, meter1 }
    {
    }

    bool operator== (const ModulationSlotColourSet& o) const
    {
        return primary == o.primary && secondary == o.secondary && depthColour1 == o.depthColour1
               && depthColour2 == o.depthColour2 && depthColour3 == o.depthColour3 && depthColour4 == o.depthColour4
               && depthPair == o.depthPair && meterColours == o.meterColours;
    }
    bool operator!= (const ModulationSlotColourSet& o) const { return ! (*this == o); }

    std::vector<juce::Colour> primary = std::vector<juce::Colour> (2);
    std::vector<juce::Colour> secondary = std::vector<juce::Colour> (2);
    juce::Colour depthColour1, depthColour2, depthColour3, depthColour4;
    std::vector<juce::Colour> depthPair = std::vector<juce::Colour> (2);
    std::vector<juce::Colour> meterColours = std::vector<juce::Colour> (2);
};

/** The per-instance colours of the modulation user interface: five colours shared by all slots and
    one set per slot, filled once from the look-and-feel by the first editor and read-only after. */
struct ModulationSlotColours
{
    static constexpr int numSlots = 8;

    /** Look-and-feel colour ids of each slot's set, in constructor order without the two highlights:
        primary, secondary, depth 1-3, depth pair, depth 4, meter pair. */
    static constexpr std::array<std::array<int, 10>, numSlots> slotColourIds { {
        { 0x2222007, 0x2223001, 0x2222008, 0x2222009, 0x2222010, 0x2222012, 0x2223005, 0x2223009, 0x2223010, 0x2223011 },
        { 0x2222013, 0x2223002, 0x2222014, 0x2222015, 0x2222016, 0x2222018, 0x2223006, 0x2223012, 0x2223013, 0x2223014 },
        { 0x2222019, 0x2223003, 0x2222020, 0x2222021, 0x2222022, 0x2222024, 0x2223007, 0x2223015, 0x2223016, 0x2223017 },
        { 0x2222025, 0x2223004, 0x2222026, 0x2222027, 0x2222028, 0x2222030, 0x2223008, 0x2223018, 0x2223019, 0x2223020 },
        { 0x2304001, 0x2304002, 0x2304003, 0x2304004, 0x2304005, 0x2304006, 0x2304007, 0x2304008, 0x2304009, 0x2304010 },
        { 0x2304011, 0x2304012, 0x2304013, 0x2304014, 0x2304015, 0x2304016, 0x2304017, 0x2304018, 0x2304019, 0x2304020 },
        { 0x2304021, 0x2304022, 0x2304023, 0x2304024, 0x2304025, 0x2304026, 0x2304027, 0x2304028, 0x2304029, 0x2304030 },
        { 0x2304031, 0x2304032, 0x2304033, 0x2304034, 0x2304035, 0x2304036, 0x2304037, 0x2304038, 0x2304039, 0x2304040 },
    } };

    juce::Colour backgroundColour, primaryColour, accentColour, trackColour, popupBackgroundColour;
    std::vector<ModulationSlotColourSet> slotSets;
    bool filled = false;
    std::vector<juce::Colour> gradientColours, popupGradientColours;
    float fadeAlpha = 0.25f;
    bool usePopupGradient = true;

    using ColourLookup = std::function<juce::Colour (int colourId)>;
    using Highlight = std::function<juce::Colour (juce::Colour)>;

    /** Fills the record from a colour table on its first call; later calls only reset fadeAlpha and
        usePopupGradient, so reopened editors keep the colours they first had. */
    void fill (const ColourLookup& colourOf, const Highlight& highlight)
    {
        if (! filled)
        {
            primaryColour = colourOf (0x2222000);
            accentColour = colourOf (0x2331003);
            trackColour = colourOf (0x2222001);
            popupGradientColours = { colourOf (0x2222002), colourOf (0x2222003), colourOf (0x2222003) };
            gradientColours = { colourOf (0x2222004), colourOf (0x2222005) };
            backgroundColour = colourOf (0x3000000);
            popupBackgroundColour = colourOf (0x2222006);

            slotSets.clear();
            for (const auto& ids : slotColourIds)
            {
                const auto p = colourOf (ids[0]), s = colourOf (ids[1]);
                slotSets.emplace_back (p, highlight (p), s, highlight (s), colourOf (ids[2]), colourOf (ids[3]),
                                       colourOf (ids[4]), colourOf (ids[5]), colourOf (ids[6]), colourOf (ids[7]),
                                       colourOf (ids[8]), colourOf (ids[9]));
            }
            filled = true;
        }
        fadeAlpha = 0.25f;
        usePopupGradient = true;
    }

    /** Slot k's set; a set of transparent colours for a slot without one (nothing is drawn with it). */
    const ModulationSlotColourSet& setFor (int slot) const noexcept
    {
        static const ModulationSlotColourSet none;
        return slot >= 0 && (size_t) slot < slotSets.size() ? slotSets[(size_t) slot] : none;
    }
};
