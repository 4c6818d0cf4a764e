/*
 * Runs the step sequencer panel: a step editor with a moving glow and grid lines, surrounded by
 * controls in two layouts. Keys and buttons share the same three functions, which read every step
 * into an array and then write the whole array back to the parameters. Modifier keys are passed to
 * the grid overlay, which picks the grid to draw. The glow strokes the step editor's own curve, so
 * each layout must give it the editor's exact bounds, and the expanded one must also tell the
 * overlay where the editor is.
 */
#include "ui/modulation/SequencerPanel.h"

#include "ui/controls/ControlDrawing.h"
#include "ui/shell/TextFitting.h"

namespace
{
const juce::PathStrokeType roundStroke (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

juce::Colour white (juce::uint8 alpha) { return juce::Colours::white.withAlpha (alpha); }
} // namespace

//==============================================================================
SequencerGrids::SequencerGrids() { setInterceptsMouseClicks (false, false); }

void SequencerGrids::setModifiers (bool shift, bool alt)
{
    shiftHeld = shift;
    altHeld = alt;
    repaint();
}

// The overlay lets mouse events through, so these calls come from the step editor, where the panel
// registers it as a listener. Leaving the editor clears the grid even while a key is still held.
void SequencerGrids::mouseEnter (const juce::MouseEvent& e) { setModifiers (e.mods.isShiftDown(), e.mods.isAltDown()); }
void SequencerGrids::mouseExit (const juce::MouseEvent&) { setModifiers (false, false); }
void SequencerGrids::modifierKeysChanged (const juce::ModifierKeys& m) { setModifiers (m.isShiftDown(), m.isAltDown()); }

void SequencerGrids::resized()
{
    juce::Path plus;
    plus.startNewSubPath (0.0f, 0.0f);
    plus.lineTo (6.0f, 0.0f);
    // Copied while the path holds just the horizontal bar, before the vertical one turns the
    // original into a plus. Both signs are centred on y 0, so paint() can place them by the height
    // of a grid line.
    juce::Path minus (plus);
    plus.startNewSubPath (3.0f, -3.0f);
    plus.lineTo (3.0f, 3.0f);
    plusSign = controlDrawing::strokedOutline (plus, 1.0f);
    minusSign = controlDrawing::strokedOutline (minus, 1.0f);
}

void SequencerGrids::paint (juce::Graphics& g)
{
    const auto ex = (float) editorRect.getX(), ey = (float) editorRect.getY();
    const auto ew = (float) editorRect.getWidth(), eh = (float) editorRect.getHeight();
    auto line = [&] (float y, float thickness) { g.drawLine (ex, y, ex + ew, y, thickness); };

    // Alt alone selects the grid of 24 rows; Shift selects the grid of 8 rows and wins when both
    // are held. With neither, nothing is drawn.
    if (altHeld && ! shiftHeld)
    {
        const float step = eh / 24.0f;
        // Rows counted from the top. The last five repeat the first five 12 rows lower, which is
        // the pattern of a piano's black keys read downwards from a C. The strong lines at 0, 12
        // and 24 mark the octaves.
        const int blackRows[] = { 2, 4, 6, 9, 11, 14, 16, 18, 21, 23 };
        g.setColour (white (0x4C));
        g.fillRoundedRectangle (ex - 12.0f, ey, 10.0f, eh, 1.0f);
        g.setColour (white (0x33));
        for (int k : { 0, 12, 24 })
            line (ey + (float) k * step, 2.0f);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4C));
        for (int k : blackRows)
            line (ey + (float) k * step, 4.0f);
        // These short marks go over the light strip left of the editor and must be drawn after it.
        // They are 8 pixels long on a strip of 10, like black keys on a keyboard.
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
        for (int k : blackRows)
            g.drawLine (ex - 12.0f, ey + (float) k * step, ex - 4.0f, ey + (float) k * step, 4.0f);
    }
    else if (shiftHeld)
    {
        // Eight rows in three strengths: the top, middle and bottom lines are brightest, the
        // quarter lines weaker and the odd ones faintest. At an editor height of 111 a row is
        // 13.875 pixels.
        const float step = eh / 8.0f;
        g.setColour (white (0x33));
        for (int k : { 0, 8, 4 })
            line (ey + (float) k * step, 2.0f);
        g.setColour (white (0x0D));
        for (int k : { 1, 3, 5, 7 })
            line (ey + (float) k * step, 2.0f);
        g.setColour (white (0x1A));
        for (int k : { 2, 6 })
            line (ey + (float) k * step, 2.0f);

        g.setColour (white (0x33));
        // setOrigin() counts from the current origin, so the second shift adds to the first, and
        // the saved state undoes both. With the editor at x 11 and 228 wide, the first sign is at
        // x 1 and the second at 1 + 240 = 241, two pixels past the right edge.
        auto signs = [&] (const juce::Path& sign, float y)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (juce::Point<float> (ex - 10.0f, y).toInt());
            g.fillPath (sign);
            g.setOrigin (juce::Point<float> (ex + ew + 1.0f, 0.0f).toInt());
            g.fillPath (sign);
        };
        signs (plusSign, ey);
        signs (minusSign, ey + eh);
        // A box 10 pixels high around the middle line, reaching 9 pixels beyond the editor on both
        // sides, so that one rectangle serves both zeros.
        const juce::Rectangle<int> zeroRow ((int) ex - 9, (int) ey + (int) (4.0f * step) - 5, (int) ew + 18, 10);
        textfit::drawLine (g, "0", zeroRow, juce::Justification::centredLeft, true);
        textfit::drawLine (g, "0", zeroRow, juce::Justification::centredRight, true);
    }
}

