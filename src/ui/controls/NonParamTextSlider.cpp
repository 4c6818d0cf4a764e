/*
 * Text sliders that hold their own float value and change it by dragging, typing or arrow clicks.
 * These edits meet in setValueByUser, which clamps, calls the valueChanged hook and then tells the
 * listeners. The editor is a child component only while the user types, and isTyping() relies on
 * that to decide whether paint draws the value. The arrow variant routes presses by the hoverState
 * that the last mouse move left. The integer variant writes to the preferences from the hook and
 * reads them back in refresh(), which sets the value directly and so does not trigger another
 * write.
 */
#include "NonParamTextSlider.h"

#include "params/RealRange.h"
#include "ui/shell/TextFitting.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlGesture.h"
#include "ui/shell/VelaLnF.h"

#include <cmath>

namespace
{
constexpr const char* typedCharacters = "/-01234567890.abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ";

juce::Path roundedTriangle (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path p;
    p.addTriangle (a, b, c);
    return p.createPathWithRoundedCorners (1.0f);
}
} // namespace

NonParamTextSlider::NonParamTextSlider()
{
    setWantsKeyboardFocus (true);
    // mouseExit only resets hoverState and relies on this setting for the repaint that removes the
    // highlight.
    setRepaintsOnMouseActivity (true);
    editor.addListener (this);
    editor.setJustification (juce::Justification::centred);
    editor.setBorder (juce::BorderSize<int> (0));
    editor.setIndents (0, 0);
}

NonParamTextSlider::~NonParamTextSlider() { editor.removeListener (this); }

void NonParamTextSlider::setRange (double newMinimum, double newMaximum) noexcept
{
    assignRealRange (*this, newMinimum, newMaximum);
}

float NonParamTextSlider::clampValue (float v) const noexcept { return ControlGesture::clampTo (v, minimumF, maximumF); }

void NonParamTextSlider::setValueByUser (float v)
{
    // Clamping comes first, so the hook and the listeners see a value within the range. There is
    // no test for an unchanged value: dragging on past an end keeps notifying.
    value = clampValue (v);
    valueChanged();
    // A listener may remove itself while being told.
    const auto snapshot = listeners;
    // The lookup skips a listener that an earlier one has removed during this round, as its
    // pointer may no longer be valid. One added during the round is first told at the next change.
    // The set has no defined order, so listeners must not depend on one.
    for (auto* l : snapshot)
        if (listeners.count (l) > 0)
            l->nonParamTextSliderValueChanged (this);
    repaint();
}

juce::String NonParamTextSlider::valueToText() { return juce::String ((double) value); }

float NonParamTextSlider::textToValue (const juce::String&) { return 0.0f; }

void NonParamTextSlider::mouseMove (const juce::MouseEvent& e)
{
    hoverState = editor.getBounds().contains (e.getPosition()) ? 1 : 0;
    repaint();
}

// The call is virtual, so subclasses get their own hit test on entry too.
void NonParamTextSlider::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void NonParamTextSlider::mouseExit (const juce::MouseEvent&) { hoverState = -1; }

void NonParamTextSlider::mouseDown (const juce::MouseEvent& e)
{
    // A learn click leaves the drag anchors alone, and mouseDrag ignores such clicks as well.
    if (! clicks::isLearnClick (e))
    {
        downY = (float) e.y;
        centreX = (float) getWidth() * 0.5f;
        dragStartValue = value;
    }
    repaint();
}

void NonParamTextSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    const float damp = ControlGesture::horizontalDamping ((float) e.x - centreX, 0.03f);
    const float fine = e.mods.isShiftDown() ? 0.01f : 1.0f;
    // The value is computed from the press position and not from the last event, so overshooting
    // an end and coming back retraces the same values. Screen y grows downwards, hence dragging up
    // raises it: 50 pixels at sensitivity 0.01 and damp 1 add 0.5, or 0.005 with shift held.
    setValueByUser ((downY - (float) e.y) * sensitivity * fine / damp + dragStartValue);
}

void NonParamTextSlider::mouseUp (const juce::MouseEvent&) { repaint(); }

void NonParamTextSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! editor.getBounds().contains (e.getPosition()))
        return;
    editor.setVisible (true);
    // Becoming a child is what makes isTyping() true, and the editor must be on screen before it
    // can take the keyboard focus below.
    addAndMakeVisible (editor);
    editor.toFront (false);
    editor.setText (valueToText(), true);
    editor.grabKeyboardFocus();
    editor.selectAll();
    repaint();
}

void NonParamTextSlider::textEditorReturnKeyPressed (juce::TextEditor&)
{
    const auto t = editor.getText().retainCharacters (typedCharacters);
    // Text with no permitted character leaves the value as it was.
    if (t.isNotEmpty())
        setValueByUser (textToValue (t));
    // Removal comes after the text has been used. If it makes the editor lose focus, the focus
    // handler's second removal finds no such child and does nothing.
    removeChildComponent (&editor);
}

void NonParamTextSlider::textEditorEscapeKeyPressed (juce::TextEditor&) { removeChildComponent (&editor); }

// Losing focus discards the typed text just as Escape does; Return is the key that commits it.
void NonParamTextSlider::textEditorFocusLost (juce::TextEditor&) { removeChildComponent (&editor); }

void NonParamTextSlider::resized()
{
    // The slots are refreshed before they are read, so the colours below are current.
    colourSlots.refreshAll();
    textColour = colourSlots.get (10, 1).withMultipliedBrightness (1.4f);
    hoverTextColour = colourSlots.get (1, 1);
    fillColour = colourSlots.get (6, 2);
    faintArrowColour = colourSlots.get (1, 1).withAlpha ((juce::uint8) 0x0f);
    outlineColour = colourSlots.get (5, 2);

    const int w = getWidth(), h = getHeight();
    editor.setBounds (0, h / 2, w, h / 2);
    editor.setFont (juce::Font (0.4f * (float) h));

    fillPath.clear();
    fillPath.addRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 6.0f);
    juce::Path frame;
    // The half-pixel inset keeps the 1-pixel stroke inside the component: at w = 100 the frame
    // runs from 0.5 to 99.5 and its stroke covers 0 to 100. The jmax calls stop an empty component
    // from giving a negative size.
    frame.addRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (0, w - 1), (float) juce::jmax (0, h - 1), 6.0f);
    outlinePath.clear();
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outlinePath, frame);
}

void NonParamTextSlider::paint (juce::Graphics& g)
{
    g.setColour (outlineColour);
    g.fillPath (outlinePath);
    g.setFont (12.0f);
    g.setColour (isMouseOverOrDragging() ? hoverTextColour : textColour);
    const int w = getWidth(), h = getHeight();
    textfit::drawLine (g, getName(), juce::Rectangle<int> (0, 0, w, h / 2), juce::Justification::centred, true);
    if (! isTyping())
        textfit::drawLine (g, valueToText(), juce::Rectangle<int> (0, h / 2, w, h / 2), juce::Justification::centred, true);
}

//==============================================================================
void NonParamTextSliderWithArrows::resized()
{
    if (getWidth() <= 0)
        return;
    NonParamTextSlider::resized();

    // The base has just given the editor the lower half and its own font; here it takes the whole
    // area, so these calls must follow the base call.
    editor.setBounds (getLocalBounds());
    const auto* lnf = dynamic_cast<VelaLnF*> (&getLookAndFeel());
    jassert (lnf != nullptr);
    editor.setFont (juce::Font (lnf != nullptr ? lnf->getDefaultFontHeight() : 13.0f));

    const int h = getHeight();
    const int s = h / 2;
    // For a 100 by 20 control, s is 10 and ax is 88, which leaves 2 pixels at the right; the up
    // arrow spans y 0 to 10 and the down arrow 10 to 20. An odd height leaves one row between
    // them.
    const int ax = getWidth() - s - 2;
    upArrowArea = { ax, 0, s, s };
    downArrowArea = { ax, h - s, s, s };

    const auto x = (float) ax, sf = (float) s, hf = (float) h;
    upArrowPath = roundedTriangle ({ x + 2.0f, sf - 2.0f }, { x + sf - 2.0f, sf - 2.0f }, { x + 0.5f * sf, 2.0f });
    downArrowPath = roundedTriangle ({ x + 2.0f, hf - sf + 2.0f }, { x + sf - 2.0f, hf - sf + 2.0f }, { x + 0.5f * sf, hf - 2.0f });
}

