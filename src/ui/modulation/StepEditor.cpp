/*
 * Shows a step sequence as columns and a shaped curve, and edits the steps by drag, double click
 * and wheel. update() copies the parameters into cached values and calls rebuildPaths() when
 * something changed; paint() draws from those paths. The mouse handlers write to the parameters
 * and leave the cached levels alone, so an edit reaches the drawing through update(). Gestures
 * opened by a press are counted in openStepGestures or held in fineGesture, and endGestures()
 * closes them on release, hiding or destruction.
 */
#include "ui/modulation/StepEditor.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"

#include <cmath>

namespace
{
// Written so that NaN fails the comparison and gives 0.
float clamp01 (float v) noexcept { return 0.0f < v ? juce::jmin (v, 1.0f) : 0.0f; }

// Alternates by groups of four: steps 4 to 7 and 12 to 15 are in group B.
bool inGroupB (int step) noexcept { return (step / 4) % 2 == 1; }
} // namespace

ShapeSeqControl_V2::ShapeSeqControl_V2 (VelaParam* const* stepParams, VelaParam* shape_, VelaParam* unipolar_,
                                        VelaParam* length, VelaParam* swing_, ModulationSlotColours& c, int slot)
    : ParamComponent (60), shapeParam (shape_), unipolarParam (unipolar_), lengthParam (length), swingParam (swing_),
      colours (c), slotIndex (slot)
{
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i] = stepParams[i];
    scrollHandler.fineStep = 0.02f;
    scrollHandler.normalStep = 0.2f;
    setWantsKeyboardFocus (true);
}

ShapeSeqControl_V2::~ShapeSeqControl_V2() { endGestures(); }

void ShapeSeqControl_V2::endGestures()
{
    // The count taken at the press is used, since numSteps may change while the button is down.
    // Clearing it before the calls means a second call finds nothing left to close.
    const int open = std::exchange (openStepGestures, 0);
    for (int i = 0; i < open; ++i)
        steps[(size_t) i]->endChangeGesture();
    if (auto* p = std::exchange (fineGesture, nullptr))
        p->endChangeGesture();
}

void ShapeSeqControl_V2::visibilityChanged()
{
    ParamComponent::visibilityChanged();
    // Hiding the editor in mid-drag would otherwise leave the host with open gestures.
    if (! isVisible())
        endGestures();
}

float ShapeSeqControl_V2::levelY (int step) const noexcept { return y0 + areaHeight * positions[(size_t) step]; }

juce::Rectangle<float> ShapeSeqControl_V2::columnOf (int i) const noexcept
{
    const float left = x0 + 2.0f + (float) i * stepWidth, right = x0 + (float) (i + 1) * stepWidth;
    // A step exactly on the baseline would have a column of no height, so it gets a bar 4 pixels
    // high.
    if (positions[(size_t) i] == baseline)
        return juce::Rectangle<float>::leftTopRightBottom (left, baselineY - 2.0f, right, baselineY + 2.0f);
    const float y = levelY (i);
    return juce::Rectangle<float>::leftTopRightBottom (left, juce::jmin (y, baselineY), right, juce::jmax (y, baselineY));
}

int ShapeSeqControl_V2::stepAt (int x) const noexcept
{
    if (areaWidth <= 0.0f)
        return 0;
    const auto step = (int) ((float) numSteps * ((float) x - x0) / areaWidth);
    return juce::jlimit (0, numSteps - 1, step);
}

int ShapeSeqControl_V2::targetStep (int x) const noexcept
{
    // Keeping a valid hovered step holds a fine drag on the pressed step when the pointer strays
    // sideways. A step beyond the current length falls back to the pointer's position.
    return hoveredStep >= 0 && hoveredStep < numSteps ? hoveredStep : stepAt (x);
}

