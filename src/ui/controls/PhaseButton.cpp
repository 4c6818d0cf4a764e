/*
 * Strokes a 9 pixel circle with a diagonal, centred in the button, and colours it by the sign of
 * cachedState.
 */
#include "PhaseButton.h"

#include "ui/controls/ControlDrawing.h"

void MorrowgladePhaseButton::resized()
{
    colourSlots.refreshAll();
    const float cx = (float) getWidth() / 2.0f, cy = (float) getHeight() / 2.0f;
    juce::Path icon;
    icon.addEllipse (cx - 4.5f, cy - 4.5f, 9.0f, 9.0f);
    icon.startNewSubPath (cx - 4.5f, cy - 4.5f);
    icon.lineTo (cx + 4.5f, cy + 4.5f);
    iconPath = controlDrawing::strokedOutline (icon, 1.0f, 2.0f);
}

void MorrowgladePhaseButton::paint (juce::Graphics& g)
{
    // Clicks write normalised 0 or 1, but this tests the rounded real value: -1 is inverted, 0 and
    // 1 are not.
    const bool inverted = cachedState < 0;
    g.setColour (colourSlots.get (1, inverted ? (isMouseOver() ? 3 : 1) : (isMouseOver() ? 4 : 2)));
    g.fillPath (iconPath);
}
