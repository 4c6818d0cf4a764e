/*
 * Shows an envelope follower's attack, release and threshold as shapes to drag. Both drawn
 * controls work from cached values: update compares them with the parameters and the live level
 * and rebuilds the paths when something differs, and paint uses only what was prepared. The
 * curve's mouse handlers write to the parameter, so a drag reaches the cached values through
 * update. The two panel classes arrange the same controls in a full and a compact layout.
 */
#include "ui/modulation/EnvFollowerUI.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"

#include <cmath>

FollowerControl::FollowerControl (VelaParam* attack, VelaParam* release, ModulationSlotColours& c, int slot)
    : ParamComponent (60), params { attack, release }, slotIndex (slot), colours (c)
{
    jassert (attack != nullptr && release != nullptr);
    update (true);
}

VelaParam* FollowerControl::handleParam (int handle) const noexcept
{
    // Handles count from 1 and the array from 0. The hoverHandle states -1 and 0 give null, so
    // callers must test the result.
    return handle == 1 || handle == 2 ? params[(size_t) handle - 1] : nullptr;
}

// Returns false while both values equal the cached ones. The constructor has to force it, because
// parameters at 0 match the initial cache and no path would be built.
bool FollowerControl::update (bool force)
{
    const std::array<float, 2> now { controlDrawing::sanitised (params[0]->get(), 0.0f, 1.0f),
                                     controlDrawing::sanitised (params[1]->get(), 0.0f, 1.0f) };
    if (! force && now == cachedValues)
        return false;
    cachedValues = now;
    updatePaths();
    return true;
}

void FollowerControl::updatePaths()
{
    for (auto& p : segmentPaths)
        p.clear();
    outline.clear();

    const float w = (float) getWidth(), h = (float) getHeight();
    // Each segment gets 10 fixed pixels plus up to unit more, so a value of 0 still leaves
    // something to grab. At w = 228, unit is 100: attack 0.5 peaks at x = 64 and release 1 then
    // ends at 174. With both at 1 the fall ends at 224, exactly the right margin.
    const float unit = (w - 4.0f - 4.0f) * 0.5f - 10.0f;
    const float attackEnd = cachedValues[0] * unit + 10.0f + 4.0f;
    const float releaseEnd = unit * cachedValues[1] + attackEnd + 10.0f;
    const float bottom = h - 4.0f;
    handleBoundary = attackEnd;

    segmentPaths[0].startNewSubPath (4.0f, bottom);
    segmentPaths[0].quadraticTo (4.0f, 4.0f, attackEnd, 4.0f);
    segmentPaths[1].startNewSubPath (attackEnd, 4.0f);
    segmentPaths[1].quadraticTo (attackEnd, bottom, releaseEnd, bottom);

    // The same two curves as one closed shape: the fill needs the baseline, while the strokes must
    // stay open and separately coloured.
    outline.startNewSubPath (4.0f, bottom);
    outline.quadraticTo (4.0f, 4.0f, attackEnd, 4.0f);
    outline.quadraticTo (attackEnd, bottom, releaseEnd, bottom);
    outline.closeSubPath();
}

void FollowerControl::resized()
{
    if (getHeight() <= 0)
        return;
    style.build (colours, slotIndex, (float) getHeight());
    updatePaths();
    repaint();
}

void FollowerControl::paint (juce::Graphics& g)
{
    auto segment = [this] (int i) {
        return EnvelopeCurveStyle::Segment { segmentPaths[(size_t) i], hoverHandle == i + 1, cachedValues[(size_t) i] != 0.0f };
    };
    // Release goes first, so the attack stroke lies on top where the two meet at the peak.
    style.paint (g, outline, { segment (1), segment (0) }, lineThickness);
}

void FollowerControl::mouseMove (const juce::MouseEvent& e)
{
    // JUCE sends mouseDrag instead of mouseMove while a button is held, so the handle picked here
    // stays in force for the whole drag, even when the peak passes the pointer.
    hoverHandle = e.position.x < handleBoundary ? 1 : 2;
    repaint();
}

