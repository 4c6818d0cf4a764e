/*
 * Shows parameters as text that can be dragged, wheeled or typed over. TextSlider adds layout,
 * painting and the double-click to BasicControl, while CoarseTextSlider handles its own gesture:
 * mouseDown() opens it, mouseDrag() writes into it and mouseUp() or the destructor ends it. Its
 * drag, wheel and typed numbers go through the virtual stepValue(), so FineTextSlider changes them
 * by overriding that one method. update() keeps cachedStep and valueText in line with the
 * parameter, and typed numbers are measured against cachedStep.
 */
#include "TextSliders.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/shell/TextFitting.h"
#include "ui/shell/VelaLnF.h"

#include <cmath>

namespace
{
/** What a double-click puts into a text slider's typing field. */
constexpr const char* shownCharacters = "/-01234567890.abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ";
} // namespace

//==============================================================================
TextSlider::TextSlider (VelaParam* parameter) : BasicControl (parameter)
{
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::highlightColourId, textColour);
    editor.setColour (juce::CaretComponent::caretColourId, textColour);
}

void TextSlider::resized()
{
    const int w = getWidth(), h = getHeight();
    editor.setBounds (0, h / 2, w, h / 2);
    editor.setFont (juce::Font (12.0f));
    editor.setBorder (juce::BorderSize<int> (0));
    labelArea = { 0, 0, w, h / 2 };
    // Drag distance independent of the slider's small height: 200 px cover the range.
    gestureArea = { 0, -100, w, 200 };
}

void TextSlider::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::teal.withAlpha ((juce::uint8) 0x1a));
    g.setFont (12.0f);
    g.setColour (isMouseOverOrDragging() ? textColour.withMultipliedSaturation (0.6f) : textColour);
    textfit::drawLine (g, param->getLabel(), labelArea, juce::Justification::centred, true);
    // The typing field covers the same area, so the value is left out while it is open.
    if (! isTyping())
        textfit::drawLine (g, getValueText(), editor.getBounds(), juce::Justification::centred, true);
}

void TextSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // Characters outside the list, such as a percent sign, are dropped: "50 %" opens as "50 ".
    openEditor (getValueText().retainCharacters (shownCharacters));
}

//==============================================================================
CoarseTextSlider::CoarseTextSlider (VelaParam* parameter, float units)
    : ParamComponent (60), param (parameter), unitsPerStep (units)
{
    jassert (param != nullptr);
    // During construction this runs CoarseTextSlider's own update(), even for a FineTextSlider,
    // whose constructor therefore updates again.
    update (true);
    setRepaintsOnMouseActivity (true);
    editor.setSelectAllWhenFocused (true);
    editor.addListener (this);
    addAndMakeVisible (unitLabel);
}

CoarseTextSlider::~CoarseTextSlider()
{
    // The component can be deleted in the middle of a drag, and the gesture must not stay open
    // then.
    openGesture.end();
    editor.removeListener (this);
}

int CoarseTextSlider::toStep (float units) noexcept
{
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2.
    const float s = std::floor (units + 0.5f);
    // The limit comes before the cast, because converting a float outside the range of int is
    // undefined.
    return std::isfinite (s) ? (int) juce::jlimit (-1.0e9f, 1.0e9f, s) : 0;
}

juce::String CoarseTextSlider::shownText() const
{
    if (! (noteNamesAllowed && showNoteNames))
        return juce::String (cachedStep) + valueSuffix;
    if (cachedStep <= -100)
        return {};
    // The offset keeps a positive, so that % and / count upwards from C. Step 0 gives 100: the
    // remainder 4 is E and the octave is 8 - 3, so the text is "E5".
    const int a = cachedStep + 100;
    return noteNames[a % 12] + juce::String (a / 12 - 3);
}

bool CoarseTextSlider::update (bool force)
{
    // With 120 units per step, a value of 0.55 lies 0.05 above the centre and shows as 6.
    const int s = toStep (((float) param->get() - 0.5f) * unitsPerStep);
    if (! force && s == cachedStep)
        return false;
    cachedStep = s;
    valueText = shownText();
    return true;
}

float CoarseTextSlider::stepValue (float value, float delta)
{
    // The value moves by whole units and is not rounded, so a fraction between two units survives
    // unless the range cuts it off.
    return ControlGesture::clampToParam (value + delta / unitsPerStep, *param);
}

void CoarseTextSlider::mouseDown (const juce::MouseEvent& e)
{
    // A learn click opens no gesture: its release switches note names instead.
    if (! clicks::isLearnClick (e))
    {
        openGesture.begin (*param);
        dragStartValue = (float) param->get();
    }
    repaint();
}

void CoarseTextSlider::mouseDrag (const juce::MouseEvent& e)
{
    // After a learn click there is no gesture to write into, and a drag pauses while the event
    // counts as a learn click.
    if (! openGesture.isOpen() || clicks::isLearnClick (e))
        return;
    // Integer division drops the odd pixel: 5 px downwards give n = 2 and so two units less.
    // Counting from dragStartValue rather than the last value keeps repeated events from adding
    // up.
    const int n = juce::roundToInt (e.position.y - e.mouseDownPosition.y) / 2;
    param->setRealValueNotifyingHost (stepValue (dragStartValue, (float) -n));
    repaint();
}

