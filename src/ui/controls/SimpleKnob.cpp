/*
 * Draws a half-circle knob with a value band, a dot and lines for live values. update() polls the
 * parameter and the live values, stores what it finds and calls updatePaths(); resized() sets the
 * centre, radii and text area and calls it as well. paint() then fills the finished paths, so a
 * change to the cached values shows only after updatePaths() has run. The live values are read
 * through pointers at each poll, so what they point to must outlive the knob.
 */
#include "SimpleKnob.h"

#include "ui/controls/KnobGeometry.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float halfPi = juce::MathConstants<float>::halfPi;
} // namespace

MorrowgladeSimpleKnob::MorrowgladeSimpleKnob (VelaParam* parameter, const double* liveA, const double* liveB,
                                              const bool* knobRotation, bool bipolar)
    : BasicKnob (parameter, knobRotation),
      liveValueA (liveA),
      liveValueB (liveB),
      liveStroke (bipolar ? 2.0f : 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
      isBipolar (bipolar)
{
    jassert (liveValueA != nullptr && liveValueB != nullptr);

    // The pointer's angle maps to 0 at nine o'clock and 1 at three o'clock, over the top.
    auto rotary = std::make_unique<CtrlGestRound>();
    rotary->angleScale = 2.0f;
    rotary->angleOffset = 0.5f;
    setRotaryGesture (std::move (rotary));
    rotaryOverValueText = true;
}

bool MorrowgladeSimpleKnob::hitTest (int x, int y) { return hitArea.contains (x, y); }

juce::String MorrowgladeSimpleKnob::compactValueText (const juce::String& text)
{
    // In "12.5 kHz" the last numeric character is the 5, so the trimmed "kHz" is joined to the
    // numeric part without a space. Text without any such character is just trimmed.
    const int last = text.lastIndexOfAnyOf ("0123456789.,");
    if (last < 0)
        return text.trim();
    return getNumericPart (text) + text.substring (last + 1).trim();
}

//==============================================================================
void MorrowgladeSimpleKnob::resized()
{
    // Runs first, so that the editor bounds and fonts set below have the last word.
    BasicControl::resized();
    colourSlots.refreshAll();

    const int w = getWidth();
    centre = { (float) w / 2.0f, (float) getHeight() / 2.0f };
    trackRadius = centre.x - trackWidth / 2.0f;
    // The two lines of a unipolar knob run one pixel to either side of the track's middle; a
    // bipolar knob has a single line, on the middle.
    liveRadiusA = isBipolar ? trackRadius : trackRadius + 1.0f;
    liveRadiusB = isBipolar ? trackRadius : trackRadius - 1.0f;
    bandOuterRadius = trackRadius + 2.5f;
    bandInnerRadius = trackRadius - 2.5f;

    // At height 40 the centre is 20, so the text starts at 15 - 7 = 8 and ends at 24, where the
    // hit area ends too.
    editor.setBounds (0, juce::roundToInt (0.75f * centre.y - 7.0f), w, 16);
    textFont = juce::Font (controlDrawing::defaultFontHeight (*this));
    editor.setFont (textFont);
    editor.applyFontToAllText (textFont);

    useCustomValueTextArea = true;
    const int textWidth = (int) ((float) w * 0.5f);
    customValueTextArea = { (w - textWidth) / 2, editor.getY(), textWidth, 16 };

    juce::Path track;
    track.addCentredArc (centre.x, centre.y, trackRadius, trackRadius, 0.0f, -halfPi, halfPi, true);
    trackPath = controlDrawing::strokedOutline (track, trackWidth);

    // Below the text the bounds let presses through to what lies behind.
    hitArea = { 0, 0, w, juce::jmax (0, customValueTextArea.getBottom()) };

    // Comes last because it draws with the centre and radii set above.
    updatePaths();
}

bool MorrowgladeSimpleKnob::update (bool force)
{
    // The text follows the value: formatting it only when the value moved keeps the idle poll cheap.
    const float normalised = param->getValue();
    const double plain = param->get();
    if (force || normalised != textNormalised || plain != textPlain)
    {
        polledText = param->getCurrentValueAsText();
        textNormalised = normalised;
        textPlain = plain;
    }
    const auto& text = polledText;
    // Live values are in the parameter's real units: 50 with a maximum of 100 becomes 0.5. A
    // maximum of 0 is replaced by 1 to avoid dividing by zero.
    const float m = param->maximumF != 0.0f ? (float) param->maximumF : 1.0f;
    const float lo = isBipolar ? -1.0f : 0.0f;
    const float a = juce::jlimit (lo, 1.0f, controlDrawing::readLive (liveValueA, -1.0e6f, 1.0e6f) / m);
    const float b = juce::jlimit (lo, 1.0f, controlDrawing::readLive (liveValueB, -1.0e6f, 1.0e6f) / m);

    // The value itself is not compared: a change of value shows through its text.
    if (! force && a == lastLiveA && b == lastLiveB && text == valueText)
        return false;

    lastLiveA = a;
    lastLiveB = b;
    cachedValue = (float) param->get();
    cachedNormalisedValue = knobs::positionOf (param->getValue(), 1.0f);
    valueText = text;
    updatePaths();
    return true;
}

void MorrowgladeSimpleKnob::updatePaths()
{
    if (getWidth() <= 0)
        return;

    const float n = cachedNormalisedValue;
    const float cx = centre.x, cy = centre.y;
    // Both forms give the same angle from twelve o'clock: 0.25 is 45 degrees to the left, 0.5 is
    // straight up.
    const float a = isBipolar ? (2.0f * n - 1.0f) * halfPi : n * pi - halfPi;

    valuePath.clear();
    if (isBipolar)
    {
        // A sector of the band from twelve o'clock, square at both ends.
        valuePath.startNewSubPath (cx, 0.0f);
        valuePath.lineTo (cx, trackWidth);
        // Out to the value along the outer radius and back along the inner one; the final false
        // joins each arc to the outline instead of starting a new one.
        valuePath.addCentredArc (cx, cy, bandOuterRadius, bandOuterRadius, 0.0f, 0.0f, a, false);
        valuePath.addCentredArc (cx, cy, bandInnerRadius, bandInnerRadius, 0.0f, a, 0.0f, false);
        valuePath.closeSubPath();
    }
    else
    {
        juce::Path band;
        band.addCentredArc (cx, cy, trackRadius, trackRadius, 0.0f, -halfPi, a, true);
        // This replaces the whole path, winding rule included, so the rule has to be set after it.
        valuePath = controlDrawing::strokedOutline (band, trackWidth);
    }

    dotPath.clear();
    dotPath.addEllipse (cx - trackWidth / 2.0f, 0.0f, trackWidth, trackWidth);
    // The dot is made at twelve o'clock and turned about the centre. It lands on the track when
    // width and height are equal.
    dotPath.applyTransform (juce::AffineTransform::rotation (a, cx, cy));
    dotOutlinePath.clear();
    dotStroke.createStrokedPath (dotOutlinePath, dotPath);

    // Even-odd: a live line over the band cuts it out, beyond the band it is drawn.
    valuePath.setUsingNonZeroWinding (false);
    const auto addLiveLine = [&] (float radius, float to)
    {
        juce::Path arc, outline;
        // Each line runs from the value's angle to the live value's, so it vanishes to a point
        // when the two agree.
        arc.addCentredArc (cx, cy, radius, radius, 0.0f, a, to, true);
        liveStroke.createStrokedPath (outline, arc);
        valuePath.addPath (outline);
    };
    if (isBipolar)
    {
        // -1 to 1 covers the half circle from left to right, with 0 at the top; live value B is
        // not drawn here.
        addLiveLine (liveRadiusA, lastLiveA * halfPi);
    }
    else
    {
        // 0 to 1 covers the same half circle from its left end: 0.75 gives 135 - 90 = 45 degrees
        // to the right.
        addLiveLine (liveRadiusB, lastLiveB * pi - halfPi);
        addLiveLine (liveRadiusA, lastLiveA * pi - halfPi);
    }

    displayText = compactValueText (valueText);
}

void MorrowgladeSimpleKnob::paint (juce::Graphics& g)
{
    g.setColour (colourSlots.get (1, 1).withAlpha ((juce::uint8) 0x05));
    g.fillPath (trackPath);

    // hoverState is 0 for the band and 1 for the text, so only one of them lights up at a time.
    const bool hovered = isMouseOverOrDragging() && hoverState == 0;
    g.setColour (colourSlots.get (1, hovered ? 3 : 1));
    g.fillPath (valuePath);

    g.setColour (juce::Colours::white);
    g.fillPath (dotPath);
    g.setColour (juce::Colours::black);
    g.fillPath (dotOutlinePath);

    // While typing, the editor occupies this same rectangle, so the painted text is left out.
    if (! isTyping())
    {
        const bool textHovered = ! isMouseButtonDown() && hoverState == 1;
        g.setColour (colourSlots.get (15, textHovered ? 4 : 2));
        g.setFont (textFont);
        textfit::drawLine (g, displayText, editor.getBounds(), juce::Justification::centred, true);
    }
}
