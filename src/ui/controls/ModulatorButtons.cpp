/*
 * Toggle buttons with a vector icon and a caption, and a pair of arrows that step a parameter, all
 * coloured from a modulation slot's palette. ModIconTextButton::resized does the shared work: it
 * divides the area, resolves the colours, then calls the derived class's createIcon and centres
 * the result. Painting picks a colour from state and hover and fills stored paths. The two
 * retrigger buttons keep several pictures and choose one by cachedState at paint time.
 * ModArrowButtons stands apart: mouse movement sets hover, on which both the highlight and the
 * direction of a click depend.
 */
#include "ModulatorButtons.h"

#include "ui/controls/ControlDrawing.h"
#include "ui/controls/ModulatorKnobs.h"
#include "ui/controls/PanelButtons.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

using controlDrawing::blend;
using controlDrawing::faint;
using controlDrawing::strokedOutline;

namespace
{
juce::Path line (float x0, float y0, float x1, float y1)
{
    juce::Path p;
    p.startNewSubPath (x0, y0);
    p.lineTo (x1, y1);
    return p;
}

juce::Path roundedTriangle (float x0, float y0, float x1, float y1, float x2, float y2, float radius)
{
    juce::Path p;
    p.addTriangle (x0, y0, x1, y1, x2, y2);
    return p.createPathWithRoundedCorners (radius);
}

/** Circle, hands and four hour dots. */
juce::Path clock (float cx, float cy)
{
    juce::Path strokes;
    strokes.addEllipse (cx - 7.5f, cy - 7.5f, 15.0f, 15.0f);
    // One hand is 4.5 long and leans 1 radian right of vertical (4.5 sin 1 = 3.787, 4.5 cos 1 =
    // 2.431); the other is 2.5 long and leans 1 radian left.
    strokes.startNewSubPath (cx + 3.7866192f, cy - 2.4313602f);
    strokes.lineTo (cx, cy);
    strokes.lineTo (cx - 2.1036773f, cy - 1.3507557f);
    auto p = strokedOutline (strokes);
    p.addRectangle (cx - 0.5f, cy - 6.0f, 1.0f, 1.0f);
    p.addRectangle (cx - 0.5f, cy + 5.0f, 1.0f, 1.0f);
    p.addRectangle (cx - 6.0f, cy - 0.5f, 1.0f, 1.0f);
    p.addRectangle (cx + 5.0f, cy - 0.5f, 1.0f, 1.0f);
    return p;
}

/** The arc and tick of the circular arrow, unstroked. */
juce::Path arrowArc (float cx, float cy)
{
    juce::Path p;
    // Angles run clockwise from the top, so the arc covers 0.7 to about 6.2 radians and leaves a
    // gap of about 0.78, mostly to the upper right, where arrowHead sits.
    p.addCentredArc (cx, cy, 7.5f, 7.5f, 0.0f, 0.7f, 6.2046456f, true);
    p.startNewSubPath (cx, cy - 9.5f);
    p.lineTo (cx, cy - 5.5f);
    return p;
}

juce::Path arrowHead (float cx, float cy)
{
    return roundedTriangle (cx + 2.0f, cy - 8.0f, cx + 7.0f, cy - 8.0f, cx + 4.5f, cy - 3.5f, 1.0f);
}

juce::Path arrowWithPlay (float cx, float cy)
{
    auto p = strokedOutline (arrowArc (cx, cy));
    p.addPath (arrowHead (cx, cy));
    p.addPath (roundedTriangle (cx - 1.5f, cy - 3.0f, cx - 1.5f, cy + 3.0f, cx + 2.5f, cy, 1.0f));
    return p;
}

juce::Path arrowWithPause (float cx, float cy)
{
    auto strokes = arrowArc (cx, cy);
    // The bars are bare lines without area, so they have to be in the path before it is stroked;
    // added afterwards, they would fill nothing.
    strokes.addPath (line (cx - 1.5f, cy - 2.0f, cx - 1.5f, cy + 2.0f));
    strokes.addPath (line (cx + 1.5f, cy - 2.0f, cx + 1.5f, cy + 2.0f));
    auto p = strokedOutline (strokes);
    p.addPath (arrowHead (cx, cy));
    return p;
}
} // namespace