//==============================================================================
ShapeSeqPosition::ShapeSeqPosition (const float* live, const juce::Path& editorCurve)
    : TimerComponent (30), livePosition (live), curve (editorCurve),
      glow (white (0), 0.0f, 0.0f, white (0), 1.0f, 0.0f, false)
{
    // Both ends of the gradient are transparent, so only the piece of curve near the position
    // shows. paint() spans it from x - 7 to x + 3, and 0.7 of those 10 pixels puts the brightest
    // point exactly at x.
    glow.addColour (0.7, juce::Colours::white);
    setInterceptsMouseClicks (false, false);
    setPaintingIsUnclipped (true);
}

void ShapeSeqPosition::paint (juce::Graphics& g)
{
    const float x = (float) getWidth() * cachedPosition;
    glow.point1 = { x - 7.0f, 0.0f };
    glow.point2 = { x + 3.0f, 0.0f };
    g.setGradientFill (glow);
    g.strokePath (curve, roundStroke (3.0f));
}

// Maps the live range -1 to 1 onto 0 to 1 of the width: -0.5 becomes 0.25, which is x 57 in a
// width of 228. Without a source the position rests in the middle, at 0.5.
void ShapeSeqPosition::timerCallback()
{
    // The engine's value may be anything: -1..1 across the active steps.
    const float p = 0.5f * (livePosition != nullptr ? controlDrawing::readLive (livePosition, -1.0f, 1.0f) : 0.0f) + 0.5f;
    if (p == cachedPosition)
        return;
    cachedPosition = p;
    const int x = (int) ((float) getWidth() * p + 0.5f);
    // Covers the glow with one pixel to spare on either side: for x = 57 the strip runs from 49 to
    // 61 and the glow from 50 to 60. Joining it with the previous strip also erases the glow at
    // its old place, while the rest of the editor need not be repainted.
    const juce::Rectangle<int> strip (x - 8, 0, 12, getHeight());
    const auto area = (lastStrip.isEmpty() ? strip : lastStrip.getUnion (strip)).getIntersection (getLocalBounds());
    if (! area.isEmpty())
        repaint (area);
    lastStrip = strip;
}

//==============================================================================
SequencerCommandButton::SequencerCommandButton (const juce::String& name, ModulationSlotColours& c, int slot)
    : juce::Button (name), colours (c), slotIndex (slot)
{
}

