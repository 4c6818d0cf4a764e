/*
 * Shows the random generator's settings as a picture that can be dragged, with a row of dashes
 * below it, and arranges the panel in two sizes. The picture reads its two parameters in update(),
 * caches them and prepares paths that paint() merely fills. A drag writes to the parameters rather
 * than to the cache, so the picture changes through the next update(). The dashes follow a live
 * count polled by a timer. The panel class creates the controls once, and its two derived classes
 * differ only in resized().
 */
#include "ui/modulation/RandomPanel.h"

#include "core/DisplayStore.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"

#include <cmath>

namespace
{
/** Transparent in the middle, the curve's middle colour faintly at both ends. */
juce::ColourGradient fillFrom (const juce::ColourGradient& curveGradient, float height)
{
    const auto mid = curveGradient.getColourAtPosition (0.5);
    juce::ColourGradient g (mid.withAlpha ((juce::uint8) 0x4C), 0.0f, 0.0f, mid.withAlpha ((juce::uint8) 0x4C), 0.0f, height, false);
    g.addColour (0.5, mid.withAlpha ((juce::uint8) 0));
    return g;
}
} // namespace

//==============================================================================
const std::array<float, 27> RandomUIDisplay::levels { 0.741079f, 0.338856f, 0.0f,      1.0f,      0.483516f, 0.0903944f, 0.800886f,
                                                      0.459785f, 0.78506f,  0.975243f, 0.0835671f, 0.697487f, 0.633397f, 0.0949809f,
                                                      0.480198f, 0.0809928f, 0.439187f, 0.974771f, 0.619758f, 0.578731f, 0.668736f,
                                                      0.578368f, 0.0191403f, 0.687056f, 0.781967f, 0.641283f, 0.583099f };

// The first update is forced because the caches start at 0, and parameters that are also 0 would
// otherwise count as unchanged. The component has no size yet at this point, so usable paths come
// with the first resized().
RandomUIDisplay::RandomUIDisplay (VelaParam* glide_, VelaParam* rate_, ModulationSlotColours& c, int slot)
    : ParamComponent (60), glideParam (glide_), rateParam (rate_), colours (c), slotIndex (slot)
{
    setRepaintsOnMouseActivity (true);
    update (true);
}

// A display destroyed in mid-drag still closes the gestures it opened, so both parameters must
// outlive it.
RandomUIDisplay::~RandomUIDisplay() { endGestures(); }

// Clears each flag before ending its gesture, so an opened gesture is ended once however many of
// the callers get here: the next press, the release, hiding or destruction. Calling it with
// nothing open does nothing.
void RandomUIDisplay::endGestures()
{
    if (std::exchange (rateOpen, false))
        rateGesture.endGesture (*rateParam);
    if (std::exchange (glideOpen, false))
        glideGesture.endGesture (*glideParam);
}

// Hiding the display during a drag ends the gestures at once instead of relying on a later
// mouse-up.
void RandomUIDisplay::visibilityChanged()
{
    ParamComponent::visibilityChanged();
    if (! isVisible())
        endGestures();
}

// Returns false and keeps the existing paths when neither value moved. The exact comparison is
// enough here, because the cache holds the very numbers that the last rebuild used.
bool RandomUIDisplay::update (bool force)
{
    const float g = controlDrawing::sanitised (glideParam->getValue(), 0.0f, 1.0f);
    const float r = controlDrawing::sanitised (rateParam->getValue(), 0.0f, 1.0f);
    if (! force && g == glide && r == rate)
        return false;
    glide = g;
    rate = r;
    rebuildPaths();
    return true;
}

