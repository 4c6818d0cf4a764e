#pragma once

#include "ui/shell/PaletteColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Drawing helpers shared by the artwork painters: raised panels, recessed wells, soft shadows and glows,
    all in logical coordinates and palette colours. */
namespace ArtworkPainting
{
inline juce::Colour art (Palette::argb c)
{
    return juce::Colour (c);
}

/** A vertical gradient over r. */
void fillVertical (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom, float corner = 0.0f);

/** A raised plate: gradient face, light top edge, dark outline. */
void raisedPanel (juce::Graphics& g, juce::Rectangle<float> r, float corner);

/** A recessed area: dark face, inner shadow along the top, faint light lip along the bottom. */
void well (juce::Graphics& g, juce::Rectangle<float> r, float corner, float depth = 1.0f);

/** A soft shadow of a rounded rectangle, spread by radius, offset by dy. */
void softShadow (juce::Graphics& g, juce::Rectangle<float> r, float corner, float radius, float alpha, float dy = 0.0f);

/** A radial glow fading from colour at the centre to transparent at radius (ellipse scaled by sx, sy). */
void glow (juce::Graphics& g, juce::Point<float> centre, float rx, float ry, juce::Colour colour);

/** A recessed round socket for a knob. */
void knobSocket (juce::Graphics& g, juce::Point<float> centre, float radius);

/** Adds a faint fixed-seed grain to the opaque pixels of image (keeps it from looking flat). */
void addGrain (juce::Image& image, float amount, int seed);

/** Draws text in the embedded typeface, letter-spaced. */
void caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height, juce::Colour colour,
              juce::Justification justification = juce::Justification::centred, float tracking = 0.08f);
} // namespace ArtworkPainting
