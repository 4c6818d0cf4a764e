/*
 * Shows one modulation slot's depth as bars growing up or down from a centre line, and edits it by
 * drag, wheel, double-click or typed text. Polling through update() caches the depths, the stereo
 * mode and the slot's name, then calls updatePaths(), which prepares the geometry for paint() and
 * the rectangles for hit testing. Mouse moves set hoveredZone, a press copies it to pressZone, and
 * depthParamFor() turns a zone into the parameter to edit and its direction. Mode 0 has one depth,
 * mode 1 shows the right side as the negated left depth, and mode 2 gives the right side its own
 * parameter.
 */
#include "DepthPopupColumn.h"

#include "params/VelaParamModDepth.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

namespace
{
// With no letter e in the set, a typed value cannot use exponent notation.
constexpr const char* depthCharacters = "-0123456789. ";

float depthOf (double v) noexcept { return controlDrawing::sanitised (v, -1.0f, 1.0f); }

/** v, raised to magnitude 1 (keeping its sign) when it is non-zero and smaller. */
float atLeastOnePixel (float v) noexcept
{
    // Zero passes through unchanged, so a tiny depth still shows a bar while a depth of exactly 0
    // shows none: 0.3 becomes 1, -0.3 becomes -1.
    return v != 0.0f && std::abs (v) < 1.0f ? (v < 0.0f ? -1.0f : 1.0f) : v;
}

// The bar reaches |v| to both sides of cy, and the caller clips it to one half lane. This leaves
// the outer end rounded and the end at the centre line square. With cy = 84 and v = 31.5 it spans
// 52.5 to 115.5, of which 52.5 to 84 is seen.
juce::Path roundedBar (float x0, float x1, float cy, float v)
{
    juce::Path p;
    if (v != 0.0f && x1 > x0)
        p.addRoundedRectangle (x0, cy - std::abs (v), x1 - x0, 2.0f * std::abs (v), 2.0f);
    return p;
}

/** The half of a lane between the centre line and the side the depth points to. */
juce::Path halfLane (float x0, float x1, float top, float bottom, float cy, float v)
{
    juce::Path p;
    const float y0 = v > 0.0f ? top : cy, y1 = v > 0.0f ? cy : bottom;
    p.addRectangle (x0, y0, x1 - x0, y1 - y0);
    return p;
}

void fillClipped (juce::Graphics& g, const juce::Path& shape, const juce::Path& clip)
{
    // Restores the clip region on return; otherwise the next fill would be limited to this half
    // lane as well.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (clip);
    g.fillPath (shape);
}
} // namespace

// A missing right parameter is replaced by the left one, so later code reads rightParam without a
// null test. The colours, the parameters and the name list are held by pointer and must outlive
// the column.
ModulationSliderStereo::ModulationSliderStereo (VelaParam* leftParam, int slot, ModulationSlotColours& c,
                                                VelaParamStereoMod* modeParam, VelaParam* ms, float* liveValue,
                                                VelaParam* right, std::vector<juce::String>* names)
    : BasicControl (leftParam), slotIndex (slot), colours (&c), stereoModeParam (modeParam), midSideParam (ms),
      noStereoMode (modeParam == nullptr), hasMeter (liveValue != nullptr), slotNames (names),
      meter (liveValue, c.setFor (slot).meterColours[0], c.setFor (slot).meterColours[1]),
      rightParam (right != nullptr ? right : leftParam)
{
    // The right depth remembers its own value, so toggling one side in mode 2 leaves the other
    // side's remembered value alone.
    rightRemembered = rememberedValue;
    const auto& set = colours->setFor (slotIndex);
    barTopColour = set.primary[0];
    barBottomColour = set.secondary[0];

    addAndMakeVisible (meter);

    for (auto* field : { static_cast<juce::TextEditor*> (&editor), static_cast<juce::TextEditor*> (&rightEditor) })
    {
        field->setJustification (juce::Justification::centred);
        field->setIndents (0, 0);
        // Passing true gives the editor ownership of the filter, so the two fields need a separate
        // object each.
        field->setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (64, depthCharacters), true);
    }
    rightEditor.addListener (this);

    scrollHandler.stepMode = false;
    scrollHandler.fineStep = 0.02f;
    scrollHandler.normalStep = 0.2f;
    update (true);
}

