/*
 * Draws a rotary knob for one parameter of a filter slot: a ring of ticks, a band notched at the
 * value, a dot, and two arcs reaching to the modulated values. update polls the parameter, the
 * live values and the slot's filter type into cached members; updatePaths turns those and the
 * radii set by resized into finished outlines; paint fills them and colours the ticks. A changed
 * value therefore shows only after updatePaths and then a repaint. The type's record supplies the
 * tick counts, and a resonance knob also follows its parameter's movable upper bound.
 */
#include "FilterKnob.h"
#include "params/FilterTypeInfo.h"

#include "catalogue/FilterCatalogue.h"
#include "core/Microtuning.h"
#include "params/VelaParamFilterSlot.h"
#include "ui/controls/KnobGeometry.h"
#include "ui/shell/VelaLnF.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

/** The point at angle a (radians) and radius r around (m, m), by the knobs' parabolic sine. */
juce::Point<float> tickPoint (float m, float r, float a) noexcept
{
    // Angle 0 is the top and angles grow clockwise; the added 0.5 turns the sine into a cosine, so
    // a = 0 gives (m, m - r).
    const float halfTurns = a / pi;
    return { m + r * parabolicSinPi (halfTurns), m - r * parabolicSinPi (halfTurns + 0.5f) };
}

/** Half a circle of radius r around c from the side `outward` points to, past the end `ahead`
    points to, over to the opposite side; straight segments every 0.05 rad. */
void addEndCap (juce::Path& path, juce::Point<float> c, float r, juce::Point<float> outward, juce::Point<float> ahead)
{
    // Clamping t to pi puts the last point exactly on the opposite side: phi runs 0, 0.05 up to
    // 3.10, then 3.15 becomes pi, 64 points in all.
    for (float phi = 0.0f;; phi += 0.05f)
    {
        const float t = juce::jmin (phi, pi);
        path.lineTo (c + (outward * std::cos (t) + ahead * std::sin (t)) * r);
        if (t >= pi)
            break;
    }
}

juce::uint8 alphaByte (float opacity) noexcept
{
    // Negated so that NaN also gives 0. In between, an opacity of 0.11 becomes 28.05 and rounds to
    // 28.
    if (! (opacity > 0.0f))
        return 0;
    if (opacity >= 1.0f)
        return 0xff;
    return (juce::uint8) juce::roundToInt (opacity * 255.0f);
}
} // namespace

MorrowgladeKnob::MorrowgladeKnob (VelaParam* parameter, const FilterCatalogue* catalogueToUse, VelaParam* typeParam,
                                  const double* liveA, const double* liveB, const bool* knobRotation, Microtuning* tuningToUse,
                                  bool resonance, bool compact)
    : BasicKnob (parameter, knobRotation),
      liveValueA (liveA),
      liveValueB (liveB),
      isResonance (resonance),
      isCompact (compact),
      catalogue (catalogueToUse),
      filterTypeParam (typeParam),
      tuning (tuningToUse)
{
    jassert (liveValueA != nullptr && liveValueB != nullptr && catalogue != nullptr && filterTypeParam != nullptr);
    jassert (! isResonance || dynamic_cast<VelaParamFiltherRes*> (param) != nullptr);

    currentTypeId = FilterTypeInfo::typeIdOf (filterTypeParam->get());

    // A cutoff may read as a note name or a tuned frequency: re-read the text when the tuning moves.
    if (tuning != nullptr)
        tuningListener.emplace (tuning->tuningBroadcaster, [this]
                                {
                                    // The parameter's value has not moved, so update would see no
                                    // change and keep the old text.
                                    valueText = param->getCurrentValueAsText();
                                    repaint();
                                });

    setPaintingIsUnclipped (true);
    // The painted image is kept between repaints, so a change to a member that paint reads needs a
    // repaint() to show.
    setBufferedToImage (true);

    if (isResonance)
        setRotaryGesture (std::make_unique<CtrlGestMorrowgladeResRound>());

    // Forced, because currentTypeId already matches and the tick layout would otherwise not be
    // loaded. While the width is still 0 the outlines wait for resized.
    update (true);
}

// Drops the listener before any member is destroyed, since its callback uses valueText and param
// through this.
MorrowgladeKnob::~MorrowgladeKnob() { tuningListener.reset(); }

// Only the ellipse inside the bounds takes the mouse, so clicks in the corners go to whatever lies
// behind. Until resized has filled hitPath, nothing is hit.
bool MorrowgladeKnob::hitTest (int x, int y) { return hitPath.contains ((float) x, (float) y); }

