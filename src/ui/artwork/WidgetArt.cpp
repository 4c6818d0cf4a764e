// Small pictures: slider layers and thumb, circuit schematics, the removal cursor, the maker's logo.
#include "ui/artwork/Artwork.h"
#include "ui/artwork/ArtworkCache.h"
#include "ui/artwork/ArtworkPainting.h"
#include "ui/shell/EmbeddedTypeface.h"

using namespace ArtworkPainting;
using namespace Palette::Art;

namespace
{
void sliderTicks (juce::Graphics& g, float cx, float top, float bottom, float alpha)
{
    for (int i = 0; i <= 10; ++i)
    {
        const auto y = top + (bottom - top) * (float) i / 10.0f;
        const auto len = (i % 5 == 0) ? 5.0f : 3.0f;
        g.setColour (art (captionText).withAlpha (alpha * ((i % 5 == 0) ? 1.0f : 0.6f)));
        g.fillRect (cx - 9.0f - len, y - 0.5f, len, 1.0f);
        g.fillRect (cx + 9.0f, y - 0.5f, len, 1.0f);
    }
}

// --- schematics -----------------------------------------------------------------------------------

struct Pen
{
    // The symbols below append to this one path and draw nothing themselves; renderSchematic
    // strokes it once at the end.
    juce::Path path;

    // A new sub-path for each wire keeps it from being joined to whatever was added before.
    void wire (float x0, float y0, float x1, float y1)
    {
        path.startNewSubPath (x0, y0);
        path.lineTo (x1, y1);
    }

    // The zigzag takes the middle 60 % and the leads share the rest. From x 10 to 30 it starts at
    // 14, has its six peaks at 15, 17, 19, 21, 23 and 25, alternately 2.5 above and below y, and
    // returns to the line at 26.
    void resistor (float x0, float y, float x1) // horizontal zigzag
    {
        const float len = x1 - x0, zig = len * 0.6f, start = x0 + (len - zig) * 0.5f;
        path.startNewSubPath (x0, y);
        path.lineTo (start, y);
        for (int i = 0; i < 6; ++i)
            path.lineTo (start + zig * ((float) i + 0.5f) / 6.0f, y + ((i % 2 == 0) ? -2.5f : 2.5f));
        path.lineTo (start + zig, y);
        path.lineTo (x1, y);
    }

    // The plates sit 1.5 either side of the midpoint, and the leads stop at them so the gap stays
    // open. For y 30 to 52 the midpoint is 41 and the plates are at 39.5 and 42.5.
    void capacitorDown (float x, float y0, float y1) // vertical
    {
        const float mid = (y0 + y1) * 0.5f;
        wire (x, y0, x, mid - 1.5f);
        wire (x - 4.0f, mid - 1.5f, x + 4.0f, mid - 1.5f);
        wire (x - 4.0f, mid + 1.5f, x + 4.0f, mid + 1.5f);
        wire (x, mid + 1.5f, x, y1);
    }

    // Three shrinking bars with no lead of their own, so the caller's wire has to end at x, y.
    void ground (float x, float y)
    {
        wire (x - 4.5f, y, x + 4.5f, y);
        wire (x - 3.0f, y + 2.0f, x + 3.0f, y + 2.0f);
        wire (x - 1.5f, y + 4.0f, x + 1.5f, y + 4.0f);
    }

    // The pins are positions only; callers must run their wires to those exact points. With x 44
    // and y 38 the inputs are at y 34 and 42 and the output is at x 60.
    void opAmp (float x, float y) // inputs on the left at y - 4 and y + 4, output at x + 16
    {
        path.startNewSubPath (x, y - 9.0f);
        path.lineTo (x + 16.0f, y);
        path.lineTo (x, y + 9.0f);
        path.closeSubPath();
        wire (x + 2.0f, y - 4.0f, x + 5.0f, y - 4.0f); // minus
        wire (x + 2.0f, y + 4.0f, x + 5.0f, y + 4.0f); // plus
        wire (x + 3.5f, y + 2.5f, x + 3.5f, y + 5.5f);
    }

    // The flag mirrors the symbol about y by flipping the sign of d. The connection points stay at
    // y - 3 and y + 3 in both directions, so the same leads fit: at y 52 they end at 49 and 55.
    void diodeDown (float x, float y, bool up)
    {
        const float d = up ? -1.0f : 1.0f;
        path.startNewSubPath (x - 3.5f, y - 3.0f * d);
        path.lineTo (x + 3.5f, y - 3.0f * d);
        path.lineTo (x, y + 3.0f * d);
        path.closeSubPath();
        wire (x - 3.5f, y + 3.0f * d, x + 3.5f, y + 3.0f * d);
    }

