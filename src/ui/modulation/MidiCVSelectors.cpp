/*
 * Draws the icons for nine MIDI sources and offers two ways to choose one. MidiCVSelectorButton
 * stands for a single source and writes its index on a press; MidiCVCompactSelector shows the
 * current source and steps to another on a click. Both take their shapes from midiSourceIcon(),
 * which builds each in a free box and fits it into fixed extents, and then scale it to their own
 * size. MidiCVDivLine is a separate one-pixel line with a two-colour gradient.
 */
#include "ui/modulation/MidiCVSelectors.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/controls/ModulatorKnobs.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

using controlDrawing::polyline;
using controlDrawing::strokedOutline;

namespace
{
/** A drawing made in a free box and fitted (proportions kept, centred) into its design extents. */
juce::Path fitted (juce::Path drawing, juce::Rectangle<float> extents)
{
    drawing.applyTransform (drawing.getTransformToScaleToFit (extents, true, juce::Justification::centred));
    // Parts of a drawing may overlap, as the note's stem and head do; with the even-odd rule the
    // shared area would be left empty.
    drawing.setUsingNonZeroWinding (true);
    return drawing;
}

juce::Path noteIcon()
{
    juce::Path p;
    p.addEllipse (0.0f, 15.0f, 9.0f, 7.0f);
    p.addRoundedRectangle (7.0f, 0.0f, 2.0f, 19.0f, 1.0f);
    juce::Path flag;
    flag.startNewSubPath (8.0f, 1.0f);
    flag.cubicTo (10.0f, 5.0f, 15.0f, 6.0f, 13.5f, 12.0f);
    p.addPath (strokedOutline (flag, 2.0f));
    return fitted (p, { 23.4f, 19.0f, 14.5f, 22.0f });
}

juce::Path velocityIcon()
{
    juce::Path p;
    for (int i = 0; i < 4; ++i)
    {
        // Four bars 5, 9, 13 and 17 high, standing on a common base line at y = 17.
        const float h = 5.0f + 4.0f * (float) i;
        p.addRoundedRectangle (6.0f * (float) i, 17.0f - h, 4.0f, h, 1.0f);
    }
    return fitted (p, { 19.0f, 21.0f, 22.0f, 17.0f });
}

juce::Path wheelBody()
{
    juce::Path body;
    // Inset by half the 1.5 stroke, so the finished outline spans 22 x 12.3 from the origin and
    // the marks on the wheel can be placed around its centre at (11, 6.15).
    body.addRoundedRectangle (0.75f, 0.75f, 20.5f, 10.8f, 3.0f);
    return strokedOutline (body, 1.5f);
}

juce::Path pitchWheelIcon()
{
    auto p = wheelBody();
    p.addPath (strokedOutline (polyline ({ { 5, 6.15f }, { 17, 6.15f } }), 2.0f));
    p.addPath (strokedOutline (polyline ({ { 8, 3.8f }, { 11, 2.6f }, { 14, 3.8f } }), 1.2f));
    p.addPath (strokedOutline (polyline ({ { 8, 8.5f }, { 11, 9.7f }, { 14, 8.5f } }), 1.2f));
    return fitted (p, { 19.0f, 24.0f, 21.9f, 12.3f });
}

juce::Path modWheelIcon()
{
    auto p = wheelBody();
    for (int i = 0; i < 5; ++i)
    {
        // Ridges at x = 5, 8, 11, 14 and 17, symmetrical about the wheel's centre.
        const float x = 5.0f + 3.0f * (float) i;
        p.addPath (strokedOutline (polyline ({ { x, 3.5f }, { x, 8.8f } }), 1.2f));
    }
    return fitted (p, { 19.0f, 23.7f, 22.0f, 12.6f });
}

juce::Path afterTouchIcon()
{
    juce::Path key;
    key.addRoundedRectangle (5.0f, 8.0f, 12.0f, 12.0f, 2.0f);
    auto p = strokedOutline (key, 1.5f);
    // An arrow ending just above the key, with an upright bar on either side of it.
    p.addPath (strokedOutline (polyline ({ { 11, 0.5f }, { 11, 5.5f } }), 1.5f));
    p.addPath (strokedOutline (polyline ({ { 8.5f, 3.5f }, { 11, 6 }, { 13.5f, 3.5f } }), 1.5f));
    p.addPath (strokedOutline (polyline ({ { 1, 11 }, { 1, 17 } }), 1.5f));
    p.addPath (strokedOutline (polyline ({ { 21, 11 }, { 21, 17 } }), 1.5f));
    return fitted (p, { 22.6f, 21.0f, 22.2f, 20.0f });
}

/** A socket with a channel letter: L (left) or R (right). */
juce::Path channelIcon (bool right)
{
    juce::Path socket;
    socket.addEllipse (0.75f, 0.75f, 15.5f, 15.5f);
    auto p = strokedOutline (socket, 1.5f);
    p.addEllipse (6.0f, 6.0f, 5.0f, 5.0f);
    // The letters are stroked lines, not text, so they scale with the icon and need no font.
    if (right)
        p.addPath (strokedOutline (polyline ({ { 18.5f, 16 }, { 18.5f, 3 }, { 21, 3 }, { 22.5f, 5.5f }, { 21, 8.5f }, { 18.5f, 8.5f }, { 22.8f, 16 } }), 1.5f));
    else
        p.addPath (strokedOutline (polyline ({ { 19, 3 }, { 19, 16 }, { 23, 16 } }), 1.5f));
    return right ? fitted (p, { 18.6f, 21.2f, 23.5f, 17.3f }) : fitted (p, { 18.6f, 21.3f, 23.4f, 17.1f });
}

} // namespace

