/*
 * A two-part button that binds one parameter to a MIDI controller, shows the binding and accepts a
 * typed number. Clicks and typed numbers change the MidiCCManager table and then notify its
 * listeners; the notification itself only stores the learn target and schedules an async update.
 * That update and a slow timer both end in applyTable, which compares the table with cachedCC and
 * learnState and passes a change on to setLearnState. The state doubles as the index for colours
 * and captions. Paths and colours are prepared in resized, and the derived class alters only
 * colours, corner radius and the outline's hover.
 */
#include "ui/controls/MidiLearnButtons.h"

#include "params/VelaParam.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/shell/TextFitting.h"
#include "ui/shell/VelaLnF.h"

namespace
{
// About 10 Hz: only a safety net behind the listener notifications.
constexpr int tablePollRateHz = 10;

juce::Path roundedOutline (const juce::Path& shape)
{
    juce::Path outline;
    juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, shape);
    return outline;
}

/** An open three-sided outline from four points, its corners rounded, then closed. */
juce::Path halfShape (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, juce::Point<float> d, float radius)
{
    juce::Path p;
    p.startNewSubPath (a);
    p.lineTo (b);
    p.lineTo (c);
    p.lineTo (d);
    // Rounding comes before closing so that a and d, where the upper and lower halves meet, keep
    // square ends.
    p = p.createPathWithRoundedCorners (radius);
    p.closeSubPath();
    return p;
}
} // namespace

LearnMidiCCButton::LearnMidiCCButton (MidiCCManager& managerToUse, VelaParam& param)
    : TimerComponent (tablePollRateHz), parameterIndex (param.getParameterIndex()), manager (managerToUse)
{
    manager.addListener (this);

    // A learn already pending for this parameter is not shown as learning.
    applyTable (false);

    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
    setPaintingIsUnclipped (true);

    editor.setSelectAllWhenFocused (true);
    editor.setJustification (juce::Justification::centred);
    editor.addListener (this);
    editor.setBorder (juce::BorderSize<int> (0));
    editor.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (5, "Cc0123456789"), true);
    addAndMakeVisible (editor);
}

LearnMidiCCButton::~LearnMidiCCButton()
{
    // Unregister before cancelling, or a notification in between could schedule an update on an
    // object being destroyed.
    manager.removeListener (this);
    cancelPendingUpdate();
    // A pending learn stays in the table: the next suitable controller still binds the parameter.
}

int LearnMidiCCButton::findBoundController() const noexcept
{
    // Setting a binding to -1 frees a controller, so a parameter index of -1 would otherwise match
    // an unbound one.
    if (parameterIndex < 0)
        return -1;
    for (int cc = 0; cc < MidiCCManager::numControllers; ++cc)
        if (manager.getBinding (cc) == parameterIndex)
            return cc;
    return -1;
}

void LearnMidiCCButton::applyTable (bool repaintAfter)
{
    const int cc = findBoundController();

    // Learning ends when the learn is no longer pending for this parameter: cancelled, taken over by
    // another parameter, or completed (also by the controller already bound, which leaves cc as it was).
    if (learnState == learning
        && (lastNotifiedTarget.load() != parameterIndex || manager.getLearnTarget() != parameterIndex))
    {
        // Example: parameter 12 is learning and another button makes 5 the target. cc is -1 before
        // and after, so the comparison with cachedCC below would miss it, and only this branch
        // ends the learning state. Asking the manager as well covers a notification that did not
        // arrive.
        cachedCC = cc;
        setLearnState (cc >= 0 ? assigned : unassigned);
    }

    // cachedCC starts at -2, which findBoundController never returns, so the constructor's call
    // always enters here and fills the field.
    if (cc != cachedCC)
    {
        cachedCC = cc;
        setLearnState (cc >= 0 ? assigned : unassigned);
    }

    if (repaintAfter)
        repaint();
}

void LearnMidiCCButton::updateFromManager() { applyTable (true); }

void LearnMidiCCButton::handleAsyncUpdate() { applyTable (true); }

void LearnMidiCCButton::timerCallback()
{
    // Never disturb the user typing a number.
    if (! editor.hasKeyboardFocus (false))
        applyTable (false);
}

void LearnMidiCCButton::midiMappingChanged (int learnTarget)
{
    lastNotifiedTarget.store (learnTarget);
    triggerAsyncUpdate();
}

void LearnMidiCCButton::tellListeners() { manager.notifyMappingChanged (manager.getLearnTarget()); }

