/*
 * Paints the relief shapes, shadows, glows, grain and captions that pictures are composed of.
 * Depth comes from overlaying translucent gradients as if lit from above, so the order of the
 * fills matters. fillVertical lays the base of panels and wells, and raisedPanel also uses
 * softShadow. Nothing is kept between calls, but the painters other than glow leave their own fill
 * set on the Graphics, so callers should set theirs again.
 */
#include "ui/artwork/ArtworkPainting.h"

#include "ui/shell/EmbeddedTypeface.h"

namespace ArtworkPainting
{
void fillVertical (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom, float corner)
{
    if (r.isEmpty())
        return;
    // Both gradient points share x = 0, so the colour varies with y alone.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false));
    if (corner > 0.0f)
        g.fillRoundedRectangle (r, corner);
    else
        g.fillRect (r);
}

void raisedPanel (juce::Graphics& g, juce::Rectangle<float> r, float corner)
{
    using namespace Palette::Art;
    // The shadow goes first because it also darkens the area inside r, which the panel fill then
    // covers.
    softShadow (g, r, corner, 6.0f, 0.45f, 2.0f);
    fillVertical (g, r, art (panelTop), art (panelBottom), corner);

    // top lip catches the light, fading towards the sides
    juce::ColourGradient lip (art (bevelLight).withAlpha (0.0f), r.getX(), 0.0f, art (bevelLight).withAlpha (0.0f),
                              r.getRight(), 0.0f, false);
    lip.addColour (0.5, art (bevelLight));
    g.setGradientFill (lip);
    // Inset by corner at both ends so the straight highlight does not run into the rounded
    // corners.
    g.fillRect (r.getX() + corner, r.getY() + 0.5f, r.getWidth() - 2.0f * corner, 1.0f);

    g.setColour (art (frame));
    // The stroke is centred on its path, so moving the path out by half a unit puts the one-unit
    // frame just outside r.
    g.drawRoundedRectangle (r.expanded (0.5f), corner + 0.5f, 1.0f);
}

void well (juce::Graphics& g, juce::Rectangle<float> r, float corner, float depth)
{
    using namespace Palette::Art;
    fillVertical (g, r, art (wellTop), art (wellBottom), corner);

    juce::Path clip;
    clip.addRoundedRectangle (r, corner);
    juce::Graphics::ScopedSaveState save (g);
    // The shades below are plain rectangles, and this clip trims them to the rounded corners. It
    // also cuts off the outer half of the frame stroke; save lifts it on return.
    g.reduceClipRegion (clip);
    // Depth 1 gives a shade 5 units deep at the top and fading out over 3 units at the left.
    const auto shade = 5.0f * depth;
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.55f), 0.0f, r.getY(),
                                             juce::Colours::transparentBlack, 0.0f, r.getY() + shade, false));
    g.fillRect (r.withHeight (shade));
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.3f), r.getX(), 0.0f,
                                             juce::Colours::transparentBlack, r.getX() + shade * 0.6f, 0.0f, false));
    g.fillRect (r.withWidth (shade));
    g.setColour (art (bevelLight).withMultipliedAlpha (0.6f));
    g.drawRoundedRectangle (r.translated (0.0f, 0.5f), corner, 0.75f);
    g.setColour (art (frame).withAlpha (0.9f));
    g.drawRoundedRectangle (r, corner, 0.75f);
}

// Stacks translucent shapes from the largest to the smallest, so the darkness builds up towards r.
// The shapes are filled, not outlined, so the caller paints its own shape afterwards.
void softShadow (juce::Graphics& g, juce::Rectangle<float> r, float corner, float radius, float alpha, float dy)
{
    // At least one step, since a radius of 0 would otherwise divide by zero.
    const int steps = juce::jmax (1, (int) std::ceil (radius));
    for (int i = steps; i >= 1; --i)
    {
        const auto t = (float) i / (float) steps;
        // Opacity falls with the square of the distance. For radius 6 and alpha 0.45 the innermost
        // of six layers gets about 0.13, the third about 0.047 and the outermost 0.
        g.setColour (juce::Colours::black.withAlpha (alpha * (1.0f - t) * (1.0f - t) / (float) steps * 2.5f));
        g.fillRoundedRectangle (r.translated (0.0f, dy).expanded (radius * t), corner + radius * t);
    }
}