ModulationSliderStereo::~ModulationSliderStereo()
{
    // A column destroyed in mid-drag gets no mouseUp, so an open gesture has to end here.
    openGesture.end();
    rightEditor.removeListener (this);
}

//==============================================================================
int ModulationSliderStereo::currentMode() const noexcept
{
    // Clamped before the cast, so the result is 0, 1 or 2; a target without a mode parameter
    // counts as mode 0.
    return stereoModeParam != nullptr ? (int) controlDrawing::sanitised (stereoModeParam->get(), 0.0f, 2.0f) : 0;
}

juce::String ModulationSliderStereo::negatedText (const juce::String& text)
{
    if (text.startsWithChar ('-'))
        return text.substring (1);
    // Text without a digit from 1 to 9, such as "0.00", stays as it is, while "0.5" becomes "-0.5"
    // and "-0.5" becomes "0.5".
    if (! text.containsAnyOf ("123456789"))
        return text; // zero has no sign
    return "-" + text;
}

bool ModulationSliderStereo::update (bool force)
{
    const int mode = currentMode();
    // Together these two flags tell the three modes apart, so comparing them below catches each
    // change of mode.
    const bool newStereo = mode != 0, newLinked = mode == 1;
    const bool newMidSide = midSideParam != nullptr && midSideParam->get() > 0.5;
    const auto left = (float) param->get(), rightRaw = (float) rightParam->get();
    const auto name = slotNames != nullptr && slotIndex >= 0 && (size_t) slotIndex < slotNames->size()
                          ? (*slotNames)[(size_t) slotIndex]
                          : juce::String();

    // The right side is compared by its raw value. In linked mode rightValue holds -left, and
    // testing that against the parameter could report a change on each poll.
    const bool changed = force || left != cachedValue || rightRaw != lastRightRaw || newStereo != stereo
                         || newLinked != linked || newMidSide != midSide || name != slotName;
    if (! changed)
        return false;

    // The flags and values have to be stored before updatePaths(), which reads them to choose
    // between one lane and two.
    stereo = newStereo;
    linked = newLinked;
    midSide = newMidSide;
    twoValues = stereo && ! linked;
    separate = stereo && mode != 1;

    cachedValue = left;
    lastRightRaw = rightRaw;
    cachedNormalisedValue = controlDrawing::sanitised (param->getValue(), 0.0f, 1.0f);
    valueText = param->getCurrentValueAsText();
    if (linked)
    {
        // The right channel is the mirror image: its real value, its normalised value and its text.
        rightValue = -left;
        rightNormalised = controlDrawing::sanitised (param->normalise (-left), 0.0f, 1.0f);
        rightText = negatedText (valueText);
    }
    else
    {
        rightValue = rightRaw;
        rightNormalised = controlDrawing::sanitised (rightParam->getValue(), 0.0f, 1.0f);
        rightText = rightParam->getCurrentValueAsText();
    }
    slotName = name;
    label = slotName + " " + juce::String (slotIndex + 1);
    updatePaths();
    return true;
}

void ModulationSliderStereo::resized()
{
    if (getHeight() < 2)
        return;
    // Both tracks end at x = 34; the one with a meter starts 5 px later, which makes room for the
    // meter at x = 2 to 4.
    trackRect = hasMeter ? juce::Rectangle<float> (6.0f, 21.0f, 28.0f, 126.0f) : juce::Rectangle<float> (1.0f, 21.0f, 33.0f, 126.0f);
    meter.setBounds (2, 21, 2, 126);
    updatePaths();
    repaint();
}