float ShapeSeqControl_V2::quantised (float v, const juce::ModifierKeys& mods) noexcept
{
    // Truncation picks the grid line at or below v: 0.7 becomes 5/8 with shift and 16/24 with alt.
    // Shift wins when both are held.
    if (mods.isShiftDown())
        return std::trunc (8.0f * v) / 8.0f;
    if (mods.isAltDown())
        return std::trunc (24.0f * v) / 24.0f;
    return v;
}

bool ShapeSeqControl_V2::update (bool force)
{
    bool changed = false;
    for (size_t i = 0; i < steps.size(); ++i)
    {
        // Flips the value into a screen fraction: 1 becomes 0 at the top, -1 becomes 1 at the
        // bottom.
        const float p = controlDrawing::sanitised (0.5 - 0.5 * (double) (float) steps[i]->get(), 0.0f, 1.0f);
        if (p != positions[i])
        {
            positions[i] = p;
            changed = true;
        }
    }
    const float newShape = controlDrawing::sanitised (shapeParam->getValue(), 0.0f, 1.0f);
    const bool newUnipolar = unipolarParam->get() > 0.5;
    changed = changed || newShape != shape || newUnipolar != unipolar;
    shape = newShape;
    unipolar = newUnipolar;

    const double len = lengthParam->get();
    // Limiting before the cast keeps it defined, and the result is at least 1 because
    // rebuildPaths() divides by it.
    const int n = std::isfinite (len) ? juce::jlimit (1, maxSteps, (int) std::floor (juce::jlimit (1.0, 16.0, len) + 0.5)) : 1;
    const float newSwing = controlDrawing::sanitised (swingParam->get(), -0.9f, 0.9f);
    if (force || n != numSteps || newSwing != swing)
    {
        numSteps = n;
        swing = newSwing;
        changed = true;
    }
    if (changed)
        rebuildPaths();
    return changed;
}

void ShapeSeqControl_V2::resized()
{
    if (getHeight() <= 0)
        return;
    areaWidth = (float) juce::jmax (0, getWidth() - 4);
    areaHeight = (float) juce::jmax (0, getHeight() - 4);

    const auto& set = colours.setFor (slotIndex);
    const auto a0 = set.primary[0], a1 = set.primary[1], z0 = set.secondary[0], z1 = set.secondary[1];
    auto vertical = [this] (juce::Colour top, juce::Colour bottom)
    { return juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, areaHeight, false); };
    curveGradient = vertical (a0, z0);
    curveHighlightGradient = vertical (a1, z1);
    columnsAGradient = vertical (a0.withBrightness (0.6f).withSaturation (0.6f), z0.withBrightness (0.6f).withSaturation (0.6f));
    columnsBGradient = vertical (a0.withBrightness (0.5f).withSaturation (0.1f), z0.withBrightness (0.5f).withSaturation (0.1f));
    hoverBGradient = vertical (a0.withSaturation (0.2f), z0.withSaturation (0.2f));
    const auto under = a0.withAlpha ((juce::uint8) 0x4C);
    areaGradient = vertical (under, under);
    // The colour is strongest at both ends and clear halfway; rebuildPaths() moves the end point
    // so that the clear part falls near the baseline.
    areaGradient.addColour (0.5, under.withAlpha ((juce::uint8) 0));

    // Has to follow the gradients, because assigning areaGradient resets the end point that this
    // call sets.
    rebuildPaths();
}

