/*
 * Small displays that turn values produced elsewhere into bars, lit glyphs and scale text. The two
 * meters follow one path: a 30 Hz timer callback reads the watched pointers through meterinput,
 * compares the readings with those last displayed, and stores them and repaints only on a
 * difference, so paint works from stored members. The MIDI indicator is driven by events instead,
 * passing from the listener callback through an async update to a fade timer. Slot colours, the
 * keyboard glyph and the legend's text layout are prepared in resized, which has to run before
 * they can be painted.
 */
#include "ui/controls/Meters.h"

#include "core/DisplayStore.h"
#include "ui/controls/ControlDrawing.h"

#include <cmath>

namespace meterinput
{
float readLevel (const float* level) noexcept
{
    // Loaded once into a local so that the test and the result use the same reading. Replacing NaN
    // also matters to the polls: NaN never equals itself, so it would count as a change on each
    // tick.
    const float v = display::load (level);
    return std::isfinite (v) ? v : 0.0f;
}

bool readFlag (const bool* flag) noexcept { return display::load (flag); }

void clearFlag (bool* flag) noexcept { display::store (flag, false); }
} // namespace meterinput

namespace
{
constexpr int meterPollRateHz = 30;

juce::Path closedOutline (std::initializer_list<juce::Point<float>> points)
{
    return controlDrawing::polyline (points, true);
}
} // namespace

//==============================================================================
StereoMeter::StereoMeter (const float* left, const float* right, bool* clipL, bool* clipR)
    : TimerComponent (meterPollRateHz), levelLeft (left), levelRight (right), clipLeft (clipL), clipRight (clipR)
{
    setPaintingIsUnclipped (true);
    setRepaintsOnMouseActivity (false);
    clipFlags.max_load_factor (1.0f);
    clipFlags.insert (clipLeft);
    clipFlags.insert (clipRight);
    displayedLevels[1] = meterinput::readLevel (levelRight) - 1.0f; // the first poll always applies
    StereoMeter::timerCallback();
}

void StereoMeter::addClipFlag (bool* flag)
{
    if (flag != nullptr)
        clipFlags.insert (flag);
}

void StereoMeter::mouseDown (const juce::MouseEvent&)
{
    // Only the flags change here; the lamps go dark when the next timerCallback finds them
    // different from clipStates and repaints.
    for (auto* flag : clipFlags)
        meterinput::clearFlag (flag);
}

float StereoMeter::barPositionFor (float level) noexcept
{
    float x = level >= 1.0f ? 1.0f : level;
    // A negated comparison, so that NaN, which compares false with everything, also lands on the
    // floor. frexp below then gets a value from 0.0039125 to 1.
    if (! (x >= scaleFloor))
        x = scaleFloor;

    // log2 from the float's exponent and a parabola through the mantissa, exact at powers of two.
    int k = 0;
    const float m = 2.0f * std::frexp (x, &k); // x = m * 2^(k-1), 1 <= m < 2
    // For 0.5, frexp leaves m = 1 and k = 0, so l = -1 + 1 - 1 = -1 and the result is 0.125. For
    // 0.75, m = 1.5 gives l of about -0.417, close to the true log2 of about -0.415.
    const float l = (float) (k - 1) + (-m * m / 3.0f + 2.0f * m - 2.0f / 3.0f) - 1.0f;
    return juce::jmin (1.0f, l * -0.125f);
}

void StereoMeter::timerCallback()
{
    float levels[2] = { meterinput::readLevel (levelLeft), meterinput::readLevel (levelRight) };
    // Levels below 0.0025 count as equal, so a signal fading into silence stops causing repaints.
    // That is under scaleFloor, so the bar is already at its lowest position.
    for (auto& v : levels)
        if ((double) v < (double) changeFloor)
            v = changeFloor;
    const bool clips[2] = { meterinput::readFlag (clipLeft), meterinput::readFlag (clipRight) };

    if (levels[0] == displayedLevels[0] && levels[1] == displayedLevels[1] && clips[0] == clipStates[0]
        && clips[1] == clipStates[1])
        return;

    for (int i = 0; i < 2; ++i)
    {
        displayedLevels[i] = levels[i];
        clipStates[i] = clips[i];
        barPositions[i] = barPositionFor (levels[i]);
    }
    repaint();
}

void StereoMeter::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::ColourGradient gradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::green, 0.0f, h, false);
    gradient.addColour (0.25, juce::Colours::yellow);
    g.setGradientFill (gradient);
    for (int i = 0; i < 2; ++i)
    {
        // Position 0 puts the bar's top at y = 4, just below the 3 pixel clip lamp, and position 1
        // puts it at the bottom edge. With h = 104, a position of 0.125 gives y = 16.5 and a
        // height of 87.5.
        const float y = 4.0f + barPositions[i] * (h - 4.0f);
        g.fillRect (i == 0 ? 2.0f : w / 2.0f + 2.0f, y, w / 2.0f - 4.0f, h - y);
    }
    for (int i = 0; i < 2; ++i)
    {
        g.setColour (clipStates[i] ? juce::Colours::red : juce::Colours::darkred);
        g.fillRect (i == 0 ? 2.0f : w / 2.0f + 2.0f, 0.0f, w / 2.0f - 4.0f, 3.0f);
    }
}

