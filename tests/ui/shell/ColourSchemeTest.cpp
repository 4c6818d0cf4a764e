/*
 * Checks the numbered colour slots, the palette that fills them and the look-and-feel that hands
 * them out. A component's slot table starts transparent and copies colours from its look-and-feel
 * on the first refreshAll(); after that it keeps its copies. Probe counts the notifications this
 * causes, which separates a real write from an ignored one. The remaining tests compare the base
 * palette and the finished scheme with fixed values, and check colour brightening and the icon
 * list.
 */
#include "ui/shell/MyLnF.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
juce::uint32 argbOf (const juce::LookAndFeel& lnf, int id)
{
    return lnf.findColour (id).getARGB();
}

/** A component that sees only the given look-and-feel. */
struct Probe : BaseColoredComponent
{
    int changes = 0;
    // JUCE calls this when a component's own colour changes and also when its look-and-feel is
    // replaced, so the count can include more than slot writes.
    void colourChanged() override { ++changes; }
};
} // namespace

TEST (ColourSlots, IdsCountAndTablePositions)
{
    EXPECT_EQ (ColourSlots::numSlots, 132);
    // The group is placed twelve bits up and the element in the lowest digit, so group 11 gives
    // b001 and group 22, element 6 gives 16006 after the common 099 prefix.
    EXPECT_EQ (ColourSlots::idFor (1, 1), 0x09901001);
    EXPECT_EQ (ColourSlots::idFor (11, 1), 0x0990b001);
    EXPECT_EQ (ColourSlots::idFor (22, 6), 0x09916006);

    ColorSlotTable table (nullptr);
    std::set<int> ids;
    for (int i = 0; i < ColorSlotTable::size(); ++i)
    {
        const auto id = table.slot (i).colourId;
        ids.insert (id);
        // Position and id must convert both ways, since one is used to look up the other.
        EXPECT_EQ (ColourSlots::indexForId (id), i);
        EXPECT_EQ (table.slot (i).colour.getARGB(), 0u);
    }
    // The set drops duplicates, so 132 entries prove that each id is distinct, and its ordering
    // puts the lowest and highest id at the ends.
    EXPECT_EQ (ids.size(), 132u);
    EXPECT_EQ (*ids.begin(), ColourSlots::firstId);
    EXPECT_EQ (*ids.rbegin(), ColourSlots::lastId);

    // In order: element 0, element 7, group 23, group 0, element 10 and a negative number.
    for (int notASlot : { 0x09901000, 0x09901007, 0x09917001, 0x09900001, 0x0990a00a, -1 })
        EXPECT_FALSE (ColourSlots::isSlotId (notASlot)) << std::hex << notASlot;
}

TEST (ColourSlots, OutsideTheTableReadsTheFallbackAndWritesNothing)
{
    Probe probe;
    const juce::Colour fallback (ColourSlots::fallbackArgb);
    // Group and element need separate limits: in a flat table with six to a group, 1, 7 would land
    // on 2, 1. A group of 1000000 moved up twelve bits no longer fits a 32-bit int, so the range
    // has to be tested before an id is built.
    for (auto [g, e] : { std::pair { 0, 1 }, { 23, 1 }, { 1, 0 }, { 1, 7 }, { -5, 3 }, { 1000000, 1000000 } })
    {
        EXPECT_EQ (probe.colourSlots.get (g, e), fallback);
        probe.colourSlots.setSlotColour (g, e, juce::Colours::red); // ignored
    }
    EXPECT_EQ (probe.changes, 0);
}

