/*
 * Checks the browser skins without opening a window: colours and icon shapes are read directly,
 * the cell layout is compared as rectangles, and drawing is judged by single pixels. Each drawing
 * case paints into a small black image through pixelAfter, and near compares the pixel with a
 * colour from the skin itself. Colours that let the background through are first blended by
 * onBlack, so that both sides of a comparison have gone through the same mixing.
 */
#include "ui/browser/PresetBrowserSkin.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
/** The colour left at (x, y) after draw paints on an opaque black image. */
juce::Colour pixelAfter (int x, int y, const std::function<void (juce::Graphics&)>& draw, int w = 200, int h = 100)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    // A new image is transparent. An opaque backdrop gives translucent colours a known result that
    // onBlack can work out as well.
    image.clear (image.getBounds(), juce::Colours::black);
    {
        // The inner block ends the Graphics object before the pixel is read, so all drawing has
        // reached the image.
        juce::Graphics g (image);
        draw (g);
    }
    return image.getPixelAt (x, y);
}

juce::Colour onBlack (juce::Colour c) { return juce::Colours::black.overlaidWith (c); }

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected)
{
    // Adds up the differences of the three channels and ignores alpha. Up to 6 in total passes,
    // which absorbs rounding when colours are blended: being off by 2 in each channel is accepted,
    // by 3, 3 and 1 is not.
    const int d = std::abs (actual.getRed() - expected.getRed()) + std::abs (actual.getGreen() - expected.getGreen())
                  + std::abs (actual.getBlue() - expected.getBlue());
    if (d <= 6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);
}
} // namespace

TEST (PresetBrowserSkin, ColoursAndPathsOfTheProductSkin)
{
    MyPresetBrowserSkin skin;
    EXPECT_EQ (skin.toolBarColour.getARGB(), 0xff171721u);
    // The base skin has another toolbar colour, so the line above proves that the derived skin
    // sets its own.
    EXPECT_EQ (PresetBrowserSkin().toolBarColour.getARGB(), 0xff111119u);
    EXPECT_EQ (skin.scrollThumbColour, skin.presetButtonColour);
    EXPECT_EQ (skin.drawerArrowColour, skin.textColour);
    // This is the brightened shade that the toggled MIDI icon is expected to show in the drawing
    // test below.
    EXPECT_EQ (skin.activeColour.brighter (0.4f).getARGB(), 0xff8ef2fcu);

    // Every icon fits the box its users draw it in.
    const auto heart = skin.heartPath.getBounds();
    EXPECT_NEAR (heart.getX(), 0.004f, 0.01f);
    EXPECT_NEAR (heart.getRight(), 1.0f, 0.01f);
    EXPECT_NEAR (heart.getY(), -0.035f, 0.01f);
    EXPECT_NEAR (heart.getBottom(), 0.892f, 0.01f);
    for (const auto* arrow : { &skin.sortAscendingArrow, &skin.sortDescendingArrow })
    {
        // The box below runs from 1 to 11 across and from 7 to 16 down, so its centre is (6,
        // 11.5). The height gets a wider tolerance than the width, as the two arrows need not sit
        // at the same level.
        EXPECT_NEAR (arrow->getBounds().getCentreX(), 6.0f, 0.01f);
        EXPECT_NEAR (arrow->getBounds().getCentreY(), 11.5f, 0.6f);
        EXPECT_TRUE (juce::Rectangle<float> (1, 7, 10, 9).expanded (0.01f).contains (arrow->getBounds()));
    }
    // Shrunk by a hundredth so that rounding at the edge does not count as leaving the box.
    EXPECT_TRUE (juce::Rectangle<float> (0, 0, 10, 10).contains (skin.midiCCIconPath.getBounds().reduced (0.01f)));
    EXPECT_EQ (skin.midiNoteIconPath.getBounds(), juce::Rectangle<float> (0, 0, 11, 7));
    EXPECT_EQ (skin.addIconPath.getBounds(), juce::Rectangle<float> (0, 0, 50, 50));
    EXPECT_FALSE (skin.addIconPath.contains (25.0f, 25.0f)) << "the plus is a hole in the disc";
    // A point to the left of the plus, inside the disc. Together with the check above it shows
    // that the icon is filled with a hole and is not just empty.
    EXPECT_TRUE (skin.addIconPath.contains (5.0f, 25.0f));
    // The three icons are equally wide and high and start 29 pixels apart: 3, 32 and 61.
    EXPECT_EQ (skin.smallCellsIcon.getBounds(), juce::Rectangle<float> (3, 6, 23, 11));
    EXPECT_EQ (skin.mediumCellsIcon.getBounds(), juce::Rectangle<float> (32, 6, 23, 11));
    EXPECT_EQ (skin.largeCellsIcon.getBounds(), juce::Rectangle<float> (61, 6, 23, 11));
}

