/*
 * Checks how a colour set distributes its twelve constructor arguments, and how the slot colours
 * are built from two callbacks, one turning an id into a colour and one deriving a highlight. The
 * callbacks used here keep the id readable in the colour, so each expected value shows which id
 * must have been looked up. The first fill builds the sets; a later fill keeps the colours but
 * writes the fade alpha again.
 */
#include "params/ModulationSlotColours.h"

#include <gtest/gtest.h>

namespace
{
// Every id gets a distinct opaque colour; the highlight used here flips the low byte so it is traceable.
juce::Colour colourOf (int id) { return juce::Colour ((juce::uint32) (0xff000000u | (juce::uint32) id)); }
// Alpha is untouched, so the highlight stays opaque: id 0x2222007 gives 0xff222007, and its
// highlight is 0xff2220f8.
juce::Colour highlight (juce::Colour c) { return juce::Colour (c.getARGB() ^ 0xffu); }
} // namespace

TEST (ModulationSlotColourSet, TwelveArgumentsLandInTheirMembersAndCopiesCompareEqual)
{
    // The values run from 0xff000100 to 0xff00010b, so two swapped arguments cannot compare equal.
    juce::Colour c[12];
    for (int i = 0; i < 12; ++i)
        c[i] = juce::Colour ((juce::uint32) (0xff000100u + (juce::uint32) i));

    const ModulationSlotColourSet set (c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]);
    EXPECT_EQ (set.primary, (std::vector<juce::Colour> { c[0], c[1] }));
    EXPECT_EQ (set.secondary, (std::vector<juce::Colour> { c[2], c[3] }));
    EXPECT_EQ (set.depthColour1, c[4]);
    EXPECT_EQ (set.depthColour2, c[5]);
    EXPECT_EQ (set.depthColour3, c[6]);
    EXPECT_EQ (set.depthPair, (std::vector<juce::Colour> { c[7], c[8] }));
    EXPECT_EQ (set.depthColour4, c[9]) << "the tenth argument is the fourth single colour";
    EXPECT_EQ (set.meterColours, (std::vector<juce::Colour> { c[10], c[11] }));

    const ModulationSlotColourSet copy (set);
    EXPECT_EQ (copy, set);
    // Changes a single entry of the last member, which shows that the comparison looks inside the
    // vectors and goes as far as the end of the set.
    ModulationSlotColourSet changed (set);
    changed.meterColours[1] = c[0];
    EXPECT_NE (changed, set);
}

TEST (ModulationSlotColours, FirstFillBuildsEightSetsFromTheColourTableAndLaterFillsKeepThem)
{
    ModulationSlotColours colours;
    // Both settings start away from what fill writes, so the checks below can only pass if fill
    // sets them.
    colours.fadeAlpha = 0.0f;
    colours.usePopupGradient = false;
    colours.fill (colourOf, highlight);

    EXPECT_TRUE (colours.filled);
    EXPECT_EQ (colours.primaryColour, colourOf (0x2222000));
    EXPECT_EQ (colours.accentColour, colourOf (0x2331003));
    EXPECT_EQ (colours.trackColour, colourOf (0x2222001));
    EXPECT_EQ (colours.backgroundColour, colourOf (0x3000000));
    EXPECT_EQ (colours.popupBackgroundColour, colourOf (0x2222006));
    EXPECT_EQ (colours.gradientColours, (std::vector<juce::Colour> { colourOf (0x2222004), colourOf (0x2222005) }));
    EXPECT_EQ (colours.popupGradientColours,
               (std::vector<juce::Colour> { colourOf (0x2222002), colourOf (0x2222003), colourOf (0x2222003) }));
    EXPECT_FLOAT_EQ (colours.fadeAlpha, 0.25f);
    EXPECT_TRUE (colours.usePopupGradient);

    ASSERT_EQ (colours.slotSets.size(), 8u);
    // Takes ten ids in constructor order; the two highlights are derived from p and s, which makes
    // up the twelve colours.
    const auto expected = [] (int p, int s, int d1, int d2, int d3, int pair0, int pair1, int d4, int m0, int m1)
    {
        return ModulationSlotColourSet (colourOf (p), highlight (colourOf (p)), colourOf (s), highlight (colourOf (s)),
                                        colourOf (d1), colourOf (d2), colourOf (d3), colourOf (pair0), colourOf (pair1),
                                        colourOf (d4), colourOf (m0), colourOf (m1));
    };
    // Slot 0 draws on two id runs, and its depth pair straddles them: 0x2222012, then 0x2223005.
    // Id 0x2222011 is passed over, as 0x2222029 is in slot 3.
    EXPECT_EQ (colours.slotSets[0], expected (0x2222007, 0x2223001, 0x2222008, 0x2222009, 0x2222010, 0x2222012,
                                              0x2223005, 0x2223009, 0x2223010, 0x2223011));
    EXPECT_EQ (colours.slotSets[3], expected (0x2222025, 0x2223004, 0x2222026, 0x2222027, 0x2222028, 0x2222030,
                                              0x2223008, 0x2223018, 0x2223019, 0x2223020));
    EXPECT_EQ (colours.slotSets[4], expected (0x2304001, 0x2304002, 0x2304003, 0x2304004, 0x2304005, 0x2304006,
                                              0x2304007, 0x2304008, 0x2304009, 0x2304010));
    // Here the ids of a slot are consecutive and count in decimal digits, so 0x2304010 follows
    // 0x2304009. Slot 7 starts thirty after slot 4, at 0x2304031.
    EXPECT_EQ (colours.slotSets[7], expected (0x2304031, 0x2304032, 0x2304033, 0x2304034, 0x2304035, 0x2304036,
                                              0x2304037, 0x2304038, 0x2304039, 0x2304040));
    for (const auto& set : colours.slotSets)
    {
        EXPECT_EQ (set.primary[1], highlight (set.primary[0]));
        EXPECT_EQ (set.secondary[1], highlight (set.secondary[0]));
    }

    // A reopened editor with another colour table appends nothing and changes no colour.
    const auto before = colours.slotSets;
    colours.fadeAlpha = 0.5f;
    // Red for every id: a set that was rebuilt or appended would differ from the copy taken
    // before.
    colours.fill ([] (int) { return juce::Colours::red; }, highlight);
    EXPECT_EQ (colours.slotSets, before);
    EXPECT_EQ (colours.primaryColour, colourOf (0x2222000));
    EXPECT_FLOAT_EQ (colours.fadeAlpha, 0.25f);
}

TEST (ModulationSlotColours, SlotWithoutASetReadsTransparentPairs)
{
    ModulationSlotColours colours;
    colours.fill (colourOf, highlight);
    // With eight sets, -1 and 8 are the nearest indices outside the range on either side.
    for (int slot : { -1, 8, 1000 })
    {
        const auto& set = colours.setFor (slot);
        // The size has to be asserted first, because the checks below read element 1.
        ASSERT_EQ (set.primary.size(), 2u);
        ASSERT_EQ (set.meterColours.size(), 2u);
        EXPECT_TRUE (set.primary[1].isTransparent());
        EXPECT_TRUE (set.depthColour4.isTransparent());
    }
    // Compares addresses: a valid slot yields a reference to the stored set, not a copy, so it
    // lasts only as long as the vector keeps its elements in place.
    EXPECT_EQ (&colours.setFor (2), &colours.slotSets[2]);
}
