#include "ui/controls/Labels.h"

#include "ui/controls/ControlDrawing.h"

using controlDrawing::defaultFontHeight;
using controlDrawing::secondaryFontHeight;

BasicLabel::BasicLabel (const juce::String& textToShow) : text (textToShow)
{
    setInterceptsMouseClicks (false, false);
    setPaintingIsUnclipped (true);
}

void BasicLabel::paintText (juce::Graphics& g, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (fontHeight);
    // A caption a little too wide for its box is narrowed rather than cut (our typeface runs wider than
    // the captions were laid out for); only a much longer text ends in an ellipsis.
    if (g.getCurrentFont().getStringWidthFloat (text) <= (float) getWidth())
        g.drawText (text, getLocalBounds(), juce::Justification (justification), true);
    else
        g.drawFittedText (text, getLocalBounds(), juce::Justification (justification), 1, 0.8f);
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
