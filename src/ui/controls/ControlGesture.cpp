/*
 * Turns mouse events into parameter changes, one strategy per way of dragging: vertical, stepped,
 * rotary, position select and two-parameter. A mouseDown takes its reference points from the event
 * and area, opens the change gesture and returns true; a learn click returns false and touches
 * nothing. Each mouseDrag then works from those references, clamps the result and writes it. The
 * strategies keep state between events, so a drag is valid only after a press that returned true.
 * The area must not be empty, because several divide by its width or height.
 */
#include "ControlGesture.h"

#include "params/VelaParamFilterSlot.h"
#include "ui/controls/ClickModifiers.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float dampingK = 0.03f;
constexpr float incrementalDampingK = 0.1f;

float fineFactor (const juce::MouseEvent& e, float fine) noexcept { return e.mods.isShiftDown() ? fine : 1.0f; }
} // namespace

//==============================================================================
float VerticalGestureBase::dampedRise (const juce::MouseEvent& e, float k) const noexcept
{
    // Upward movement is positive because y grows downwards. In an area 100 high, moving from y 80
    // to 70 gives 0.1 before the damping divides it. It measures from lastY, so each drag handler
    // must set lastY when it is done.
    return (lastY - (float) e.y) * invHeight / horizontalDamping ((float) e.x - centreX, k);
}

bool VerticalGestureBase::mouseDown (const juce::MouseEvent& e, VelaParam& p, const juce::Rectangle<int>& area)
{
    if (clicks::isLearnClick (e))
        return false;
    lastY = (float) e.y;
    centreX = (float) (area.getX() + area.getWidth() / 2);
    invHeight = 1.0f / (float) area.getHeight();
    onPress (e);
    // A virtual step, so that a strategy driving other parameters can open their gestures instead
    // of p's.
    beginGesture (p);
    return true;
}

//==============================================================================

void CtrlGestVert::mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool inverted)
{
    if (clicks::isLearnClick (e))
        return;
    float d = dampedRise (e, dampingK) * effectiveSensitivity (p) * fineFactor (e, 0.01f);
    if (inverted)
        d = -d;
    // Starts from the clamped current value, not from the press. Movement past an end is therefore
    // forgotten, and turning back moves the value at once.
    p.setRealValueNotifyingHost (clampToParam ((float) p.get() + d * p.rangeF, p));
    lastY = (float) e.y;
}

//==============================================================================

void CtrlGestVertIncremental::mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool)
{
    if (clicks::isLearnClick (e))
        return;
    // Small movements add up here until they pass the threshold t, so a slow drag still reaches
    // the next step.
    accumulator += dampedRise (e, incrementalDampingK) * fineFactor (e, 0.1f);
    const float t = stepSize / sensitivity;
    if (std::abs (accumulator) > t)
    {
        // Truncation keeps the sign and counts whole steps. With stepSize 0.1 and sensitivity 0.5,
        // t is 0.2; an accumulator of 0.5 gives k = 2, moves the value by 0.2 of the range and
        // leaves 0.1 for later.
        const auto k = (float) (int) (accumulator / t);
        p.setRealValueNotifyingHost (clampToParam ((float) p.get() + stepSize * k * p.rangeF, p));
        accumulator -= std::abs (t) * k;
    }
    lastY = (float) e.y;
}

//==============================================================================
void CtrlGestVertWithButtonClick::onPress (const juce::MouseEvent& e)
{
    dragStarted = false;
    downY = (float) e.y;
}

void CtrlGestVertWithButtonClick::mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool)
{
    if (clicks::isLearnClick (e))
        return;
    // Once passed, the threshold stays passed for the rest of the press, even if the pointer comes
    // back.
    if (std::abs ((float) e.y - downY) >= threshold)
        dragStarted = true;
    if (dragStarted)
    {
        const float d = dampedRise (e, dampingK) * sensitivity * fineFactor (e, 0.01f);
        p.setRealValueNotifyingHost (clampToParam ((float) p.get() + (float) p.range * d, p));
    }
    // Followed before the threshold too, so the value does not jump by the distance already
    // covered when the drag starts.
    lastY = (float) e.y;
}

//==============================================================================
void CtrlGestPitch::beginGesture (VelaParam&)
{
    // Both gestures open at the press because shift can go down in mid-drag, and fine drags write
    // both parameters. The parameter passed in is not used.
    coarseParam->beginChangeGesture();
    fineParam->beginChangeGesture();
}