TEST (PresetBrowserSkin, PresetCellLayoutPerSize)
{
    PresetBrowserSkin skin;
    using R = juce::Rectangle<int>;
    struct Case
    {
        int size, w, h;
        R name, author, date, description;
    };
    // In the 160 wide cell the name starts at 9 and stops where the heart's 30 pixels begin: 160 -
    // 30 - 9 = 121. Author and date share the lower line: 9 + 67 = 76, then 76 + 75 = 151, which
    // leaves 9 on the right. The 200 wide cell follows the same rule with 161, 107 and 75, and
    // only size 2 has a description. An unknown size such as 7 is laid out like size 0, with just
    // the name and the heart.
    const Case cases[] = {
        { 1, 160, 45, { 9, 4, 121, 20 }, { 9, 25, 67, 15 }, { 76, 25, 75, 15 }, {} },
        { 2, 200, 100, { 9, 4, 161, 25 }, { 9, 80, 107, 15 }, { 116, 80, 75, 15 }, { 9, 25, 182, 51 } },
        { 0, 160, 30, { 9, 4, 121, 22 }, {}, {}, {} },
        { 7, 160, 30, { 9, 4, 121, 22 }, {}, {}, {} },
    };
    for (const auto& c : cases)
    {
        juce::Component favourite;
        R name, author, date, description;
        skin.layoutPresetButton ({ 0, 0, c.w, c.h }, c.size, favourite, name, author, date, description);
        SCOPED_TRACE (c.size);
        // The heart keeps its 30 by 30 place in the top right corner at every size.
        EXPECT_EQ (favourite.getBounds(), R (c.w - 30, 0, 30, 30));
        EXPECT_EQ (name, c.name);
        EXPECT_EQ (author, c.author);
        EXPECT_EQ (date, c.date);
        EXPECT_EQ (description, c.description);
    }
}

