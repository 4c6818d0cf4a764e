/*
 * Checks a skin's two parallel colour lists: loadDefaults() fills both with the same eight
 * colours, addSlotColour() appends one colour to each, and an index past the end reads as opaque
 * magenta.
 */
#include "ui/modulation/ModSlotSkin.h"

#include <gtest/gtest.h>

TEST (ModSlotSkin, DefaultsFillBothListsAndMissingSlotsReadMagenta)
{
    const juce::uint32 defaults[] = { 0xfffa7481, 0xfffac074, 0xffdbfa73, 0xff81fa74,
                                      0xff74fac0, 0xff7481fa, 0xffc074fa, 0xfffa74db };
    ModSlotSkin skin;
    skin.loadDefaults();
    ASSERT_EQ (skin.getColourCount(), 8);
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ (skin.slotColour (k).getARGB(), defaults[k]) << k;
        EXPECT_EQ (skin.secondSlotColour (k).getARGB(), defaults[k]) << k;
    }

    ModSlotSkin five;
    for (int k = 0; k < 5; ++k)
        five.addSlotColour (juce::Colour (defaults[k]), juce::Colours::black);
    EXPECT_EQ (five.getColourCount(), 5);
    EXPECT_EQ (five.secondSlotColour (4), juce::Colours::black);
    // Five added pairs leave indices 5 to 7 past the end of both lists.
    for (int k = 5; k < 8; ++k)
    {
        EXPECT_EQ (five.slotColour (k).getARGB(), 0xffff00ffu) << k;
        EXPECT_EQ (five.secondSlotColour (k).getARGB(), 0xffff00ffu) << k;
    }
}