void NonParamTextSliderWithArrows::mouseMove (const juce::MouseEvent& e)
{
    hoverState = 0;
    // Everything right of the arrows' left edge counts as an arrow, including the margin, and
    // whatever lies below the up arrow's area counts as down.
    if (e.x >= upArrowArea.getX())
        hoverState = e.y < upArrowArea.getHeight() ? 1 : 2;
    repaint();
}

void NonParamTextSliderWithArrows::mouseDown (const juce::MouseEvent& e)
{
    switch (hoverState)
    {
        case 1: setValueByUser (value + 1.0f); break;
        case 2: setValueByUser (value - 1.0f); break;
        case 0: NonParamTextSlider::mouseDown (e); break;
        default: return;
    }
    repaint();
}

void NonParamTextSliderWithArrows::mouseDrag (const juce::MouseEvent& e)
{
    // JUCE sends drags instead of moves while a button is held, so hoverState still tells where
    // the press began. Without this test, a drag from an arrow would use the anchors of an earlier
    // press.
    if (hoverState == 0)
        NonParamTextSlider::mouseDrag (e);
}

void NonParamTextSliderWithArrows::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Two quick clicks on an arrow should just step twice; the editor covers the arrows as well,
    // so the base's bounds test would not stop it from opening.
    if (hoverState == 0)
        NonParamTextSlider::mouseDoubleClick (e);
}

void NonParamTextSliderWithArrows::paint (juce::Graphics& g)
{
    g.setColour (fillColour);
    g.fillPath (fillPath);
    g.setColour (hoverState == 1 ? hoverTextColour : faintArrowColour);
    g.fillPath (upArrowPath);
    g.setColour (hoverState == 2 ? hoverTextColour : faintArrowColour);
    g.fillPath (downArrowPath);
    if (! isTyping())
    {
        g.setFont (editor.getFont());
        g.setColour (hoverState == 0 ? hoverTextColour : textColour);
        textfit::drawLine (g, valueToText(), getLocalBounds(), juce::Justification::centred, true);
    }
}

//==============================================================================
PreferencesTextSliderInt::PreferencesTextSliderInt (PluginPreferences& prefs, const PreferenceEntry<int>& entry,
                                                    std::pair<double, double> valueRange)
    : preferences (prefs), key (entry.key), defaultValue (entry.defaultValue),
      listener (prefs.broadcaster, [this] { refresh(); })
{
    // The range must be set before refresh(), which clamps with it: under the initial range of 0
    // to 1 a stored 5 would show as 1.
    setRange (valueRange.first, valueRange.second);
    sensitivity = 1.0f;
    refresh();
}

void PreferencesTextSliderInt::refresh()
{
    // Assigned directly and not through setValueByUser, so a change made elsewhere is shown
    // without being written back or announced to the listeners.
    value = clampValue ((float) preferences.getValue (PreferenceEntry<int> { key, defaultValue }));
    modified = preferences.differsFromDefault (key);
    repaint();
}

juce::String PreferencesTextSliderInt::valueToText() { return juce::String (std::floor ((double) value + 0.5)); }

float PreferencesTextSliderInt::textToValue (const juce::String& text)
{
    // Rounds because valueChanged truncates: a typed 2.6 becomes 3 and is stored as 3. Text
    // without a leading number reads as 0, which is then clamped.
    return std::floor ((float) text.getDoubleValue() + 0.5f);
}

void PreferencesTextSliderInt::valueChanged()
{
    // Stored truncated; the refresh that the write schedules shows the stored integer.
    preferences.setValue (key, (int) value);
}

void PreferencesTextSliderInt::resized()
{
    NonParamTextSliderWithArrows::resized();
    // Centres the 4-pixel dot vertically and uses the same distance from the left edge: a height
    // of 20 puts it at 8, 8.
    const auto corner = (float) ((getHeight() - 4) / 2);
    modifiedDotPath.clear();
    modifiedDotPath.addEllipse (corner, corner, 4.0f, 4.0f);
}

void PreferencesTextSliderInt::paint (juce::Graphics& g)
{
    // The base paints its fill over the whole area, so the dot has to be drawn afterwards.
    NonParamTextSliderWithArrows::paint (g);
    if (modified)
    {
        g.setColour (hoverTextColour);
        g.fillPath (modifiedDotPath);
    }
}