// Derived buttons supply the centre line, and it may depend on the size, so the outline is built
// here and not in the constructor.
void SequencerCommandButton::resized()
{
    outline = controlDrawing::strokedOutline (centreLine(), strokeWidth());
    const auto& set = colours.setFor (slotIndex);
    fullColour = controlDrawing::blend (set.primary[0], set.secondary[0]);
    normalColour = controlDrawing::faint (fullColour);
}

void SequencerCommandButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    g.setColour (highlighted || down ? fullColour : normalColour);
    g.fillPath (outline);
}

// A circle 9 pixels across, struck through by a diagonal between the corners of its bounding
// square, so the stroke reaches beyond the circle.
juce::Path SequencerPhaseButton::centreLine() const
{
    const float cx = (float) getWidth() / 2.0f, cy = (float) getHeight() / 2.0f;
    juce::Path p;
    p.addEllipse (cx - 4.5f, cy - 4.5f, 9.0f, 9.0f);
    p.startNewSubPath (cx - 4.5f, cy - 4.5f);
    p.lineTo (cx + 4.5f, cy + 4.5f);
    return p;
}

SequencerLeftRightButton::SequencerLeftRightButton (const juce::String& name, ModulationSlotColours& c, int slot, bool isLeft)
    : SequencerCommandButton (name, c, slot), left (isLeft)
{
}

juce::Path SequencerLeftRightButton::centreLine() const
{
    // Fixed coordinates for the 16 by 26 pixels that the expanded layout assigns: the tip is at
    // half height, y 13, and the two directions mirror each other about x 8.
    const float x1 = left ? 8.5f : 7.5f, x2 = left ? 3.5f : 12.5f;
    return controlDrawing::polyline ({ { x1, 8.5f }, { x2, 13.0f }, { x1, 17.5f } });
}

