/*
 * Knobs and text sliders that edit a parameter in the colours of a modulation slot. Both controls
 * build their colours from a ModSlotPalette in resized() and keep them for paint(), so a new
 * slotIndex, mutedColours or slot colour takes effect when resized() runs again. The text slider
 * also steps its parameter on clicks, and its writes go through openGesture, so that a change made
 * during a press belongs to that press's gesture. The tempo-rate variant replaces the polling
 * step, so that a flip of the sync switch refreshes the text as well.
 */
#include "ModulatorKnobs.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

using controlDrawing::blend;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

juce::Colour muted (juce::Colour c, bool mute) { return mute ? c.withMultipliedSaturationHSL (0.3f) : c; }

/** What a double-click puts into the typing field. */
constexpr const char* shownCharacters = "/-01234567890.abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ";
} // namespace

ModSlotPalette::ModSlotPalette (const ModulationSlotColours& colours, int slotIndex, bool mute)
{
    // Index 0 of each pair becomes the normal colour and index 1 the hover colour in the resized()
    // methods below.
    const auto& set = colours.setFor (slotIndex);
    for (int k = 0; k < 2; ++k)
    {
        top[k] = muted (set.primary[(size_t) k], mute);
        bottom[k] = muted (set.secondary[(size_t) k], mute);
    }
}

//==============================================================================
ModKnob::ModKnob (VelaParam* p, ModulationSlotColours& c, int slot, const bool* knobRotation, int style)
    : BasicKnob (p, knobRotation), slotIndex (slot),
      startAngle (style == 0 ? 0.0f : style == 1 ? 1.5f * pi : 0.75f * pi), colours (&c)
{
    gesture->setSensitivity (1.0f / 6.0f);
}

void ModKnob::resized()
{
    // The base layout runs first because the editor bounds it may set are overridden at the end of
    // this method.
    BasicKnob::resized();
    const ModSlotPalette palette (*colours, slotIndex, mutedColours);
    const float h = (float) getHeight();
    normalGradient = juce::ColourGradient (palette.top[0], 0.0f, 0.0f, palette.bottom[0], 0.0f, h, false);
    hoverGradient = juce::ColourGradient (palette.top[1], 0.0f, 0.0f, palette.bottom[1], 0.0f, h, false);
    trackColour = controlDrawing::faint (palette.bottom[0]);
    editor.setBounds (0, 0, 0, 0); // no value text: double-clicks always reset
}

// The triangle is built with its tip at the origin, so the rotation turns it about its tip and the
// translation then puts that tip in place; the reverse order would swing it around the knob's
// corner. The rotation runs from -135 degrees at v = 0 through 0 at v = 0.5 (tip up) to +135
// degrees at v = 1.
juce::Path ModKnob::pointerFor (float v, float w)
{
    const float cx = 0.5f * w, r = 0.787f * cx;
    const float e = 0.75f + 1.5f * v;
    juce::Path pointer;
    pointer.addTriangle (0.0f, 0.0f, -3.0f, 3.9f, 3.0f, 3.9f);
    pointer.applyTransform (juce::AffineTransform::rotation (1.5f * pi * v - 0.75f * pi)
                                .translated (cx + 0.8f * r * parabolicSinPi (e + 0.5f), cx + 0.8f * r * parabolicSinPi (e)));
    return pointer.createPathWithRoundedCorners (1.0f);
}