void ModulationSliderStereo::updatePaths()
{
    const float tx = trackRect.getX(), ty = trackRect.getY(), tw = trackRect.getWidth(), th = trackRect.getHeight();
    const float cx = tx + tw * 0.5f, cy = ty + th * 0.5f, half = th * 0.5f;

    areaPath.clear();
    areaPath.addRoundedRectangle (areaRect, 5.0f);
    trackPath.clear();
    trackPath.addRoundedRectangle (trackRect, 4.0f);

    leftLanePath.clear();
    leftLanePath.addRectangle (tx, ty, stereo ? tw * 0.5f : tw, th);
    rightLanePath.clear();
    rightLanePath.addRectangle (cx, ty, tw * 0.5f, th);

    // A bar's length is the depth times half the track height, 63 px here: 0.5 gives 31.5 px, and
    // 0.01 gives 0.63 px, which is raised to 1.
    const float vL = atLeastOnePixel (depthOf (cachedValue) * half);
    const float vR = atLeastOnePixel (depthOf (rightValue) * half);
    // In stereo both bars stop half a pixel short of the middle, which leaves a 1 px gap between
    // them.
    const float leftEnd = stereo ? cx - 0.5f : tx + tw;
    leftBarPath = roundedBar (tx, leftEnd, cy, vL);
    rightBarPath = roundedBar (cx + 0.5f, tx + tw, cy, vR);
    leftHalfPath = halfLane (tx, leftEnd, ty, ty + th, cy, vL);
    rightHalfPath = halfLane (cx + 0.5f, tx + tw, ty, ty + th, cy, vR);

    const int textWidth = (int) tw;
    letterRect = { -1, 148, getWidth() + 2 - textWidth, 30 };
    upperLetterRect = letterRect.withHeight (15);
    lowerLetterRect = letterRect.withTrimmedTop (15);

    textRect = noStereoMode ? juce::Rectangle<int> (0, 148, 35, 30) : juce::Rectangle<int> ((int) tx + 1, 148, textWidth - 2, 30);
    if (twoValues)
    {
        editor.setBounds (textRect.withHeight (15));
        rightEditor.setBounds (textRect.getX(), 163, textRect.getWidth(), 15);
    }
    else
    {
        editor.setBounds (textRect);
        // Empty bounds contain no point, so mouseMove() cannot report lowerText while there is
        // just one value.
        rightEditor.setBounds ({});
    }

    modeIcon.clear();
    if (! noStereoMode)
    {
        toggleRect = { textRect.getX(), 178, textRect.getWidth(), 20 };
        // Taking the circle's 10 px off the width makes x0 + w * 0.5 the left edge of a centred
        // circle. With x0 = 7 and w = 16, mode 0 draws one circle at 15, mode 1 two overlapping
        // ones at 12.6 and 17.4, and mode 2 two that touch, at 10 and 20.
        const float x0 = (float) textRect.getX(), w = (float) textRect.getWidth() - 10.0f;
        const int mode = currentMode();
        if (mode == 0)
            modeIcon.addEllipse (x0 + w * 0.5f, 182.0f, 10.0f, 10.0f);
        else
        {
            const float a = mode == 1 ? x0 + 0.35f * w : x0 + w * 0.5f - 5.0f;
            const float b = mode == 1 ? x0 + 0.65f * w : x0 + w * 0.5f + 5.0f;
            modeIcon.addEllipse (a, 182.0f, 10.0f, 10.0f);
            modeIcon.addEllipse (b, 182.0f, 10.0f, 10.0f);
        }
    }
    else
        toggleRect = {};

    const auto& set = colours->setFor (slotIndex);
    for (auto* field : { static_cast<juce::TextEditor*> (&editor), static_cast<juce::TextEditor*> (&rightEditor) })
    {
        field->setColour (juce::TextEditor::textColourId, set.depthColour2);
        field->setColour (juce::TextEditor::highlightColourId, set.depthColour2);
        field->setColour (juce::CaretComponent::caretColourId, set.depthColour2);
        field->applyFontToAllText (juce::Font (13.0f));
    }

    zeroLine.clear();
    zeroLine.addRectangle (tx, cy - 0.5f, tw, 1.0f);
    // The lengths were raised to at least one pixel above, so 0 here means a depth of exactly 0.
    // In that case paint() draws the zero line in place of the missing bars.
    allZero = stereo ? (vL == 0.0f && vR == 0.0f) : vL == 0.0f;
}