void CtrlGestPitch::mouseDrag (const juce::MouseEvent& e, VelaParam&, bool inverted)
{
    if (clicks::isLearnClick (e))
        return;
    const bool shift = e.mods.isShiftDown();
    float d = dampedRise (e, dampingK) * sensitivity * (shift ? 0.01f : 1.0f);
    if (inverted)
        d = -d;
    // From here d is in coarse units, which the fine branch adds to the combined pitch.
    d *= coarseParam->rangeF;
    const auto q = (float) coarseParam->get();

    if (! shift)
    {
        coarseParam->setRealValueNotifyingHost (clampToParam (q + d, *coarseParam));
    }
    else
    {
        // Semitones plus cents as one pitch, split again into the nearest semitone and the rest.
        const float t = std::floor (q) + (float) fineParam->get() * 0.01f + d;
        // Coarse 60 with fine 40 and d = 0.2 gives t = 60.6, so r is 61 and fine becomes -40. The
        // rest stays within half a semitone either way.
        const float r = std::floor (t + 0.5f);
        fineParam->setRealValueNotifyingHost (clampToParam ((t - r) * 100.0f, *fineParam));
        coarseParam->setRealValueNotifyingHost (clampToParam (r, *coarseParam));
    }
    lastY = (float) e.y;
}

void CtrlGestPitch::endGesture (VelaParam&)
{
    coarseParam->endChangeGesture();
    fineParam->endChangeGesture();
}

//==============================================================================
float CtrlGestRound::angleOf (juce::Point<int> pos) const noexcept
{
    // Clockwise turn around the centre: 0.5 at the top, 0.75 at the right, 0.25 at the left. It
    // jumps between 1 and 0 straight below, which is the gap targetFor has to deal with.
    const float u = 0.5f + std::atan2 ((float) pos.x - centreX, centreY - (float) pos.y) / juce::MathConstants<float>::twoPi;
    return u * angleScale - angleOffset;
}

bool CtrlGestRound::mouseDown (const juce::MouseEvent& e, VelaParam& p, const juce::Rectangle<int>& area)
{
    if (clicks::isLearnClick (e))
        return false;
    centreX = (float) (area.getX() + area.getWidth() / 2);
    centreY = (float) (area.getY() + area.getHeight() / 2);
    // The base for a first fine drag; the press itself leaves the value alone.
    lastAngle = angleOf (e.getPosition());
    p.beginChangeGesture();
    return true;
}

float CtrlGestRound::targetFor (const juce::MouseEvent& e, float a, float startValue) const noexcept
{
    // Shift alone means fine; shift with ctrl is absolute again.
    if (! e.mods.isShiftDown() || e.mods.isCtrlDown())
        return a; // absolute: the value jumps to the pointer's angle

    // Fine: a tenth of the angle's movement; a jump across the gap at the bottom is ignored.
    float d = (a - lastAngle) * 0.1f;
    // Going from 0.95 to 0.05 across the gap gives d = -0.09, which is dropped. The callers still
    // store the new angle, so the next event continues from the far side.
    if (! (d > -0.08f && d < 0.08f))
        d = 0.0f;
    return startValue + d;
}

void CtrlGestRound::mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool)
{
    // Without the dragged test, a slight tremor during a click would throw the value to the
    // pointer's angle.
    if (clicks::isLearnClick (e) || ! e.mouseWasDraggedSinceMouseDown())
        return;
    const float a = angleOf (e.getPosition());
    const float v = targetFor (e, a, p.getValue());
    // The angle can map outside 0..1, and the clamp then holds the value at the nearer end.
    p.setRealValueNotifyingHost (clampToParam ((float) ((double) v * p.range + p.minimum), p));
    lastAngle = a;
}

void CtrlGestMorrowgladeResRound::mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool)
{
    if (clicks::isLearnClick (e) || ! e.mouseWasDraggedSinceMouseDown())
        return;

    double lo = p.minimum, hi = p.maximum;
    float g = 0.0f;
    // Such a parameter brings its own limits, and the turn is spread over those instead of
    // minimum..maximum.
    if (auto* res = dynamic_cast<VelaParamFiltherRes*> (&p))
    {
        lo = res->clampLow();
        hi = res->clampHigh();
        g = clampTo ((float) (p.get() / hi), 0.0f, 1.0f);
    }

    const float a = angleOf (e.getPosition());
    const float v = targetFor (e, a, g);
    p.setRealValueNotifyingHost (clampTo (v * (float) (hi - lo) + (float) lo, (float) lo, (float) hi));
    lastAngle = a;
}

//==============================================================================
bool CtrlGestFilterVertSelect::mouseDown (const juce::MouseEvent& e, VelaParam& p, const juce::Rectangle<int>& area)
{
    if (clicks::isLearnClick (e))
        return false;
    top = (float) area.getY();
    invHeight = 1.0f / (float) area.getHeight();
    p.beginChangeGesture();
    // Selects at the press already, so it needs top, invHeight and the open gesture set up above.
    mouseDrag (e, p, false);
    return true;
}