// Falls back to 1 for other parameters and for a bound that is NaN, infinite, zero or negative, so
// the result is finite and above 0.
float MorrowgladeKnob::upperBound() const noexcept
{
    if (auto* res = dynamic_cast<const VelaParamFiltherRes*> (param))
    {
        const auto top = (float) res->clampHigh();
        if (std::isfinite (top) && top > 0.0f)
            return top;
    }
    return 1.0f;
}

//==============================================================================
void MorrowgladeKnob::computeRingGeometry()
{
    // Both axes use half the width, so the knob counts on square bounds. At width 120 the
    // full-size ring runs from radius 19 to 26, a band 7 wide, with ticks from 32 to 35.
    centre = (float) getWidth() / 2.0f;
    tickOuterRadius = centre - (isCompact ? 21.0f : 25.0f);
    tickInnerRadius = centre - (isCompact ? 23.0f : 28.0f);
    ringOuterRadius = centre - (isCompact ? 28.0f : 34.0f);
    ringInnerRadius = centre - (isCompact ? 33.0f : 41.0f);
    notchRadius = centre - (isCompact ? 31.5f : 38.5f);
    bandWidth = ringOuterRadius - ringInnerRadius;
}

void MorrowgladeKnob::refreshColours()
{
    const int ids[] = { VelaLnF::ColourIds::knobBand0, VelaLnF::ColourIds::knobBand1, VelaLnF::ColourIds::knobBand2,
                        VelaLnF::ColourIds::knobBand3 };
    for (int i = 0; i < 4; ++i)
        gradientColours[i] = findColour (ids[i], false);

    bodyGradient = juce::ColourGradient (gradientColours[0], centre, centre - ringOuterRadius, gradientColours[3], centre,
                                         centre + ringOuterRadius, false);
    bodyGradient.addColour (0.33, gradientColours[1]);
    bodyGradient.addColour (0.66, gradientColours[2]);
    textColour = colourSlots.get (22, 1);
}

void MorrowgladeKnob::resized()
{
    BasicControl::resized();
    // Order matters from here: the slots are refreshed before refreshColours reads one, and the
    // radii are set before the gradient and updatePaths use them.
    colourSlots.refreshAll();
    computeRingGeometry();
    refreshColours();

    const int c = (int) centre;
    valueTextBounds = { c - 25, c + (isCompact ? 33 : 46), 50, 12 };
    editor.setBounds (valueTextBounds);

    valueFont = juce::Font (controlDrawing::defaultFontHeight (*this));
    editor.setFont (valueFont);
    editor.applyFontToAllText (valueFont);

    useCustomValueTextArea = true;
    constexpr int textStripWidth = (int) (50 * 0.5);
    // The middle half of the text box: 25 of 50 pixels, starting (50 - 25) / 2 = 12 in, as integer
    // division drops the half.
    customValueTextArea = { valueTextBounds.getX() + (50 - textStripWidth) / 2, valueTextBounds.getY(), textStripWidth, 12 };

    hitPath.clear();
    hitPath.addEllipse (getLocalBounds().toFloat());

    updatePaths();
    repaint();
}

//==============================================================================
void MorrowgladeKnob::setTickLayout (int count, int marked)
{
    // A negative count becomes 0 first, because count is the upper limit for marked below. The
    // marked ticks are the last ones: 11 with 3 marked gives lastPlainTick 7, so 8 to 10 are
    // marked; when all are, it is -1.
    count = juce::jmax (0, count);
    tickThickness = isResonance || count >= 50 ? 1.5f : 2.0f;
    ticks.resize ((size_t) count);
    lastPlainTick = count - juce::jlimit (0, count, marked) - 1;
    tickCount = count;
    updatePaths();
    repaint();
}