void FollowerControl::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void FollowerControl::mouseExit (const juce::MouseEvent&)
{
    hoverHandle = 0;
    repaint();
}

void FollowerControl::mouseDown (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    fineDrag = e.mods.isShiftDown();
    mouseDownX = e.x;
    dragStartValues[1] = cachedValues[1];
    if (hoverHandle == 1)
        dragStartValues[0] = cachedValues[0];
    if (auto* p = handleParam (hoverHandle))
        openGesture.begin (*p);
}

void FollowerControl::mouseDrag (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    // Shift pressed mid-drag restarts from the current position and values. Changing the divisor
    // alone would shrink the distance already covered and make the value jump. Fine mode then
    // lasts until the next press, even if shift is let go.
    if (e.mods.isShiftDown() && ! fineDrag)
    {
        fineDrag = true;
        mouseDownX = e.x;
        dragStartValues = cachedValues;
    }
    // The full width covers the whole range. At 210 pixels wide, moving 21 pixels adds 0.1, or
    // about 0.005 in fine mode.
    const float delta = (e.position.x - (float) mouseDownX) / ((fineDrag ? 21.0f : 1.0f) * (float) getWidth());
    if (auto* p = handleParam (hoverHandle); p != nullptr && openGesture.isOpen())
        p->setRealValueNotifyingHost (ControlGesture::clampTo (dragStartValues[(size_t) hoverHandle - 1] + delta, 0.0f, 1.0f));
    updatePaths();
}

void FollowerControl::mouseUp (const juce::MouseEvent&) { openGesture.end(); }

void FollowerControl::mouseDoubleClick (const juce::MouseEvent&)
{
    if (auto* p = handleParam (hoverHandle))
        openGesture.write (*p, (float) p->defaultValue);
    updatePaths();
}

//==============================================================================
ThresholdSlider::ThresholdSlider (VelaParam* threshold, const float* level, ModulationSlotColours& c, int slot)
    : BasicControl (threshold), slotIndex (slot), colours (c), liveLevel (level)
{
    jassert (liveLevel != nullptr);
    setGesture (std::make_unique<CtrlGestThresh>());
    gesture->setSensitivity (1.0f);
    update (true);
}

bool ThresholdSlider::update (bool force)
{
    const float level = controlDrawing::readLive (liveLevel, 0.0f, 1.0f);
    const auto v = (float) param->get();
    // NaN never equals itself, so without the second test a NaN parameter would count as changed
    // on every call.
    const bool sameValue = v == cachedValue || (std::isnan (v) && std::isnan (cachedValue));
    if (! force && level == cachedLevel && sameValue)
        return false;
    // Stored before the base update, because the path rebuild reads it. That call is forced since
    // a moving level alone must also redraw.
    cachedLevel = level;
    BasicControl::update (true); // cached value, normalised value, value text and paths
    return true;
}

// Cubes the distance from the top. On a 200 pixel track with margin 4, v = 1 gives 4, 0.5 gives 29
// and 0 gives 204, so the lower half of the range takes 175 pixels.
float ThresholdSlider::yFor (float v) const noexcept
{
    const float down = 1.0f - v;
    return down * down * down * trackLength + trackMargin;
}

void ThresholdSlider::resized()
{
    BasicControl::resized();
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto& set = colours.setFor (slotIndex);
    trackFill = set.secondary[0].withAlpha ((juce::uint8) 15);
    for (size_t k = 0; k < 2; ++k)
        handleFills[k] = juce::ColourGradient (set.primary[k], 0, 0, set.secondary[k], 0, h, false);
    editor.setBounds ({}); // no typed entry over the track
    trackLength = h - 2.0f * trackMargin;
    trackArea = { w * 0.5f - 3.0f, trackMargin, 6.0f, trackLength };
    updatePaths();
}