void CtrlGestFilterVertSelect::mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool)
{
    if (clicks::isLearnClick (e))
        return;
    // For another kind of parameter the gesture opens and closes without a write.
    auto* filther = dynamic_cast<VelaParamFilther*> (&p);
    if (filther == nullptr)
        return;

    float v = clampTo (1.0f - ((float) e.y - top) * invHeight, 0.0f, 1.0f);
    const int n = filther->getDefinition()->steps;
    // Rounds to the nearest of n evenly spaced values: with 5 steps, 0.6 becomes 0.5. The test
    // also keeps n = 1 from dividing by zero.
    if (n >= 2)
        v = std::floor (v * (float) (n - 1) + 0.5f) / (float) (n - 1);
    p.setValue (v);
    // setValue does not tell the listeners, so this has to follow it.
    p.sendValueChangedMessageToListeners (v);
}

//==============================================================================
bool CtrlGestHorizStep::mouseDown (const juce::MouseEvent& e, VelaParam& p, const juce::Rectangle<int>& area)
{
    if (clicks::isLearnClick (e))
        return false;
    downX = (float) e.x;
    lastValue = (float) p.get();
    range = (float) p.range;
    minimum = (float) p.minimum;
    invWidth = 1.0f / (float) area.getWidth();

    positions.clearQuick();
    const float step = range / (float) numSteps;
    // Keeps the value's distance from the step grid. With minimum 0, range 12, four steps and
    // value 4, the step is 3 and the offset 1, giving 1, 4, 7 and 10. They must ascend for the
    // search in nearestPosition.
    const float offset = std::fmod ((float) p.get() - minimum, step);
    for (int i = 0; i < numSteps; ++i)
        positions.add (clampToParam (minimum + offset + (float) i * step, p));

    p.beginChangeGesture();
    return true;
}

// A binary search that remembers the closest position it passes. For 6 among 1, 4, 7, 10 it visits
// 4, then 7, and returns 7. An empty list gives 0.
float CtrlGestHorizStep::nearestPosition (float t) const noexcept
{
    int lo = 0, hi = positions.size() - 1;
    float best = 0.0f, bestDistance = std::numeric_limits<float>::max();
    while (lo <= hi)
    {
        const int mid = lo + (hi - lo) / 2;
        const float x = positions.getUnchecked (mid);
        if (std::abs (t - x) < bestDistance)
        {
            bestDistance = std::abs (t - x);
            best = x;
        }
        if (t > x)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return best;
}

void CtrlGestHorizStep::mouseDrag (const juce::MouseEvent& e, VelaParam& p, bool)
{
    if (clicks::isLearnClick (e))
        return;
    // Dragging left raises the value.
    const float t = (float) p.get() + (downX - (float) e.x) * sensitivity * fineFactor (e, 0.1f) * invWidth * p.rangeF;
    const float v = clampToParam (nearestPosition (t), p);
    // downX moves on only when a new position is reached. Until then the distance keeps growing,
    // so a slow drag still gets to the next one.
    if (v != lastValue)
    {
        p.setRealValueNotifyingHost (v);
        downX = (float) e.x;
        lastValue = v;
    }
}

//==============================================================================
bool CtrlGestMapXY::mouseDown (const juce::MouseEvent& e, VelaParam& p, const juce::Rectangle<int>& area)
{
    if (clicks::isLearnClick (e))
        return false;
    invWidth = 1.0f / (float) area.getWidth();
    invHeight = 1.0f / (float) area.getHeight();
    beginGesture (p);
    startX = xParam->getValue();
    startY = yParam->getValue();
    return true;
}

void CtrlGestMapXY::mouseDrag (const juce::MouseEvent& e, VelaParam&, bool)
{
    if (clicks::isLearnClick (e))
        return;
    // Measured from the press, unlike the vertical drags: 50 pixels right in an area 200 wide adds
    // 0.25 to startX. After overshooting an edge, the pointer must come back the same distance
    // before the value moves.
    const float nx = startX + (e.position.x - e.mouseDownPosition.x) * invWidth;
    const float ny = startY - (e.position.y - e.mouseDownPosition.y) * invHeight;
    for (auto [param, n] : { std::pair { xParam, nx }, std::pair { yParam, ny } })
        param->setRealValueNotifyingHost (clampToParam ((float) ((double) n * param->range + param->minimum), *param));
}

void CtrlGestMapXY::beginGesture (VelaParam&)
{
    xParam->beginChangeGesture();
    yParam->beginChangeGesture();
}

void CtrlGestMapXY::endGesture (VelaParam&)
{
    // Closes exactly the two gestures beginGesture opened, whatever parameter is passed.
    xParam->endChangeGesture();
    yParam->endChangeGesture();
}
