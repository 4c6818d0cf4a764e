/*
 * Renders the pictures in the artwork catalogue and checks them by their pixels: size, coverage,
 * number of colours, brightness, and whether repeated calls share one rendering. The two logos are
 * checked as vector shapes against the boxes they must fit. The last test checks nothing; on
 * request it writes the pictures and two assembled screens to disk for viewing by eye.
 */
#include "ui/artwork/Artwork.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/** Fraction of pixels that are not fully transparent, and the number of distinct colours seen. */
std::pair<double, size_t> coverage (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // Any alpha above zero counts as drawn, so faint glows and soft edges are included.
    size_t drawn = 0;
    std::set<juce::uint32> colours;
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            const auto c = data.getPixelColour (x, y);
            if (c.getAlpha() > 0)
                ++drawn;
            // The set stops growing at 64 entries. Callers only need to tell a few colours from
            // many, and a gradient could otherwise add thousands.
            if (colours.size() < 64)
                colours.insert (c.getARGB());
        }
    // The image must have at least one pixel, or this divides zero by zero; the catalogue test
    // asserts isValid() before calling.
    return { (double) drawn / (double) (data.width * data.height), colours.size() };
}
} // namespace

TEST (Artwork, EveryPictureHasItsListedSizeAndIsNotBlank)
{
    std::set<juce::String> names;
    for (const auto& entry : Artwork::catalogue())
    {
        SCOPED_TRACE (entry.name.toStdString());
        EXPECT_TRUE (names.insert (entry.name).second) << "listed twice";

        const auto image = entry.make();
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), entry.width);
        EXPECT_EQ (image.getHeight(), entry.height);

        const auto [drawn, colours] = coverage (image);
        // A low bar, as some pictures are mostly empty: at 100 by 100 pixels, more than 20 must be
        // drawn.
        EXPECT_GT (drawn, 0.002) << "nothing drawn";
        // Transparent counts as a colour here, so a hard-edged shape in one colour on a clear
        // ground gives 2 and fails. Shading or smoothed edges bring the third.
        EXPECT_GT (colours, 2u) << "a flat fill is not a picture";

        // Rendered once: a second call shares the same pixels.
        const auto again = entry.make();
        // Compares the pixel data pointers, not the contents: an equal picture rendered afresh
        // would fail.
        EXPECT_EQ (again.getPixelData(), image.getPixelData());
    }
    // Adding or removing a catalogue entry means changing this number.
    EXPECT_EQ (names.size(), 25u);
}

TEST (Artwork, BackgroundsAreOpaqueAndDarkAndIndexedPicturesDiffer)
{
    for (const auto& image : { Artwork::mainBackground(), Artwork::settingsBackground(), Artwork::bottomBarBackground() })
    {
        const auto [drawn, colours] = coverage (image);
        // An exact comparison is fine: when no pixel is fully transparent the count is divided by
        // itself.
        EXPECT_EQ (drawn, 1.0);
        const auto mid = image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2);
        EXPECT_LT (mid.getPerceivedBrightness(), 0.3f) << "a dark theme";
    }

    // Each strip raises another tab: the raised tab's top rim is accent-lit only in its own strip.
    for (int raised = 0; raised < 3; ++raised)
    {
        const auto strip = Artwork::filterTabStrip (raised);
        for (int t = 0; t < 3; ++t)
        {
            // Picture pixels are twice the layout units, so the three tabs are sampled at x = 303,
            // 723 and 1147.
            const int x = (int) (2 * (t == 0 ? 151.5f : t == 1 ? 361.5f : 573.5f));
            const auto rim = strip.getPixelAt (x, 6);
            EXPECT_EQ (rim.getBlue() > 150, t == raised) << "strip " << raised << " tab " << t << " " << rim.toString();
        }
    }
    EXPECT_NE (Artwork::circuitSchematic (0).getPixelData(), Artwork::circuitSchematic (5).getPixelData());
    // An index past the end returns the very image of index 5, not a copy of it.
    EXPECT_EQ (Artwork::circuitSchematic (99).getPixelData(), Artwork::circuitSchematic (5).getPixelData()) << "clamped";
}

