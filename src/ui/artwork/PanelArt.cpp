// Pictures of the panels around the main area: settings screen, filter menu, bottom bar.
#include "ui/artwork/Artwork.h"
#include "ui/artwork/ArtworkCache.h"
#include "ui/artwork/ArtworkPainting.h"
#include "ui/artwork/MainArtLayout.h"

#include <MorrowgladeBinaryData.h>

using namespace ArtworkPainting;
using namespace Palette::Art;

namespace
{
/** The settings screen's four columns (under its headings) and its footer. */
const juce::Rectangle<float> settingsColumns[] = { { 29.0f, 76.0f, 183.0f, 336.0f },
                                                   { 241.0f, 76.0f, 238.0f, 336.0f },
                                                   { 508.0f, 76.0f, 184.0f, 336.0f },
                                                   { 721.0f, 76.0f, 210.0f, 336.0f } };

// Parsing the text and building the drawable can each yield null. Either way the logo is left out
// and the rest of the picture is still painted. The centred placement keeps the logo's proportions
// within the area.
void drawLogo (juce::Graphics& g, juce::Rectangle<float> area, float opacity)
{
    if (auto xml = juce::XmlDocument::parse (Artwork::productLogoSvg()))
        if (auto logo = juce::Drawable::createFromSVG (*xml))
            logo->drawWithin (g, area, juce::RectanglePlacement::centred, opacity);
}

void paintSettings (juce::Graphics& g)
{
    const float w = ArtworkLayout::windowWidth, h = ArtworkLayout::windowHeight;
    fillVertical (g, { 0.0f, 0.0f, w, h }, art (modTop), art (frame));
    ArtworkLayout::paintHeader (g, w);
    glow (g, { w * 0.5f, 220.0f }, 520.0f, 260.0f, art (accent).withAlpha (0.035f));
    // This area is centred on the window: x 365 to 595 has its middle at 480, half of 960.
    drawLogo (g, { 365.0f, 6.0f, 230.0f, 23.0f }, 0.9f);

    // The column faces are translucent, so the gradient and glow painted before them show through.
    // Painting them earlier would lose that.
    for (const auto& column : settingsColumns)
    {
        fillVertical (g, column, art (panelTop).withAlpha (0.55f), art (panelBottom).withAlpha (0.35f), 6.0f);
        g.setColour (art (bevelLight).withMultipliedAlpha (0.6f));
        g.drawRoundedRectangle (column, 6.0f, 0.75f);
    }

    // the footer where the global preference buttons sit
    g.setColour (art (hairline).withAlpha (0.6f));
    // The rule shares the columns' outer edges, x 29 and 931 (721 + 210), and lies 12 below their
    // bottom at y 412. Move it together with settingsColumns.
    g.fillRect (29.0f, 424.0f, 902.0f, 1.0f);
}

void paintFilterMenu (juce::Graphics& g)
{
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, 960.0f, 223.0f);
    fillVertical (g, r, art (panelTop), art (panelBottom).darker (0.3f));
    g.setColour (art (accent).withAlpha (0.35f));
    g.fillRect (r.withHeight (1.0f));
    // This shadow fills the last 8 pixels, y 215 to 223. The grid ends at 214 and the info panel
    // at 206, so neither is darkened by it.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.0f), 0.0f, r.getBottom() - 8.0f,
                                             juce::Colours::black.withAlpha (0.5f), 0.0f, r.getBottom(), false));
    g.fillRect (r.withTop (r.getBottom() - 8.0f));

    const auto grid = juce::Rectangle<float> (4.0f, 9.0f, 737.0f, 205.0f);
    well (g, grid, 6.0f, 0.8f);
    const int rows = 7, cols = 5;
    // Starting at 1 leaves the outer edges to the well. A column is 737 / 5 = 147.4 wide, so the
    // first line is at x 151.4; the rows are 205 / 7, about 29.3 high. The 6 pixel insets match
    // the well's corner radius.
    for (int c = 1; c < cols; ++c)
    {
        g.setColour (art (hairline).withAlpha (0.5f));
        g.fillRect (grid.getX() + grid.getWidth() * (float) c / (float) cols, grid.getY() + 6.0f, 1.0f, grid.getHeight() - 12.0f);
    }
    for (int row = 1; row < rows; ++row)
    {
        g.setColour (art (hairline).withAlpha (0.25f));
        g.fillRect (grid.getX() + 6.0f, grid.getY() + grid.getHeight() * (float) row / (float) rows, grid.getWidth() - 12.0f, 1.0f);
    }

    const auto info = juce::Rectangle<float> (755.0f, 9.0f, 199.0f, 197.0f);
    raisedPanel (g, info, 6.0f);
    glow (g, { info.getCentreX(), info.getY() }, 100.0f, 24.0f, art (accent).withAlpha (0.06f));
}

