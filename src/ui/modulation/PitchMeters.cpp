/*
 * Shows a detected pitch as a needle on a dial, with the note name, the frequency and a level
 * lamp. The outer component polls values through pointers, makes them safe, caches them and
 * derives the texts and lamp brightness from the cache. It then hands the dial its needle position
 * and detected state, and repaints just the needle's area when these change. The dial builds its
 * paths and gradients when laid out, so its colour, gap and needle ratio must be set before its
 * resized runs. The pointers have to stay valid as long as the component lives.
 */
#include "ui/modulation/PitchMeters.h"

#include "core/DisplayStore.h"
#include "core/NoteNumberToName.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

namespace
{
/** Angle about the pivot, clockwise from 12 o'clock. */
juce::AffineTransform turn (float angle, float cx, float cy) { return juce::AffineTransform::rotation (angle, cx, cy); }

// Maps x to 2 * cx - x: with cx at 50, a point at 10 lands on 90.
juce::Path mirrored (const juce::Path& p, float cx)
{
    auto copy = p;
    copy.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (2.0f * cx, 0.0f));
    return copy;
}

// The line is drawn upright at the top centre and then swung about the pivot, so it points at the
// pivot from any angle.
juce::Path tick (float cx, float y1, float y2, float angle, float pivotY)
{
    auto t = controlDrawing::polyline ({ { cx, y1 }, { cx, y2 } });
    t.applyTransform (turn (angle, cx, pivotY));
    return t;
}

/** Rounds half to even, as the layout asks. */
int roundEven (float v) noexcept { return (int) std::nearbyint (v); }
} // namespace

AnalogMeter::AnalogMeter() { setInterceptsMouseClicks (false, false); }

void AnalogMeter::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // Without a height there is nothing to build, and the earlier paths are kept.
    if (h < 1.0f)
        return;
    const float iw = juce::jmax (w - 4.0f, 0.0f), ih = juce::jmax (h - 4.0f, 0.0f), hw = iw * 0.5f;
    cx = hw + 2.0f;
    // In the area inset by 2 pixels, the left side runs from e at the bottom out to the edge at
    // depth d. Theta is its lean from the vertical, and the pivot is where both sides, made
    // longer, meet on the centre line. For an inner size of 100 by 65, e is 30 and d is 15, so
    // theta is atan (30 / 50), about 31 degrees, and the pivot lies 15 + 50 * 50 / 30 = 98.3 below
    // the top.
    const float e = 0.3f * iw, d = 0.15f * iw;
    theta = std::atan (e / (ih - d));
    const float pivotDistance = e > 0.0f ? d + hw * (ih - d) / e : 0.0f;
    cy = pivotDistance + 2.0f;
    needleTop = gap + 6.0f;
    needleLength = needleLengthRatio * (ih - gap - 6.0f);

    // Face: the left side, the arc about the pivot, the right side.
    juce::Path side;
    side.startNewSubPath (e + 2.0f, ih + 2.0f);
    side.lineTo (2.0f, d + 2.0f);
    const auto rimStart = side.getPointAlongPath (juce::jmax (0.0f, side.getLength() - gap));
    juce::Path face = side;
    face.addCentredArc (cx, cy, pivotDistance, pivotDistance, 0.0f, -theta, theta, false);
    face.lineTo (iw + 2.0f - e, ih + 2.0f);
    facePath = face.createPathWithRoundedCorners (6.0f);

    // Rim: from gap short of the corner along the left side and the arc to the top, then mirrored.
    juce::Path rim;
    rim.startNewSubPath (rimStart);
    rim.lineTo (2.0f, d + 2.5f);
    rim.addCentredArc (cx, cy, pivotDistance, pivotDistance, 0.0f, -theta, 0.0f, false);
    rim.addPath (mirrored (rim, cx));
    // Corners are rounded before the ticks are added, so the ticks stay plain lines.
    rim = rim.createPathWithRoundedCorners (6.0f);

    // The marks divide each half of the dial into quarters, with long ones at the centre and
    // halfway and shorter ones between. With full swing at 50 cents, the halfway marks stand for
    // 25 cents.
    const float t = 0.7f * gap;
    juce::Path ticks = tick (cx, 2.0f, 2.0f + t, 0.0f, cy);
    juce::Path sideTicks;
    sideTicks.addPath (tick (cx, 2.5f, 2.0f + t * 0.5f, -theta * 0.25f, cy));
    sideTicks.addPath (tick (cx, 2.0f, 2.0f + t, -theta * 0.5f, cy));
    sideTicks.addPath (tick (cx, 2.5f, 2.0f + t * 0.5f, -theta * 0.75f, cy));
    ticks.addPath (sideTicks);
    ticks.addPath (mirrored (sideTicks, cx));
    rim.addPath (ticks);
    rimPath = controlDrawing::strokedOutline (rim, 1.0f);

    const auto k = colour;
    // Radial about the pivot: clear for the first 65 percent of the radius, then rising to a faint
    // tint at the arc.
    faceGradient = juce::ColourGradient (juce::Colours::transparentBlack, cx, cy, k.withAlpha ((juce::uint8) 0x14), cx, 2.0f, true);
    faceGradient.addColour (0.65, juce::Colours::transparentBlack);
    needleBright = juce::ColourGradient::vertical (k, gap + 2.0f, k.withAlpha ((juce::uint8) 0x14), gap + 2.0f + needleLength);
    // About a tenth of the colour's own alpha, so 255 gives roughly 26.
    const auto dimAlpha = (juce::uint8) juce::jmin (255, juce::roundToInt (k.getAlpha() * 0.1f));
    needleDim = juce::ColourGradient::vertical (k.withAlpha (dimAlpha), gap + 2.0f, k.withAlpha ((juce::uint8) 2), gap + 2.0f + needleLength);

    // Comes last, as it needs the pivot, theta and needle measures stored above.
    rebuildNeedle();
    repaint();
}