TEST (Artwork, LogosParseAndFitTheirBoxes)
{
    const auto xml = juce::XmlDocument::parse (Artwork::productLogoSvg());
    ASSERT_NE (xml, nullptr);
    auto logo = juce::Drawable::createFromSVG (*xml);
    ASSERT_NE (logo, nullptr);
    const auto b = logo->getDrawableBounds();
    EXPECT_GT (b.getWidth(), 240.0f);
    EXPECT_LE (b.getRight(), 260.5f);
    EXPECT_LE (b.getBottom(), 31.5f);

    const auto maker = Artwork::makerLogo().getBounds();
    EXPECT_GT (maker.getWidth(), 90.0f);
    // The box is 100 by 26, widened by a hundredth on each side to absorb float rounding in the
    // path bounds.
    EXPECT_TRUE (juce::Rectangle<float> (-0.01f, -0.01f, 100.02f, 26.02f).contains (maker));
}

// Writes every picture, and the pictures assembled as the editor places them, as PNG files into
// $MORROWGLADE_ARTWORK_DIR, to look at them (skipped when the variable is not set).
TEST (Artwork, WritesPicturesForReview)
{
    const auto dir = juce::SystemStats::getEnvironmentVariable ("MORROWGLADE_ARTWORK_DIR", {});
    if (dir.isEmpty())
        GTEST_SKIP() << "set MORROWGLADE_ARTWORK_DIR to write the pictures";

    const juce::File folder (dir);
    folder.createDirectory();
    const auto write = [&] (const juce::String& name, const juce::Image& image) {
        const auto file = folder.getChildFile (name + ".png");
        // A FileOutputStream appends to a file that already exists, so a second run would leave
        // the old picture at the front.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    };
    for (const auto& entry : Artwork::catalogue())
        write (entry.name, entry.make());

    // The editor at 200 %: background, tab strip with its pill and a lit tab, bottom bar, slider layers.
    juce::Image editor (juce::Image::ARGB, 1920, 1028, true);
    juce::Graphics g (editor);
    g.drawImageAt (Artwork::mainBackground(), 0, 0);
    g.drawImageAt (Artwork::filterTabStrip (0), 0, 0);
    g.drawImageAt (Artwork::filterTabPill(), 2 * (36 + 16), 12);
    g.drawImageAt (Artwork::filterTabLit (1), 2 * 250, 0);
    g.drawImageAt (Artwork::routingHover(), 2 * 662, 0);
    g.drawImageAt (Artwork::settingsGlow(), 0, 0);
    // Four sliders 74 units apart, at x = 942, 1090, 1238 and 1386 in pixels; the last one shows
    // the inactive look.
    for (int i = 0; i < 4; ++i)
        g.drawImageAt (i == 3 ? Artwork::sliderInactiveLayer() : Artwork::sliderActiveLayer(), 2 * (471 + 74 * i), 2 * (51 + 10));
    g.drawImageAt (Artwork::sliderBipolarMark(), 2 * (471 + 74 + 17), 2 * 86);
    // The thumb picture is larger than its place on screen, so it is scaled to a quarter first and
    // then moved; the offset is therefore in final pixels.
    g.drawImageTransformed (Artwork::sliderThumb(), juce::AffineTransform::scale (0.25f).translated (2.0f * (471 + 2), 2.0f * 110));
    g.drawImageAt (Artwork::bottomBarBackground(), 0, 2 * 461);
    g.drawImageAt (Artwork::bottomBarBrowserOpen(), 2 * 145, 2 * (461 + 10));
    write ("editor-composite", editor);

    juce::Image menu (juce::Image::ARGB, 1920, 1028, true);
    juce::Graphics m (menu);
    m.drawImageAt (Artwork::mainBackground(), 0, 0);
    m.drawImageAt (Artwork::filterMenuBackground(), 0, 66);
    write ("menu-composite", menu);
}