//==============================================================================
namespace Modulator
{
SequencerUI_V2::SequencerUI_V2 (VelaParam** stepParams, VelaParam* shape, VelaParam* retrigger, VelaParam* tempoSync,
                                VelaParam* unipolar, VelaParam* pattern, VelaParam* rate, VelaParam* swing,
                                VelaParam* length, const float* livePosition, VelaParam** rateModAmounts,
                                VelaParam** powerParams, std::vector<juce::String>& slotNames, float** liveModValues,
                                ModulationSlotColours& colours, int slot)
    : UI (slot), shapeParam (shape), stepEditor (stepParams, shape, unipolar, length, swing, colours, slot),
      playhead (livePosition, stepEditor.getCurve()), retriggerToggle (retrigger, colours, slot),
      tempoToggle (tempoSync, colours, slot), unipolarToggle (unipolar, colours, slot), patternSelector (pattern, colours, slot),
      rateSlider (rate, tempoSync, colours, slot), shapeSlider (shape, colours, slot), swingSlider (swing, colours, slot),
      lengthSlider (length, colours, slot),
      rateModulation ("RATE" + juce::String (slot + 1), rateModAmounts, (int) slotNames.size(), powerParams, colours,
                      slotNames, -1, liveModValues),
      phaseButton ("Invert phase", colours, slot), shiftLeftButton ("Shift left", colours, slot, true),
      shiftRightButton ("Shift right", colours, slot, false)
{
    // Keeps the step pointers for the edit functions, so stepParams must hold at least maxSteps
    // valid entries.
    for (int i = 0; i < ShapeSeqControl_V2::maxSteps; ++i)
        steps[i] = stepParams[i];

    // With false, the overlay hears events of the editor itself but not of its children.
    stepEditor.addMouseListener (&gridOverlay, false);
    stepEditor.update (true);
    for (auto* toggle : std::initializer_list<ModIconTextButton*> { &retriggerToggle, &tempoToggle, &unipolarToggle })
        toggle->showText = false;
    patternSelector.gesture->setSensitivity (0.5f);
    shapeSlider.gesture->setSensitivity (0.5f);
    for (auto* b : std::initializer_list<juce::Button*> { &phaseButton, &shiftLeftButton, &shiftRightButton })
        b->addListener (this);

    // The order of adding is the drawing order: the grid lies behind the editor, and the glow
    // above it.
    for (auto* c : std::initializer_list<juce::Component*> { &gridOverlay, &stepEditor, &playhead, &retriggerToggle,
                                                             &tempoToggle, &unipolarToggle, &patternSelector, &rateSlider,
                                                             &lengthSlider, &swingSlider, &shapeSlider, &rateModulation,
                                                             &phaseButton, &shiftLeftButton, &shiftRightButton })
        addAndMakeVisible (c);
    // Without keyboard focus, keyPressed() would not receive the arrow and letter keys.
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
}

// Runs before the members are destroyed, so the editor and the overlay both still exist here.
SequencerUI_V2::~SequencerUI_V2() { stepEditor.removeMouseListener (&gridOverlay); }

// Expects a complete set of new values. The callers read all steps into their own array first,
// because rotating in place would overwrite a step before its neighbour had read it. Each step is
// written as a separate gesture.
void SequencerUI_V2::writeSteps (const float (&values)[ShapeSeqControl_V2::maxSteps])
{
    for (int i = 0; i < ShapeSeqControl_V2::maxSteps; ++i)
        steps[i]->setRealValueWithGesture (values[i]);
}

// Negates the real values, so 0.25 becomes -0.25 and 0 stays where it is; a second call restores
// the steps.
void SequencerUI_V2::invertSteps()
{
    float v[ShapeSeqControl_V2::maxSteps];
    for (int i = 0; i < ShapeSeqControl_V2::maxSteps; ++i)
        v[i] = -(float) steps[i]->get();
    writeSteps (v);
}

// Each step takes the value of the one after it, and the last takes the first. The rotation covers
// all maxSteps steps, whatever the length parameter says.
void SequencerUI_V2::rotateStepsLeft()
{
    float v[ShapeSeqControl_V2::maxSteps];
    for (int i = 0; i < ShapeSeqControl_V2::maxSteps; ++i)
        v[i] = (float) steps[(i + 1) % ShapeSeqControl_V2::maxSteps]->get();
    writeSteps (v);
}

void SequencerUI_V2::rotateStepsRight()
{
    float v[ShapeSeqControl_V2::maxSteps];
    // Adding maxSteps - 1 instead of subtracting 1 keeps the index from going negative: step 0
    // takes the value of the last step.
    for (int i = 0; i < ShapeSeqControl_V2::maxSteps; ++i)
        v[i] = (float) steps[(i + ShapeSeqControl_V2::maxSteps - 1) % ShapeSeqControl_V2::maxSteps]->get();
    writeSteps (v);
}

// Arrow keys work whatever modifiers are held, while the letters need a press without any.
// Returning false leaves the key for others to handle.
bool SequencerUI_V2::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::rightKey)
        rotateStepsRight();
    else if (code == juce::KeyPress::leftKey)
        rotateStepsLeft();
    else if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
        invertSteps();
    else
    {
        const auto mods = key.getModifiers();
        if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
            return false;
        // Uses the typed character, or the key code if there is none. Upper-casing makes "c" and
        // "C" equal.
        const auto c = juce::CharacterFunctions::toUpperCase (key.getTextCharacter() != 0 ? key.getTextCharacter()
                                                                                           : (juce::juce_wchar) code);
        if (c < 'A' || c > 'E')
            return false;
        // The letters A to E select five evenly spaced shapes: A gives -1, B -0.5, C 0, D 0.5 and
        // E 1.
        shapeParam->setRealValueWithGesture (-1.0f + 0.5f * (float) (c - 'A'));
    }
    return true;
}

void SequencerUI_V2::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    // The compact layout hides the overlay, so there the modifiers are ignored.
    if (gridOverlay.isVisible())
        gridOverlay.setModifiers (mods.isShiftDown(), mods.isAltDown());
}