//==============================================================================
void ModulationSliderStereo::mouseMove (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();
    // With a single depth the whole area counts as leftDepth; the split at half the width applies
    // in stereo modes.
    if (areaRect.toNearestInt().contains (pos))
        hoveredZone = stereo && pos.x >= getWidth() / 2 ? rightDepth : leftDepth;
    else if (editor.getBounds().contains (pos))
        hoveredZone = upperText;
    else if (rightEditor.getBounds().contains (pos))
        hoveredZone = lowerText;
    else if (toggleRect.contains (pos))
        hoveredZone = modeSwitch;
    repaint();
}

void ModulationSliderStereo::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void ModulationSliderStereo::mouseExit (const juce::MouseEvent&) { hoveredZone = outside; }

VelaParam& ModulationSliderStereo::depthParamFor (int zone, bool& inverted) const noexcept
{
    // In linked mode the right side shows the negated left depth, so it edits the left parameter
    // backwards: moving the right bar up by 0.1 takes 0.1 off the left depth.
    inverted = zone == rightDepth && ! separate && ! noStereoMode;
    return zone == rightDepth && separate ? *rightParam : *param;
}

void ModulationSliderStereo::mouseDown (const juce::MouseEvent& e)
{
    // Brings hoveredZone up to date with the press position before it is copied to pressZone.
    mouseMove (e);
    if (clicks::isLearnClick (e))
        return;
    pressZone = hoveredZone;
    if (pressZone == leftDepth || pressZone == rightDepth)
    {
        bool inverted = false;
        pressGesture (*gesture, e, areaRect.toNearestInt(), &depthParamFor (pressZone, inverted));
    }
    else if (pressZone == modeSwitch && stereoModeParam != nullptr)
    {
        const int next = currentMode() + 1;
        // Past the maximum the mode wraps to the minimum: with a range of 0 to 2 the clicks run 0,
        // 1, 2, 0. The forced update then shows the new layout without waiting for the next poll.
        openGesture.write (*stereoModeParam, (float) (next > (int) stereoModeParam->maximum ? (double) stereoModeParam->minimum : next));
        update (true);
        repaint();
    }
}

void ModulationSliderStereo::mouseDrag (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e) || (pressZone != leftDepth && pressZone != rightDepth))
        return;
    bool inverted = false;
    // Uses the zone of the press, not the hovered one, so a drag that crosses the middle keeps
    // editing the side it began on.
    auto& target = depthParamFor (pressZone, inverted);
    dragGesture (*gesture, e, inverted, &target);
}

void ModulationSliderStereo::mouseUp (const juce::MouseEvent&)
{
    // Ends exactly what the press began, whatever changed since.
    openGesture.end();
    pressZone = noZoneYet;
}

void ModulationSliderStereo::mouseDoubleClick (const juce::MouseEvent&)
{
    switch (hoveredZone)
    {
        case leftDepth:
            toggleDefault (*param, rememberedValue);
            break;
        case rightDepth:
            // Outside mode 2 the right half has no parameter of its own, so it toggles the left
            // one together with the left remembered value.
            if (separate)
                toggleDefault (*rightParam, rightRemembered);
            else
                toggleDefault (*param, rememberedValue);
            break;
        case upperText:
            openEditor (getValueText(), &editor);
            break;
        case lowerText:
            openEditor (rightText, &rightEditor);
            break;
        default:
            break;
    }
}

void ModulationSliderStereo::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel turn has no press before it, so the hovered zone picks the parameter here.
    if (hoveredZone != leftDepth && hoveredZone != rightDepth)
        return;
    bool inverted = false;
    auto& target = depthParamFor (hoveredZone, inverted);
    applyWheel (e, wheel, scrollHandler, &target, inverted);
}

//==============================================================================
void ModulationSliderStereo::textEditorReturnKeyPressed (juce::TextEditor& field)
{
    // The text is copied and applied before closeField() takes the editor off the column.
    const auto text = field.getText();
    if (&field == &rightEditor)
        applyTypedValue (separate ? *rightParam : *param, text);
    else
        applyTypedValue (*param, text);
    closeField (field);
}

void ModulationSliderStereo::textEditorEscapeKeyPressed (juce::TextEditor& field) { closeField (field); }