// A value of 1 turns the needle by theta, parallel to the right side, and -1 to the left. Larger
// values stop there, and one that is not finite points straight up.
void AnalogMeter::rebuildNeedle()
{
    const float half = (float) getWidth() * 0.5f;
    auto needle = controlDrawing::polyline ({ { half, needleTop }, { half, needleTop + needleLength } });
    const float v = std::isfinite (value) ? value : 0.0f;
    needle.applyTransform (turn (juce::jlimit (-theta, theta, v * theta), cx, cy));
    needlePath = controlDrawing::strokedOutline (needle, 1.0f);
}

void AnalogMeter::paint (juce::Graphics& g)
{
    if (! facePath.isEmpty())
    {
        g.setGradientFill (faceGradient);
        g.fillPath (facePath);
    }
    if (! needlePath.isEmpty())
    {
        // Losing the pitch dims the needle but leaves it where it is.
        g.setGradientFill (detected ? needleBright : needleDim);
        g.fillPath (needlePath);
    }
    if (! rimPath.isEmpty())
    {
        g.setColour (colour);
        g.fillPath (rimPath);
    }
}

//==============================================================================
PitchDetectMeter::PitchDetectMeter (const float* levelPtr, const float* frequencyPtr, const int* notePtr, const int* centsPtr,
                                    const bool* detectedPtr, ModulationSlotColours& c, int slot)
    : ParamComponent (60), levelSource (levelPtr), frequencySource (frequencyPtr), noteSource (notePtr), centsSource (centsPtr),
      detectedSource (detectedPtr), colours (c), slotIndex (slot)
{
    // All five are read right below and again at each poll, so none may be null.
    jassert (levelSource != nullptr && frequencySource != nullptr && noteSource != nullptr && centsSource != nullptr
             && detectedSource != nullptr);
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (meter);
    // The first read fills the texts; the lamp waits for the first poll that sees a change.
    level = controlDrawing::sanitised (display::load (levelSource), 0.0f, 1000.0f);
    frequency = controlDrawing::sanitised (display::load (frequencySource), 0.0f, 1.0e6f);
    note = display::load (noteSource);
    cents = juce::jlimit (-100000, 100000, display::load (centsSource));
    detected = display::load (detectedSource);
    noteText = noteName (note);
    frequencyString = frequencyText (frequency);
}

juce::String PitchDetectMeter::noteName (int n)
{
    // The table is built once, at the first call, and shared by all meters. A note outside it
    // gives an empty text.
    static const NoteNumberToName names;
    return n >= 0 && n < names.sharpNames.size() ? names.sharpNames[n] : juce::String();
}

// Low pitches get a second decimal, where a small difference matters more: 82.41Hz, but 440.0Hz.
juce::String PitchDetectMeter::frequencyText (float hz) { return juce::String (hz, hz < 100.0f ? 2 : 1) + "Hz"; }

