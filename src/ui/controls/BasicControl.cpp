/*
 * Binds one parameter to a control: update() polls it into the cached value, normalised value and
 * text, while the mouse and keyboard handlers send edits the other way. A press goes to a drag
 * strategy, and the change gesture it begins is recorded in openGesture; drags are forwarded while
 * that is open, and the release ends it. Wheel, double-click and typed text write through
 * openGesture themselves. The last mouse move leaves its zone in hoverState, which decides what a
 * double-click does.
 */
#include "BasicControl.h"

#include "ui/controls/ClickModifiers.h"

#include <cmath>

const char* const BasicControl::typingCharacters = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz#/. ";

namespace
{
/** What a typed value keeps before it is parsed. */
constexpr const char* typedValueCharacters = "/-#01234567890.abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ";

// The finite test comes first because jlimit would hand a NaN back unchanged.
float sanitisedNormal (float n) noexcept { return std::isfinite (n) ? juce::jlimit (0.0f, 1.0f, n) : 0.0f; }
} // namespace

juce::String getNumericPart (const juce::String& text)
{
    // "-12.5 dB" gives "-12.5"; "Off" has no such character, so last is -1 and the result is
    // empty.
    const int last = text.lastIndexOfAnyOf ("0123456789.,");
    return last < 0 ? juce::String() : text.substring (0, last + 1);
}

BasicControl::BasicControl (VelaParam* parameter)
    : ParamComponent (60), param (parameter), gesture (std::make_unique<CtrlGestVert>())
{
    jassert (param != nullptr);
    setWantsKeyboardFocus (true);
    valueText = param->getCurrentValueAsText();
    cachedValue = (float) param->get();
    cachedNormalisedValue = sanitisedNormal (param->getValue());
    defaultValue = rememberedValue = (float) param->defaultValue;
    setRepaintsOnMouseActivity (true);

    editor.addListener (this);
    editor.setJustification (juce::Justification::centred);
    editor.setBorder (juce::BorderSize<int> (0));
    // The true hands the filter to the editor, which deletes it.
    editor.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (64, typingCharacters), true);

    getProperties().set ("pIndex", param->getParameterIndex());

    scrollHandler.fineStep = 0.01f;
    if (const int steps = param->getNumSteps(); steps >= 2)
        scrollHandler.setSteps (1, 1, steps);
}

BasicControl::~BasicControl()
{
    // The strategy goes with this object: end its gesture while it still exists.
    openGesture.end();
    editor.removeListener (this);
}

//==============================================================================
float BasicControl::valueFromText (const juce::String& text) { return param->getValueForText (text); }

juce::String BasicControl::getTooltip() { return param->getLabel(); }

juce::String BasicControl::getValueText() { return valueText; }

bool BasicControl::update (bool force)
{
    const auto v = (float) param->get();
    // NaN never equals itself, so without the second test a NaN value would count as a change on
    // each poll and rebuild the paths every time.
    const bool same = v == cachedValue || (std::isnan (v) && std::isnan (cachedValue));
    if (! force && same)
        return false;
    cachedValue = v;
    cachedNormalisedValue = sanitisedNormal (param->getValue());
    valueText = param->getCurrentValueAsText();
    // Runs after the caches are set, because overrides draw from them.
    updatePaths();
    return true;
}

//==============================================================================
juce::Rectangle<int> BasicControl::valueTextArea() const
{
    return useCustomValueTextArea ? customValueTextArea : editor.getBounds();
}

void BasicControl::mouseMove (const juce::MouseEvent& e)
{
    hoverState = valueTextArea().contains (e.getPosition()) ? 1 : 0;
    repaint();
}

// The qualified call keeps a subclass's mouseMove override from running on enter.
void BasicControl::mouseEnter (const juce::MouseEvent& e) { BasicControl::mouseMove (e); }

// Needs no repaint of its own: setRepaintsOnMouseActivity in the constructor covers the exit.
void BasicControl::mouseExit (const juce::MouseEvent&) { hoverState = -1; }

void BasicControl::pressGesture (ControlGesture& g, const juce::MouseEvent& e, juce::Rectangle<int> area, VelaParam* target)
{
    auto& p = target != nullptr ? *target : *param;
    openGesture.end(); // a press whose release never arrived
    // A strategy returns false when it began nothing, as on a learn click; then nothing is
    // recorded and the drags that follow are dropped.
    if (g.mouseDown (e, p, area))
        openGesture.began (p, &g);
}

void BasicControl::dragGesture (ControlGesture& g, const juce::MouseEvent& e, bool inverted, VelaParam* target)
{
    // Also drops the rest of a drag whose strategy setGesture replaced, as that ended the gesture.
    if (openGesture.isOpen())
        g.mouseDrag (e, target != nullptr ? *target : *param, inverted);
}