// Returns whether a forced call or a new value, range or live position rebuilt the outlines, and
// leaves that repaint to the caller. A new type's tick layout repaints by itself, even when the
// result is false.
bool MorrowgladeKnob::update (bool force)
{
    const auto v = (float) param->get();
    const float a = controlDrawing::readLive (liveValueA, -1.0e6f, 1.0e6f);
    const float b = controlDrawing::readLive (liveValueB, -1.0e6f, 1.0e6f);

    const int t = FilterTypeInfo::typeIdOf (filterTypeParam->get());
    if (force || t != currentTypeId)
    {
        currentTypeId = t;
        // Any id without a record of its own (above 63, or garbage) reads the blank record.
        const auto& record = catalogue->typeForId (t);
        if (isResonance)
            setTickLayout (record.secondKnobTickCount, record.secondKnobMarkedTicks);
        else
            setTickLayout (record.firstKnobTickCount, 0);
    }

    // The resonance's range is followed on its own, as the parameter has it now: it need not arrive
    // together with the type id this knob last saw.
    bool rangeMoved = false;
    if (isResonance)
    {
        const float top = upperBound();
        rangeMoved = top != rangeTop;
        rangeTop = top;
    }

    // NaN never equals itself; without the second test a NaN value would rebuild the outlines on
    // every call.
    const bool sameValue = v == cachedValue || (std::isnan (v) && std::isnan (cachedValue));
    if (! force && ! rangeMoved && a == lastLiveA && b == lastLiveB && sameValue)
        return false;

    lastLiveA = a;
    lastLiveB = b;
    cachedValue = v;
    // Must follow the rangeTop update above, since the same value can sit elsewhere on the sweep
    // once the top has moved.
    cachedNormalisedValue = knobs::positionOf (v, rangeTop);
    valueText = param->getCurrentValueAsText();
    updatePaths();
    return true;
}

//==============================================================================
void MorrowgladeKnob::updatePaths()
{
    if (getWidth() <= 0)
        return;

    const float v = cachedNormalisedValue;
    const juce::Point<float> c (centre, centre);

    // Ticks lean toward the value and grow near it.
    const int n = tickCount;
    for (int i = 0; i < n; ++i)
    {
        // A single tick sits at the start of the sweep; the test avoids dividing by zero.
        const float p = n > 1 ? (float) i / (float) (n - 1) : 0.0f;
        // d reaches 1 or -1 at 1 / 22.5, about 0.044, from the value; ticks further off keep the
        // full tilt and no bulge. With v = 0.5 and p = 0.48, d is 0.45 and bulge 2.5 * 0.55 *
        // 0.55, about 0.76, so the tick grows 0.76 outward and 1.5 inward.
        const float d = juce::jlimit (-1.0f, 1.0f, 22.5f * (v - p));
        const float tilt = tickTilt * pi * d;
        const float bulge = 2.5f * (1.0f - std::abs (d)) * (1.0f - std::abs (d));
        const float a = knobs::sweepAngle (p);

        juce::Path segment;
        segment.startNewSubPath (tickPoint (centre, tickOuterRadius + bulge, a - tilt));
        segment.lineTo (tickPoint (centre, tickInnerRadius - 2.0f * bulge, a + tilt));
        ticks[(size_t) i] = controlDrawing::strokedOutline (segment, tickThickness);
    }

    // The band, notched at the value, reaching notchHalfAngle beyond both ends of the sweep.
    const float g = notchHalfAngle;
    // The margin g leaves room for the notch at the extremes: at the lowest value tv - g equals s
    // and the first arc shrinks to nothing.
    const float s = -0.75f * pi - g, e = 0.75f * pi + g;
    const float tv = knobs::sweepAngle (v);
    const auto at = [c] (float r, float a) { return knobs::pointAt (c, r, a); };
    const float capRadius = bandWidth / 2.0f;

    bodyPath.clear();
    bodyPath.addCentredArc (centre, centre, ringOuterRadius, ringOuterRadius, 0.0f, s, tv - g, true);
    // Two mirrored curves dip from the outer edge to notchRadius and back. The dip is 4.5 of the
    // band's 7 pixels (3.5 of 5 when compact), so the band is never cut through.
    bodyPath.cubicTo (at (ringOuterRadius, tv - g / 2.0f), at (notchRadius, tv - g / 2.0f), at (notchRadius, tv));
    bodyPath.cubicTo (at (notchRadius, tv + g / 2.0f), at (ringOuterRadius, tv + g / 2.0f), at (ringOuterRadius, tv + g));
    bodyPath.addCentredArc (centre, centre, ringOuterRadius, ringOuterRadius, 0.0f, tv + g, e, false);

    const juce::Point<float> radialE (std::sin (e), -std::cos (e)), clockwiseE (std::cos (e), std::sin (e));
    // The outline goes clockwise along the outer edge, round this cap to the inner edge and back
    // anticlockwise. The cap at s is therefore entered from the inside, which is why both its
    // directions are negated.
    addEndCap (bodyPath, at (ringInnerRadius + capRadius, e), capRadius, radialE, clockwiseE);
    bodyPath.addCentredArc (centre, centre, ringInnerRadius, ringInnerRadius, 0.0f, e, s, false);
    const juce::Point<float> radialS (std::sin (s), -std::cos (s)), clockwiseS (std::cos (s), std::sin (s));
    addEndCap (bodyPath, at (ringInnerRadius + capRadius, s), capRadius, -radialS, -clockwiseS);
    bodyPath.closeSubPath();

    // The dot sits inside the band.
    const auto dotCentre = at (ringInnerRadius - 4.5f, tv);
    dotPath.clear();
    dotPath.addEllipse (dotCentre.x - 3.0f, dotCentre.y - 3.0f, 6.0f, 6.0f);
    dotOutlinePath = controlDrawing::strokedOutline (dotPath, 1.0f);

    // Arcs from the value to the modulated values.
    const auto liveArc = [this, tv] (float r, float live)
    {
        juce::Path arc;
        // Live values use the parameter's own scale, so the arc has no length when the live value
        // equals the set one.
        arc.addCentredArc (centre, centre, r, r, 0.0f, tv, knobs::sweepAngle (knobs::positionOf (live, rangeTop)), true);
        return controlDrawing::strokedOutline (arc, 1.0f);
    };
    liveArcA = liveArc (ringInnerRadius - 3.0f, lastLiveA);
    liveArcB = liveArc (ringInnerRadius - 6.0f, lastLiveB);
}