void ThresholdSlider::updatePaths()
{
    const float bottom = trackArea.getBottom();
    const float levelTop = yFor (cachedLevel);
    handlePath.clear();
    const float t = yFor (cachedNormalisedValue);
    // Both bars share one path with JUCE's default non-zero winding, so their overlap stays
    // filled: the narrower level bar shows only where it rises above the threshold.
    handlePath.addRoundedRectangle (trackArea.getX(), t, trackArea.getWidth(), juce::jmax (0.0f, bottom - t), 3.0f);
    handlePath.addRoundedRectangle (trackArea.getX() + 2.0f, levelTop, juce::jmax (0.0f, trackArea.getWidth() - 4.0f),
                                    juce::jmax (0.0f, bottom - levelTop), 2.0f);
    const float cx = (float) getWidth() * 0.5f;
    markerPath = controlDrawing::polyline ({ { cx, t }, { cx + 8.75f, t + 5.0f }, { cx + 8.75f, t - 5.0f } }, true)
                     .createPathWithRoundedCorners (3.0f);
}

void ThresholdSlider::paint (juce::Graphics& g)
{
    g.setColour (trackFill);
    g.fillRoundedRectangle (trackArea, 3.0f);
    g.setGradientFill (handleFills[hoverState == 0 ? 1 : 0]);
    g.fillPath (handlePath);
    g.fillPath (markerPath);
}

//==============================================================================
namespace Modulator
{
EnvFollowerUI_V1::EnvFollowerUI_V1 (VelaParam* inputSource, VelaParam* threshold, VelaParam* attack, VelaParam* release,
                                    const float* liveLevel, ModulationSlotColours& colours, int slot, bool withOutputs)
    : UI (slot), sourceSelector (inputSource, colours, slot, withOutputs), thresholdSlider (threshold, liveLevel, colours, slot),
      curve (attack, release, colours, slot), attackSlider (attack, colours, slot), releaseSlider (release, colours, slot),
      thresholdTextSlider (threshold, colours, slot), withOutputChannels (withOutputs)
{
    for (auto* c : std::initializer_list<juce::Component*> { &sourceSelector, &thresholdSlider, &curve, &attackSlider,
                                                             &releaseSlider, &thresholdTextSlider })
        addAndMakeVisible (c);
}

void EnvFollowerUI_V1::resized()
{
    const int w = getWidth(), h = getHeight();
    sourceSelector.setBounds (4, 0, 38, 190);
    // At w = 256, s is 42 and q is 70, so the columns start at 42, 112 and 182. The curve spans
    // the last two plus any rounding remainder.
    const int s = sourceSelector.getRight(), q = (w - s - 4) / 3;
    thresholdSlider.setBounds (s, 5, q, h - 45);
    curve.setBounds (s + q, 6, w - (s + q) - 4, h - 47);
    thresholdTextSlider.setBounds (s, h - 31, q, 26);
    attackSlider.setBounds (s + q, h - 31, q, 26);
    releaseSlider.setBounds (s + 2 * q, h - 31, q, 26);
}

void EnvFollowerUICompact_V1::resized()
{
    attackSlider.label = "A";
    releaseSlider.label = "R";
    thresholdTextSlider.label = "Thresh";
    thresholdTextSlider.param->textDecimals = 1; // the parameter's own setting: it stays with it
    // Forced, because the number of decimals changed while the value did not.
    thresholdTextSlider.update (true);
    curve.lineThickness = 1.5f;

    const int w = getWidth(), h = getHeight();
    const int e = juce::jmax (0, w - 10), half = e / 2;
    curve.setBounds (5, 5, e, 57);
    attackSlider.setBounds (5, 70, half, 26);
    releaseSlider.setBounds (5 + half, 70, half, 26);
    thresholdSlider.setBounds (5, 100, half, juce::jmax (0, h - 5) - 95);
    thresholdTextSlider.setBounds (5 + half, 138, half, 26);
    sourceSelector.setBounds ({});
}
} // namespace Modulator