void RandomUIDisplay::rebuildPaths()
{
    const float w = (float) getWidth(), h = (float) getHeight(), e = h - 4.0f;
    // The clamp keeps n within 0 to 26, so the loop draws 1 to 27 steps and never reads past the
    // 27 levels. A rate of 0.5 gives n = 13 and therefore 14 steps, each 82 / 14 = 5.86 pixels
    // wide in a display 82 pixels wide.
    const int n = (int) (26.0f * juce::jmin (1.0f, juce::jmax (0.0f, rate)));
    const float seg = w / (float) (n + 1);

    juce::Path line;
    line.startNewSubPath (1.0f, e / 2.0f);
    for (int i = 0; i <= n; ++i)
    {
        // Leaves 2 pixels free above and below for the stroke. At a height of 45, e is 41, so
        // level 0 lies at y 2 and level 1 at y 43; larger levels are lower on the screen.
        const float y = levels[(size_t) i] * e + 2.0f, x = (float) i * seg + 1.0f;
        // The bend starts at the previous level, directly above or below the control point. With
        // glide 0 its end coincides with the control point and the transition is a vertical jump;
        // with glide 1 it takes half the step before the flat part begins.
        line.quadraticTo (x, y, x + seg * glide / 2.0f, y);
        line.lineTo ((float) (i + 1) * seg + 1.0f, y);
    }
    // Copied before stroking, while the line is still open. Closing it along the height e / 2,
    // where it also started, makes the fill cover the area between the curve and the middle.
    fill = line;
    fill.lineTo (w, e / 2.0f);
    fill.closeSubPath();
    curve = controlDrawing::strokedOutline (line, 1.5f);
}

void RandomUIDisplay::resized()
{
    // The gradients run over the full height and so have to be made again with each new size. The
    // two fills are derived from the curve gradients and must come after them.
    gestureArea = getLocalBounds();
    rebuildPaths();
    const auto& set = colours.setFor (slotIndex);
    const float h = (float) getHeight();
    curveGradient = juce::ColourGradient (set.primary[0], 0.0f, 0.0f, set.secondary[0], 0.0f, h, false);
    curveHighlightGradient = juce::ColourGradient (set.primary[1], 0.0f, 0.0f, set.secondary[1], 0.0f, h, false);
    fillGradient = fillFrom (curveGradient, h);
    fillHighlightGradient = fillFrom (curveHighlightGradient, h);
}

void RandomUIDisplay::paint (juce::Graphics& g)
{
    const bool active = isMouseOverOrDragging();
    g.setGradientFill (active ? fillHighlightGradient : fillGradient);
    g.fillPath (fill);
    g.setGradientFill (active ? curveHighlightGradient : curveGradient);
    g.fillPath (curve);
}

void RandomUIDisplay::mouseDown (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    // Closes whatever an earlier press left open before the flags are overwritten below; otherwise
    // a gesture could begin twice and end once. The results then decide which gestures mouseDrag()
    // feeds and endGestures() closes.
    endGestures();
    rateOpen = rateGesture.mouseDown (e, *rateParam, gestureArea);
    glideOpen = glideGesture.mouseDown (e, *glideParam, gestureArea);
}

void RandomUIDisplay::mouseDrag (const juce::MouseEvent& e)
{
    // A drag event that counts as a learn click moves nothing, but gestures already open stay open
    // until the release.
    if (clicks::isLearnClick (e))
        return;
    if (rateOpen)
        rateGesture.mouseDrag (e, *rateParam, false);
    if (glideOpen)
        glideGesture.mouseDrag (e, *glideParam, false);
}

void RandomUIDisplay::mouseUp (const juce::MouseEvent&) { endGestures(); }

//==============================================================================
RandomUIDivisionDisplay::RandomUIDivisionDisplay (const int* live, ModulationSlotColours& c, int slot)
    : TimerComponent (30), liveCount (live), cachedCount (live != nullptr ? display::load (live) : 0), colours (c), slotIndex (slot)
{
}

void RandomUIDivisionDisplay::timerCallback()
{
    if (liveCount == nullptr)
        return;
    if (const int live = display::load (liveCount); live != cachedCount)
    {
        cachedCount = live;
        // The size has not changed, so no layout would follow by itself. Calling resized()
        // directly rebuilds the dashes for the new count and repaints.
        resized();
    }
}