void paintBottomBar (juce::Graphics& g)
{
    const auto r = juce::Rectangle<float> (0.0f, 0.0f, 960.0f, 53.0f);
    fillVertical (g, r, art (barTop), art (barBottom));
    g.setColour (art (frame));
    g.fillRect (r.withHeight (1.0f));
    g.setColour (art (bevelLight));
    g.fillRect (r.withY (1.0f).withHeight (1.0f));

    well (g, { 181.0f, 10.0f, 265.0f, 36.0f }, 6.0f);      // preset transport and name
    well (g, { 800.0f, 19.0f, 122.0f, 24.0f }, 3.0f, 0.6f); // output meter
    knobSocket (g, { 568.0f, 32.0f }, 21.0f);
    knobSocket (g, { 720.0f, 32.0f }, 21.0f);
    knobSocket (g, { 939.0f, 31.0f }, 12.0f);

    // The three dividers split the bar around the fixtures above: the preset well ends at 446
    // before 470, the two larger knobs lie between 470 and 780, and the meter starts at 800.
    for (auto x : { 160.0f, 470.0f, 780.0f })
    {
        g.setColour (art (frame));
        g.fillRect (x, 10.0f, 1.0f, 36.0f);
        g.setColour (art (bevelLight));
        g.fillRect (x + 1.0f, 10.0f, 1.0f, 36.0f);
    }
}
} // namespace

namespace Artwork
{
// The byte count is passed along so that decoding ends with the embedded data. Each call builds a
// new string.
juce::String productLogoSvg()
{
    return juce::String::fromUTF8 (MorrowgladeBinary::MorrowgladeLogo_svg, MorrowgladeBinary::MorrowgladeLogo_svgSize);
}

// The grain is added inside the maker function, so it becomes part of the picture that is handed
// to the cache. The fixed seed gives the same grain each time the picture is rendered. The pixel
// size is the logical size times the scale: 960 by 514 at 2.
juce::Image settingsBackground()
{
    return ArtworkCache::getInstance()->get ("settingsBackground", [] {
        auto image = ArtworkCache::render (1920, 1028, 2.0f, paintSettings);
        addGrain (image, 0.012f, 31);
        return image;
    });
}

juce::Image filterMenuBackground()
{
    return ArtworkCache::getInstance()->get ("filterMenuBackground", [] {
        auto image = ArtworkCache::render (1920, 446, 2.0f, paintFilterMenu);
        addGrain (image, 0.012f, 37);
        return image;
    });
}

// The height of 106 is twice the 53 that paintBottomBar fills, so the two must change together.
juce::Image bottomBarBackground()
{
    return ArtworkCache::getInstance()->get ("bottomBarBackground", [] {
        auto image = ArtworkCache::render (1920, 106, 2.0f, paintBottomBar);
        addGrain (image, 0.012f, 41);
        return image;
    });
}

juce::Image bottomBarBrowserOpen()
{
    return ArtworkCache::getInstance()->get ("bottomBarBrowserOpen", [] {
        return ArtworkCache::render (658, 84, 2.0f, [] (juce::Graphics& g) {
            // frames the preset section (the bar places this at x 145)
            const auto frameArea = juce::Rectangle<float> (35.0f, 0.5f, 267.0f, 37.0f);
            glow (g, { frameArea.getCentreX(), frameArea.getBottom() }, 150.0f, 12.0f, art (accent).withAlpha (0.16f));
            g.setColour (art (accent).withAlpha (0.55f));
            g.drawRoundedRectangle (frameArea, 6.0f, 1.0f);
            g.setColour (art (accent).withAlpha (0.9f));
            g.fillRoundedRectangle (frameArea.getCentreX() - 50.0f, frameArea.getBottom() - 1.0f, 100.0f, 2.0f, 1.0f);
        });
    });
}
} // namespace Artwork