void BasicControl::mouseDown (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    // Strategies divide by the area's size, so an empty gestureArea falls back to the whole
    // control.
    const auto area = gestureArea.getWidth() > 0 && gestureArea.getHeight() > 0 ? gestureArea : getLocalBounds();
    pressGesture (*gesture, e, area);
}

void BasicControl::mouseDrag (const juce::MouseEvent& e)
{
    if (! clicks::isLearnClick (e))
        dragGesture (*gesture, e, false);
}

void BasicControl::mouseUp (const juce::MouseEvent&)
{
    // Ends what the press began, whatever changed since (a learn click began nothing).
    openGesture.end();
}

void BasicControl::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Over the control but off the text this resets. With hoverState 1, or -1 when no move came
    // first, it opens the typing field if the pointer is on the text.
    if (hoverState == 0)
        toggleDefault (*param, rememberedValue);
    else if (valueTextArea().contains (e.getPosition()))
    {
        openEditor (getValueText());
    }
}

void BasicControl::toggleDefault (VelaParam& p, float& remembered)
{
    // Default and last value take turns.
    const double value = p.get();
    // With default 0 and value 0.7, the first call remembers 0.7 and writes 0; the next finds the
    // default and writes 0.7 back. Before any reset, rememberedValue holds the default, so nothing
    // moves.
    float target = remembered;
    if (value != p.defaultValue)
    {
        remembered = (float) value;
        target = (float) p.defaultValue;
    }
    openGesture.write (p, target);
}

void BasicControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    applyWheel (e, wheel, scrollHandler);
}

void BasicControl::applyWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, const ScrollHandler& steps,
                               VelaParam* target, bool inverted)
{
    const auto time = e.eventTime.toMilliseconds();
    if (time == lastWheelEventTime || clicks::isLearnClick (e))
        return;
    lastWheelEventTime = time;

    auto& p = target != nullptr ? *target : *param;
    // The wheel delta is a fraction of the range: 0.1 on a range of 20 moves the value by 2.
    float d = steps.wheelDelta (wheel, e.mods.isShiftDown()) * p.rangeF;
    if (d == 0.0f)
        return;
    if (inverted)
        d = -d;
    openGesture.write (p, ControlGesture::clampToParam ((float) p.get() + d, p));
}

//==============================================================================
void BasicControl::openEditor (const juce::String& text, juce::TextEditor* field)
{
    auto& ed = field != nullptr ? *field : editor;
    ed.setVisible (true);
    addAndMakeVisible (ed);
    ed.toFront (false);
    ed.setText (text, true);
    // Focus comes after the field is a visible child, since JUCE focuses only showing components;
    // selecting comes after the text is set.
    ed.grabKeyboardFocus();
    ed.selectAll();
    repaint();
}

void BasicControl::closeEditor()
{
    // isTyping() goes by the field's parent, so removing it is what ends typing. A focus loss
    // caused by the removal may call this again, which is harmless: the field is no longer a
    // child.
    removeChildComponent (&editor);
    repaint();
}

void BasicControl::applyTypedValue (const juce::String& text) { applyTypedValue (*param, text); }

// The bound parameter goes through the virtual valueFromText, so a subclass can change the
// parsing; another target uses its own parser directly. Text with no usable characters leaves the
// value alone.
void BasicControl::applyTypedValue (VelaParam& target, const juce::String& text)
{
    const auto t = text.retainCharacters (typedValueCharacters);
    if (t.isEmpty())
        return;
    // Note names and numbers alike go through the parameter's parser, then the range.
    const float n = &target == param ? valueFromText (t) : target.getValueForText (t);
    // The parser's result is normalised: 0.25 on a range of 48 from -24 gives -12.
    const float v = n * target.rangeF + target.minimumF;
    openGesture.write (target, ControlGesture::clampToParam (v, target));
}

void BasicControl::textEditorReturnKeyPressed (juce::TextEditor&)
{
    applyTypedValue (editor.getText());
    closeEditor();
}

void BasicControl::textEditorEscapeKeyPressed (juce::TextEditor&) { closeEditor(); }

// Leaving the field discards the text just as escape does; only return applies it.
void BasicControl::textEditorFocusLost (juce::TextEditor&) { closeEditor(); }

void BasicControl::resized()
{
    // Each resize resets the area, so a subclass with a smaller one must set it again after this.
    gestureArea = getLocalBounds();
    editor.setBounds ((getWidth() - 40) / 2, (getHeight() - 20) / 2, 40, 20);
}

void BasicControl::setGesture (std::unique_ptr<ControlGesture> newGesture)
{
    // The move below destroys the old strategy, so its gesture has to end and its sensitivity be
    // copied first. Neither strategy may be null.
    if (openGesture.isOpenedBy (gesture.get()))
        openGesture.end();
    newGesture->setSensitivity (gesture->getSensitivity());
    gesture = std::move (newGesture);
}
