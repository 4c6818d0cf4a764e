/*
 * Checks the colour sets that fillSlotColours reads from the look-and-feel, sampled at slot 5, and
 * the highlight that slotHighlight derives from a base colour.
 */
#include "ui/modulation/SlotColourFill.h"
#include "ui/shell/MyLnF.h"

#include <gtest/gtest.h>

TEST (SlotColourFill, SetsComeFromTheLookAndFeelWithOpaqueHighlights)
{
    MyLnF lnf;
    ModulationSlotColours colours;
    fillSlotColours (colours, lnf);

    ASSERT_EQ (colours.slotSets.size(), 8u);
    EXPECT_EQ (colours.trackColour, lnf.findColour (0x2222001));
    const auto& set = colours.slotSets[5];
    EXPECT_EQ (set.primary[0], lnf.findColour (0x2304011));
    EXPECT_EQ (set.secondary[0], lnf.findColour (0x2304012));
    EXPECT_EQ (set.meterColours[1], lnf.findColour (0x2304020));
    EXPECT_EQ (set.primary[1], slotHighlight (lnf, set.primary[0]));

    struct Case
    {
        juce::uint32 argb;
        juce::uint8 alpha;
    };
    // An alpha of 1 is already raised to 255, but 0 stays 0, so an invisible colour gets no
    // visible highlight.
    const Case cases[] = { { 0xff3366aa, 255 }, { 0x663366aa, 255 }, { 0x013366aa, 255 }, { 0x003366aa, 0 } };
    for (const auto& c : cases)
    {
        const auto h = slotHighlight (lnf, juce::Colour (c.argb));
        EXPECT_EQ (h.getAlpha(), c.alpha) << std::hex << c.argb;
        // For 3366aa, saturation goes from about 0.54 to 0.43 and lightness from 0.43 to 0.52; the
        // tolerance absorbs 8-bit rounding.
        EXPECT_NEAR (h.getSaturationHSL(), juce::Colour (c.argb).getSaturationHSL() * 0.8f, 0.02f);
        EXPECT_NEAR (h.getLightness(), juce::jmin (1.0f, juce::Colour (c.argb).getLightness() * 1.2f), 0.02f);
    }
}
