// The main window's pictures: background, filter-tab strip and tab layers, routing hover, settings glow.
#include "ui/artwork/Artwork.h"
#include "ui/artwork/ArtworkCache.h"
#include "ui/artwork/ArtworkPainting.h"
#include "ui/artwork/MainArtLayout.h"

using namespace ArtworkPainting;
using namespace Palette::Art;

namespace ArtworkLayout
{
// Shared by the main window and the settings screen, so a change here shows on both. The dark rule
// at the bottom covers y 33 to 34, directly against the filter panel's top edge at y 34.
void paintHeader (juce::Graphics& g, float width)
{
    fillVertical (g, { 0.0f, 0.0f, width, headerBottomY }, art (headerTop), art (headerBottom));
    // a slow light sweep from the upper left
    glow (g, { 120.0f, -30.0f }, 520.0f, 70.0f, art (text).withAlpha (0.05f));
    g.setColour (art (frame));
    g.fillRect (0.0f, headerBottomY - 1.0f, width, 1.0f);
}

// Paints back to front, so the dividers, wells and sockets must come after the panel they sit in.
// filterTabStrip runs this again under a clip, which keeps the strip's backdrop identical to the
// window behind it.
void paintMainWindow (juce::Graphics& g)
{
    const float w = windowWidth, h = windowHeight;
    fillVertical (g, { 0.0f, 0.0f, w, h }, art (frame).brighter (0.25f), art (frame));
    paintHeader (g, w);

    // filter panel
    raisedPanel (g, filterPanel, 6.0f);
    glow (g, { filterPanel.getCentreX(), filterPanel.getY() + 10.0f }, 420.0f, 60.0f, art (accent).withAlpha (0.025f));

    for (auto x : panelDividers)
    {
        // Both ends are transparent and the full colour sits halfway, so the line is strongest at
        // y 144 and fades out at y 52 and 236. The light copy one pixel to the right makes the
        // divider look engraved. The gradient's end points have to match the 184 high rectangle.
        juce::ColourGradient line (art (frame).withAlpha (0.0f), 0.0f, 52.0f, art (frame).withAlpha (0.0f), 0.0f, 236.0f, false);
        line.addColour (0.5, art (frame));
        g.setGradientFill (line);
        g.fillRect (x, 52.0f, 1.0f, 184.0f);
        line = juce::ColourGradient (art (bevelLight).withAlpha (0.0f), 0.0f, 52.0f, art (bevelLight).withAlpha (0.0f), 0.0f,
                                     236.0f, false);
        line.addColour (0.5, art (bevelLight));
        g.setGradientFill (line);
        g.fillRect (x + 1.0f, 52.0f, 1.0f, 184.0f);
    }

    // Half the width as corner radius gives fully round ends: a groove 14 wide gets a radius of 7.
    for (const auto& groove : gainGrooves)
        well (g, groove, groove.getWidth() * 0.5f, 0.6f);
    well (g, parameterWell, 6.0f);
    // Three separators make four columns. With the well starting at x 467 they fall at 541, 615
    // and 689, leaving 74 for each of the first three columns and 78 for the last.
    for (int i = 1; i < 4; ++i)
    {
        g.setColour (art (hairline).withAlpha (0.6f));
        g.fillRect (parameterWell.getX() + 74.0f * (float) i, parameterWell.getY() + 8.0f, 1.0f, parameterWell.getHeight() - 16.0f);
    }

    for (const auto& socket : knobSockets)
        knobSocket (g, socket.centre, socket.radius);

    // modulation strip
    const auto mod = modulationArea;
    softShadow (g, mod, 5.0f, 5.0f, 0.5f, 1.0f);
    fillVertical (g, mod, art (modTop), art (modBottom), 5.0f);
    fillVertical (g, mod.withHeight (modHeaderHeight), art (modHeaderTop), art (modHeaderBottom), 5.0f);
    glow (g, { mod.getCentreX(), mod.getY() + modHeaderHeight }, 480.0f, 60.0f, art (accent).withAlpha (0.03f));
    // a faint dot grid gives the empty strip some texture
    g.setColour (art (bevelLight).withMultipliedAlpha (0.35f));
    // With the current layout the rows run from y 289 to 457, so the dots keep clear of the
    // strip's header and its bottom edge.
    for (float y = mod.getY() + modHeaderHeight + 12.0f; y < mod.getBottom() - 10.0f; y += 12.0f)
        for (float x = mod.getX() + 10.0f; x < mod.getRight() - 6.0f; x += 12.0f)
            g.fillRect (x, y, 1.0f, 1.0f);
    g.setColour (art (frame));
    g.fillRect (mod.getX(), mod.getY() + modHeaderHeight, mod.getWidth(), 1.0f);
    g.setColour (art (bevelLight));
    g.fillRect (mod.getX() + 5.0f, mod.getY() + 0.5f, mod.getWidth() - 10.0f, 1.0f);
    g.setColour (art (frame));
    // Growing the rectangle by half the stroke width puts the outline just outside the fill. The
    // area starts at x 1, so the left edge covers x 0 to 1 and still fits in the window.
    g.drawRoundedRectangle (mod.expanded (0.5f), 5.5f, 1.0f);
}

// The path stays open at the bottom, so stroking it leaves no line across the tab's foot. A raised
// tab flares outwards and reaches one pixel below the header; the others lean inwards and stop one
// pixel above it. For tab 0, raised feet are at x 34 and 269 under a top edge from 46 to 257,
// while the lowered tab has feet at 46 and 257 under a top from 58 to 245.
juce::Path tabOutline (int tab, bool raised)
{
    const auto span = tabSpans[juce::jlimit (0, 2, tab)];
    const float top = raised ? 3.0f : 6.0f, bottom = headerBottomY + (raised ? 1.0f : -1.0f), slant = 12.0f;
    juce::Path p;
    p.startNewSubPath (span.getStart() - (raised ? slant : 0.0f), bottom);
    p.lineTo (span.getStart() + (raised ? 0.0f : slant), top);
    p.lineTo (span.getEnd() - (raised ? 0.0f : slant), top);
    p.lineTo (span.getEnd() + (raised ? slant : 0.0f), bottom);
    return p.createPathWithRoundedCorners (6.0f);
}
} // namespace ArtworkLayout