//==============================================================================
ModIconTextButton::ModIconTextButton (VelaParam* p, juce::String t, ModulationSlotColours& c, int slot, float gap)
    : BasicButton (p, false), text (std::move (t)), iconGap (gap), slotIndex (slot), colours (&c)
{
}

void ModIconTextButton::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight(), s = iconSize, gap = iconGap;
    // Too low to lay out: the boxes, colours and icon keep their earlier values.
    if (h < 2.0f)
        return;
    if (showText)
    {
        fontHeight = controlDrawing::defaultFontHeight (*this);
        if (layoutStyle == 1)
        {
            iconBox = { 0.0f, 0.0f, w, juce::jmax (s, 0.0f) };
            textBox = { 0.0f, s + gap, w, juce::jmax (h - s - gap, 0.0f) };
            textJustification = juce::Justification::centred;
        }
        else if (layoutStyle == 2)
        {
            // With w = 100, an icon of 16 and a gap of 8, the icon starts at 84 and the text gets
            // the 76 pixels from the left edge. jmax keeps the widths from going negative in a
            // narrow button.
            iconBox = { w - s, 0.0f, juce::jmax (s, 0.0f), h };
            textBox = { 0.0f, 0.0f, juce::jmax (w - s - gap, 0.0f), h };
            textJustification = juce::Justification::centredRight;
        }
        else
        {
            iconBox = { 0.0f, 0.0f, juce::jmax (s, 0.0f), h };
            textBox = { s + gap, 0.0f, juce::jmax (w - s - gap, 0.0f), h };
        }
    }
    else
    {
        iconBox = { 0.0f, 0.0f, w, h };
    }

    // Palette index 0 supplies the resting colours and index 1 the hovered one. They are blended
    // here and stored, so a changed slot colour shows after the next resized.
    const ModSlotPalette palette (*colours, slotIndex, false);
    onColour = blend (palette.top[0], palette.bottom[0]);
    offColour = faint (onColour);
    hoverOnColour = blend (palette.top[1], palette.bottom[1]);

    // Must come after iconBox is set, since some createIcon overrides read its size.
    icon = createIcon();
    const auto centre = icon.getBounds().getCentre();
    // An icon may be drawn around any origin; this shift puts the centre of its bounds on the
    // centre of iconBox.
    icon.applyTransform (juce::AffineTransform::translation (iconBox.getCentre() - centre));
    repaint();
}

juce::Colour ModIconTextButton::stateColour() const
{
    const bool hovered = isMouseOverOrDragging (false);
    if (cachedState > 0)
        return hovered ? hoverOnColour : onColour;
    // Doubling the alpha needs the cap: 150 would give 300, which wraps to 44 as a uint8 and would
    // make the hovered button fainter.
    return hovered ? offColour.withAlpha ((juce::uint8) juce::jmin (255, offColour.getAlpha() * 2)) : offColour;
}

void ModIconTextButton::paintText (juce::Graphics& g, juce::Colour colour)
{
    if (! showText)
        return;
    g.setColour (colour);
    g.setFont (fontHeight);
    textfit::drawLine (g, text, textBox, juce::Justification (textJustification), true);
}

void ModIconTextButton::paintWith (juce::Graphics& g, const juce::Path* picture)
{
    const auto colour = stateColour();
    if (picture != nullptr)
    {
        g.setColour (colour);
        g.fillPath (*picture);
    }
    paintText (g, colour);
}

void ModIconTextButton::paint (juce::Graphics& g) { paintWith (g, &icon); }

//==============================================================================
TempoToggleButton::TempoToggleButton (VelaParam* p, ModulationSlotColours& c, int slot)
    : ModIconTextButton (p, "Tempo", c, slot, 8.0f)
{
}

