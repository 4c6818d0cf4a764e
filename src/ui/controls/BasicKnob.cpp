/*
 * Adds a second, rotary drag strategy to the value control and draws a plain knob from its cached
 * values. Presses and drags both ask chooseGesture(), which goes by the preference flag and the
 * hover zone the last mouse move left.
 */
#include "BasicKnob.h"

#include "ui/shell/TextFitting.h"

#include <cmath>

float parabolicSinPi (float v) noexcept
{
    const float w = std::abs (v);
    // Folds v into one period: 1.25 becomes 1.25 - 2 = -0.75. The parabola then gives -0.75 and
    // the correction about -0.708, near the true -0.707.
    const float x = w - 2.0f * std::trunc (w / 2.0f + 0.5f); // [-1, 1)
    const float y = 4.0f * x * (1.0f - std::abs (x));
    const float s = y + 0.224008178776f * y * (std::abs (y) - 1.0f);
    return v < 0.0f ? -s : s;
}

BasicKnob::BasicKnob (VelaParam* parameter, const bool* rotaryPreferenceFlag)
    : BasicControl (parameter), rotaryPreference (rotaryPreferenceFlag), rotaryGesture (std::make_unique<CtrlGestRound>())
{
    jassert (rotaryPreference != nullptr);
    getProperties().set ("knob", true);
}

// rotaryGesture is destroyed before the base destructor runs, so a gesture it holds open must end
// here.
BasicKnob::~BasicKnob() { openGesture.end(); }

ControlGesture& BasicKnob::chooseGesture() const noexcept
{
    if (! *rotaryPreference)
        return *gesture;
    // JUCE sends no mouseMove while a button is held, so hoverState stays as it was at the press
    // and the drag keeps to the same zone.
    if (hoverState == 0 || rotaryOverValueText)
        return *rotaryGesture;
    return *gesture; // over the value text, or pressed without a move before (a pen's first touch)
}

void BasicKnob::mouseDown (const juce::MouseEvent& e)
{
    // The rotary centre is always the centre of the knob's bounds; the strategies ignore learn clicks.
    pressGesture (chooseGesture(), e, getLocalBounds());
}

void BasicKnob::mouseDrag (const juce::MouseEvent& e) { dragGesture (chooseGesture(), e, false); }

void BasicKnob::setRotaryGesture (std::unique_ptr<ControlGesture> newGesture)
{
    if (openGesture.isOpenedBy (rotaryGesture.get()))
        openGesture.end();
    rotaryGesture = std::move (newGesture);
}

void BasicKnob::paint (juce::Graphics& g)
{
    const float r = (float) getWidth() * 0.5f;
    const float trackRadius = 0.787f * r;
    const juce::PathStrokeType stroke (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    constexpr float start = 5.0f * juce::MathConstants<float>::pi / 4.0f;

    juce::Path track, trackOutline;
    track.addCentredArc (r, r, trackRadius, trackRadius, start, 0.0f, 1.5f * juce::MathConstants<float>::pi, true);
    stroke.createStrokedPath (trackOutline, track);
    g.setColour (juce::Colours::darkslategrey);
    g.fillPath (trackOutline);

    const float n = cachedNormalisedValue;
    // The pointer angle runs clockwise from the right, since y grows downwards. At n = 0 it is
    // 0.75 pi, lower left, where the arc starts; at n = 0.5 it is 1.5 pi, straight up. Adding 0.5
    // below turns the sine into the cosine for x.
    const float theta = 0.75f + 1.5f * n; // in units of pi
    juce::Path value, valueOutline;
    value.addCentredArc (r, r, trackRadius, trackRadius, start, 0.0f, 1.5f * n * juce::MathConstants<float>::pi, true);
    value.lineTo (r + 0.6f * r * parabolicSinPi (theta + 0.5f), r + 0.6f * r * parabolicSinPi (theta));
    stroke.createStrokedPath (valueOutline, value);
    g.setColour (juce::Colours::lightblue);
    g.fillPath (valueOutline);

    if (! isTyping())
    {
        g.setFont (12.0f);
        textfit::drawLine (g, getValueText(), getLocalBounds(), juce::Justification::centred, true);
    }
}
