/*
 * Draws a 270-degree dial whose range and arc origin depend on a polarity parameter, with a second
 * value, read through a pointer to a double, shown as an inner arc. update() compares polarity,
 * parameter value and live value with what was last shown; on a difference it stores them,
 * corrects the parameter's range and lets the base class refresh its cached value and call
 * updatePaths(). resized() builds the gradients and the track and then calls updatePaths() too, so
 * paint() mostly fills finished paths.
 */
#include "ui/modulation/MetaKnobKnob.h"

#include "ui/controls/ControlDrawing.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float ellipseRotation = 3.926991f; // the track's zero at the lower left

juce::Path arcOutline (float centre, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    // The ellipse is turned 225 degrees clockwise from the top, so angles count from the lower
    // left: 0.75 pi is the top and 1.5 pi the lower right.
    arc.addCentredArc (centre, centre, radius, radius, ellipseRotation, from, to, true);
    return controlDrawing::strokedOutline (arc, thickness);
}

float liveOf (const double* live) { return live != nullptr ? controlDrawing::readLive (live, -1.0e6f, 1.0e6f) : 0.0f; }
} // namespace

MetaKnobKnob::MetaKnobKnob (VelaParam* metaKnob, const bool* knobRotation, VelaParam* polarity, const double* live,
                            ModulationSlotColours& c, int slot)
    : BasicKnob (metaKnob, knobRotation), slotIndex (slot), colours (c), polarityParam (polarity), liveValue (live)
{
    jassert (polarityParam != nullptr && liveValue != nullptr);
    shownPolarity = polarityIndex (polarityParam->get());
    shownLive = liveOf (liveValue);
    rotaryOverValueText = true;
    gesture->setSensitivity (0.5f);
    applyPolarityRange (*param, shownPolarity);
    editor.setFont (juce::Font (13.0f));
}

// Rounds to the nearest whole number: 0.4 gives 0, 0.5 gives 1, 1.5 gives 2. NaN fails both
// comparisons and gives 2, so the result can always index startAngles.
int MetaKnobKnob::polarityIndex (double v) noexcept
{
    const double p = std::floor (v + 0.5);
    return p == 0.0 ? 0 : p == 1.0 ? 1 : 2;
}

void MetaKnobKnob::applyPolarityRange (VelaParam& metaKnob, int p) noexcept
{
    // The polarity parameter sets the same range when it changes; write only what differs.
    const double lower = p == 0 ? 0.0 : -1.0, upper = p == 1 ? 0.0 : 1.0;
    if (metaKnob.minimum != lower || metaKnob.maximum != upper)
        metaKnob.setRange (lower, upper);
}

float MetaKnobKnob::positionFor (float v, int p) noexcept
{
    // Shift the range to start at 0, then halve it if it is 2 wide: -0.25 under polarity 1 gives
    // 0.75, and -0.5 under polarity 2 gives 0.25.
    const float k = p != 0 ? 1.0f : 0.0f, f = p == 2 ? 0.5f : 1.0f;
    return ControlGesture::clampTo ((v + k) * f, 0.0f, 1.0f);
}

bool MetaKnobKnob::update (bool force)
{
    const int p = polarityIndex (polarityParam->get());
    const auto v = (float) param->get();
    const float live = liveOf (liveValue);
    // NaN never equals itself; without the second test a NaN value would count as a change on each
    // call.
    const bool sameValue = v == cachedValue || (std::isnan (v) && std::isnan (cachedValue));
    if (! force && p == shownPolarity && sameValue && live == shownLive)
        return false;
    // These come before the base update: updatePaths() reads both fields, and the normalised value
    // depends on the range.
    shownPolarity = p;
    shownLive = live;
    applyPolarityRange (*param, p);
    BasicControl::update (true); // value, normalised value, text, then updatePaths
    return true;
}

//==============================================================================
void MetaKnobKnob::resized()
{
    BasicKnob::resized();
    const int w = getWidth(), h = getHeight();
    if (h < 2)
        return;
    const auto& set = colours.setFor (slotIndex);
    idleGradient = juce::ColourGradient (set.primary[0], 0, 0, set.secondary[0], 0, (float) h, false);
    hoverGradient = juce::ColourGradient (set.primary[1], 0, 0, set.secondary[1], 0, (float) h, false);
    trackColour = controlDrawing::faint (set.secondary[0]);

    editor.setBounds ((w - 40) / 2, (h - 20) / 2, 40, 20);
    const auto textColour = controlDrawing::blend (set.primary[0], set.secondary[0]);
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::highlightColourId, textColour);
    editor.setColour (juce::CaretComponent::caretColourId, textColour);
    editor.setJustification (juce::Justification::centred);

    const float half = (float) w / 2.0f, r = 0.787f * half;
    trackArc = arcOutline (half, r, 0.0f, 1.5f * pi, strokeWidth - 0.5f);
    updatePaths();
}

void MetaKnobKnob::updatePaths()
{
    const float half = (float) getWidth() / 2.0f, r = 0.787f * half;
    const int p = juce::jlimit (0, 2, shownPolarity);
    const float angle = positionFor (cachedValue, p) * 1.5f * pi;
    // The pointer and the dot are drawn at the top of the dial, which is the middle of the track.
    // Position 0.5 therefore needs no turn, and position 0 turns them 135 degrees back.
    const auto turn = juce::AffineTransform::rotation (angle - 0.75f * pi, half, half);

    const float m = half - r + 3.0f;
    pointer = controlDrawing::polyline ({ { half - 3.0f, m - 6.0f }, { half, m }, { half + 3.0f, m - 6.0f } }, true);
    pointer.applyTransform (turn);
    pointer = pointer.createPathWithRoundedCorners (2.0f);

    const float gap = gapDegrees * pi / 180.0f, start = startAngles[(size_t) p];
    valueArc.clear();
    // Polarity 2 at 0.5 has its pointer at 202.5 degrees, so with a 6-degree gap the arc runs from
    // 135 to 196.5. Polarity 1 at -0.5 takes the other branch, from 270 back to 141. Closer to the
    // start than the gap, the arc stays empty.
    if (p == 0 || (p == 2 && angle >= 0.75f * pi))
    {
        if (angle - start >= gap)
            valueArc = arcOutline (half, r, start, angle - gap, strokeWidth);
    }
    else if (start - angle > gap)
        valueArc = arcOutline (half, r, start, angle + gap, strokeWidth);

    // The dot and the live arc share this inner ring; the dot marks the knob's own value, where
    // the live arc begins.
    const float r2 = r - 6.5f;
    liveDot.clear();
    liveDot.addEllipse (half - 2.0f, half - r2 - 2.0f, 4.0f, 4.0f);
    liveDot.applyTransform (turn);

    const float liveAngle = positionFor (shownLive, p) * 1.5f * pi;
    liveArc = arcOutline (half, r2, angle, liveAngle, juce::jmax (1.0f, 0.75f * strokeWidth));
}

void MetaKnobKnob::paint (juce::Graphics& g)
{
    g.setColour (trackColour);
    g.fillPath (trackArc);
    // State 0 lights the arcs and pointer, state 1 the value text.
    g.setGradientFill (hoverState == 0 ? hoverGradient : idleGradient);
    for (const auto* path : { &valueArc, &pointer, &liveDot, &liveArc })
        g.fillPath (*path);

    if (! isTyping())
    {
        g.setColour ((hoverState == 1 ? hoverGradient : idleGradient).getColourAtPosition (0.5));
        g.setFont (controlDrawing::defaultFontHeight (*this));
        textfit::drawLine (g, getValueText(), getLocalBounds(), juce::Justification::centred, true);
    }
}
