/*
 * Turns clicks into parameter changes, and parameter values into the cached state that painting
 * reads. update() fills that cache for the constructor, the poll and a stepping click; a toggle or
 * panic press writes just the parameter, and the picture follows when a later poll sees the new
 * value. Paths are built in resized() and only filled when painting. The last two classes are
 * plain JUCE buttons without a parameter that share the same split between layout and painting.
 */
#include "ParameterButtons.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"

#include <cmath>

using controlDrawing::strokedOutline;

//==============================================================================
BasicButton::BasicButton (VelaParam* parameter, bool toggle)
    : ParamComponent (60), param (parameter), toggleMode (toggle)
{
    jassert (param != nullptr);
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
    getProperties().set ("pIndex", param->getParameterIndex());
    // Forced, because a parameter already in state 0 equals the initial cachedState and its
    // normalised value would never be cached.
    update (true);
}

int BasicButton::roundedState (double value) noexcept
{
    // Halves round upward: 0.5 gives 1, 1.49 gives 1 and -0.5 gives 0. The limit comes before the
    // cast because converting a double outside the range of int is undefined.
    const double n = std::floor (value + 0.5);
    return std::isfinite (n) ? (int) juce::jlimit (-1.0e9, 1.0e9, n) : 0;
}

juce::String BasicButton::getTooltip() { return param->getLabel(); }

bool BasicButton::update (bool force)
{
    const int n = roundedState (param->get());
    // Movement within one rounded state, such as 0.1 to 0.4, is no change, and the cached
    // normalised value then keeps its older reading.
    if (! force && n == cachedState)
        return false;
    cachedState = n;
    cachedNormalisedValue = param->getValue();
    return true;
}

void BasicButton::mouseDown (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;

    if (toggleMode)
    {
        // Reads the parameter itself, so a change since the last poll is respected. Exactly 0.5
        // counts as off and goes to 1.
        param->setValueWithGesture (param->getValue() > 0.5f ? 0.0f : 1.0f);
        return;
    }

    // Step from the value as it is now, not as the last poll saw it.
    if (update (false))
        repaint();
    const auto next = (float) (cachedState + 1);
    // With a range of 0 to 2, state 1 steps to 2, and state 2 would step to 3, which is above the
    // maximum, so it wraps to 0.
    param->setRealValueWithGesture (param->maximumF >= next ? next : (float) param->minimumF);
}

void BasicButton::paint (juce::Graphics& g)
{
    g.setColour (cachedNormalisedValue > 0.5f ? juce::Colours::lightblue : juce::Colours::darkblue);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 1.5f);
}

//==============================================================================
void BypassButton::resized()
{
    colourSlots.refreshAll();
    const float w = (float) getWidth(), h = (float) getHeight();

    shapePath.clear();
    if (circular)
        shapePath.addEllipse (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f));
    else
        shapePath.addRoundedRectangle (1.5f, 1.5f, juce::jmax (0.0f, w - 3.0f), juce::jmax (0.0f, h - 3.0f), 2.5f);

    // The icon assumes a square button: only the width enters.
    const float r = w * 0.5f;
    juce::Path icon;
    icon.startNewSubPath (r, 0.45f * r);
    icon.lineTo (r, 0.9f * r);
    // The arc runs clockwise from 45 to 315 degrees, leaving a quarter circle open at the top for
    // the stem.
    icon.addCentredArc (r, r, 0.5f * r, 0.5f * r, 0.0f, 0.7853982f, 5.4977875f, true);
    iconPath = strokedOutline (icon, 2.0f);
    outlinePath = strokedOutline (shapePath, 1.0f);
}

void BypassButton::paint (juce::Graphics& g)
{
    const bool on = cachedState != 0;
    const bool over = isMouseOver();
    if (drawBackground)
    {
        g.setColour (colourSlots.get (6, on ? 1 : 2));
        g.fillPath (shapePath);
        g.setColour (colourSlots.get (1, over ? 1 : 2));
        g.fillPath (outlinePath);
    }
    g.setColour (on ? colourSlots.get (1, over ? 3 : 1) : colourSlots.get (1, over ? 4 : 2));
    g.fillPath (iconPath);
}

