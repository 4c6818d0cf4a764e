/*
 * Checks what the look and feel returns and paints without opening a window. Tooltip rectangles
 * are compared with exact numbers, and menu items are painted into small transparent images whose
 * pixels are then read back. The expected tooltip width is measured with the same 14 point font,
 * so the numbers do not depend on the machine's typeface.
 */
#include "ui/shell/MyLnF.h"

#include <gtest/gtest.h>

namespace
{
// The image starts cleared to transparent, so an alpha of 0 later shows that nothing was painted
// at that pixel.
juce::Image blank (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true);
}
} // namespace

TEST (LookAndFeelDrawing, TooltipSitsBesideThePointerInsideTheParent)
{
    MyLnF lnf;
    const juce::Rectangle<int> parent (0, 0, 960, 514);
    const auto tw = (int) std::ceil (juce::Font (14.0f).getStringWidthFloat ("Cutoff"));

    // The parent's centre is (480, 257). This pointer is right of it and below it, so the box goes
    // to the upper left: its right edge ends at 788, 12 before the pointer, and its bottom at 394,
    // 6 above it.
    EXPECT_EQ (lnf.getTooltipBounds ("Cutoff", { 800, 400 }, parent), juce::Rectangle<int> (800 - tw - 28, 374, tw + 16, 20));
    // Left of and above the centre the box goes to the lower right, 24 across and 6 down from the
    // pointer.
    EXPECT_EQ (lnf.getTooltipBounds ("Cutoff", { 100, 100 }, parent), juce::Rectangle<int> (124, 106, tw + 16, 20));
    const juce::Rectangle<int> small (0, 0, 100, 30);
    for (auto p : { juce::Point<int> (99, 29), juce::Point<int> (1, 1), juce::Point<int> (60, 10) })
        EXPECT_TRUE (small.contains (lnf.getTooltipBounds ("Cut", p, small))) << "kept inside " << p.toString();

    const auto wide = lnf.getTooltipBounds (juce::String::repeatedString ("W", 200), { 10, 10 }, { 0, 0, 300, 15 });
    EXPECT_EQ (wide, juce::Rectangle<int> (0, 0, 300, 15)) << "cut to the parent";
}

TEST (LookAndFeelDrawing, PopupMenuItems)
{
    MyLnF lnf;
    const auto highlightFill = lnf.findColour (juce::PopupMenu::highlightedBackgroundColourId);
    // The fill must be opaque: only then does painting it over a transparent image give back
    // exactly this colour.
    ASSERT_EQ (highlightFill.getARGB(), 0xffd2e2ffu);

    {
        // highlighted but inactive: the fill is full strength, the text is not
        auto image = blank (120, 20);
        juce::Graphics g (image);
        lnf.drawPopupMenuItem (g, { 0, 0, 120, 20 }, false, false, true, false, false, "Rename", {}, nullptr, nullptr);
        EXPECT_EQ (image.getPixelAt (100, 10), highlightFill);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "inset by one pixel";
    }
    {
        // separator: one line across the whole width at the middle
        auto image = blank (120, 9);
        juce::Graphics g (image);
        lnf.drawPopupMenuItem (g, { 0, 0, 120, 9 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
        EXPECT_GT (image.getPixelAt (0, 4).getAlpha(), 200);
        EXPECT_GT (image.getPixelAt (119, 4).getAlpha(), 200);
        EXPECT_EQ (image.getPixelAt (60, 3).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (60, 5).getAlpha(), 0);
    }
    {
        // ticked without icon: a small dot in the icon column, nothing at its edge
        auto image = blank (120, 20);
        juce::Graphics g (image);
        lnf.drawPopupMenuItem (g, { 0, 0, 120, 20 }, false, true, false, true, false, {}, {}, nullptr, nullptr);
        EXPECT_GT (image.getPixelAt (10, 10).getAlpha(), 100);
        EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);
    }
    {
        // degenerate sizes draw nothing and do not fail
        auto image = blank (4, 4);
        juce::Graphics g (image);
        // Highlight, tick, submenu and shortcut are all requested at once, so the optional parts
        // meet the empty area too.
        lnf.drawPopupMenuItem (g, { 0, 0, 0, 0 }, false, true, true, true, true, "x", "ctrl+Z", nullptr, nullptr);
        lnf.drawTooltip (g, "tip", 0, 0);
        lnf.drawPopupMenuBackground (g, 0, 0);
    }
    EXPECT_EQ (lnf.getMenuWindowFlags(), 0);
    EXPECT_EQ (lnf.getPopupMenuFont().getHeight(), 13.0f);
}