void ShapeSeqControl_V2::rebuildPaths()
{
    areaWidth = (float) juce::jmax (0, getWidth() - 4);
    areaHeight = (float) juce::jmax (0, getHeight() - 4);
    const int n = numSteps;
    stepWidth = areaWidth / (float) n;
    baseline = unipolar ? 1.0f : 0.5f;
    baselineY = y0 + areaHeight * baseline;

    const float w = stepWidth, s = 4.0f * shape;
    // Each ramp covers one quarter of the shape range after the first. At shape 0.625, s is 2.5,
    // so u = 1, v = 0.5 and g = 0.
    const float u = clamp01 (s - 1.0f), v = clamp01 (s - 2.0f), g = clamp01 (s - 3.0f);
    // Swing lengthens even steps and shortens odd ones by K. With w = 22 and swing 0.5, J is 20
    // and K is 9, so a pair advances 31 and 13, still 44 in total. The columns keep equal widths.
    const float J = w - 2.0f, K = 0.9f * swing * J;

    areaGradient.point2 = { 0.0f, unipolar ? 2.0f * areaHeight : y0 + areaHeight };

    juce::Path groupA, groupB, markers;
    rawCurve.clear();
    rawCurve.startNewSubPath (x0 + 1.0f, levelY (0));
    float D = x0 + 1.0f, lastEnd = levelY (0);
    for (int i = 0; i < n; ++i)
    {
        const float E = D + J + (i % 2 == 0 ? K : -K), next = E + 2.0f;
        (inGroupB (i) ? groupB : groupA).addRectangle (columnOf (i));
        if (i % 4 == 0)
        {
            const float left = x0 + 2.0f + (float) i * w;
            markers.addRectangle (left, y0, x0 + (float) (i + 1) * w - left, areaHeight);
        }
        const float y = levelY (i);
        rawCurve.lineTo (D, y);
        if (shape > 0.25f)
        {
            // The last step leads back to step 0, as the sequence repeats.
            const float yNext = levelY ((i + 1) % n);
            // S is the level where the step ends. As u rises it moves from the next step's level
            // to the step's own, turning slopes into stairs; as v rises it moves on to the
            // baseline, giving ramps.
            const float S = (1.0f - u) * yNext + u * ((1.0f - v) * y + v * baselineY);
            // With g at 0 the control point is the middle of the chord, so the segment is
            // straight. As g rises to 1 it moves to the step's start at level S, which bends the
            // ramp into a fast initial change that flattens out.
            rawCurve.quadraticTo (D + (1.0f - g) * (next - D) / 2.0f, g * S + (1.0f - g) * (y + S) / 2.0f, next, S);
            lastEnd = S;
        }
        D = next;
    }
    // At shape 0.25 or below the loop stops at the last step's start, so this line completes the
    // cycle to step 0's level.
    if (shape <= 0.5f)
        rawCurve.lineTo (D, shape > 0.25f ? lastEnd : levelY (0));

    columnsA = groupA.createPathWithRoundedCorners (2.0f);
    columnsB = groupB.createPathWithRoundedCorners (2.0f);
    beatMarkers = markers.createPathWithRoundedCorners (2.0f);
    // In the first quarter of the shape range the corner radius shrinks from a whole step width to
    // 0; at shape 0.125 it is half a step.
    curve = rawCurve.createPathWithRoundedCorners ((1.0f - juce::jmin (1.0f, s)) * w);
    fillPath = curve;
    fillPath.lineTo (D, baselineY);
    fillPath.lineTo (x0 + 1.0f, baselineY);
    fillPath.closeSubPath();
}

void ShapeSeqControl_V2::mouseMove (const juce::MouseEvent& e)
{
    hoveredStep = stepAt (e.x);
    repaint();
}

void ShapeSeqControl_V2::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void ShapeSeqControl_V2::mouseExit (const juce::MouseEvent&)
{
    hoveredStep = -1;
    repaint();
}

void ShapeSeqControl_V2::mouseDown (const juce::MouseEvent& e)
{
    hoveredStep = targetStep (e.x);
    fineDragStart = clamp01 (steps[(size_t) hoveredStep]->getValue()); // read now, not at the last poll
    if (clicks::isLearnClick (e) || compactMode)
        return;
    // Closes leftovers first, then opens a gesture on each active step, since one drag can paint
    // across several.
    endGestures();
    openStepGestures = numSteps;
    for (int i = 0; i < openStepGestures; ++i)
        steps[(size_t) i]->beginChangeGesture();
    mouseDrag (e);
}