TEST (PresetBrowserSkin, DrawingPicksTheColourOfEachState)
{
    MyPresetBrowserSkin skin;
    const auto& s = skin;
    // One drawing call and the one pixel that tells its state apart from the others; what names
    // the case when it fails.
    struct Case
    {
        const char* what;
        int x, y;
        std::function<void (juce::Graphics&)> draw;
        juce::Colour expected;
    };
    // A solid square is sure to be filled in its middle, unlike a real icon. Centred at its own
    // size in a 100 by 100 area it covers 45 to 55, so the pixel at 50 shows the fill, while the
    // one at 44 has to stay black.
    const juce::Path square = [] { juce::Path p; p.addRectangle (0, 0, 10, 10); return p; }();
    // Each point is picked from the shape it tests. In the cell chooser, x = 5, 35 and 64 fall
    // into the small, medium and large icons, which start at 3, 32 and 61. The 50 by 50 drop icon
    // sits in the middle of the 200 by 100 image and so starts at (75, 25): pixel (80, 50) is its
    // point (5, 25) on the disc, and (100, 50) is its centre, where the hole shows the background.
    const Case cases[] = {
        { "cell chooser: hovered large icon", 64, 8, [&] (auto& g) { skin.drawCellSizeChooser (g, 0, 2); }, s.textColour },
        { "cell chooser: selected small icon", 5, 6, [&] (auto& g) { skin.drawCellSizeChooser (g, 0, 2); }, onBlack (s.secondaryTextColour) },
        { "cell chooser: other icon", 35, 7, [&] (auto& g) { skin.drawCellSizeChooser (g, 0, 2); }, onBlack (s.dateTextColour) },
        { "icon button disabled under the pointer", 50, 50,
          [&] (auto& g) { skin.drawToolbarIconButton (g, { 0, 0, 100, 100 }, square, false, true, false); }, onBlack (s.secondaryTextColour) },
        { "icon button under the pointer", 50, 50,
          [&] (auto& g) { skin.drawToolbarIconButton (g, { 0, 0, 100, 100 }, square, false, true, true); }, s.activeColour },
        { "icon button pressed", 50, 50,
          [&] (auto& g) { skin.drawToolbarIconButton (g, { 0, 0, 100, 100 }, square, true, true, true); }, s.textColour },
        { "icon button centred", 44, 50,
          [&] (auto& g) { skin.drawToolbarIconButton (g, { 0, 0, 100, 100 }, square, true, true, true); }, juce::Colours::black },
        { "toggled MIDI icon under the pointer", 1, 2, [&] (auto& g) { skin.drawMidiAssignIcon (g, s.midiNoteIconPath, true, true); },
          juce::Colour (0xff8ef2fc) },
        { "MIDI icon off", 1, 2, [&] (auto& g) { skin.drawMidiAssignIcon (g, s.midiNoteIconPath, false, false); },
          onBlack (s.secondaryTextColour) },
        { "selected current cell body", 60, 30,
          [&] (auto& g) { skin.drawPresetButton (g, { 0, 0, 160, 45 }, 0, false, true, true, {}, {}, {}, {}, {}, {}, {}, {}); },
          s.selectedPresetButtonColour },
        { "current cell outline", 60, 2,
          [&] (auto& g) { skin.drawPresetButton (g, { 0, 0, 160, 45 }, 0, false, true, true, {}, {}, {}, {}, {}, {}, {}, {}); },
          s.textColour },
        { "hovered cell outline", 60, 4,
          [&] (auto& g) { skin.drawPresetButton (g, { 0, 0, 160, 45 }, 0, true, false, false, {}, {}, {}, {}, {}, {}, {}, {}); },
          s.presetButtonColour.interpolatedWith (s.highlightColour, 0.1f) },
        { "tag chip excluded outline", 50, 0,
          [&] (auto& g) { skin.drawTagFilterChip (g, {}, { 0, 0, 100, 20 }, {}, {}, 0, {}, -1, false, true); }, s.accentColour },
        { "info chip cross under the pointer", 3, 3,
          [&] (auto& g) { skin.drawInfoTagChip (g, square, { 0, 0, 100, 20 }, {}, 1); }, s.accentColour },
        { "info chip cross elsewhere", 3, 3, [&] (auto& g) { skin.drawInfoTagChip (g, square, { 0, 0, 100, 20 }, {}, 0); },
          onBlack (s.chipHoverColour).overlaidWith (s.dateTextColour) },
        { "sort arrow under the pointer", 106, 13,
          [&] (auto& g) { skin.drawSorter (g, { 0, 0, 100, 24 }, "Name", true, 1); }, s.textColour },
        { "drop overlay icon in the middle", 80, 50, [&] (auto& g) { skin.drawFileDropOverlay (g, { 0, 0, 200, 100 }); }, s.textColour },
        { "drop overlay plus is a hole", 100, 50, [&] (auto& g) { skin.drawFileDropOverlay (g, { 0, 0, 200, 100 }); }, s.listBackgroundColour },
        { "drag image first box", 100, 28,
          [&] (auto& g) { skin.drawPresetDragImage (g, { "" }); }, onBlack (s.selectedPresetButtonColour.withAlpha ((juce::uint8) 0x7b)) },
        { "drag image gap above the first box", 100, 0,
          [&] (auto& g) { skin.drawPresetDragImage (g, { "" }); }, juce::Colours::black },
    };
    // A mismatch does not stop the loop, so one run reports every state that has the wrong colour.
    for (const auto& c : cases)
        EXPECT_TRUE (near (pixelAfter (c.x, c.y, c.draw), c.expected)) << c.what;
}

TEST (PresetBrowserSkin, FavouriteHeartFillAndHoverOutline)
{
    MyPresetBrowserSkin skin;
    const auto heart = skin.heartPath.createPathWithRoundedCorners (0.0f);
    juce::Path big (heart);
    // Scaled by 40 and moved by 5, the heart spans roughly 5.2 to 45 across and 3.6 to 40.7 down.
    // That puts (25, 20) well inside it.
    big.applyTransform (juce::AffineTransform::scale (40.0f).translated (5.0f, 5.0f));

    // The same inner pixel is read twice with only the favourite flag changed, so the difference
    // in colour comes from the flag.
    EXPECT_TRUE (near (pixelAfter (25, 20, [&] (auto& g) { skin.drawFavouriteHeart (g, {}, big, true, false); }), skin.accentColour));
    EXPECT_TRUE (near (pixelAfter (25, 20, [&] (auto& g) { skin.drawFavouriteHeart (g, {}, big, false, false); }),
                       onBlack (skin.dateTextColour)));

    // The outline shows only under the pointer: the leftmost edge pixel of the heart changes.
    const auto edge = [&] (bool over) { return pixelAfter (5, 17, [&] (auto& g) { skin.drawFavouriteHeart (g, {}, big, false, over); }); };
    EXPECT_NE (edge (true), edge (false));
}
