#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One line of text fitted whole into its box. Our typeface runs wider than the one the boxes were
    laid out for, so a text that does not fit is first narrowed, then set a little smaller, rather than
    cut: a legend cut to "-2" tells the user something false. */
namespace textfit
{
/** The narrowest a text is drawn, as a share of its natural width. */
constexpr float minimumHorizontalScale = 0.7f;
/** The smallest font height a text is set in, as a share of the height asked for. */
constexpr float minimumHeightRatio = 0.8f;

/** font, or the narrower and then smaller font in which text is at most width wide. When the limits do
    not reach, the text is narrowed further unless an ellipsis may end it (then the limits hold). */
juce::Font fittedFont (const juce::Font& font, const juce::String& text, float width, bool ellipsisAllowed = false);

/** Lays text out on one line in area, fitted as fittedFont says and justified; ends it in an ellipsis
    only when that is allowed and the text is too long even at the limits. Replaces what glyphs held. */
void layOutLine (juce::GlyphArrangement& glyphs, const juce::Font& font, const juce::String& text,
                 juce::Rectangle<float> area, juce::Justification justification, bool ellipsisAllowed = false);

/** Draws one line in the graphics context's current font, fitted into area. */
void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
               juce::Justification justification, bool ellipsisAllowed = false);

inline void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                      juce::Justification justification, bool ellipsisAllowed = false)
{
    drawLine (g, text, area.toFloat(), justification, ellipsisAllowed);
}
} // namespace textfit