bool PitchDetectMeter::update (bool force)
{
    // Engine values are made safe first: anything not finite reads 0, then each is clamped.
    const float l = controlDrawing::sanitised (display::load (levelSource), 0.0f, 1000.0f);
    const float f = controlDrawing::sanitised (display::load (frequencySource), 0.0f, 1.0e6f);
    const int n = display::load (noteSource);
    const int c = juce::jlimit (-100000, 100000, display::load (centsSource));
    const bool on = display::load (detectedSource);
    // Exact comparison works because the values are finite by now; a NaN would differ from itself
    // and cause a refresh at each poll.
    if (! force && l == level && f == frequency && n == note && c == cents && on == detected)
        return false;

    level = l;
    frequency = f;
    detected = on;
    frequencyString = frequencyText (f);
    note = n;
    noteText = noteName (n);
    cents = c;
    // A silent input still leaves the lamp at 0.2. Level 0.1 gives 0.7, and from 0.16 on it is
    // fully lit.
    lampFactor = juce::jmin (1.0f, juce::jmax (0.0f, l) * 5.0f + 0.2f);
    // Reads cents and detected from the fields, so it has to follow their update.
    syncNeedle();
    return true;
}

void PitchDetectMeter::syncNeedle()
{
    // 50 cents are full swing, so 25 give 0.5. 75 give 1.5, which rebuildNeedle holds at the side.
    const float v = (float) cents / 50.0f;
    // Taken before the needle moves: the repaint must cover the old place as well as the new one,
    // or a trace of the old needle would remain. The extra pixel takes in the soft edges.
    const auto needleArea = meter.needlePath.getBounds().getSmallestIntegerContainer().expanded (1);
    if (v != meter.value)
    {
        meter.value = v;
        meter.rebuildNeedle();
        meter.repaint (needleArea.getUnion (meter.needlePath.getBounds().getSmallestIntegerContainer().expanded (1)));
    }
    if (detected != meter.detected)
    {
        meter.detected = detected;
        meter.repaint (needleArea);
    }
}

void PitchDetectMeter::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (largeForm)
    {
        // Halves go to the even number: 0.5 becomes 0, while 99.5 and 100.5 both become 100.
        meter.setBounds (roundEven (0.1f * w), roundEven (0.5f), roundEven (0.8f * w), roundEven (h - 0.5f));
        labelRow = { 0.0f, 0.4f * h - 7.0f, w, 14.0f };
        noteArea = { (w - 48.0f) * 0.5f, 0.4f * h, 48.0f, 14.0f };
        frequencyArea = { w * 0.5f - 48.0f, 0.4f * h + 14.0f, 96.0f, 14.0f };
        lampArea = { (w - 6.0f) * 0.5f, 0.4f * h + 34.0f, 6.0f, 6.0f };
    }
    else
    {
        meter.setBounds (getLocalBounds());
        if (meter.needleLengthRatio != 0.25f || meter.gap != 3.0f)
        {
            // A short needle leaves the lower part to the note and lamp: at a height of 60 it runs
            // from y 9 over 0.25 * (56 - 9) = 11.75 pixels.
            meter.needleLengthRatio = 0.25f;
            meter.gap = 3.0f;
            meter.resized();
        }
        labelRow = { w * 0.25f, 0.66f * h - 7.0f, w * 0.5f, 14.0f };
        noteArea = { w * 0.5f - 24.0f, h - 36.0f, 48.0f, 14.0f };
        lampArea = { (w - 6.0f) * 0.5f, h - 18.0f, 6.0f, 6.0f };
        frequencyArea = {};
    }
    // Cleared first, or each layout would add another lamp to the path.
    lampPath.clear();
    lampPath.addEllipse (lampArea);
    noteColour = colours.setFor (slotIndex).primary[0];
    textColour = noteColour.withAlpha ((juce::uint8) 0x80);
    meter.colour = noteColour;
    // Called directly because setBounds lays the meter out only when its size changes, while the
    // colour built into its gradients can change alone.
    meter.resized();
    // Also brings the meter the values read in the constructor, which did not touch the needle.
    syncNeedle();
    repaint();
}

// JUCE paints children after their parent, so the dial is drawn over these texts, which show
// through its faint face.
void PitchDetectMeter::paint (juce::Graphics& g)
{
    g.setFont (controlDrawing::defaultFontHeight (*this));
    g.setColour (textColour);
    if (largeForm)
        textfit::drawLine (g, frequencyString, frequencyArea, juce::Justification::centred, true);
    textfit::drawLine (g, largeForm ? "-50c" : "-", labelRow, juce::Justification::centredLeft, true);
    textfit::drawLine (g, largeForm ? "+50c" : "+", labelRow, juce::Justification::centredRight, true);
    g.setColour (noteColour);
    textfit::drawLine (g, noteText, noteArea, juce::Justification::centred, true);
    if (lampFactor > 0.0f)
    {
        // The factor never exceeds 1, so the alpha fits a byte: 0.2 gives 51.
        g.setColour (noteColour.withAlpha ((juce::uint8) juce::roundToInt (255.0f * lampFactor)));
        g.fillPath (lampPath);
    }
}