    // The base lead starts 4 outside the circle, at x - 11. Collector and emitter end at x + 3, 7
    // above and below the centre, and wires have to meet them there: for a centre of 34, 26 that
    // means 23, 26 for the base and 37, 19 and 37, 33 for the others.
    void transistor (float x, float y) // base on the left, collector up, emitter down
    {
        path.addEllipse (x - 7.0f, y - 7.0f, 14.0f, 14.0f);
        wire (x - 11.0f, y, x - 3.0f, y);
        wire (x - 3.0f, y - 4.5f, x - 3.0f, y + 4.5f);
        wire (x - 3.0f, y - 2.0f, x + 3.0f, y - 7.0f);
        wire (x - 3.0f, y + 2.0f, x + 3.0f, y + 7.0f);
    }

    void dot (float x, float y) { path.addEllipse (x - 1.2f, y - 1.2f, 2.4f, 2.4f); }
};

// Coordinates are logical units in an 88 by 88 square. Nothing snaps: symbols and wires connect
// just because their numbers agree, so moving a symbol means moving the wires that end on it.
void schematic (Pen& p, int model)
{
    switch (model)
    {
        case 0: // one-pole RC low-pass into a buffer
            p.wire (4, 30, 10, 30);
            p.resistor (10, 30, 30);
            p.wire (30, 30, 44, 30);
            p.dot (36, 30);
            p.capacitorDown (36, 30, 52);
            p.ground (36, 52);
            p.wire (44, 30, 44, 34);
            p.opAmp (44, 38);
            p.wire (60, 38, 84, 38);
            p.wire (44, 34, 40, 34);
            p.wire (40, 34, 40, 22);
            p.wire (40, 22, 64, 22);
            p.wire (64, 22, 64, 38);
            p.dot (64, 38);
            break;
        case 1: // diode clipper
            p.wire (4, 40, 8, 40);
            p.resistor (8, 40, 30);
            p.wire (30, 40, 84, 40);
            p.dot (40, 40);
            p.dot (56, 40);
            p.diodeDown (40, 52, false);
            p.wire (40, 40, 40, 49);
            p.wire (40, 55, 40, 66);
            // The second diode points the other way across the same two nodes, so the pair limits
            // both halves of the signal.
            p.diodeDown (56, 52, true);
            p.wire (56, 40, 56, 49);
            p.wire (56, 55, 56, 66);
            p.wire (40, 66, 56, 66);
            p.ground (48, 66);
            p.capacitorDown (72, 40, 62);
            p.ground (72, 62);
            break;
        case 2: // transistor ladder stage pair
            for (int i = 0; i < 2; ++i)
            {
                // The rows are centred on y 26 and 58. The base wires after the loop use these
                // same heights and end at x 23, where the left transistors' base leads begin.
                const float y = 26.0f + 32.0f * (float) i;
                p.transistor (34, y);
                p.transistor (58, y);
                p.wire (37, y - 7, 37, y - 12);
                p.wire (61, y - 7, 61, y - 12);
                p.wire (37, y + 7, 37, y + 12);
                p.wire (61, y + 7, 61, y + 12);
                p.wire (37, y + 12, 61, y + 12);
                p.dot (49, y + 12);
                p.capacitorDown (49, y - 12, y + 4);
                p.wire (37, y - 12, 61, y - 12);
            }
            p.wire (10, 26, 23, 26);
            p.wire (10, 58, 23, 58);
            p.wire (69, 26, 84, 26);
            p.ground (49, 78);
            p.wire (49, 70, 49, 78);
            break;
        case 3: // state-variable: two integrators
            p.opAmp (14, 30);
            p.opAmp (52, 30);
            p.wire (4, 26, 14, 26);
            p.wire (30, 30, 36, 30);
            p.resistor (36, 30, 52);
            p.wire (68, 30, 84, 30);
            p.wire (30, 30, 30, 14);
            p.capacitorDown (22, 14, 14);
            p.wire (10, 14, 30, 14);
            p.wire (10, 14, 10, 26);
            p.wire (68, 30, 68, 14);
            p.wire (48, 14, 68, 14);
            p.wire (48, 14, 48, 26);
            p.wire (52, 26, 48, 26);
            // The outer loop: from the second output at x 68 down to y 60, back through a
            // resistor, then up at x 10 into the first amplifier's plus input at y 34.
            p.wire (68, 30, 68, 60);
            p.resistor (20, 60, 68);
            p.wire (20, 60, 10, 60);
            p.wire (10, 60, 10, 34);
            p.wire (10, 34, 14, 34);
            p.dot (68, 30);
            p.ground (44, 74);
            p.wire (52, 34, 44, 34);
            p.wire (44, 34, 44, 74);
            break;
        case 4: // Sallen-Key
            p.wire (4, 44, 8, 44);
            p.resistor (8, 44, 26);
            p.resistor (26, 44, 44);
            p.dot (26, 44);
            p.capacitorDown (44, 44, 66);
            p.ground (44, 66);
            p.wire (44, 44, 50, 44);
            p.opAmp (50, 40);
            p.wire (66, 40, 84, 40);
            // This capacitor lies on its side, which capacitorDown cannot draw, so its plates at x
            // 30 and 33 are drawn by hand. It leads from the node between the two resistors to the
            // output at x 74.
            p.wire (26, 44, 26, 20);
            p.wire (26, 20, 30, 20);
            p.wire (30, 16, 30, 24);
            p.wire (33, 16, 33, 24);
            p.wire (33, 20, 74, 20);
            p.wire (74, 20, 74, 40);
            p.dot (74, 40);
            // The output returns to the minus input at y 36. The branch at y 28 meets the vertical
            // wire at x 74, which runs from y 20 to 40.
            p.wire (50, 36, 46, 36);
            p.wire (46, 36, 46, 28);
            p.wire (46, 28, 74, 28);
            break;
        default: // tube triode stage
            p.path.addEllipse (30, 24, 28, 34);
            p.wire (36, 32, 52, 32);        // plate
            p.wire (44, 32, 44, 14);
            p.resistor (44, 14, 70);
            p.wire (70, 14, 84, 14);
            // Four dashes of 2.5 with gaps of 2, from x 36 to 52, so the grid is as wide as the
            // plate above it.
            for (int i = 0; i < 4; ++i)    // grid
                p.wire (36.0f + 4.5f * (float) i, 41, 38.5f + 4.5f * (float) i, 41);
            p.wire (10, 41, 32, 41);
            // One continuous sub-path instead of three wires, so the corners are joined.
            p.path.startNewSubPath (38, 52);   // cathode
            p.path.lineTo (38, 49);
            p.path.lineTo (50, 49);
            p.path.lineTo (50, 52);
            p.wire (44, 58, 44, 64);
            p.resistor (30, 70, 58);
            p.wire (44, 64, 44, 70);
            p.ground (58, 72);
            p.wire (58, 70, 58, 72);
            p.wire (30, 70, 30, 76);
            p.ground (30, 76);
            break;
    }
}

// The whole drawing is stroked in one go because the ink is translucent; separate strokes would
// show darker spots where lines cross. The round caps help wire ends meet cleanly. At scale 4, 352
// pixels give the 88 units that the drawings use.
juce::Image renderSchematic (int model)
{
    return ArtworkCache::render (352, 352, 4.0f, [model] (juce::Graphics& g) {
        Pen pen;
        schematic (pen, model);
        g.setColour (art (schematicInk).withAlpha (0.85f));
        g.strokePath (pen.path, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}
} // namespace

namespace Artwork
{
juce::Image sliderActiveLayer()
{
    return ArtworkCache::getInstance()->get ("sliderActiveLayer", [] {
        return ArtworkCache::render (76, 290, 2.0f, [] (juce::Graphics& g) {
            const float cx = 19.0f;
            // The groove runs from y 6 to 139, 6 past the first and last tick marks at 12 and 133.
            well (g, { cx - 5.0f, 6.0f, 10.0f, 133.0f }, 5.0f, 0.5f);
            sliderTicks (g, cx, 12.0f, 133.0f, 0.5f);
        });
    });
}

juce::Image sliderInactiveLayer()
{
    return ArtworkCache::getInstance()->get ("sliderInactiveLayer", [] {
        return ArtworkCache::render (98, 290, 2.0f, [] (juce::Graphics& g) {
            const auto r = juce::Rectangle<float> (4.0f, 4.0f, 41.0f, 137.0f);
            fillVertical (g, r, art (wellTop).withAlpha (0.7f), art (wellBottom).withAlpha (0.5f), 6.0f);
            juce::Path clip;
            clip.addRoundedRectangle (r, 6.0f);
            g.saveState();
            g.reduceClipRegion (clip);
            g.setColour (art (hairline).withAlpha (0.35f));
            // The hatch lines climb 140 to the right over the full height, so they must start far
            // left of the box to reach its upper left corner. They overrun the sides, hence the
            // clip; it is removed before the border, which would otherwise lose its outer half.
            for (float d = -140.0f; d < 60.0f; d += 7.0f)
                g.drawLine (r.getX() + d, r.getBottom(), r.getX() + d + 140.0f, r.getY(), 1.0f);
            g.restoreState();
            g.setColour (art (hairline));
            g.drawRoundedRectangle (r, 6.0f, 0.75f);
            g.setColour (art (captionText).withAlpha (0.4f));
            g.fillRoundedRectangle (r.getCentreX() - 6.0f, r.getCentreY() - 1.0f, 12.0f, 2.0f, 1.0f);
        });
    });
}

juce::Image sliderBipolarMark()
{
    return ArtworkCache::getInstance()->get ("sliderBipolarMark", [] {
        return ArtworkCache::render (8, 190, 2.0f, [] (juce::Graphics& g) {
            // The line is brightest at y 47.5, the middle of the 95 high picture, and the short
            // mark from 46.5 to 48.5 is centred on the same point.
            juce::ColourGradient line (art (accent).withAlpha (0.0f), 0.0f, 0.0f, art (accent).withAlpha (0.0f), 0.0f, 95.0f,
                                       false);
            line.addColour (0.5, art (accent).withAlpha (0.5f));
            g.setGradientFill (line);
            g.fillRect (1.5f, 4.0f, 1.0f, 87.0f);
            g.setColour (art (accentLight));
            g.fillRoundedRectangle (0.0f, 46.5f, 4.0f, 2.0f, 1.0f);
        });
    });
}

juce::Image sliderThumb()
{
    return ArtworkCache::getInstance()->get ("sliderThumb", [] {
        return ArtworkCache::render (272, 216, 8.0f, [] (juce::Graphics& g) {
            // The cap leaves 5 free on all sides of the 34 by 27 picture, room for the soft shadow
            // around it. Enlarging the cap or the shadow needs a larger picture.
            const auto cap = juce::Rectangle<float> (5.0f, 5.0f, 24.0f, 17.0f);
            softShadow (g, cap, 4.0f, 4.5f, 0.9f, 1.5f);
            fillVertical (g, cap, art (capTop), art (capBottom), 4.0f);
            g.setColour (art (bevelLight).withMultipliedAlpha (2.0f));
            // Trimming the lower part keeps this light edge on the upper half, so the cap looks
            // lit from above.
            g.drawRoundedRectangle (cap.reduced (0.6f).withTrimmedBottom (cap.getHeight() * 0.5f), 3.5f, 0.4f);
            g.setColour (juce::Colours::black.withAlpha (0.45f));
            g.fillRoundedRectangle (cap.getCentreX() - 8.0f, cap.getCentreY() - 0.25f, 16.0f, 0.5f, 0.25f);
        });
    });
}

juce::Image circuitSchematic (int model)
{
    // Clamped first so that the name and the drawing use the same number: 9 becomes 5, which
    // schematic handles in its default branch.
    model = juce::jlimit (0, 5, model);
    return ArtworkCache::getInstance()->get ("circuitSchematic" + juce::String (model), [model] { return renderSchematic (model); });
}

juce::Image removalCursor()
{
    return ArtworkCache::getInstance()->get ("removalCursor", [] {
        return ArtworkCache::render (38, 64, 2.0f, [] (juce::Graphics& g) {
            juce::Path arrow;
            arrow.startNewSubPath (1.0f, 1.0f);
            arrow.lineTo (1.0f, 17.0f);
            arrow.lineTo (5.0f, 13.5f);
            arrow.lineTo (7.8f, 19.5f);
            arrow.lineTo (10.0f, 18.5f);
            arrow.lineTo (7.3f, 12.6f);
            arrow.lineTo (12.0f, 12.6f);
            arrow.closeSubPath();
            g.setColour (juce::Colours::white);
            g.fillPath (arrow);
            g.setColour (art (cursorInk));
            g.strokePath (arrow, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved));

            // The badge has to fit under the arrow in a 19 by 32 picture. With its 0.8 rim it
            // reaches x 18.8 and y 31.8, so there is no room to grow it. The dark disc goes first
            // and the coloured one on top leaves the rim showing.
            const auto badge = juce::Rectangle<float> (7.0f, 20.0f, 11.0f, 11.0f);
            g.setColour (art (cursorInk));
            g.fillEllipse (badge.expanded (0.8f));
            g.setColour (art (cursorBadge));
            g.fillEllipse (badge);
            g.setColour (art (cursorInk));
            g.fillRoundedRectangle (badge.getCentreX() - 3.5f, badge.getCentreY() - 0.8f, 7.0f, 1.6f, 0.8f);
        });
    });
}

// Returns a plain outline with no colour, so the caller picks the fill. Unlike the pictures above
// it is not cached: each call lays out the text again.
juce::Path makerLogo()
{
    // A small sun-over-horizon mark and the maker's name in the editor's typeface.
    juce::Path logo;
    // JUCE measures these angles clockwise from the top, so minus to plus a quarter turn is the
    // upper half circle, from x 3 to 19. Closing it adds the flat base at y 17, just above the
    // first bar.
    logo.addCentredArc (11.0f, 17.0f, 8.0f, 8.0f, 0.0f, -juce::MathConstants<float>::halfPi,
                        juce::MathConstants<float>::halfPi, true);
    logo.closeSubPath();
    logo.addRectangle (1.0f, 19.0f, 20.0f, 1.6f);
    logo.addRectangle (4.0f, 22.0f, 14.0f, 1.6f);

    juce::Font font (EmbeddedTypeface::create());
    font.setHeight (15.0f);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "Ambertide", 26.0f, 19.5f);
    juce::Path word;
    // Turning the glyphs into outlines makes the word part of the path, so no font is needed when
    // the logo is drawn.
    glyphs.createPath (word);
    logo.addPath (word);

    // Scaling comes last so that mark and word shrink or grow together. The proportions are kept,
    // so the result is centred in 100 by 26 and may not fill it both ways.
    logo.applyTransform (logo.getTransformToScaleToFit ({ 0.0f, 0.0f, 100.0f, 26.0f }, true, juce::Justification::centred));
    return logo;
}

// Lists the pictures by name, with pixel size and the function that makes each one; building the
// list renders none of them. The sizes and names repeat those in the functions, so change both
// places together: settingsGlow is 116 by 76 here and in its own call. The lambdas fix the number
// for functions that take one.
const std::vector<Entry>& catalogue()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<Entry> entries {
        { "mainBackground", 1920, 1028, mainBackground },
        { "settingsBackground", 1920, 1028, settingsBackground },
        { "filterMenuBackground", 1920, 446, filterMenuBackground },
        { "settingsGlow", 116, 76, settingsGlow },
        { "filterTabStrip0", 1390, 108, [] { return filterTabStrip (0); } },
        { "filterTabStrip1", 1390, 108, [] { return filterTabStrip (1); } },
        { "filterTabStrip2", 1390, 108, [] { return filterTabStrip (2); } },
        { "filterTabLit0", 440, 88, [] { return filterTabLit (0); } },
        { "filterTabLit1", 440, 88, [] { return filterTabLit (1); } },
        { "filterTabLit2", 440, 88, [] { return filterTabLit (2); } },
        { "filterTabPill", 392, 50, filterTabPill },
        { "routingHover", 292, 72, routingHover },
        { "bottomBarBackground", 1920, 106, bottomBarBackground },
        { "bottomBarBrowserOpen", 658, 84, bottomBarBrowserOpen },
        { "sliderActiveLayer", 76, 290, sliderActiveLayer },
        { "sliderInactiveLayer", 98, 290, sliderInactiveLayer },
        { "sliderBipolarMark", 8, 190, sliderBipolarMark },
        { "sliderThumb", 272, 216, sliderThumb },
        { "circuitSchematic0", 352, 352, [] { return circuitSchematic (0); } },
        { "circuitSchematic1", 352, 352, [] { return circuitSchematic (1); } },
        { "circuitSchematic2", 352, 352, [] { return circuitSchematic (2); } },
        { "circuitSchematic3", 352, 352, [] { return circuitSchematic (3); } },
        { "circuitSchematic4", 352, 352, [] { return circuitSchematic (4); } },
        { "circuitSchematic5", 352, 352, [] { return circuitSchematic (5); } },
        { "removalCursor", 38, 64, removalCursor },
    };
    return entries;
}
} // namespace Artwork