void ShapeSeqControl_V2::mouseDrag (const juce::MouseEvent& e)
{
    if (compactMode)
        return;
    float v;
    if (clicks::isLearnClick (e))
    {
        // Fine drag: six editor heights cross the pressed step's whole range.
        hoveredStep = targetStep (e.x);
        const auto dy = (float) juce::roundToInt (e.position.y - e.mouseDownPosition.y);
        v = clamp01 (fineDragStart - dy / (6.0f * (float) juce::jmax (1, getHeight())));
        // A fine drag opens its single gesture at the first movement, unless the press has already
        // opened the step gestures.
        if (openStepGestures == 0 && fineGesture == nullptr)
        {
            fineGesture = steps[(size_t) hoveredStep];
            fineGesture->beginChangeGesture();
        }
    }
    else
    {
        hoveredStep = stepAt (e.x);
        // The middle value 0.5 lies on both grids (4/8 and 12/24), so quantising leaves it
        // unchanged. Otherwise, y = 50 in a height of 200 gives 0.75, written as 0.5.
        v = clicks::isCommandClick (e) ? 0.5f : clamp01 (1.0f - (float) e.y / (float) juce::jmax (1, getHeight()));
    }
    v = quantised (v, e.mods);
    steps[(size_t) hoveredStep]->setRealValueNotifyingHost (2.0f * v - 1.0f);
}

void ShapeSeqControl_V2::mouseUp (const juce::MouseEvent&) { endGestures(); }

void ShapeSeqControl_V2::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e) || compactMode)
        return;
    hoveredStep = targetStep (e.x);
    // Resets to the baseline of the current mode. JUCE calls this after the second mouseUp, when
    // the press's gestures are already closed.
    steps[(size_t) hoveredStep]->setRealValueWithGesture (unipolar ? -1.0f : 0.0f);
}

void ShapeSeqControl_V2::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // An event with the same timestamp as the last one handled is dropped, so it is not applied
    // twice.
    if (compactMode || e.eventTime.toMilliseconds() == lastWheelTime || clicks::isLearnClick (e))
        return;
    lastWheelTime = e.eventTime.toMilliseconds();
    hoveredStep = targetStep (e.x);
    auto& p = *steps[(size_t) hoveredStep];
    // The step is a fraction of the parameter's range: for a range of 2, a deltaY of 0.5 moves the
    // value by 2 * 0.2 * 0.5 = 0.2, or 0.02 with shift.
    float delta = p.rangeF * (e.mods.isShiftDown() ? scrollHandler.fineStep : scrollHandler.normalStep) * wheel.deltaY;
    if (wheel.isReversed)
        delta = -delta;
    const float target = juce::jlimit<float> (p.minimumF, p.maximumF, (float) p.get() + delta);
    // While a press holds gestures open, the value is written inside them rather than in a nested
    // one.
    if (openStepGestures > 0 || fineGesture != nullptr)
        p.setRealValueNotifyingHost (target);
    else
        p.setRealValueWithGesture (target);
}

void ShapeSeqControl_V2::paint (juce::Graphics& g)
{
    const bool active = isMouseOverOrDragging();
    if (! compactMode && active)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0D));
        g.fillPath (beatMarkers);
        g.setGradientFill (columnsAGradient);
        g.fillPath (columnsA);
        g.setGradientFill (columnsBGradient);
        g.fillPath (columnsB);
    }

    // The hovered index is checked against numSteps because the length may have shrunk since the
    // last mouse event.
    if (hoveredStep < 0 || hoveredStep >= numSteps || compactMode)
    {
        g.setGradientFill (areaGradient);
        g.fillPath (fillPath);
    }
    else
    {
        juce::Path column;
        column.addRectangle (columnOf (hoveredStep));
        g.setGradientFill (inGroupB (hoveredStep) ? hoverBGradient : curveGradient);
        g.fillPath (column.createPathWithRoundedCorners (2.0f));
    }

    g.setGradientFill (active ? curveHighlightGradient : curveGradient);
    g.strokePath (curve, juce::PathStrokeType (compactMode ? 1.5f : 2.0f, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));
}