namespace Artwork
{
using namespace ArtworkLayout;

juce::Image mainBackground()
{
    return ArtworkCache::picture ("mainBackground", 1920, 1028, 2.0f, paintMainWindow, 17);
}

juce::Image filterTabStrip (int raisedTab)
{
    // Clamped before the name is built and the lambda captures it, so name and drawing agree: 7
    // gives the picture and name of tab 2.
    raisedTab = juce::jlimit (0, 2, raisedTab);
    return ArtworkCache::picture (
        "filterTabStrip" + juce::String (raisedTab), 1390, 108, 2.0f,
        [raisedTab] (juce::Graphics& g) {
            g.reduceClipRegion (0, 0, 695, (int) tabStripDrawnBottomY);
            paintMainWindow (g);

            // The lowered tabs go first because the raised tab's feet spread 12 pixels past its
            // span and must cover its neighbours.
            for (int t = 0; t < 3; ++t)
            {
                if (t == raisedTab)
                    continue;
                auto p = tabOutline (t, false);
                p.closeSubPath();
                fillVertical (g, p.getBounds(), art (headerTop).darker (0.35f), art (headerBottom).darker (0.2f));
                g.setColour (art (frame));
                g.strokePath (tabOutline (t, false), juce::PathStrokeType (1.0f));
                g.setColour (art (bevelLight).withMultipliedAlpha (0.7f));
                g.strokePath (tabOutline (t, false), juce::PathStrokeType (0.6f),
                              juce::AffineTransform::translation (0.0f, 1.0f));
            }

            // the raised tab grows out of the panel below it
            auto raised = tabOutline (raisedTab, true);
            // The fill needs a closed shape that runs on to y 37, over the header's rule and into
            // the panel, so that tab and panel join. The stroke further down uses the open outline
            // instead, which keeps a line from being drawn across that join.
            auto body = raised;
            body.lineTo (body.getBounds().getRight(), headerBottomY + 3.0f);
            body.lineTo (body.getBounds().getX(), headerBottomY + 3.0f);
            body.closeSubPath();
            softShadow (g, raised.getBounds().reduced (10.0f, 2.0f), 6.0f, 6.0f, 0.5f, -1.0f);
            g.setGradientFill (juce::ColourGradient (art (panelTop).brighter (0.12f), 0.0f, 3.0f, art (panelTop), 0.0f,
                                                     headerBottomY + 2.0f, false));
            g.fillPath (body);
            g.setColour (art (frame));
            g.strokePath (raised, juce::PathStrokeType (1.0f));
            // accent rim along the top edge
            const auto span = tabSpans[(size_t) raisedTab];
            juce::ColourGradient rim (art (accent).withAlpha (0.0f), span.getStart(), 0.0f, art (accent).withAlpha (0.0f),
                                      span.getEnd(), 0.0f, false);
            rim.addColour (0.5, art (accent).withAlpha (0.9f));
            g.setGradientFill (rim);
            g.fillRect (span.getStart() + 6.0f, 3.0f, span.getLength() - 12.0f, 1.0f);
            glow (g, { span.getStart() + span.getLength() * 0.5f, 4.0f }, span.getLength() * 0.45f, 8.0f,
                  art (accent).withAlpha (0.18f));
        },
        23 + raisedTab);
}

juce::Image filterTabLit (int tab)
{
    tab = juce::jlimit (0, 2, tab);
    return ArtworkCache::picture ("filterTabLit" + juce::String (tab), 440, 88, 2.0f, [tab] (juce::Graphics& g) {
        // Coordinates here are local to a 220 by 44 picture, not to the window; tabOriginX shifts
        // the pill to where the tab's content starts.
        const auto pill = juce::Rectangle<float> (tabOriginX[(size_t) tab], 6.0f, 199.0f, 25.0f);
        glow (g, { pill.getCentreX(), pill.getBottom() + 1.0f }, 92.0f, 10.0f, art (accent).withAlpha (0.22f));
        g.setColour (art (accent).withAlpha (0.28f));
        g.drawRoundedRectangle (pill.reduced (1.0f), 12.0f, 1.0f);
        g.setColour (art (accent).withAlpha (0.85f));
        g.fillRoundedRectangle (pill.getCentreX() - 40.0f, pill.getBottom() - 1.5f, 80.0f, 1.5f, 0.75f);
    });
}

juce::Image filterTabPill()
{
    return ArtworkCache::picture ("filterTabPill", 392, 50, 2.0f, [] (juce::Graphics& g) {
        // The half pixel inset keeps the one pixel outline whole inside the 196 by 25 picture.
        const auto r = juce::Rectangle<float> (0.5f, 0.5f, 195.0f, 24.0f);
        fillVertical (g, r, art (fieldTop), art (fieldBottom), 12.0f);
        juce::Path clip;
        clip.addRoundedRectangle (r, 12.0f);
        // The inner shadow and the glow are not pill shaped, so the clip holds them inside. It is
        // lifted again before the outline, whose outer half lies beyond the clip path.
        g.saveState();
        g.reduceClipRegion (clip);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.6f), 0.0f, 0.0f,
                                                 juce::Colours::transparentBlack, 0.0f, 6.0f, false));
        g.fillRect (r);
        glow (g, { r.getCentreX(), r.getBottom() + 4.0f }, 90.0f, 10.0f, art (accent).withAlpha (0.16f));
        g.restoreState();
        g.setColour (art (accent).withAlpha (0.45f));
        g.drawRoundedRectangle (r, 12.0f, 1.0f);
        g.setColour (art (bevelLight));
        g.drawRoundedRectangle (r.expanded (0.0f, 0.0f).translated (0.0f, 0.5f), 12.0f, 0.5f);
    });
}

juce::Image routingHover()
{
    return ArtworkCache::picture ("routingHover", 292, 72, 2.0f, [] (juce::Graphics& g) {
        const auto r = juce::Rectangle<float> (3.0f, 4.0f, 140.0f, 28.0f);
        glow (g, r.getCentre(), 78.0f, 18.0f, art (accent).withAlpha (0.10f));
        g.setColour (art (accent).withAlpha (0.07f));
        g.fillRoundedRectangle (r, 6.0f);
        g.setColour (art (accent).withAlpha (0.40f));
        g.drawRoundedRectangle (r, 6.0f, 1.0f);
    });
}

juce::Image settingsGlow()
{
    return ArtworkCache::picture ("settingsGlow", 116, 76, 2.0f, [] (juce::Graphics& g) {
        glow (g, { 21.0f, 19.0f }, 26.0f, 17.0f, art (accent).withAlpha (0.38f));
    });
}
} // namespace Artwork