void ModKnob::paint (juce::Graphics& g)
{
    // The radius must match the one in pointerFor, or the pointer no longer sits inside the arc: w
    // = 100 gives cx = 50 and r = 39.35. The centre's y is cx too, so the drawing depends on the
    // width alone and any extra height stays below it.
    const float w = (float) getWidth(), cx = 0.5f * w, r = 0.787f * cx;
    // JUCE measures arc angles clockwise from twelve o'clock, so this turn puts angle 0 at the
    // lower left and 1.5 pi at the lower right.
    constexpr float rotation = 1.25f * pi;
    const float v = cachedNormalisedValue;

    juce::Path track, value;
    track.addCentredArc (cx, cx, r, r, rotation, 0.0f, 1.5f * pi, true);
    // The arc runs from startAngle to the value, in either direction: with a centred start of 0.75
    // pi, v = 0.25 draws back to 0.375 pi and v = 0.5 draws no length.
    value.addCentredArc (cx, cx, r, r, rotation, startAngle, 1.5f * pi * v, true);

    g.setColour (trackColour);
    g.strokePath (track, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setGradientFill (hoverState == 0 ? hoverGradient : normalGradient);
    g.strokePath (value, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.fillPath (pointerFor (v, w));
}

//==============================================================================
ModTextSlider::ModTextSlider (VelaParam* p, ModulationSlotColours& c, int slot)
    : TextSlider (p), slotIndex (slot), colours (&c), label (p->getLabel())
{
}

void ModTextSlider::resized()
{
    const int w = getWidth(), h = getHeight();
    if (h < 2)
        return;
    const ModSlotPalette palette (*colours, slotIndex, mutedColours);
    textColour = blend (palette.top[0], palette.bottom[0]);
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::highlightColourId, textColour);
    editor.setColour (juce::CaretComponent::caretColourId, textColour);
    hoverTextColour = blend (palette.top[1], palette.bottom[1]);

    editor.setFont (juce::Font (controlDrawing::defaultFontHeight (*this)));
    editor.setBorder (juce::BorderSize<int> (0));
    if (hideLabel)
    {
        labelArea = {};
        editor.setBounds (0, 0, w, h);
    }
    else
    {
        // With an odd height the spare pixel goes to the value: h = 25 gives the label 12 and the
        // editor 13.
        const int half = h / 2;
        labelArea = { 0, 0, w, juce::jmax (half, 0) };
        editor.setBounds (0, half, w, juce::jmax (h - half, 0));
    }
    gestureArea = { 0, -100, w, 200 };
}

void ModTextSlider::paint (juce::Graphics& g)
{
    g.setFont (controlDrawing::defaultFontHeight (*this));
    g.setColour (isMouseOverOrDragging (false) ? hoverTextColour : textColour);
    if (! hideLabel)
        textfit::drawLine (g, label, labelArea, juce::Justification::centred, true);
    // The value is drawn in the editor's bounds even while the editor is hidden, so typed text
    // appears in the same place.
    if (! isTyping())
        textfit::drawLine (g, getValueText(), editor.getBounds(), juce::Justification::centred, true);
}

float ModTextSlider::stepUpWrapped (const VelaParam& p) noexcept
{
    const double n = p.get() + 1.0;
    // The finite test is needed because NaN fails both comparisons and would be returned as it is.
    // With a range of 0 to 3, 2 becomes 3, and 3 becomes 4, which wraps to 0.
    if (! std::isfinite (n) || n > p.maximum)
        return p.minimumF;
    if (n < p.minimum)
        return p.maximumF;
    return (float) n;
}

void ModTextSlider::mouseUp (const juce::MouseEvent& e)
{
    // A press that did not pass the click gesture's threshold is a click: with a learn click it
    // changes nothing. Whatever the release's buttons, it ends what its press began.
    auto* clickGesture = dynamic_cast<CtrlGestVertWithButtonClick*> (gesture.get());
    // The step depends on the kind of gesture that opened the press, not on stepOnClick. It is
    // written before end(), so the host receives it inside the gesture that is still open.
    if (clickGesture != nullptr && openGesture.isOpenedBy (clickGesture) && ! clickGesture->dragStarted
        && ! clicks::isLearnClick (e))
        param->setRealValueNotifyingHost (steppedValue());
    openGesture.end();
}

void ModTextSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    if (hoverState != 0)
    {
        if (! editor.getBounds().contains (e.getPosition()))
            return;
        if (stepOnClick)
            openGesture.write (*param, steppedValue());
        else
            openEditor (getValueText().retainCharacters (shownCharacters));
        return;
    }

    // Here a double-click toggles: with a default of 0.5, a value of 0.7 is remembered and
    // replaced by 0.5, and the next double-click brings 0.7 back. With stepOnClick the value is
    // remembered but stepped instead of reset.
    if (param->get() == param->defaultValue)
    {
        openGesture.write (*param, rememberedValue);
        return;
    }
    rememberedValue = (float) param->get();
    openGesture.write (*param, stepOnClick ? steppedValue() : (float) param->defaultValue);
}

//==============================================================================
ModTextSliderTempoRate::ModTextSliderTempoRate (VelaParam* rate, VelaParam* tempoSync, ModulationSlotColours& c, int slot)
    : ModTextSlider (rate, c, slot), tempoParam (tempoSync)
{
    tempoSynced = isSynced();
}

bool ModTextSliderTempoRate::update (bool force)
{
    const auto v = (float) param->get();
    const bool synced = isSynced();
    // Both inputs are compared, since the same rate can read differently once sync flips; false
    // tells the caller that nothing was refreshed.
    if (! force && v == cachedValue && synced == tempoSynced)
        return false;
    tempoSynced = synced;
    cachedValue = v;
    cachedNormalisedValue = controlDrawing::sanitised (param->getValue(), 0.0f, 1.0f);
    valueText = param->getCurrentValueAsText();
    updatePaths();
    return true;
}
