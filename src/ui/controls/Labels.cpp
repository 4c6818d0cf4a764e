/*
 * Draws single-line captions from cached state: resized() refreshes the colours and, in the
 * derived labels, the font height, and paint() only reads them. New colours or heights therefore
 * show once resized() has run again.
 */
#include "ui/controls/Labels.h"

#include "ui/controls/ControlDrawing.h"

using controlDrawing::defaultFontHeight;
using controlDrawing::secondaryFontHeight;

BasicLabel::BasicLabel (const juce::String& textToShow) : text (textToShow)
{
    setInterceptsMouseClicks (false, false);
    // Painting is not clipped to the bounds, so the text has to be fitted to them.
    setPaintingIsUnclipped (true);
}

void BasicLabel::paintText (juce::Graphics& g, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (fontHeight);
    controlDrawing::drawNarrowedText (g, text, getLocalBounds(), juce::Justification (justification));
}

void BasicLabel::paint (juce::Graphics& g)
{
    paintText (g, colourSlots.get (8, 1));
}

void BasicLabel::resized()
{
    colourSlots.refreshAll();
}

void DefaultSizeLabel::paint (juce::Graphics& g)
{
    paintText (g, colourSlots.get (22, 1));
}

void DefaultSizeLabel::resized()
{
    colourSlots.refreshAll();
    fontHeight = defaultFontHeight (*this);
    colourSlots.refreshAll();
}

void SecondarySizeLabel::resized()
{
    fontHeight = secondaryFontHeight (*this);
    colourSlots.refreshAll();
}