TEST (ColourSlots, RefreshCachesOwnColoursOnce)
{
    MyLnF lnf;
    Probe child;
    child.setLookAndFeel (&lnf);

    EXPECT_EQ (child.colourSlots.get (1, 1).getARGB(), 0u) << "transparent before the first refresh";
    child.colourSlots.setSlotColour (8, 1, juce::Colours::orange); // a parent's per-instance colour

    child.colourSlots.refreshAll();
    EXPECT_EQ (child.colourSlots.get (1, 1).getARGB(), 0xff6ee4f3u);
    EXPECT_EQ (child.colourSlots.get (8, 1), juce::Colours::orange) << "own colour survives the refresh";
    const auto changesAfterFirst = child.changes;
    // The slot with its own colour is skipped, which leaves 131 of 132 to write. This is a lower
    // bound because other calls notify too.
    EXPECT_GE (changesAfterFirst, 131);

    // Later look-and-feel changes do not reach a component that has refreshed.
    lnf.setColour (ColourSlots::idFor (1, 1), juce::Colours::green);
    child.colourSlots.refreshAll();
    EXPECT_EQ (child.colourSlots.get (1, 1).getARGB(), 0xff6ee4f3u);
    // A second refresh writes nothing, so it triggers no notifications either.
    EXPECT_EQ (child.changes, changesAfterFirst);
    child.setLookAndFeel (nullptr);
}

TEST (ColourSlots, ALookAndFeelWithoutSlotIdsGivesBlack)
{
    juce::LookAndFeel_V4 plain;
    Probe probe;
    probe.setLookAndFeel (&plain);
    probe.colourSlots.refreshAll();
    for (int i = 0; i < ColorSlotTable::size(); ++i)
        EXPECT_EQ (probe.colourSlots.slot (i).colour.getARGB(), 0xff000000u);
    probe.setLookAndFeel (nullptr);
}

TEST (ColourPalette, ResetWritesTheBaseColoursOfAllSlots)
{
    VelaLnF lnf; // its plain palette is only reset
    int violet = 0, white = 0, black = 0;
    for (int g = 1; g <= 22; ++g)
        for (int e = 1; e <= 6; ++e)
        {
            ASSERT_TRUE (lnf.isColourSpecified (ColourSlots::idFor (g, e)));
            const auto c = argbOf (lnf, ColourSlots::idFor (g, e));
            // Each comparison adds 0 or 1. The three totals make 130, and the two slots left over
            // are the ones checked by id below.
            violet += c == 0xff8800ff;
            white += c == 0xffffffff;
            black += c == 0xff000000;
        }
    EXPECT_EQ (violet, 112);
    EXPECT_EQ (white, 12);
    EXPECT_EQ (black, 6);
    EXPECT_EQ (argbOf (lnf, 0x0990b001), 0xffff4c4cu);
    EXPECT_EQ (argbOf (lnf, 0x0990b002), 0xff2f1a19u);

    // Modulation colours copied from a palette that was only reset are violet.
    ColorPalette reset (lnf);
    reset.reset();
    // The colours come from the palette passed in, not from the one inside the look-and-feel.
    applyModulationColours (lnf, reset);
    for (int id : { 0x2222000, 0x2222001, 0x2222006, 0x2331001, 0x2331002 })
        EXPECT_EQ (argbOf (lnf, id), 0xff8800ffu) << std::hex << id;
}

TEST (ColourPalette, ShippedSchemeValues)
{
    MyLnF lnf;
    // Some entries are others with a new alpha: 0x09916002 is 0x09916001 at 0x80, and 0x2223010 is
    // 0x2222007 at 0x66. Slot 0x09901005 still has the violet of the reset, while 0x0990b002 no
    // longer has its base value.
    const std::pair<int, juce::uint32> expected[] = {
        { 0x09901005, 0xff8800ff }, { 0x09908001, 0xffffffff }, { 0x09909001, 0xff000000 },
        { 0x0990b001, 0xffff4c4c }, { 0x09916001, 0xffd4e4ee }, { 0x09916002, 0x80d4e4ee },
        { 0x09903003, 0xff8800ff }, { 0x0990b002, 0xff241d20 }, { 0x09915001, 0x41101012 },
        { 0x2222007, 0xfffa748e },  { 0x2223009, 0xff9c4858 },  { 0x2223010, 0x66fa748e },
        { 0x2222012, 0xff222025 },  { 0x2304040, 0x66fa74e8 },  { 0x2304037, 0xff141316 },
        { 0x1000203, 0xff000000 },  { 0x2229001, 0xff595e6e },  { 0x3000000, 0xff151522 },
        { 0x2222000, 0xff070709 },  { 0x2331003, 0x41101012 },  { 0x2331002, 0xff3f424d },
        { 0x2226008, 0xff454957 },  { 0x2226013, 0xff343a46 },
        // derived from the base accent while the base was being built, never rewritten
        { 0x2001400, 0xff00c9ff },  { 0x2002000, 0xff00c9ff },
    };
    for (const auto& [id, argb] : expected)
        EXPECT_EQ (argbOf (lnf, id), argb) << std::hex << id;

    EXPECT_EQ (lnf.getAccentColour().getARGB(), 0xff61edfcu);
    EXPECT_EQ (lnf.getCornerSize(), 5.0f);
    EXPECT_EQ (lnf.getDefaultFontHeight(), 13.0f);
    EXPECT_EQ (lnf.getSecondaryFontHeight(), 10.0f);

    // slot 2.3 is slot 2.1 at brightness 0.2, hue and saturation kept
    const auto s21 = juce::Colour (0xffb8f2f9), s23 = lnf.findColour (0x09902003);
    // The brightest channel falls from 249 to about 51, and rounding to 8 bits explains the
    // tolerances.
    EXPECT_NEAR (s23.getBrightness(), 0.2f, 0.01f);
    EXPECT_NEAR (s23.getHue(), s21.getHue(), 0.01f);
    EXPECT_EQ (lnf.getColourPalette().colour (2, 3), s23);
}