void LearnMidiCCButton::setLearnState (int state)
{
    learnState = state;
    // TextEditor applies textColourId to text inserted afterwards, so the colour is set first. The
    // field is then emptied, so that even unchanged text is inserted again and takes the new
    // colour.
    editor.setColour (juce::TextEditor::textColourId, textColours[juce::jlimit (0, 2, state)]);

    editor.clear();
    if (state == learning)
        editor.setText (juce::CharPointer_UTF8 ("\xc2\xb7 \xc2\xb7 \xc2\xb7"), true);
    else if (state == assigned)
        editor.setText ("CC " + juce::String (cachedCC), true);
    else
        editor.setText ("- -", true);

    // No typing while learning.
    const bool typeable = state != learning;
    // While learning, clicks on the field pass through to the button behind it, so a click on
    // either half can cancel.
    editor.setInterceptsMouseClicks (typeable, typeable);
    repaint();
}

void LearnMidiCCButton::mouseDown (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;

    switch (learnState)
    {
        case learning:
            manager.setLearnTarget (-1);
            tellListeners();
            setLearnState (unassigned);
            break;
        case assigned:
            // The loop runs to the end because findBoundController reports only the lowest match:
            // with 7 and 20 both bound, clearing 7 alone would make 20 appear.
            if (parameterIndex >= 0)
                for (int cc = 0; cc < MidiCCManager::numControllers; ++cc)
                    if (manager.getBinding (cc) == parameterIndex)
                        manager.setBinding (cc, -1);
            tellListeners();
            setLearnState (unassigned);
            break;
        default:
            manager.setLearnTarget (parameterIndex);
            // applyTable ends learning unless both targets equal this parameter, so the stored one
            // is set directly and does not depend on how the notification is delivered.
            lastNotifiedTarget.store (parameterIndex);
            tellListeners();
            setLearnState (learning);
            break;
    }
}

void LearnMidiCCButton::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // "CC 21" is reduced to "21", while "- -" leaves an empty string, which counts as 0 and is
    // refused by isTypeableController.
    const auto digits = editor.getText().retainCharacters ("1234567890");
    const int n = digits.isEmpty() ? 0 : VelaParam::readInt (digits);

    if (isTypeableController (n))
    {
        // One controller per parameter: a typed number replaces the parameter's earlier binding.
        if (parameterIndex >= 0)
            for (int cc = 0; cc < MidiCCManager::numControllers; ++cc)
                if (manager.getBinding (cc) == parameterIndex)
                    manager.setBinding (cc, -1);
        // Must follow the loop above, which would otherwise remove the new binding too.
        manager.setBinding (n, parameterIndex);
        tellListeners();
        applyTable (true);
    }
    else
    {
        // Nothing valid typed (also empty or 0): the binding stays, and so does its text.
        setLearnState (learnState);
    }

    // Taking the focus off the field lets timerCallback poll again. It also leads to
    // textEditorFocusLost, which rewrites the field in its standard form: "C7" typed over an
    // existing binding to 7 changes no state in applyTable, but still ends up as "CC 7".
    grabKeyboardFocus();
}

void LearnMidiCCButton::textEditorEscapeKeyPressed (juce::TextEditor&) { setLearnState (learnState); }

void LearnMidiCCButton::textEditorFocusLost (juce::TextEditor&) { setLearnState (learnState); }

void LearnMidiCCButton::visibilityChanged()
{
    TimerComponent::visibilityChanged();
    repaint();
}

void LearnMidiCCButton::updateColours()
{
    textColours[0] = findColour (VelaLnF::learnText);
    textColours[1] = findColour (VelaLnF::learnAlert);
    textColours[2] = findColour (VelaLnF::learnAccent);
    hoverColours[0] = findColour (VelaLnF::learnAccent);
    hoverColours[1] = findColour (VelaLnF::learnAlert);
    hoverColours[2] = findColour (VelaLnF::learnText);
    fillColours[0] = findColour (VelaLnF::learnActive);
    fillColours[1] = findColour (VelaLnF::learnAlertBackground);
    fillColours[2] = findColour (VelaLnF::learnIdle);
}