void SequencerUI_V2::buttonClicked (juce::Button* b)
{
    if (b == &phaseButton)
        invertSteps();
    else if (b == &shiftLeftButton)
        rotateStepsLeft();
    else if (b == &shiftRightButton)
        rotateStepsRight();
}

void SequencerUIExpanded_V2::resized()
{
    const int W = getWidth();
    stepEditor.setBounds ((W - 228) / 2, 7, 228, 111);
    playhead.setBounds (stepEditor.getBounds());
    // The overlay takes the whole panel because its strip, signs and zeros lie outside the editor.
    // It gets the editor's rectangle separately, in the same coordinates.
    gridOverlay.setBounds (getLocalBounds());
    gridOverlay.editorRect = stepEditor.getBounds();

    // Five equal columns; x0 shares out the remainder of the division and shifts the row 3 pixels
    // left. With W = 250, k is 49 and x0 is 2 - 3 = -1, so the columns start at -1, 48, 97, 146
    // and 195.
    const int k = (W - 4) / 5, x0 = (W - 5 * k) / 2 - 3;
    int x = x0;
    for (juce::Component* c : std::initializer_list<juce::Component*> { &tempoToggle, &rateSlider, &shapeSlider,
                                                                        &lengthSlider, &patternSelector })
    {
        c->setBounds (x, 125, k, 26);
        x += k;
    }

    // The second row keeps the same columns: retrigger, rate modulation, unipolar and swing take
    // one each, and the three command buttons share the fifth with the phase button in its middle.
    // The bounds build on one another, so their order matters.
    retriggerToggle.setBounds (x0, 151, k, 26);
    rateModulation.setBounds (retriggerToggle.getRight() + (k - 32) / 2, 148, 32, 32);
    rateModulation.popupOffset = { 0, -412 };
    unipolarToggle.setBounds (retriggerToggle.getRight() + k, 151, k, 26);
    swingSlider.setBounds (unipolarToggle.getRight(), 151, k, 26);
    phaseButton.setBounds (swingSlider.getRight() + (k - 16) / 2, 151, 16, 26);
    shiftLeftButton.setBounds (phaseButton.getX() - 16, 151, 16, 26);
    shiftRightButton.setBounds (phaseButton.getRight(), 151, 16, 26);
    repaint();
}

void SequencerUICompact_V2::resized()
{
    const int W = getWidth(), H = getHeight();
    stepEditor.setCompactMode();
    // The small editor is display only: clicks on it pass through.
    stepEditor.setInterceptsMouseClicks (false, false);
    gridOverlay.setVisible (false);

    stepEditor.setBounds (8, 7, W - 16, H / 4 + 12);
    playhead.setBounds (stepEditor.getBounds());
    // m centres a toggle 36 pixels wide in half the panel. free is what remains below the editor;
    // unless it is clamped to 0, the bottom row lands at H - 26. For H = 200 the editor ends at 69
    // and free is 127, so the row starts at 69 + 127 - 22 = 174.
    const int bottom = stepEditor.getBottom(), free = juce::jmax (0, H - bottom - 4), half = W / 2, m = (half - 36) / 2;

    rateSlider.setBounds (half, 70, half, 26);
    tempoToggle.setBounds (m, 65, 36, 36);
    rateModulation.setBounds (W / 2 - 16, tempoToggle.getBottom() - 6, 32, 20);
    rateModulation.popupOffset = { 0, -347 };
    retriggerToggle.setBounds (m, 103, 36, 36);
    unipolarToggle.setBounds (m + half, 103, 36, 36);
    shapeSlider.setBounds (0, bottom + free - 22, half, 26);
    patternSelector.setBounds (shapeSlider.getRight(), shapeSlider.getY(), half, 26);
    for (auto* c : std::initializer_list<juce::Component*> { &swingSlider, &lengthSlider, &phaseButton, &shiftLeftButton,
                                                             &shiftRightButton })
        c->setBounds ({});
    repaint();
}
} // namespace Modulator