TEST (ColourPalette, BrightenColourEdges)
{
    MyLnF lnf;
    // A translucent input comes back opaque, but a fully transparent one stays as it is. Black has
    // no brightness to scale up and white is already at the limit.
    EXPECT_EQ (lnf.brightenColour (juce::Colour (0x66f3f573)).getAlpha(), 0xff);
    EXPECT_EQ (lnf.brightenColour (juce::Colour (0x00000000)).getARGB(), 0u);
    EXPECT_EQ (lnf.brightenColour (juce::Colours::black).getARGB(), 0xff000000u);
    EXPECT_EQ (lnf.brightenColour (juce::Colours::white).getARGB(), 0xffffffffu);

    const auto in = juce::Colour (0xfffa748e), out = lnf.brightenColour (in);
    EXPECT_NEAR (out.getHue(), in.getHue(), 0.01f);
    EXPECT_GT (out.getPerceivedBrightness(), in.getPerceivedBrightness());
}

TEST (LookAndFeel, IconListAndBounds)
{
    VelaLnF plain;
    ASSERT_EQ (plain.iconPaths.size(), 10u);
    // An index outside the list gives an empty path, so callers can draw the result without
    // checking.
    EXPECT_TRUE (plain.getIcon (10).isEmpty());
    EXPECT_TRUE (plain.getIcon (-1).isEmpty());

    const juce::Rectangle<float> boxes[] = { { 0, 0, 12, 12 }, { 0, 0, 12, 12 }, { 0, 0, 12, 11.5f }, { 0, 0, 10, 10 },
                                             { 0, 0, 10, 10 }, { 0.4f, 4.8f, 31.1f, 22.9f }, { 0.3f, 4.6f, 31.1f, 23.0f },
                                             { 0.15f, 0.31f, 9.6f, 9.77f }, { 0, 0, 23.6f, 23.7f }, { 0, 0, 30, 30 } };
    for (int i = 0; i < 10; ++i)
    {
        const auto b = plain.getIcon (i).getBounds();
        EXPECT_FALSE (b.isEmpty()) << i;
        EXPECT_TRUE (boxes[i].expanded (0.6f).contains (b)) << "icon " << i << " " << b.toString();
        // Containment alone would accept a path shrunk to a speck, so at least 30% of the box must
        // be covered, such as 43.2 of 144 for the first icon.
        EXPECT_GT (b.getWidth() * b.getHeight(), boxes[i].getWidth() * boxes[i].getHeight() * 0.3f) << i;
    }

    MyLnF product;
    // The derived class has ten more entries than the base, and entry 10 has the same bounds as
    // entry 0.
    ASSERT_EQ (product.iconPaths.size(), 20u);
    EXPECT_EQ (product.getIcon (10).getBounds(), product.getIcon (0).getBounds());
}