// Sources 5 and 7 share the left-channel icon, 6 and 8 the right-channel one. Any other index
// gives an empty path, which paints nothing.
juce::Path midiSourceIcon (int source)
{
    switch (source)
    {
        case 0: return noteIcon();
        case 1: return velocityIcon();
        case 2: return pitchWheelIcon();
        case 3: return modWheelIcon();
        case 4: return afterTouchIcon();
        case 5:
        case 7: return channelIcon (false);
        case 6:
        case 8: return channelIcon (true);
        default: return {};
    }
}

//==============================================================================
MidiCVSelectorButton::MidiCVSelectorButton (VelaParam* source, const juce::String& text, int index)
    : BasicButton (source, false), sourceIndex (index), label (text), icon (midiSourceIcon (index))
{
    // Scaling works from the origin, so the extents' position is halved too: the note's box at
    // (23.4, 19) moves to (11.7, 6.5) once the shift is added. The icons' extents then end left of
    // x = 23, whatever size the button has.
    icon.applyTransform (juce::AffineTransform::scale (0.5f).translated (0.0f, -3.0f));
}

void MidiCVSelectorButton::mouseEnter (const juce::MouseEvent&) { hovered = 1; }

void MidiCVSelectorButton::mouseExit (const juce::MouseEvent&) { hovered = 0; }

void MidiCVSelectorButton::mouseDown (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    // Never past the parameter's last value.
    const int last = param->getNumSteps() - 1;
    // An index beyond the range selects 0 and not the last value: with 7 steps the last is 6, and
    // button 7 writes 0.
    param->setRealValueWithGesture ((float) (sourceIndex > last ? 0 : sourceIndex));
}

void MidiCVSelectorButton::resized()
{
    const float h = (float) getHeight() - 2.0f * margin.y;
    // Both ends have the same colour, so these gradients paint flat.
    auto solid = [h] (juce::Colour c) { return juce::ColourGradient (c, 0, 0, c, 0, h, false); };
    // The fills are derived from buttonColour here, so a new colour takes effect at the next
    // resized().
    dimFill = buttonColour.withAlpha ((juce::uint8) 0x09);
    selectedFill = solid (buttonColour);
    idleFill = solid (buttonColour.withSaturation (0.2f).withBrightness (0.7f));
    hoverFill = solid (buttonColour.withSaturation (0.3f).withAlpha ((juce::uint8) 0x26));
}

void MidiCVSelectorButton::paint (juce::Graphics& g)
{
    auto* lnf = dynamic_cast<VelaLnF*> (&getLookAndFeel());
    const float corner = lnf != nullptr ? lnf->getCornerSize() : 6.0f;
    // The margins can exceed a very small button; the limits keep the box from getting a negative
    // size.
    const juce::Rectangle<float> box { margin.x, margin.y, juce::jmax ((float) getWidth() - 2.0f * margin.x, 0.0f),
                                       juce::jmax ((float) getHeight() - 2.0f * margin.y, 0.0f) };
    const bool selected = isSelected();

    g.setFont (controlDrawing::defaultFontHeight (*this));
    g.setGradientFill (selected ? selectedFill : idleFill);
    // The 25 pixels on the left are kept for the icon, or the whole box if it is narrower.
    const auto textBox = box.withTrimmedLeft (juce::jmin (25.0f, box.getWidth()));
    controlDrawing::drawNarrowedText (g, label, textBox.toNearestInt(), juce::Justification::centredLeft);
    g.fillPath (icon);

    // The box is filled after the text and icon, which stay readable because the fills are nearly
    // transparent: alpha 0x26 is about 15 percent and 0x09 under 4.
    if (selected)
    {
        g.setGradientFill (selectedFill);
        g.drawRoundedRectangle (box, corner, 1.0f);
        g.setGradientFill (hoverFill);
        g.fillRoundedRectangle (box, corner);
    }
    else
    {
        g.setColour (dimFill);
        g.fillRoundedRectangle (box, corner);
    }
    // On a selected button this lays the same fill down a second time, so hovering still shows.
    if (hovered != 0)
    {
        g.setGradientFill (hoverFill);
        g.fillRoundedRectangle (box, corner);
    }
}

