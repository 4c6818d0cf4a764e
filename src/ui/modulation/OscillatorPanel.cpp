/*
 * Builds the controls of one oscillator slot and lays them out in an expanded and a compact form.
 * Both forms share one constructor, which ties each control to a parameter of the oscillator; the
 * two resized methods then place what their form shows and give the rest empty bounds. Several
 * controls work on the same parameter, so a change made through one reaches the others through the
 * parameter, not by calls between them. The pitch text joins two parameters, coarse and fine, into
 * one number and splits a typed number back into the pair.
 */
#include "ui/modulation/OscillatorPanel.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/modulation/ModulatorConfig.h"

#include <cmath>

namespace
{
// Halves go up, also below zero: 2.5 gives 3 and -0.5 gives 0. A value that is not finite passes
// through, so callers have to test for it.
float rounded (double v) noexcept { return std::floor ((float) v + 0.5f); }
} // namespace

// The base class edits coarse as its own parameter, and fine is kept beside it. Both must be
// non-null, as the gesture takes them by reference.
PitchTextSlider::PitchTextSlider (VelaParam* coarse, VelaParam* fineParam, ModulationSlotColours& c, int slot)
    : ModTextSlider (coarse, c, slot), fine (fineParam)
{
    jassert (fine != nullptr);
    label = "Pitch";
    setGesture (std::make_unique<CtrlGestPitch> (*coarse, *fine));
    gesture->setSensitivity (1.0f);
    // Forced, because cachedKey starts at 0, which is also the key of pitch 0.00; an unforced call
    // would then leave the text unset.
    update (true);
}

juce::String PitchTextSlider::pitchText (double coarse, double fine)
{
    // Both parts are rounded before they are joined: 12 and 50 give 12.50, 12 and -25 give 11.75.
    // A value that is not finite is shown as 0.00.
    const float v = rounded (coarse) + rounded (fine) * 0.01f;
    return juce::String (std::isfinite (v) ? v : 0.0f, 2);
}

bool PitchTextSlider::update (bool force)
{
    const float c = rounded (param->get()), f = rounded (fine->get());
    // The key is the pitch in whole cents, 1250 for 12 semitones and 50 cents. Movements too small
    // to change the rounded values therefore cause no refresh. The limit keeps the cast to int
    // within range.
    const int key = std::isfinite (c) && std::isfinite (f) ? (int) juce::jlimit (-1.0e6f, 1.0e6f, c * 100.0f + f) : 0;
    if (! force && key == cachedKey)
        return false;
    cachedKey = key;
    cachedValue = (float) param->get();
    cachedNormalisedValue = controlDrawing::sanitised (param->getValue(), 0.0f, 1.0f);
    valueText = pitchText (param->get(), fine->get());
    updatePaths();
    return true;
}

void PitchTextSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Only typing: no reset to a default pitch.
    if (! clicks::isLearnClick (e) && valueTextArea().contains (e.getPosition()))
        openEditor (valueText);
}

void PitchTextSlider::applyTypedPitch (const juce::String& text)
{
    // Units and spaces are dropped, so "12.5 st" is read as 12.5. Text with nothing left, or with
    // no finite number, leaves both parameters as they are.
    const auto kept = text.retainCharacters ("-01234567890.");
    if (kept.isEmpty())
        return;
    const double v = VelaParam::readNumber (kept);
    if (! std::isfinite (v))
        return;
    // Rounds to the nearest semitone, so the cents left over lie between -50 and 50. Typing 12.75
    // gives 13 semitones and -25 cents, which pitchText shows as 12.75 again. Each part is then
    // clamped to the range of its own parameter.
    const double semitones = std::floor (v + 0.5);
    const auto newCoarse = ControlGesture::clampToParam ((float) semitones, *param);
    const auto newFine = ControlGesture::clampToParam ((float) std::floor ((v - semitones) * 100.0 + 0.5), *fine);

    // No change gesture: a typed pitch records no undo step.
    param->setRealValueNotifyingHost (newCoarse);
    fine->setRealValueNotifyingHost (newFine);
}

// The editor closes even if the text held no usable number; the pitch then stays as it was.
void PitchTextSlider::textEditorReturnKeyPressed (juce::TextEditor&)
{
    applyTypedPitch (editor.getText());
    closeEditor();
}

//==============================================================================
MidiControlToggleButton::MidiControlToggleButton (VelaParam* p, ModulationSlotColours& c, int slot)
    : ModIconTextButton (p, "MIDI", c, slot, 2.0f)
{
    // The base constructor has already run when the style changes, so the layout is done again
    // here.
    layoutStyle = 1;
    resized();
}

