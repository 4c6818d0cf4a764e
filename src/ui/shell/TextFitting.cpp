/*
 * Fits a line of text to a box by narrowing it, then shrinking it, then cutting it where allowed.
 * Drawing passes the context's font to layOutLine, which gets the final font from fittedFont,
 * places the glyphs at the origin and justifies them into the area. Nothing is kept between calls,
 * so each draw measures again.
 */
#include "TextFitting.h"

namespace textfit
{
namespace
{
juce::Font narrowed (const juce::Font& font, float factor)
{
    return font.withHorizontalScale (font.getHorizontalScale() * factor);
}

// Keeps a hair of room so rounding in the glyph positions never pushes the last glyph past the box.
constexpr float slack = 0.01f;
} // namespace

juce::Font fittedFont (const juce::Font& font, const juce::String& text, float width, bool ellipsisAllowed)
{
    const float room = juce::jmax (0.0f, width - slack);
    const float natural = font.getStringWidthFloat (text);
    if (natural <= room || natural <= 0.0f)
        return font;
    // A text 100 wide is narrowed to 0.8 for a room of 80; for a room of 60 even 0.7 is too wide,
    // and smaller heights are tried.
    if (natural * minimumHorizontalScale <= room)
        return narrowed (font, room / natural);

    // Smaller in half-pixel steps, down to the smallest height allowed.
    const float smallest = font.getHeight() * minimumHeightRatio;
    auto smaller = font;
    // From a height of 13 the tries are 12.5, 12, 11.5, 11, 10.5 and, held at the limit, 10.4.
    for (float h = font.getHeight() - 0.5f;; h -= 0.5f)
    {
        smaller = font.withHeight (juce::jmax (h, smallest));
        const float w = smaller.getStringWidthFloat (text);
        // A smaller font may fit unscaled; jmin then keeps it from being stretched.
        if (w * minimumHorizontalScale <= room)
            return narrowed (smaller, juce::jmin (1.0f, room / w));
        if (h <= smallest)
            break;
    }

    const float w = smaller.getStringWidthFloat (text);
    if (ellipsisAllowed || w <= 0.0f || room <= 0.0f)
        return narrowed (smaller, minimumHorizontalScale);
    return narrowed (smaller, room / w); // whole, however narrow
}

void layOutLine (juce::GlyphArrangement& glyphs, const juce::Font& font, const juce::String& text,
                 juce::Rectangle<float> area, juce::Justification justification, bool ellipsisAllowed)
{
    glyphs.clear();
    const auto f = fittedFont (font, text, area.getWidth(), ellipsisAllowed);
    if (ellipsisAllowed && f.getStringWidthFloat (text) > area.getWidth())
        glyphs.addCurtailedLineOfText (f, text, 0.0f, 0.0f, area.getWidth(), true);
    else
        glyphs.addLineOfText (f, text, 0.0f, 0.0f);
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          justification);
}

void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
               juce::Justification justification, bool ellipsisAllowed)
{
    if (text.isEmpty() || area.isEmpty())
        return;
    juce::GlyphArrangement glyphs;
    layOutLine (glyphs, g.getCurrentFont(), text, area, justification, ellipsisAllowed);
    glyphs.draw (g);
}
} // namespace textfit
