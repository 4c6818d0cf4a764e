/*
 * Checks how a line of text is made to fit a box: narrowed, then set smaller, and cut with an
 * ellipsis only where the caller allows it. One test lays out a table of texts and examines the
 * glyphs and the fitted font; the other draws into an image and counts pixels. Both rely on the
 * fixture's look-and-feel, because the measured widths depend on its typeface.
 */
#include "SettingsTestSupport.h"

#include "ui/shell/TextFitting.h"

namespace
{
juce::String textOf (const juce::GlyphArrangement& glyphs)
{
    juce::String text;
    for (const auto& glyph : glyphs)
        text << juce::String::charToString (glyph.getCharacter());
    return text;
}

struct TextFitting : testing::Test
{
    LookAndFeelScope scope; // our typeface, which runs wider than the boxes were drawn for
};
} // namespace

TEST_F (TextFitting, TextsAreNarrowedThenSetSmallerAndCutOnlyWhereAnEllipsisIsAllowed)
{
    // A null shown means the text must be cut. Where the cut falls depends on the font, so only
    // the ellipsis and a shorter length are checked.
    struct Case
    {
        const char* text;
        float height, width;
        bool ellipsis;
        const char* shown;
        bool narrowed, smaller;
    };
    const Case cases[] = {
        { "0", 10.0f, 12.0f, false, "0", false, false },                 // fits as it is
        { "-inf", 10.0f, 12.0f, false, "-inf", true, false },             // a legend row: narrowed
        { "-24", 10.0f, 12.0f, false, "-24", true, false },
        { "MODULATION", 12.0f, 48.0f, true, "MODULATION", true, true },   // narrowed and set smaller
        { "A very long preset name indeed", 13.0f, 40.0f, true, nullptr, true, true }, // cut with an ellipsis
        { "A very long preset name indeed", 13.0f, 40.0f, false, "A very long preset name indeed", true, true },
    };
    for (const auto& c : cases)
    {
        const juce::Font font (c.height);
        // Starts away from the origin to catch a layout that ignores the area's position: a 12 px
        // box must hold its glyphs between x 5 and 17.
        const juce::Rectangle<float> area (5.0f, 2.0f, c.width, 12.0f);
        juce::GlyphArrangement glyphs;
        textfit::layOutLine (glyphs, font, c.text, area, juce::Justification::centredLeft, c.ellipsis);

        const auto shown = textOf (glyphs);
        if (c.shown != nullptr)
            EXPECT_EQ (shown, c.shown) << c.text;
        else
            EXPECT_TRUE (shown.endsWith ("...") && shown.length() < juce::String (c.text).length()) << shown;

        const auto box = glyphs.getBoundingBox (0, -1, true);
        EXPECT_GE (box.getX(), area.getX() - 0.01f) << c.text;
        EXPECT_LE (box.getRight(), area.getRight() + 0.01f) << c.text;

        const auto fitted = textfit::fittedFont (font, c.text, c.width, c.ellipsis);
        EXPECT_EQ (fitted.getHorizontalScale() < 1.0f, c.narrowed) << c.text;
        EXPECT_EQ (fitted.getHeight() < c.height, c.smaller) << c.text;
        EXPECT_GE (fitted.getHeight(), c.height * textfit::minimumHeightRatio - 0.01f) << c.text;
        // The width floor is checked only with an ellipsis, which can take up the rest. Without
        // one the whole text has to stay, however narrow it gets.
        if (c.ellipsis)
            EXPECT_GE (fitted.getHorizontalScale(), textfit::minimumHorizontalScale - 0.001f) << c.text;
    }
}

TEST_F (TextFitting, DrawingUsesTheCurrentFontAndSkipsEmptyAreas)
{
    juce::Image image (juce::Image::ARGB, 40, 14, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (10.0f);
        textfit::drawLine (g, "-inf", juce::Rectangle<int> (0, 0, 12, 14), juce::Justification::centredLeft);
        // An area of zero width must draw nothing; a mark from x 20 on would count as outside.
        textfit::drawLine (g, "wide", juce::Rectangle<int> (20, 0, 0, 14), juce::Justification::centredLeft);
    }
    int inside = 0, outside = 0;
    // Columns 0 to 12 count as inside: the 12 px box plus one for a soft edge.
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 40; ++x)
            (x < 13 ? inside : outside) += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (inside, 10);
    EXPECT_EQ (outside, 0);
}