void RandomUIDivisionDisplay::resized()
{
    const float a = (float) getWidth() - 2.0f;
    if (a <= 0.0f)
        return;
    dashes.clear();
    // Each dash is allotted at least the 6 pixels of a gap, which keeps the dash length below
    // positive. A width of 82 leaves a = 80 and room for at most 13 dashes.
    const int k = juce::jmin (cachedCount, (int) (a / 6.0f)); // a negative count from the engine draws none
    if (k > 0)
    {
        // There is one gap fewer than there are dashes. With a = 80 and k = 4, d is (80 - 18) / 4
        // = 15.5, and the dashes start at 1, 22.5, 44 and 65.5, the last one ending at 81.
        const float d = (a - 6.0f * (float) (k - 1)) / (float) k;
        juce::Path line;
        for (int i = 0; i < k; ++i)
        {
            const float x = (float) i * (d + 6.0f) + 1.0f;
            line.startNewSubPath (x, 2.0f);
            line.lineTo (x + d, 2.0f);
        }
        dashes = controlDrawing::strokedOutline (line, 2.0f);
    }
    const auto& set = colours.setFor (slotIndex);
    colour = set.primary[0].interpolatedWith (set.secondary[0], 0.5f);
    repaint();
}

void RandomUIDivisionDisplay::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.fillPath (dashes);
}

//==============================================================================
void RandomUILine::resized()
{
    juce::Path line;
    // A stroke one pixel wide centred on y 0.5 covers exactly the top pixel row. The rest of the
    // component's height stays empty.
    line.startNewSubPath (0.5f, 0.5f);
    line.lineTo ((float) getWidth() - 0.5f, 0.5f);
    path = controlDrawing::strokedOutline (line, 1.0f);
}

void RandomUILine::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.fillPath (path);
}

