/*
 * Builds the look of three parameter buttons in resized() and picks from it in paint() by
 * cachedState, which the polling and clicking in BasicButton keep current. The pictures, colours
 * and gradient are empty until the first layout, so resized() has to come before painting. In the
 * two picture buttons the order of the array is the order of the parameter's whole values.
 */
#include "PanelButtons.h"

#include "ui/controls/ControlDrawing.h"
#include "ui/shell/TextFitting.h"

using controlDrawing::strokedOutline;

//==============================================================================
void MidSideToggleButton::resized()
{
    colourSlots.refreshAll();
    text = "M/S";
}

void MidSideToggleButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOverOrDragging();
    // Hovering adds 2 to the colour index: a state above 0 goes from 1 to 3, the rest from 2 to 4.
    g.setColour (colourSlots.get (1, cachedState > 0 ? (hovered ? 3 : 1) : (hovered ? 4 : 2)));
    g.setFont (10.0f);
    textfit::drawLine (g, text, getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
void LegatoButton::resized()
{
    if (getWidth() <= 0)
        return;
    colourSlots.refreshAll();
    normalColour = colourSlots.get (1, 1);
    hoverColour = colourSlots.get (1, 3);

    juce::Path notes;
    notes.startNewSubPath (4.5f, 10.5f);
    notes.lineTo (4.5f, 3.5f);
    notes.lineTo (13.5f, 1.5f);
    notes.lineTo (13.5f, 8.5f);
    auto retrigger = strokedOutline (notes);
    retrigger.addEllipse (2.0f, 9.0f, 3.0f, 3.0f);
    retrigger.addEllipse (11.0f, 7.0f, 3.0f, 3.0f);

    juce::Path slur;
    slur.startNewSubPath (3.5f, 13.5f);
    slur.cubicTo (6.0f, 16.0f, 11.5f, 14.5f, 12.5f, 11.5f);
    auto legato = strokedOutline (slur);
    // The notes are copied in before the dots are added below, so the slur picture stays without
    // dots.
    legato.addPath (retrigger);

    retrigger.addEllipse (3.0f, 13.0f, 1.0f, 1.0f);
    retrigger.addEllipse (12.0f, 11.5f, 1.0f, 1.0f);
    // State 0 shows the dots and state 1 the slur; for another state paint() draws nothing.
    pictures = { retrigger, legato };
}

void LegatoButton::paint (juce::Graphics& g)
{
    if (const auto* picture = pictureFor (pictures, cachedState))
    {
        g.setColour (isMouseOver (false) ? hoverColour : normalColour);
        g.fillPath (*picture);
    }
}

//==============================================================================
void MorrowgladeClipButton::resized()
{
    colourSlots.refreshAll();
    const float w = (float) getWidth(), h = (float) getHeight();
    // The margin is 30 % of the width on all four sides: a 20 by 20 button draws inside the 8 by 8
    // box from 6 to 14.
    const float m = 0.3f * w, iw = w - 2.0f * m, ih = h - 2.0f * m;
    const float left = m, top = m, right = m + iw, bottom = m + ih, midX = m + iw * 0.5f, midY = m + ih * 0.5f;

    // Hard clip: a peak cut flat at half height.
    juce::Path hard;
    hard.startNewSubPath (left, bottom);
    hard.lineTo (midX, top);
    hard.lineTo (right, bottom);
    hard.startNewSubPath (left, top);
    hard.lineTo (left, midY);
    hard.lineTo (m + 0.2f * iw, midY);
    hard.startNewSubPath (m + 0.8f * iw, midY);
    hard.lineTo (right, midY);
    hard.lineTo (right, top);

    juce::Path flat;
    flat.startNewSubPath (left, top);
    flat.lineTo (left, midY);
    flat.lineTo (right, midY);
    flat.lineTo (right, top);
    auto linear = flat;
    linear.startNewSubPath (m + 0.25f * iw, midY);
    linear.lineTo (left, bottom);
    linear.startNewSubPath (m + 0.75f * iw, midY);
    linear.lineTo (right, bottom);

    auto soft = flat;
    // Angles run clockwise from twelve o'clock, so 1.5 pi to 2.5 pi is the upper half of an
    // ellipse. Centred on the bottom edge with half the box height as radius, its top just touches
    // the flat line at midY.
    soft.addCentredArc (midX, bottom, iw * 0.5f, ih * 0.5f, 0.0f, 4.712389f, 7.853982f, true);

    pictures = { strokedOutline (hard), strokedOutline (linear), strokedOutline (soft) };

    backgroundGradient = juce::ColourGradient (colourSlots.get (1, 1).withAlpha ((juce::uint8) 0x1a), w * 0.5f, h * 0.5f,
                                               juce::Colour (0x00000000), w, h * 0.5f, true);
    background.clear();
    background.addEllipse (0.0f, 0.0f, w, h);
    repaint();
}

void MorrowgladeClipButton::paint (juce::Graphics& g)
{
    g.setGradientFill (backgroundGradient);
    g.fillPath (background);
    if (const auto* picture = pictureFor (pictures, cachedState))
    {
        g.setColour (colourSlots.get (1, isMouseOverOrDragging() ? 3 : 1));
        g.fillPath (*picture);
    }
}