void glow (juce::Graphics& g, juce::Point<float> centre, float rx, float ry, juce::Colour colour)
{
    if (rx <= 0.0f || ry <= 0.0f)
        return;
    juce::Graphics::ScopedSaveState save (g);
    // A radial gradient is circular, so a circle of radius rx is squashed about its centre: rx 40
    // and ry 10 scale y by 0.25. The early return keeps rx = 0 out of this division.
    g.addTransform (juce::AffineTransform::scale (1.0f, ry / rx, centre.x, centre.y));
    juce::ColourGradient grad (colour, centre.x, centre.y, colour.withAlpha (0.0f), centre.x + rx, centre.y, true);
    // A straight fade would still have 65% of the opacity here; 45% concentrates the light near
    // the centre.
    grad.addColour (0.35, colour.withMultipliedAlpha (0.45f));
    g.setGradientFill (grad);
    g.fillEllipse (centre.x - rx, centre.y - rx, rx * 2.0f, rx * 2.0f);
}

void knobSocket (juce::Graphics& g, juce::Point<float> c, float radius)
{
    using namespace Palette::Art;
    const auto outer = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (c);
    // outer rim: a light lip on the lower side, shade on the upper side (the socket is sunk in)
    juce::ColourGradient rim (juce::Colours::black.withAlpha (0.6f), c.x, outer.getY(), art (bevelLight).withAlpha (0.18f),
                              c.x, outer.getBottom(), false);
    g.setGradientFill (rim);
    // The face drawn next covers the middle of this disc, leaving a ring 1.5 units wide around it
    // as the rim.
    g.fillEllipse (outer.expanded (1.5f));
    juce::ColourGradient face (art (wellTop), c.x, outer.getY(), art (wellBottom).brighter (0.15f), c.x,
                               outer.getBottom(), false);
    g.setGradientFill (face);
    g.fillEllipse (outer);
    juce::ColourGradient inner (juce::Colours::transparentBlack, c.x, c.y, juce::Colours::black.withAlpha (0.35f), c.x + radius,
                                c.y, true);
    g.setGradientFill (inner);
    g.fillEllipse (outer);
}

// The seed makes the grain repeatable: the same image, amount and seed give the same result. One
// random number is drawn for each pixel that is changed, in row order.
void addGrain (juce::Image& image, float amount, int seed)
{
    juce::Random random (seed);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
        {
            auto c = data.getPixelColour (x, y);
            // Leaves translucent pixels alone, because the colour written back is fully opaque and
            // would harden soft edges.
            if (c.getAlpha() < 250)
                continue;
            const auto n = (random.nextFloat() - 0.5f) * amount;
            // One n serves all three channels, so the grain alters brightness rather than adding
            // coloured specks. An amount of 0.04 shifts by at most 5 levels, and the clamp stops
            // 253 + 5 from wrapping round.
            const auto shift = [n] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) v + (int) std::lround (n * 255.0f)); };
            data.setPixelColour (x, y, juce::Colour (shift (c.getRed()), shift (c.getGreen()), shift (c.getBlue())));
        }
}

void caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height, juce::Colour colour,
              juce::Justification justification, float tracking)
{
    juce::Font font (EmbeddedTypeface::create());
    font.setHeight (height);
    // Tracking is a proportion of the font height: 0.1 at height 10 adds one unit between letters.
    font.setExtraKerningFactor (tracking);
    g.setFont (font);
    g.setColour (colour);
    // The last argument turns ellipses off, so text too long for area is cut without dots.
    g.drawText (text, area, justification, false);
}
} // namespace ArtworkPainting