//==============================================================================
namespace Modulator
{
// Rate, glide, rhythm, division, quantize and range each go to a text slider and a knob, so both
// edit the same parameter; the picture is a third way to edit rate and glide. Slots count from 0
// but the modulation's name counts from 1, so slot 0 gives "RATE1".
RandomUI_V2::RandomUI_V2 (VelaParam* retrigger, VelaParam* tempoSync, VelaParam* rate, VelaParam* glide, VelaParam* rhythm,
                          VelaParam* division, VelaParam* quantize, VelaParam* range, VelaParam* unipolar,
                          VelaParam** rateModAmounts, VelaParam** powerParams, std::vector<juce::String>& slotNames,
                          float** liveModValues, const bool* knobRotation, const int* liveDivision,
                          ModulationSlotColours& colours, int slot)
    : UI (slot), slotColours (colours), display (glide, rate, colours, slot), divisionDisplay (liveDivision, colours, slot),
      retriggerToggle (retrigger, colours, slot), tempoToggle (tempoSync, colours, slot), unipolarToggle (unipolar, colours, slot),
      rateSlider (rate, tempoSync, colours, slot), glideSlider (glide, colours, slot), rhythmSlider (rhythm, colours, slot),
      divisionSlider (division, colours, slot), quantizeSlider (quantize, colours, slot), rangeSlider (range, colours, slot),
      rateKnob (rate, colours, slot, knobRotation, 0), glideKnob (glide, colours, slot, knobRotation, 0),
      rhythmKnob (rhythm, colours, slot, knobRotation, 0), divisionKnob (division, colours, slot, knobRotation, 0),
      quantizeKnob (quantize, colours, slot, knobRotation, 0), rangeKnob (range, colours, slot, knobRotation, 0),
      rateModulation ("RATE" + juce::String (slot + 1), rateModAmounts, (int) slotNames.size(), powerParams, colours,
                      slotNames, -1, liveModValues)
{
    divisionSlider.gesture->setSensitivity (4.0f);
    for (auto* c : std::initializer_list<juce::Component*> {
             &display, &divisionDisplay, &line1, &line2, &retriggerToggle, &tempoToggle, &unipolarToggle, &rateSlider,
             &glideSlider, &rhythmSlider, &divisionSlider, &quantizeSlider, &rangeSlider, &rateKnob, &glideKnob,
             &rhythmKnob, &divisionKnob, &quantizeKnob, &rangeKnob, &rateModulation })
        addAndMakeVisible (c);
}

void RandomUIExpanded_V2::resized()
{
    const int W = getWidth(), H = getHeight();
    display.setBounds (8, 7, 82, 45);
    divisionDisplay.setBounds (8, 56, 82, 4);
    // Divides the width right of the picture into three columns: t is one column and s half of
    // one, which puts a knob above the middle of its slider. With W = 390, t is 100 and s is 50,
    // so the rhythm knob spans 223 to 253 and its slider 188 to 288, both centred on 238.
    const int k = W - 90, t = k / 3, s = k / 6;

    rateKnob.setBounds (s + 79, 19, 30, 30);
    rhythmKnob.setBounds (t + s + 73, 19, 30, 30);
    divisionKnob.setBounds (2 * t + s + 73, 19, 30, 30);
    rateSlider.setBounds (93, 49, t, 26);
    rhythmSlider.setBounds (t + 88, 49, t, 26);
    divisionSlider.setBounds (2 * t + 86, 49, t, 26);

    // The second row is measured from the bottom edge and moves with the height. As in the first
    // row, the knobs end exactly where their sliders begin, here at H - 44.
    glideKnob.setBounds (s + 79, H - 74, 30, 30);
    rangeKnob.setBounds (t + s + 73, H - 74, 30, 30);
    quantizeKnob.setBounds (2 * t + s + 73, H - 74, 30, 30);
    glideSlider.setBounds (93, H - 44, t, 26);
    rangeSlider.setBounds (t + 88, H - 44, t, 26);
    quantizeSlider.setBounds (2 * t + 86, H - 44, t, 26);

    rateModulation.setBounds (s + 78, rateSlider.getBottom(), 32, 24);
    rateModulation.popupOffset = { 0, -331 };

    const auto lineColour = slotColours.setFor (slotIndex).secondary[0].withAlpha ((juce::uint8) 0x54);
    line1.colour = line2.colour = lineColour;
    // Uses the knob bounds set above and leaves 3 pixels free at each end. With W = 390 the knobs
    // face each other at 253 and 323, so the line runs from 256 to 320. The second line can reuse
    // its x and width because the lower knobs share the same columns.
    line1.setBounds (rhythmKnob.getRight() + 3, rhythmKnob.getY() + rhythmKnob.getHeight() / 2 - 1,
                     divisionKnob.getX() - rhythmKnob.getRight() - 6, 9);
    line2.setBounds (line1.getX(), rangeKnob.getY() + rangeKnob.getHeight() / 2, line1.getWidth(), 9);

    // Set before the bounds, since setBounds() may run a toggle's resized() immediately.
    for (auto* toggle : std::initializer_list<ModIconTextButton*> { &tempoToggle, &retriggerToggle, &unipolarToggle })
        toggle->showText = true;
    tempoToggle.setBounds (16, divisionDisplay.getBottom() + 7, 74, 32);
    retriggerToggle.setBounds (16, tempoToggle.getBottom() + 6, 74, 32);
    unipolarToggle.setBounds (16, retriggerToggle.getBottom() + 4, 74, 32);
}

void RandomUICompact_V2::resized()
{
    const int W = getWidth(), H = getHeight(), half = W / 2;
    display.setBounds (8, 7, W - 16, 45);
    divisionDisplay.setBounds (8, 56, W - 16, 4);
    line1.setVisible (false);
    line2.setVisible (false);

    rateSlider.setBounds (half, 70, half, 26);
    for (auto* toggle : std::initializer_list<ModIconTextButton*> { &tempoToggle, &retriggerToggle, &unipolarToggle })
        toggle->showText = false;
    tempoToggle.setBounds (0, 65, half - 1, 36);
    // Overlaps the tempo toggle by 6 pixels and straddles the middle of the panel. It was added
    // last in the constructor, so it lies above its neighbours.
    rateModulation.setBounds (W / 2 - 16, tempoToggle.getBottom() - 6, 32, 20);
    rateModulation.popupOffset = { 0, -347 };
    retriggerToggle.setBounds (0, rateSlider.getBottom() + 7, half - 1, 36);
    unipolarToggle.setBounds (half, rateSlider.getBottom() + 7, half - 1, 36);
    glideSlider.setBounds (half - W / 4, H - 26, half, 26);
    // Empty bounds take these controls out of the compact layout without touching their visible
    // flags.
    for (auto* c : std::initializer_list<juce::Component*> { &rhythmSlider, &divisionSlider, &quantizeSlider, &rangeSlider,
                                                             &rateKnob, &glideKnob, &rhythmKnob, &divisionKnob,
                                                             &quantizeKnob, &rangeKnob })
        c->setBounds ({});
}
} // namespace Modulator