//==============================================================================
void PanicButton::mouseDown (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    // mouseUp() and visibilityChanged() clear this flag as they read it, so a press that is hidden
    // and then released sends a single 0. A learn click leaves it unset, and its release writes
    // nothing.
    pressed = true;
    param->setRealValueWithGesture (1.0f);
}

void PanicButton::mouseUp (const juce::MouseEvent&)
{
    // The release of an ordinary press lets go, whatever modifiers changed in between.
    if (std::exchange (pressed, false))
        param->setRealValueWithGesture (0.0f);
}

void PanicButton::visibilityChanged()
{
    BasicButton::visibilityChanged();
    if (! isVisible() && std::exchange (pressed, false))
        param->setRealValueWithGesture (0.0f);
}

PanicButton::~PanicButton()
{
    // A button deleted while held would otherwise leave the parameter at 1. The parameter must
    // therefore outlive the button.
    if (pressed)
        param->setRealValueWithGesture (0.0f);
}

void PanicButton::resized()
{
    colourSlots.refreshAll();
    shapePath.clear();
    shapePath.addRoundedRectangle (6.0f, 6.0f, (float) juce::jmax (0, getWidth() - 12), (float) juce::jmax (0, getHeight() - 12), 1.0f);
    stateColours[0] = colourSlots.get (1, 2);
    stateColours[1] = colourSlots.get (1, 1);
}

void PanicButton::paint (juce::Graphics& g)
{
    const auto colour = stateColours[cachedState != 0 ? 1 : 0];
    g.setColour (isMouseOverOrDragging() ? colour.brighter (0.5f) : colour);
    g.fillPath (shapePath);
}

//==============================================================================
CloseButton::CloseButton() : juce::Button ("Close") {}

void CloseButton::resized()
{
    colourSlots.refreshAll();
    const auto w = (float) getWidth();
    juce::Path cross;
    cross.startNewSubPath (inset, inset);
    // Both axes use the width, so the cross is square: width 20 with inset 3 spans 3 to 17.
    cross.lineTo (w - inset, w - inset);
    cross.startNewSubPath (w - inset, inset);
    cross.lineTo (inset, w - inset);
    crossPath = strokedOutline (cross, 2.0f);
}

void CloseButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool lit = highlighted || down;
    // A toggleable button that is off uses the pair 2 and 1, so its lit colour equals the resting
    // colour of one that is on.
    if (isToggleable() && ! getToggleState())
        g.setColour (colourSlots.get (1, lit ? 1 : 2));
    else
        g.setColour (colourSlots.get (1, lit ? 3 : 1));
    g.fillPath (crossPath);
}

//==============================================================================
MonocolorIconButton::MonocolorIconButton (const juce::String& name) : juce::Button (name) {}

void MonocolorIconButton::resized()
{
    colourSlots.refreshAll();
    const juce::Rectangle<float> area (inset, inset, (float) getWidth() - 2.0f * inset, (float) getHeight() - 2.0f * inset);
    const auto iconBounds = icon.getBounds();
    // An empty area or icon gives no usable scale, so the icon is then left as it is. The fit
    // changes the stored icon itself, and the next layout starts from that result.
    if (area.getWidth() > 0.0f && area.getHeight() > 0.0f && iconBounds.getWidth() > 0.0f && iconBounds.getHeight() > 0.0f)
        icon.applyTransform (icon.getTransformToScaleToFit (area, true, juce::Justification::centred));

    stateColours[0] = colourSlots.get (22, 2);
    stateColours[1] = colourSlots.get (22, 1);
    stateColours[2] = colourSlots.get (22, 3);
    stateColours[3] = colourSlots.get (1, 1);
}

void MonocolorIconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Disabled is 0 whatever the mouse does; enabled is 1, plus 1 each for highlighted and down,
    // so the index stays within the four colours.
    const int index = isEnabled() ? 1 + (highlighted ? 1 : 0) + (down ? 1 : 0) : 0;
    g.setColour (stateColours[index]);
    g.fillPath (icon);
}