//==============================================================================
MiniCVMeter::MiniCVMeter (const float* c, const float* v) : TimerComponent (meterPollRateHz), levelC (c), levelV (v)
{
    setPaintingIsUnclipped (true);
    setRepaintsOnMouseActivity (false);
    displayedLevels[1] = meterinput::readLevel (levelV) - 1.0f;
    MiniCVMeter::timerCallback();

    cGlyph = closedOutline ({ { 0, 0 }, { 0, 7 }, { 5, 7 }, { 5, 4 }, { 3, 4 }, { 3, 5 }, { 2, 5 }, { 2, 2 }, { 3, 2 },
                              { 3, 3 }, { 5, 3 }, { 5, 0 } })
                 .createPathWithRoundedCorners (1.0f);
    vGlyph = closedOutline ({ { 6, 0 }, { 6, 4 }, { 8, 7 }, { 9, 7 }, { 11, 4 }, { 11, 0 }, { 9, 0 }, { 9, 4 }, { 8, 4 },
                              { 8, 0 } })
                 .createPathWithRoundedCorners (1.0f);
}

void MiniCVMeter::timerCallback()
{
    const float a = meterinput::readLevel (levelC), b = meterinput::readLevel (levelV);
    if (a == displayedLevels[0] && b == displayedLevels[1])
        return;
    displayedLevels[0] = a;
    displayedLevels[1] = b;
    repaint();
}

void MiniCVMeter::resized()
{
    colourSlots.refreshAll();
    dimColour = colourSlots.get (1, 2);
    litColour = colourSlots.get (1, 1);
}

void MiniCVMeter::paint (juce::Graphics& g)
{
    g.setColour (dimColour.interpolatedWith (litColour, juce::jlimit (0.0f, 1.0f, displayedLevels[0])));
    g.fillPath (cGlyph);
    g.setColour (dimColour.interpolatedWith (litColour, juce::jlimit (0.0f, 1.0f, displayedLevels[1])));
    g.fillPath (vGlyph);
}

//==============================================================================
MidiIndicator::MidiIndicator (FilterSynth& s) : synth (s) { synth.addMidiEventListener (this); }

MidiIndicator::~MidiIndicator()
{
    // Unregister first: a message arriving between cancelPendingUpdate and the removal could
    // schedule another update for an object being destroyed.
    synth.removeMidiEventListener (this);
    cancelPendingUpdate();
}

void MidiIndicator::midiEventReceived (const juce::MidiMessage&) { triggerAsyncUpdate(); }

void MidiIndicator::handleAsyncUpdate()
{
    brightness = 1.0f;
    repaint();
    startTimer (16);
}

void MidiIndicator::timerCallback()
{
    // The test precedes the subtraction, so the tick that stops the timer still lowers brightness
    // once more and leaves it slightly below 0, which paint clamps. At 0.05 per 16 ms the fade
    // takes about 20 ticks, or 320 ms.
    if (brightness <= 0.0f)
        stopTimer();
    brightness -= 0.05f;
    repaint();
}

void MidiIndicator::resized()
{
    colourSlots.refreshAll();
    dimColour = colourSlots.get (1, 2);
    litColour = colourSlots.get (1, 1);

    if (keyboardGlyph.isEmpty())
    {
        juce::Path keys;
        keys.addPath (closedOutline ({ { 0, 0 }, { 0, 7 }, { 3, 7 }, { 3, 4 }, { 2, 4 }, { 2, 0 } }));
        keys.addPath (closedOutline ({ { 5, 0 }, { 5, 4 }, { 4, 4 }, { 4, 7 }, { 7, 7 }, { 7, 4 }, { 6, 4 }, { 6, 0 } }));
        keys.addPath (closedOutline ({ { 9, 0 }, { 9, 4 }, { 8, 4 }, { 8, 7 }, { 11, 7 }, { 11, 0 } }));
        keyboardGlyph = keys.createPathWithRoundedCorners (1.0f);
    }
}

void MidiIndicator::paint (juce::Graphics& g)
{
    g.setColour (dimColour.interpolatedWith (litColour, juce::jlimit (0.0f, 1.0f, brightness)));
    g.fillPath (keyboardGlyph);
}

//==============================================================================
BasicMeterLegend::BasicMeterLegend (juce::StringArray l, bool h, bool right, bool lighter, float height)
    : labels (std::move (l)), horizontal (h), alignRight (right), lighterText (lighter), fontHeight (height)
{
}

void BasicMeterLegend::resized()
{
    colourSlots.refreshAll();
    // Cleared before the early return, so that an empty label list leaves nothing of an earlier
    // layout to draw. The return also keeps n from being a zero divisor below.
    glyphs.clear();

    const int n = labels.size();
    if (n < 1)
        return;

    const juce::Font font (juce::jlimit (0.1f, 10000.0f, fontHeight));
    const float cellW = horizontal ? (float) getWidth() / (float) n : (float) getWidth();
    const float cellH = horizontal ? (float) getHeight() : (float) getHeight() / (float) n;
    const auto justification = horizontal ? juce::Justification (juce::Justification::centredTop)
                                          : juce::Justification (alignRight ? juce::Justification::centredRight
                                                                            : juce::Justification::centredLeft);
    for (int i = 0; i < n; ++i)
    {
        juce::GlyphArrangement arrangement;
        const float x = horizontal ? (float) i * cellW : 0.0f;
        const float y = horizontal ? 0.0f : (float) i * cellH;
        arrangement.addFittedText (font, labels[i], x, y, cellW, cellH, justification, 2, 1.0f);
        glyphs.push_back (std::move (arrangement));
    }
}

void BasicMeterLegend::paint (juce::Graphics& g)
{
    g.setColour (lighterText ? colourSlots.get (2, 2) : colourSlots.get (10, 2));
    for (auto& arrangement : glyphs)
        arrangement.draw (g);
}
