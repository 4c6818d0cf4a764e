/*
 * Fills a translucent rounded plate, inset by 0.75 pixels on each side and rebuilt on every
 * resize, and lets mouse clicks pass through to what lies beneath.
 */
#include "ui/shell/ShadowEffect.h"

ShadowEffect::ShadowEffect (float opacityToUse, float cornerSizeToUse, int offsetXToUse, int offsetYToUse)
    : opacity (opacityToUse), cornerSize (cornerSizeToUse), offsetX (offsetXToUse), offsetY (offsetYToUse)
{
    setInterceptsMouseClicks (false, false);
}

void ShadowEffect::resized()
{
    plateArea = { 0.75f, 0.75f, juce::jmax (0.0f, (float) getWidth() - 1.5f), juce::jmax (0.0f, (float) getHeight() - 1.5f) };
    // Below 1.5 pixels the path stays empty.
    platePath.clear();
    if (! plateArea.isEmpty())
        platePath.addRoundedRectangle (plateArea, cornerSize);
}

void ShadowEffect::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black.withAlpha (opacity));
    g.fillPath (platePath);
}