//==============================================================================
juce::Colour MorrowgladeKnob::tickColour (int i) const
{
    const int n = tickCount;
    const float p = n > 1 ? (float) i / (float) (n - 1) : 0.0f;
    const float v = cachedNormalisedValue;
    const bool hovered = isMouseOverOrDragging() && hoverState == 0;
    const bool plain = i <= lastPlainTick;
    const auto base = colourSlots.get (plain ? 1 : 11, hovered ? 3 : 1);

    juce::Colour colour;
    float opacity;
    if (v > p)
    {
        colour = base.withBrightness (1.0f);
        opacity = 1.0f;
    }
    else
    {
        // Ticks at or above the value glow only within 1 / 15 of it. At p - v = 0.02, near is 0.7,
        // u 0.49 and opacity 0.502; from 0.067 on, opacity stays at 0.11.
        const float near = 1.0f - std::abs (juce::jlimit (-1.0f, 1.0f, 15.0f * (p - v)));
        const float u = near * near;
        colour = base.withBrightness (juce::jmin (1.0f, 0.8f + u)).withSaturation (0.5f - 0.8f * u);
        opacity = 0.11f + 0.8f * u;
    }
    if (hovered)
        colour = knobs::liftedTowardWhite (colour);
    return colour.withAlpha (alphaByte (opacity));
}

void MorrowgladeKnob::paint (juce::Graphics& g)
{
    // A soft shadow under the band, two steps deep.
    g.setOrigin (0, 2);
    g.setColour (shadowColour.withAlpha ((juce::uint8) 0x1a));
    g.fillPath (bodyPath);
    g.setOrigin (0, -1);
    g.setColour (shadowColour.withAlpha ((juce::uint8) 0x33));
    g.fillPath (bodyPath);
    // The three shifts add up to 0 (2 - 1 - 1), so everything from here on is drawn in its true
    // place.
    g.setOrigin (0, -1);

    g.setGradientFill (bodyGradient);
    g.fillPath (bodyPath);

    for (int i = 0; i < (int) ticks.size(); ++i)
    {
        g.setColour (tickColour (i));
        g.fillPath (ticks[(size_t) i]);
    }

    // The editor occupies the same box while typing, so the painted text makes way for it.
    if (! isTyping())
    {
        g.setFont (valueFont);
        g.setColour (hoverState == 1 && ! isMouseButtonDown() ? colourSlots.get (1, 1) : textColour);
        // Squeezed a little before it is cut: our typeface runs wider than the box was drawn for.
        g.drawFittedText (getValueText(), valueTextBounds, juce::Justification::centred, 1, 0.75f);
    }

    g.setColour (colourSlots.get (1, 1));
    g.fillPath (liveArcA);
    g.fillPath (liveArcB);

    // The dot comes after the arcs because it covers 1.5 to 7.5 pixels inside the band's inner
    // edge, and they run through it at 3 and 6.
    g.setColour (juce::Colours::white);
    g.fillPath (dotPath);
    g.setColour (juce::Colours::black);
    g.fillPath (dotOutlinePath);
}