juce::Path MidiControlToggleButton::createIcon()
{
    // A quaver: head at the lower left, stem, and a flag to the right (placed centred in the icon box).
    juce::Path note;
    // The head is tilted about its own centre first and then moved, which puts its right end under
    // the stem.
    note.addEllipse (0.0f, 0.0f, 5.5f, 4.0f);
    note.applyTransform (juce::AffineTransform::rotation (-0.4f, 2.75f, 2.0f).translated (3.0f, 10.0f));
    note.addRoundedRectangle (7.4f, 1.0f, 1.2f, 11.5f, 0.6f);
    juce::Path flag;
    flag.startNewSubPath (8.0f, 1.5f);
    flag.cubicTo (8.5f, 4.5f, 12.5f, 4.5f, 11.5f, 9.0f);
    // The flag is an open curve, so it is turned into an outline that can be filled together with
    // the head and stem.
    note.addPath (controlDrawing::strokedOutline (flag, 1.2f));
    return note;
}

//==============================================================================
namespace Modulator
{
namespace
{
/** A text slider that moves in whole parameter steps (semitones, cents). */
void useWholeSteps (ModTextSlider& text)
{
    // At least one step, so the division below cannot be by zero. With 50 steps one increment is
    // 0.02 of the normalised range.
    const int steps = juce::jmax (1, text.param->getNumSteps());
    auto g = std::make_unique<CtrlGestVertIncremental> (1.0f / (float) steps);
    g->setSensitivity (1.0f);
    text.setGesture (std::move (g));
}

// The caption counts slots from 1: slot 0 with "PITCH" reads "PITCH1". The braced return builds
// the button directly in the member it initialises, which matters because JUCE components cannot
// be copied.
ModulationButton depthButton (const char* word, VelaParam** row, Oscillator_V1& k)
{
    return { juce::String (word) + juce::String (k.slotIndex + 1), row, 8, k.shared.powerParams, k.colours,
             *k.shared.slotNames, -1, k.shared.liveModValues };
}
} // namespace

// The noise switch and the display share the table parameter, so the switch changes the picture
// without knowing the display. In the same way pitchText shares coarse and fine with their own
// knobs and texts.
OscillatorUI_V1::OscillatorUI_V1 (int slot, Oscillator_V1& k)
    : UI (slot), display (k.colours, slot, k.table, k.coarse, k.shape, k.phase),
      coarseKnob (k.coarse, k.colours, slot, k.shared.knobRotationFlag, 2), coarseText (k.coarse, k.colours, slot),
      fineKnob (k.fine, k.colours, slot, k.shared.knobRotationFlag, 2), fineText (k.fine, k.colours, slot),
      pitchText (k.coarse, k.fine, k.colours, slot), partialKnob (k.partial, k.colours, slot, k.shared.knobRotationFlag, 0),
      partialText (k.partial, k.colours, slot), glideKnob (k.glide, k.colours, slot, k.shared.knobRotationFlag, 0),
      glideText (k.glide, k.colours, slot), midiSwitch (k.midi, k.colours, slot), noiseSwitch (k.table, k.colours, slot),
      shapeKnob (k.shape, k.colours, slot, k.shared.knobRotationFlag, 0), shapeText (k.shape, k.colours, slot),
      phaseKnob (k.phase, k.colours, slot, k.shared.knobRotationFlag, 2), phaseText (k.phase, k.colours, slot),
      retriggerSwitch (k.retrigger, k.colours, slot), sendKnob (k.send, k.colours, slot, k.shared.knobRotationFlag, 0),
      sendText (k.send, k.colours, slot), panKnob (k.panSend, k.colours, slot, k.shared.knobRotationFlag, 2),
      panText (k.panSend, k.colours, slot), pitchDepth (depthButton ("PITCH", k.coarseModRow, k)),
      shapeDepth (depthButton ("SHAPE", k.shapeModRow, k)), phaseDepth (depthButton ("PHASE", k.phaseModRow, k)),
      sendDepth (depthButton ("AMP", k.sendModRow, k)), panDepth (depthButton ("PAN", k.panSendModRow, k))
{
    useWholeSteps (coarseText);
    useWholeSteps (fineText);
    sendKnob.mutedColours = sendText.mutedColours = true;
    panKnob.mutedColours = panText.mutedColours = true;

    // Everything is made visible for both forms, so a form hides a control by giving it empty
    // bounds. A control added here needs a place, or empty bounds, in both resized methods.
    for (auto* c : std::initializer_list<juce::Component*> {
             &display, &coarseKnob, &coarseText, &fineKnob, &fineText, &pitchText, &partialKnob, &partialText, &glideKnob,
             &glideText, &midiSwitch, &noiseSwitch, &shapeKnob, &shapeText, &phaseKnob, &phaseText, &retriggerSwitch,
             &sendKnob, &sendText, &panKnob, &panText, &pitchDepth, &shapeDepth, &phaseDepth, &sendDepth, &panDepth })
        addAndMakeVisible (c);
    // In the compact form this switch reaches down to y 130, over the send and pan texts that
    // start at y 125; on top, it stays visible and clickable there.
    retriggerSwitch.setAlwaysOnTop (true);
}

// Style and gap are set after setBounds, which may already have laid the button out with the old
// ones or, at an unchanged size, not at all. Hence the explicit resized at the end.
void OscillatorUI_V1::placeSwitchIconAbove (ModIconTextButton& button, juce::Rectangle<int> bounds)
{
    button.setBounds (bounds);
    button.layoutStyle = 1;
    button.iconGap = 0.0f;
    button.resized();
}

//==============================================================================
void OscillatorUIExpanded_V1::resized()
{
    display.setBounds (8, 8, 82, 51);
    const std::pair<ModKnob*, ModTextSlider*> columns[] = { { &coarseKnob, &coarseText }, { &fineKnob, &fineText },
                                                            { &partialKnob, &partialText }, { &shapeKnob, &shapeText },
                                                            { &phaseKnob, &phaseText },     { &glideKnob, &glideText },
                                                            { &sendKnob, &sendText },       { &panKnob, &panText } };
    // Matches the columns array by index, so both must keep the same order and length.
    const juce::Point<int> textPositions[] = { { 104, 36 }, { 152, 36 }, { 200, 36 }, { 8, 138 },
                                               { 56, 138 }, { 104, 138 }, { 152, 138 }, { 200, 138 } };
    for (size_t i = 0; i < std::size (columns); ++i)
    {
        const auto t = textPositions[i];
        // The knob is centred over its 48 wide text, (48 - 30) / 2 = 9, and ends where the text
        // begins: the shape text at 8, 138 puts its knob at 17, 108.
        columns[i].first->setBounds (t.x + 9, t.y - 30, 30, 30);
        columns[i].second->setBounds (t.x, t.y, 48, 26);
    }

    placeSwitchIconAbove (noiseSwitch, { 16, 70, 32, 32 });
    placeSwitchIconAbove (retriggerSwitch, { 64, 70, 32, 32 });
    placeSwitchIconAbove (midiSwitch, { 208, 70, 32, 32 });
    // Hidden here, as coarse and fine have texts of their own in this form.
    pitchText.setBounds ({});

    pitchDepth.setBounds (104, 62, 48, 20);
    pitchDepth.popupOffset = { 0, -314 };
    // The offsets differ by the distance between the rows: 62 - 314 and 164 - 416 both give -252.
    // A button moved up or down needs its offset changed by the same amount to keep this.
    const std::pair<ModulationButton*, int> lower[] = { { &shapeDepth, 8 }, { &phaseDepth, 56 }, { &sendDepth, 152 }, { &panDepth, 200 } };
    for (auto [button, x] : lower)
    {
        button->setBounds (x, 164, 48, 20);
        button->popupOffset = { 0, -416 };
    }
}

void OscillatorUICompact_V1::resized()
{
    const int w = getWidth();
    display.setBounds (8, 8, 82, 38);
    // The middle of the picture, 8 + 41 = 49, splits the texts into two columns. The depth buttons
    // below use 49 as a plain number, so they must follow if the picture is moved or resized.
    const int a = display.getX() + display.getWidth() / 2;

    for (auto* c : std::initializer_list<juce::Component*> { &coarseKnob, &fineKnob, &partialKnob, &glideKnob, &shapeKnob,
                                                             &phaseKnob, &sendKnob, &panKnob, &coarseText, &fineText,
                                                             &partialText, &glideText, &shapeText, &midiSwitch, &noiseSwitch })
        c->setBounds ({});

    pitchText.setBounds (0, 70, a, 26);
    phaseText.setBounds (a, 70, a, 26);
    pitchDepth.setBounds (0, 96, 49, 16);
    phaseDepth.setBounds (49, 96, 49, 16);
    retriggerSwitch.setBounds (a - 8, 112, 18, 18);
    sendText.setBounds (0, 125, a, 26);
    panText.setBounds (a, 125, a, 26);
    shapeDepth.setBounds ((w - 32) / 2, 49, 32, 16);
    // One pixel up into the text, which gives 150, the same y as the pan button.
    sendDepth.setBounds (sendText.getX(), sendText.getBottom() - 1, sendText.getWidth(), 16);
    panDepth.setBounds (49, 150, 49, 16);

    // As in the expanded form, y plus offset is the same for each button, here -248: 96 - 344, 49
    // - 297 and 150 - 398.
    pitchDepth.popupOffset = phaseDepth.popupOffset = { 0, -344 };
    shapeDepth.popupOffset = { 0, -297 };
    sendDepth.popupOffset = panDepth.popupOffset = { 0, -398 };
}
} // namespace Modulator