juce::Path TempoToggleButton::createIcon()
{
    juce::Path body;
    body.startNewSubPath (1.0f, 12.0f);
    body.lineTo (6.5f, 0.0f);
    body.lineTo (10.5f, 0.0f);
    body.lineTo (16.0f, 12.0f);
    body.closeSubPath();
    auto p = body.createPathWithRoundedCorners (1.0f);
    p.addPath (line (8.0f, 8.0f, 15.0f, 2.0f));
    return strokedOutline (p);
}

UnipolarToggleButton::UnipolarToggleButton (VelaParam* p, ModulationSlotColours& c, int slot)
    : ModIconTextButton (p, "Unipolar", c, slot, 8.0f)
{
}

juce::Path UnipolarToggleButton::createIcon()
{
    juce::Path wave;
    wave.startNewSubPath (0.0f, 6.0f);
    wave.lineTo (4.0f, 0.0f);
    wave.lineTo (12.0f, 12.0f);
    wave.lineTo (16.0f, 6.0f);
    auto p = wave.createPathWithRoundedCorners (1.0f);
    // A base line at the wave's lowest level, y = 12, followed by a plus sign centred on (12, 2)
    // with arms of 1.5.
    p.addPath (line (0.0f, 12.0f, 16.0f, 12.0f));
    p.addPath (line (10.5f, 2.0f, 13.5f, 2.0f));
    p.addPath (line (12.0f, 0.5f, 12.0f, 3.5f));
    return strokedOutline (p);
}

NoiseOscToggleButton::NoiseOscToggleButton (VelaParam* p, ModulationSlotColours& c, int slot)
    : ModIconTextButton (p, "Noise", c, slot, 0.0f)
{
}

juce::Path NoiseOscToggleButton::createIcon()
{
    const float cx = iconBox.getWidth() * 0.5f, cy = iconBox.getHeight() * 0.5f;
    const float points[][2] = { { -8, 0 }, { -6, -4 }, { -4, 2 }, { -2, -3 }, { 0, 4 }, { 2, 2 }, { 4, -3 }, { 6, -1 }, { 8, 0 } };
    juce::Path p;
    p.startNewSubPath (cx + points[0][0], cy + points[0][1]);
    for (size_t i = 1; i < std::size (points); ++i)
        p.lineTo (cx + points[i][0], cy + points[i][1]);
    return strokedOutline (p);
}

RetriggerToggleButton::RetriggerToggleButton (VelaParam* p, ModulationSlotColours& c, int slot)
    : ModIconTextButton (p, "Retrigger", c, slot, 8.0f)
{
}

juce::Path RetriggerToggleButton::createIcon()
{
    // The pictures are drawn where they are: in the icon box (left-aligned).
    const float cx = iconBox.getWidth() * 0.5f, cy = iconBox.getHeight() * 0.5f;
    pictures = { clock (cx, cy), arrowWithPlay (cx, cy) };
    // The caller recentres only this returned copy; paint takes its path from pictures, which stay
    // where they were drawn.
    return pictures[1];
}

void RetriggerToggleButton::paint (juce::Graphics& g) { paintWith (g, pictureFor (pictures, cachedState)); }

RetriggerOnceToggleButton::RetriggerOnceToggleButton (VelaParam* p, ModulationSlotColours& c, int slot)
    : ModIconTextButton (p, "Trig.", c, slot, 0.0f)
{
}

juce::Path RetriggerOnceToggleButton::createIcon()
{
    const float cx = iconBox.getWidth() * 0.5f, cy = iconBox.getHeight() * 0.5f;
    const auto play = arrowWithPlay (cx, cy);
    pictures = { play, play, arrowWithPause (cx, cy) };
    return pictures[0];
}

void RetriggerOnceToggleButton::paint (juce::Graphics& g) { paintWith (g, pictureFor (pictures, cachedState)); }

//==============================================================================
ModArrowButtons::ModArrowButtons (VelaParam* p, ModulationSlotColours& c, int slot)
    : param (p), colours (&c), slotIndex (slot)
{
    jassert (param != nullptr);
    setRepaintsOnMouseActivity (true);
}