void LearnMidiCCButton::resized()
{
    editor.applyFontToAllText (juce::Font (13.0f));
    editor.setJustification (juce::Justification::centred);

    // An odd height gives the spare pixel to the upper part: 41 splits into 21 above and 20 below,
    // which leaves an icon 21 - 13 = 8 across.
    const int half = getHeight() / 2;
    const int upperHeight = getHeight() - half;
    editor.setBounds (0, upperHeight, getWidth(), half);

    updateColours();

    const float d = (float) juce::jmax (0, upperHeight - 13);
    const float ox = 6.5f, oy = 6.5f;

    learnIcon.clear();
    learnIcon.addEllipse (ox + d / 2.0f - 1.25f, oy + 1.0f, 2.5f, 2.5f);
    // Even-odd filling turns the small circle inside the large one into a hole.
    learnIcon.setUsingNonZeroWinding (false);
    learnIcon.addEllipse (ox, oy, d, d);

    recordIcon.clear();
    recordIcon.addEllipse (ox, oy, d, d);

    const float e = juce::jmax (0.0f, d - 4.0f);
    juce::Path cross;
    cross.startNewSubPath (ox + 2.0f, oy + 2.0f);
    cross.lineTo (ox + 2.0f + e, oy + 2.0f + e);
    cross.startNewSubPath (ox + 2.0f + e, oy + 2.0f);
    cross.lineTo (ox + 2.0f, oy + 2.0f + e);
    unmapIcon.clear();
    juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (unmapIcon, cross);

    const float radius = cornerRadius();
    {
        const float x0 = 0.5f, y0 = 0.5f;
        const float w1 = (float) juce::jmax (0, getWidth() - 1), h1 = (float) juce::jmax (0, upperHeight - 1);
        topShape = halfShape ({ x0, y0 + h1 }, { x0, y0 }, { x0 + w1, y0 }, { x0 + w1, y0 + h1 }, radius);
    }
    {
        const auto f = editor.getBounds().toFloat();
        const float x0 = f.getX() + 0.5f, y0 = f.getY() + 0.5f;
        const float w1 = juce::jmax (0.0f, f.getWidth() - 1.0f), h1 = juce::jmax (0.0f, f.getHeight() - 1.0f);
        bottomShape = halfShape ({ x0, y0 }, { x0, y0 + h1 }, { x0 + w1, y0 + h1 }, { x0 + w1, y0 }, radius);
    }
    topOutline = roundedOutline (topShape);
    bottomOutline = roundedOutline (bottomShape);

    // Moved only now, after bottomShape has taken the editor's bounds, so the outline stays put
    // and just the field rises a pixel.
    editor.setTopLeftPosition (editor.getX(), editor.getY() - 1);
    textArea = { upperHeight - 2, 0, juce::jmax (0, getWidth() - upperHeight + 2), upperHeight };

    // Comes after updateColours because it inserts the text again with the colours loaded there.
    setLearnState (learnState);
}

const juce::Path& LearnMidiCCButton::iconFor (int state) const
{
    return state == learning ? recordIcon : (state == assigned ? unmapIcon : learnIcon);
}

void LearnMidiCCButton::paint (juce::Graphics& g)
{
    const int s = juce::jlimit (0, 2, learnState);
    const bool outlineHovers = upperOutlineFollowsHover();
    g.setColour (fillColours[s]);
    g.fillPath (topShape);
    g.setColour (fillColours[s].darker (0.4f));
    g.fillPath (bottomShape);
    if (! outlineHovers)
    {
        g.setColour (textColours[s]);
        g.fillPath (topOutline);
    }
    g.setColour (textColours[s].withBrightness (0.4f).withMultipliedSaturation (0.6f));
    g.fillPath (bottomOutline);
    g.setColour (isMouseOverOrDragging() ? hoverColours[s] : textColours[s]);
    if (outlineHovers)
        g.fillPath (topOutline);
    g.fillPath (iconFor (s));
    g.setFont (12.0f);
    textfit::drawLine (g, actionLabels[s], textArea, juce::Justification::centredLeft, true);
}

float LearnMidiCCButtonV2::cornerRadius() const
{
    auto* lnf = dynamic_cast<VelaLnF*> (&getLookAndFeel());
    return lnf != nullptr ? lnf->getCornerSize() : 5.0f;
}

void LearnMidiCCButtonV2::updateColours()
{
    colourSlots.refreshAll();
    textColours[0] = colourSlots.get (10, 3);
    textColours[1] = colourSlots.get (11, 1);
    textColours[2] = colourSlots.get (1, 1);
    hoverColours[0] = colourSlots.get (1, 1);
    hoverColours[1] = colourSlots.get (11, 1);
    hoverColours[2] = colourSlots.get (10, 3);
    fillColours[0] = colourSlots.get (18, 1);
    // The learning fill starts from the same slot as the unassigned one, cut to a fifth of its
    // brightness: 0.5 becomes 0.1.
    fillColours[1] = colourSlots.get (18, 1).withMultipliedBrightness (0.2f).withMultipliedSaturation (0.4f);
    fillColours[2] = colourSlots.get (6, 2).brighter (0.05f);
}