void CoarseTextSlider::mouseUp (const juce::MouseEvent& e)
{
    openGesture.end();
    if (clicks::isLearnClick (e) && noteNamesAllowed)
    {
        showNoteNames = ! showNoteNames;
        // The step is unchanged, so an unforced update() would leave the old text in place.
        valueText = shownText();
    }
    repaint();
}

void CoarseTextSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    editor.setVisible (true);
    // The editor has to be a visible child before it can take the keyboard focus, and being a
    // child is also what isTyping() tests.
    addAndMakeVisible (editor);
    editor.toFront (false);
    editor.setText (valueText, true);
    editor.grabKeyboardFocus();
    repaint();
}

void CoarseTextSlider::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return; // sideways scrolling: no change, no gesture
    // Just the direction counts, so a fast wheel event still moves one unit.
    const float d = wheel.deltaY > 0.0f ? 1.0f : -1.0f;
    openGesture.write (*param, stepValue ((float) param->get(), d));
}

void CoarseTextSlider::textEditorReturnKeyPressed (juce::TextEditor&)
{
    const auto t = editor.getText();
    if (t.isNotEmpty())
    {
        if (noteNamesAllowed && juce::String ("abcdefg").containsChar (juce::CharacterFunctions::toLowerCase (t[0])))
        {
            // A note name becomes a real value through the parameter's own conversion, clamped like any typed value.
            const float v = param->getValueForText (t) * param->rangeF + param->minimumF;
            openGesture.write (*param, ControlGesture::clampToParam (v, *param));
        }
        else
        {
            const int n = VelaParam::readInt (t);
            // The difference from the shown integer is applied, which keeps the hidden fraction: 7
            // typed over 3 moves by 4 units. The 64-bit subtraction cannot overflow for extreme
            // input.
            openGesture.write (*param, stepValue ((float) param->get(), (float) ((juce::int64) n - cachedStep)));
        }
    }
    closeEditor();
}

void CoarseTextSlider::textEditorEscapeKeyPressed (juce::TextEditor&) { closeEditor(); }

// Losing the focus drops the typed text, as Escape does; Return is what writes it.
void CoarseTextSlider::textEditorFocusLost (juce::TextEditor&) { closeEditor(); }

void CoarseTextSlider::closeEditor()
{
    removeChildComponent (&editor);
    repaint();
}

void CoarseTextSlider::paint (juce::Graphics& g)
{
    if (isTyping())
        return;
    g.setColour (textColours[isMouseOverOrDragging() ? 1 : 0]);
    g.setFont (fontHeight);
    textfit::drawLine (g, valueText, editor.getBounds(), juce::Justification::centred, true);
}

void CoarseTextSlider::resized()
{
    const auto* lnf = dynamic_cast<VelaLnF*> (&getLookAndFeel());
    jassert (lnf != nullptr);
    textColours[0] = findColour (VelaLnF::coarseSliderAccent, false);
    // Under another look-and-feel, hovering leaves the colour as it is.
    textColours[1] = lnf != nullptr ? lnf->brightenColour (textColours[0]) : textColours[0];
    fontHeight = lnf != nullptr ? lnf->getSecondaryFontHeight() : 10.0f;

    const int w = getWidth(), h = getHeight();
    editor.setBounds (0, 0, w, juce::jmax (0, h / 2));
    editor.setFont (juce::Font (fontHeight));
    editor.setJustification (juce::Justification::centred);
    // The lower part takes the extra pixel of an odd height.
    unitLabel.setBounds (0, h / 2, w, juce::jmax (0, h - h / 2));
}

//==============================================================================
FineTextSlider::FineTextSlider (VelaParam* parameter, float units) : CoarseTextSlider (parameter, units)
{
    noteNamesAllowed = false;
    unitLabel.text = "Cent";
    unitLabel.repaint();
    update (true);
}

bool FineTextSlider::update (bool force)
{
    // Always in semitones of the normalised pitch, whatever the grid.
    const float semitones = ((float) param->get() - 0.5f) * 120.0f;
    if (! force && semitones == cachedSemitones)
        return false;
    cachedSemitones = semitones;
    // The distance to the nearest semitone: 3.25 gives 25, 3.75 gives -25, and 3.5 counts down
    // from 4 and gives -50.
    const float cents = (semitones - std::floor (semitones + 0.5f)) * 100.0f;
    // The cast below cuts towards zero, so half a unit is added away from zero to round to the
    // nearest integer.
    const float rounded = cents < 0.0f ? cents - 0.5f : cents + 0.5f;
    cachedStep = std::isfinite (rounded) ? (int) juce::jlimit (-100.0f, 100.0f, rounded) : 0;
    valueText = juce::String (cachedStep) + valueSuffix;
    return true;
}

float FineTextSlider::stepValue (float value, float delta)
{
    float w = value + delta / unitsPerStep;
    // Snaps to the grid after the move: with 100 units per step, 0.123 becomes 0.12.
    w = std::floor (w * unitsPerStep + 0.5f) / unitsPerStep;
    return ControlGesture::clampToParam (w, *param);
}

void FineTextSlider::mouseDown (const juce::MouseEvent& e)
{
    // After a learn click no gesture is open, so the mouseDrag() below returns without snapping
    // the value.
    CoarseTextSlider::mouseDown (e);
    mouseDrag (e); // snaps onto the grid before the pointer moves
}