void ModArrowButtons::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (w <= 0.0f)
        return;
    firstArrow.clear();
    secondArrow.clear();
    constexpr float side = 7.7942286f; // height of an equilateral triangle of side 9
    if (horizontal)
    {
        // First and second do not mean left and right: firstBox holds the right arrow when
        // horizontal and the upper one when vertical. hover uses the same numbering, 0 for the
        // first and 1 for the second.
        secondBox = { 5.0f, (h - 9.0f) * 0.5f, side, 9.0f };
        firstBox = { w - 5.0f - side, (h - 9.0f) * 0.5f, side, 9.0f };
        firstArrow.addTriangle (firstBox.getX(), firstBox.getY(), firstBox.getX() + side, firstBox.getY() + 4.5f,
                                firstBox.getX(), firstBox.getY() + 9.0f);
        secondArrow.addTriangle (secondBox.getX() + side, secondBox.getY(), secondBox.getX(), secondBox.getY() + 4.5f,
                                 secondBox.getX() + side, secondBox.getY() + 9.0f);
    }
    else
    {
        // An equilateral triangle is sqrt(3)/2 times its side high: w = 20 leaves a side of 12 and
        // a height of about 10.39. The lower arrow's tip then lands at h - 2.5.
        const float t = 0.8660254f * (w - 8.0f);
        firstBox = { 4.0f, 2.5f, w - 8.0f, t };
        secondBox = { 4.0f, h - 2.5f - t, w - 8.0f, juce::jmax (t, 0.0f) };
        const float y2 = secondBox.getY();
        firstArrow.addTriangle (4.0f, 2.5f + t, 4.0f + (w - 8.0f) * 0.5f, 2.5f, w - 4.0f, 2.5f + t);
        secondArrow.addTriangle (4.0f, y2, 4.0f + (w - 8.0f) * 0.5f, y2 + t, w - 4.0f, y2);
    }
    firstArrow = firstArrow.createPathWithRoundedCorners (2.0f);
    secondArrow = secondArrow.createPathWithRoundedCorners (2.0f);

    const ModSlotPalette palette (*colours, slotIndex, false);
    arrowColours[0] = faint (palette.bottom[0]);
    arrowColours[1] = blend (palette.top[1], palette.bottom[1]);
}

void ModArrowButtons::mouseMove (const juce::MouseEvent& e)
{
    // The whole area is split at the middle, so a press beside an arrow still counts for the arrow
    // in that half.
    if (horizontal)
        hover = e.x < getWidth() / 2 ? 1 : 0;
    else
        hover = getHeight() / 2 < e.y ? 1 : 0;
    repaint();
}

// Entering sets hover at once, so a press without any further movement already has a direction.
void ModArrowButtons::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void ModArrowButtons::mouseExit (const juce::MouseEvent&)
{
    hover = -1;
    repaint();
}

void ModArrowButtons::mouseDown (const juce::MouseEvent&)
{
    if (hover < 0)
        return;
    // Upper (vertical) or left (horizontal) arrow: up one.
    const double delta = hover == (horizontal ? 1 : 0) ? 1.0 : -1.0;
    // With bounds 0 and 7, stepping up from 7 gives 8 and so 0, and stepping down from 0 gives -1
    // and so 7. NaN needs its own test because it compares false with both bounds.
    const double n = param->get() + delta;
    // Past either bound wraps to the other; a value that is not a number restarts at the minimum.
    const double next = ! std::isfinite (n) || n > param->maximum ? (double) param->minimum : (n < param->minimum ? (double) param->maximum : n);
    param->setRealValueWithGesture ((float) next);
}

void ModArrowButtons::paint (juce::Graphics& g)
{
    // Entry 1 is the hover colour; a hover of -1 matches neither arrow and leaves both faint.
    g.setColour (arrowColours[hover == 0 ? 1 : 0]);
    g.fillPath (firstArrow);
    g.setColour (arrowColours[hover == 1 ? 1 : 0]);
    g.fillPath (secondArrow);
}