void ModulationSliderStereo::textEditorFocusLost (juce::TextEditor& field) { closeField (field); }

void ModulationSliderStereo::closeField (juce::TextEditor& field)
{
    // Closing a focused field can itself bring a focus-lost callback, which calls this again; the
    // parent test then finds the field already removed and stops.
    if (field.getParentComponent() != this)
        return;
    // Keep the focus inside the popup, so closing a field does not close the popup.
    if (field.hasKeyboardFocus (true))
        grabKeyboardFocus();
    removeChildComponent (&field);
    repaint();
}

//==============================================================================
void ModulationSliderStereo::paint (juce::Graphics& g)
{
    const auto& set = colours->setFor (slotIndex);
    const float ty = trackRect.getY(), th = trackRect.getHeight();

    g.setColour (colours->trackColour);
    g.fillPath (areaPath);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (trackPath);
        const auto lane = [&] (bool dark)
        {
            const auto c0 = dark ? set.depthPair[0].darker (0.3f) : set.depthPair[0];
            const auto c1 = dark ? set.depthPair[1].darker (0.3f) : set.depthPair[1];
            return juce::ColourGradient (c0, trackRect.getX(), ty, c1, trackRect.getX(), ty + th, false);
        };
        // The right lane is painted first because with a single depth the left lane spans the
        // whole track and covers it. The hovered lane is drawn darker.
        g.setGradientFill (lane (hoveredZone == rightDepth));
        g.fillPath (rightLanePath);
        g.setGradientFill (lane (hoveredZone == leftDepth || (! stereo && hoveredZone == rightDepth)));
        g.fillPath (leftLanePath);

        // The gradient spans the track and not the bar, so a bar's colour at a given height does
        // not depend on its length.
        g.setGradientFill (juce::ColourGradient (barTopColour, trackRect.getX(), ty, barBottomColour, trackRect.getX(), ty + th, false));
        if (stereo)
            fillClipped (g, rightBarPath, rightHalfPath);
        fillClipped (g, leftBarPath, leftHalfPath);
    }

    if (allZero)
    {
        const float a = colours->fadeAlpha;
        // The limits are tested before the cast because a juce::uint8 wraps: 1.2 would give 306
        // and end up as 50. A value of 0.2 gives 51.
        const auto alpha = (juce::uint8) (a <= 0.0f ? 0 : a >= 1.0f ? 255 : juce::roundToInt (a * 255.0f));
        g.setColour (barTopColour.withAlpha (alpha));
        g.fillPath (zeroLine);
    }

    // Texts wider than their narrow boxes are squeezed a little before they lose characters.
    constexpr float squeeze = 0.7f;
    g.setFont (controlDrawing::defaultFontHeight (*this));
    // An editor is a child of the column just while it is open, so this keeps the painted value
    // from showing behind the text being typed.
    if (editor.getParentComponent() != this)
    {
        g.setColour (hoveredZone == upperText ? set.depthColour2.brighter (0.6f) : set.depthColour2);
        g.drawFittedText (valueText, editor.getBounds(), juce::Justification::centred, 1, squeeze);
    }
    if (twoValues && ! noStereoMode && rightEditor.getParentComponent() != this)
    {
        g.setColour (hoveredZone == lowerText ? set.depthColour2.brighter (0.6f) : set.depthColour2);
        g.drawFittedText (rightText, rightEditor.getBounds(), juce::Justification::centred, 1, squeeze);
    }
    // The letters name two independent values, so they are left out in linked mode, where a single
    // text is shown.
    if (! noStereoMode && twoValues)
    {
        g.setColour (set.depthColour4);
        g.drawText (midSide ? "M" : "L", upperLetterRect, juce::Justification::centred, false);
        g.drawText (midSide ? "S" : "R", lowerLetterRect, juce::Justification::centred, false);
    }

    g.setColour (set.depthColour1);
    g.setFont (12.0f);
    textfit::drawLine (g, label, headerRect, juce::Justification::centred, true);

    if (! noStereoMode)
    {
        g.setColour (hoveredZone == modeSwitch ? set.depthColour3.brighter (0.6f) : set.depthColour3);
        g.strokePath (modeIcon, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}
