/*
 * Paints two kinds of logo button with a normal and a pressed look. The single-colour one fits its
 * outline into the bounds in resized() and keeps a shifted copy, so the outline has to be set
 * before that; paintButton() then picks path and colour. The full-colour one draws nothing until
 * both pictures are set.
 */
#include "ui/controls/TitleButtons.h"

MonocolorTitleButton::MonocolorTitleButton (const juce::String& name, bool isInteractive)
    : juce::Button (name), IconTitleButton (isInteractive)
{
}

void MonocolorTitleButton::resized()
{
    colourSlots.refreshAll();
    colourSlots.setSlotColour (22, 3, colourSlots.get (22, 1).withMultipliedBrightness (1.2f));

    const auto m = pressOffset;
    // The press offset is left free at the right and bottom, so the shifted copy still fits.
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth() - m, (float) getHeight() - m);
    const auto b = icon.getBounds();
    if (! area.isEmpty() && ! b.isEmpty())
        icon.applyTransform (icon.getTransformToScaleToFit (area, true, juce::Justification::centred));

    pressedIcon = icon;
    pressedIcon.applyTransform (juce::AffineTransform::translation (m, m));
}

void MonocolorTitleButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Hovering brightens interactive buttons only, while a press brightens both kinds.
    const bool bright = (interactive && highlighted) || down;
    g.setColour (bright ? colourSlots.get (22, 3) : colourSlots.get (22, 1));
    g.fillPath (down && interactive ? pressedIcon : icon);
}

MulticolorTitleButton::MulticolorTitleButton (const juce::String& name, bool isInteractive)
    : juce::Button (name), IconTitleButton (isInteractive)
{
}

void MulticolorTitleButton::paintButton (juce::Graphics& g, bool, bool down)
{
    if (picture == nullptr || pressedPicture == nullptr)
        return;

    (down && interactive ? pressedPicture : picture)->draw (g, 1.0f);
}