//==============================================================================
MidiCVCompactSelector::MidiCVCompactSelector (VelaParam* p, ModulationSlotColours& c, int slot, const juce::String& text)
    : ParamComponent (60), source (p), colours (c), slotIndex (slot), caption (text)
{
    jassert (source != nullptr);
    // The nine entries must exist before update() looks one up, and resized() later replaces them
    // by index without adding more.
    for (int v = 0; v < 9; ++v)
        icons.push_back (midiSourceIcon (v));
    update (true);
}

juce::Path MidiCVCompactSelector::iconFor (int v) const
{
    return v >= 0 && v < (int) icons.size() ? icons[(size_t) v] : juce::Path();
}

bool MidiCVCompactSelector::update (bool force)
{
    const double r = std::floor (source->get() + 0.5);
    // A NaN or infinite value becomes -1, which has no icon. The limit comes before the cast
    // because converting a double beyond the int range is undefined.
    const int v = std::isfinite (r) ? (int) juce::jlimit (-1.0e6, 1.0e6, r) : -1;
    // The comparison uses the rounded value, so a move from 2.6 to 3.2 changes nothing, while 2.4
    // to 2.6 refreshes both text and icon.
    if (! force && v == shownValue)
        return false;
    shownValue = v;
    valueText = source->getCurrentValueAsText();
    currentIcon = iconFor (v);
    return true;
}

void MidiCVCompactSelector::mouseEnter (const juce::MouseEvent&)
{
    // Repaints just when the state really changes, not on a repeated event.
    if (! std::exchange (hovered, true))
        repaint();
}

void MidiCVCompactSelector::mouseExit (const juce::MouseEvent&)
{
    if (std::exchange (hovered, false))
        repaint();
}

void MidiCVCompactSelector::mouseDown (const juce::MouseEvent&)
{
    source->setRealValueWithGesture (ModTextSlider::stepUpWrapped (*source));
}

// Leaves out 16 pixels at either side, so clicks there go to whatever lies beneath this component.
bool MidiCVCompactSelector::hitTest (int x, int y) { return x >= 16 && x < getWidth() - 16 && y >= 0 && y < getHeight(); }

void MidiCVCompactSelector::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (h < 2.0f)
        return;
    const auto& set = colours.setFor (slotIndex);
    normalColour = controlDrawing::blend (set.primary[0], set.secondary[0]);
    hoverColour = controlDrawing::blend (set.primary[1], set.secondary[1]);
    captionArea = { 0.0f, 0.0f, w, 16.0f };
    valueArea = { 0.0f, h - 16.0f, w, 16.0f };
    // Rounded down to whole pixels: a width of 75 puts the icon at x = 27, not 27.5.
    iconArea = { std::floor ((w - 20.0f) / 2.0f), std::floor ((h - 20.0f) / 2.0f), 20.0f, 20.0f };
    for (int v = 0; v < 9; ++v)
    {
        // Begins with a new icon at each resize, so no scaling is applied on top of an earlier
        // one.
        auto icon = midiSourceIcon (v);
        icon.applyTransform (icon.getTransformToScaleToFit (iconArea, true, juce::Justification::centred));
        icons[(size_t) v] = icon;
    }
    // currentIcon is a copy of the old-sized path. update() would not replace it while the value
    // stays the same, so it is fetched again here.
    currentIcon = iconFor (shownValue);
    repaint();
}

void MidiCVCompactSelector::paint (juce::Graphics& g)
{
    g.setColour (hovered ? hoverColour : normalColour);
    textfit::drawLine (g, caption, captionArea, juce::Justification::centred, true);
    textfit::drawLine (g, valueText, valueArea, juce::Justification::centred, true);
    g.fillPath (currentIcon);
}

//==============================================================================
MidiCVDivLine::MidiCVDivLine()
{
    // Creates the stops at 0 and 1 that setStops() later recolours by index; setColour() changes
    // existing stops and adds none.
    gradient.addColour (0.0, juce::Colours::transparentBlack);
    gradient.addColour (1.0, juce::Colours::transparentBlack);
}

void MidiCVDivLine::setStops (juce::Colour start, juce::Colour end)
{
    gradient.setColour (0, start);
    gradient.setColour (1, end);
    repaint();
}

void MidiCVDivLine::resized()
{
    const float w = (float) getWidth();
    // The half-pixel inset puts the one-pixel stroke exactly on the top pixel row, where it stays
    // sharp.
    line = strokedOutline (polyline ({ { 0.5f, 0.5f }, { w - 0.5f, 0.5f } }), 1.0f);
    // The gradient's ends follow the width while the stops keep their colours, so setStops() may
    // be called before or after a resize.
    gradient.point1 = { 0.5f, 0.5f };
    gradient.point2 = { w - 0.5f, 0.5f };
}

void MidiCVDivLine::paint (juce::Graphics& g)
{
    g.setGradientFill (gradient);
    g.fillPath (line);
}
