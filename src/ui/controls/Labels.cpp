#include "ui/controls/Labels.h"

#include "ui/shell/VelaLnF.h"

namespace
{
/** The look-and-feel's font heights; the plain defaults when the component's look-and-feel is another. */
float defaultFontHeight (juce::Component& c)
{
    auto* lnf = dynamic_cast<VelaLnF*> (&c.getLookAndFeel());
    return lnf != nullptr ? lnf->getDefaultFontHeight() : 13.0f;
}

float secondaryFontHeight (juce::Component& c)
{
    auto* lnf = dynamic_cast<VelaLnF*> (&c.getLookAndFeel());
    return lnf != nullptr ? lnf->getSecondaryFontHeight() : 10.0f;
}
} // namespace

BasicLabel::BasicLabel (const juce::String& textToShow) : text (textToShow)
{
    setInterceptsMouseClicks (false, false);
    setPaintingIsUnclipped (true);
}

void BasicLabel::paintText (juce::Graphics& g, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (fontHeight);
    g.drawText (text, getLocalBounds(), juce::Justification (justification), true);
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
