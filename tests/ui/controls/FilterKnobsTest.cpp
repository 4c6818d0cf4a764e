#include "PixelChecks.h"
#include "params/FilterTypeInfo.h"
#include "SyntheticMouse.h"
#include "catalogue/FilterCatalogue.h"
#include "core/Microtuning.h"
#include "dsp/slots/FilterSlotParams.h"
#include "harness/MessagePump.h"
#include "harness/ProcessorHarness.h"
#include "params/GestureRecorder.h"
#include "params/VelaParamFilterSlot.h"
#include "params/VelaParamSelectors.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/controls/FilterKnob.h"
#include "ui/controls/KnobGeometry.h"
#include "ui/controls/PhaseButton.h"
#include "ui/controls/RadialKnobLegend.h"
#include "ui/controls/SimpleKnob.h"
#include "ui/shell/MyLnF.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using M = SyntheticMouse;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct TestTuning : Microtuning
{
    void retune() override {}

    /** Every key `centsPerKey` above the one below, A4 (69) at 440 Hz. */
    void useKeySpacing (double centsPerKey)
    {
        std::array<double, TuningScale::numNotes> ratios {};
        for (int n = 0; n < TuningScale::numNotes; ++n)
            ratios[(size_t) n] = std::exp2 ((n - 69) * centsPerKey / 1200.0);
        restoreState ("test", "", 69, 440.0, &ratios);
    }
};

/** Ids of catalogue types used below. */
constexpr int selfResonatingType = 0; // "Swiss Army Knife"
constexpr int linearType = 4;         // "Brick Wall"
constexpr int delayType = 41;         // time labels on the first knob

/** One filter slot's parameters as the parameter table builds them, a catalogue, a tuning and the
    engine's live values, under the editor's look-and-feel. */
struct SlotRig : testing::Test
{
    SlotRig()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lnf.get());
        cutoff.referenceNote = 76;
        cutoff.rangeOctaves = 5.0;
        cutoff.microtuning = &tuning;
        phase.numSteps = 2;
        selectType (selfResonatingType);
    }
    ~SlotRig() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    /** What the slot does on a type change: the type value, then the resonance's own bound. */
    void selectType (double id)
    {
        type.value = id;
        resonance.setSelfResonating (catalogue.typeForId (FilterTypeInfo::typeIdOf (id)).selfResonating);
    }

    static void place (juce::Component& c, int size)
    {
        c.setBounds (0, 0, size, size);
        c.setVisible (true);
    }

    juce::SharedResourcePointer<MyLnF> lnf;
    FilterCatalogue catalogue;
    TestTuning tuning;
    VelaParam type { "F1 Selected Filter", "Selected Filter", { 0.0, 63.0 }, "", 0.0 };
    VelaParamFrequencyWithTuning cutoff { "F1  Cutoff", "F1  Cutoff", { 0.0, 1.0 }, "", 0.5 };
    VelaParamFiltherRes resonance { "F1  Resonance", "RES", { 0.0, 1.2 }, "", 0.0 };
    VelaParamPanning pan { "F1  Pan", "Pan", { -1.0, 1.0 }, "", 0.0 };
    VelaParamPolarity phase { "F1  Phase", "Phase", { -1.0, 1.0 }, "", 1.0 };
    double live[2][2] {}; // [cutoff, resonance][left, right]
    bool rotary = true;
};

struct FilterKnobs : SlotRig
{
    FilterKnobs()
    {
        place (cutoffKnob, 176);
        place (resonanceKnob, 126);
    }

    MorrowgladeKnob cutoffKnob { &cutoff, &catalogue, &type, &live[0][0], &live[0][1], &rotary, &tuning, false, false };
    MorrowgladeKnob resonanceKnob { &resonance, &catalogue, &type, &live[1][0], &live[1][1], &rotary, &tuning, true, true };
};

bool isFinite (juce::Rectangle<float> r)
{
    return std::isfinite (r.getX()) && std::isfinite (r.getY()) && std::isfinite (r.getWidth()) && std::isfinite (r.getHeight());
}

/** The most opaque pixel of the 3 x 3 around p (thin strokes are anti-aliased). */
juce::Colour strongestNear (const juce::Image& image, juce::Point<float> p)
{
    const auto c = p.roundToInt();
    juce::Colour best;
    for (int y = c.y - 1; y <= c.y + 1; ++y)
        for (int x = c.x - 1; x <= c.x + 1; ++x)
            if (const auto q = image.getPixelAt (x, y); q.getAlpha() > best.getAlpha())
                best = q;
    return best;
}

/** A lit cyan pixel (the accent colour, opaque), as opposed to a dim or empty one. */
bool isLitAccent (juce::Colour p) { return p.getAlpha() > 200 && p.getBlue() > 200 && p.getGreen() > 180 && p.getRed() < 170; }
} // namespace

//==============================================================================
TEST_F (FilterKnobs, TickLayoutFollowsTheFilterTypeAtThePoll)
{
    struct Case
    {
        double typeId;
        int cutoffTicks, resonanceTicks, resonanceMarked;
        float rangeTop;
    };
    const Case cases[] = {
        { selfResonatingType, 41, 37, 7, 1.2f },
        { linearType, 41, 41, 0, 1.0f },
        { 63, 41, 41, 0, 1.0f },   // bypass
        { 200, 41, 41, 0, 1.0f },  // no such type: the blank record
        { notANumber, 41, 41, 0, 1.0f },  // garbage from a host: the blank record
        { selfResonatingType, 41, 37, 7, 1.2f },
    };
    for (const auto& c : cases)
    {
        selectType (c.typeId);
        cutoffKnob.update (false);
        resonanceKnob.update (false);
        SCOPED_TRACE (c.typeId);

        EXPECT_EQ (cutoffKnob.tickCount, c.cutoffTicks);
        EXPECT_EQ (cutoffKnob.lastPlainTick, c.cutoffTicks - 1) << "the cutoff never marks ticks";
        EXPECT_EQ ((int) cutoffKnob.ticks.size(), c.cutoffTicks);
        EXPECT_EQ (resonanceKnob.tickCount, c.resonanceTicks);
        EXPECT_EQ (resonanceKnob.lastPlainTick, c.resonanceTicks - c.resonanceMarked - 1);
        EXPECT_FLOAT_EQ (resonanceKnob.rangeTop, c.rangeTop);
        for (const auto& tick : resonanceKnob.ticks)
            EXPECT_FALSE (tick.isEmpty());
    }

    // The marked ticks, the range above 1.0, are drawn from the alert slot, the others from the accent.
    const auto plain = resonanceKnob.tickColour (resonanceKnob.lastPlainTick);
    const auto alert = resonanceKnob.tickColour (resonanceKnob.lastPlainTick + 1);
    EXPECT_GT (alert.getRed(), alert.getBlue());
    EXPECT_GT (plain.getBlue(), plain.getRed());
}

TEST_F (FilterKnobs, ResonanceScalesByItsOwnUpperBound)
{
    resonance.setRealValueNotifyingHost (0.6f);
    resonanceKnob.update (false);
    EXPECT_NEAR (resonanceKnob.cachedNormalisedValue, 0.5f, 1.0e-6f) << "0.6 of 1.2";
    EXPECT_EQ (resonanceKnob.getValueText(), resonance.getCurrentValueAsText());

    resonance.setRealValueNotifyingHost (1.2f);
    resonanceKnob.update (false);
    EXPECT_FLOAT_EQ (resonanceKnob.cachedNormalisedValue, 1.0f);

    // A value kept from a self-resonating type shows at the top of the sweep of a linear one.
    selectType (linearType);
    resonanceKnob.update (false);
    EXPECT_FLOAT_EQ (resonanceKnob.rangeTop, 1.0f);
    EXPECT_FLOAT_EQ (resonanceKnob.cachedNormalisedValue, 1.0f);

    resonance.value = 0.5;
    resonanceKnob.update (false);
    EXPECT_FLOAT_EQ (resonanceKnob.cachedNormalisedValue, 0.5f);

    // Live values in resonance units reach the same scale: 1.0 is the end of a linear type's sweep.
    const auto endOfSweep = knobs::pointAt ({ 63.0f, 63.0f }, resonanceKnob.ringInnerRadius - 3.0f, 0.75f * juce::MathConstants<float>::pi);
    live[1][0] = 1.0;
    resonanceKnob.update (false);
    EXPECT_TRUE (resonanceKnob.liveArcA.getBounds().expanded (1.0f).contains (endOfSweep));
}

TEST_F (FilterKnobs, ResonanceFollowsItsRangeWhenItLandsAfterTheTypeId)
{
    // The knob saw the new type id at one poll while the range still was the old type's; the range lands
    // later, with no change of id, value or live values: the next poll still rescales.
    selectType (linearType);
    resonance.value = 0.6;
    resonanceKnob.update (false);
    EXPECT_FLOAT_EQ (resonanceKnob.rangeTop, 1.0f);

    type.value = selfResonatingType;
    resonanceKnob.update (false);
    resonance.setSelfResonating (true);
    EXPECT_TRUE (resonanceKnob.update (false));
    EXPECT_FLOAT_EQ (resonanceKnob.rangeTop, 1.2f);
    EXPECT_NEAR (resonanceKnob.cachedNormalisedValue, 0.5f, 1.0e-6f) << "0.6 of 1.2";

    resonance.setSelfResonating (false);
    EXPECT_TRUE (resonanceKnob.update (false));
    EXPECT_FLOAT_EQ (resonanceKnob.rangeTop, 1.0f);
    EXPECT_FALSE (resonanceKnob.update (false)) << "nothing moved since";
}

TEST_F (FilterKnobs, LiveValuesThatAreNotFiniteDrawAsZero)
{
    MorrowgladeSimpleKnob panKnob { &pan, &live[0][0], &live[0][1], &rotary, true };
    place (panKnob, 48);

    const double hostile[][2] = { { notANumber, inf }, { -inf, 1.0e300 }, { 0.25, notANumber } };
    for (const auto& values : hostile)
    {
        live[0][0] = live[1][0] = values[0];
        live[0][1] = live[1][1] = values[1];
        cutoffKnob.update (true);
        resonanceKnob.update (true);
        panKnob.update (true);
        for (auto* knob : { &cutoffKnob, &resonanceKnob })
        {
            for (const double* v : { &values[0], &values[1] })
                if (! std::isfinite (*v))
                    EXPECT_EQ (v == &values[0] ? knob->lastLiveA : knob->lastLiveB, 0.0f);
            EXPECT_TRUE (isFinite (knob->liveArcA.getBounds()));
            EXPECT_TRUE (isFinite (knob->liveArcB.getBounds()));
        }
        for (ParamComponent* c : { (ParamComponent*) &cutoffKnob, (ParamComponent*) &resonanceKnob, (ParamComponent*) &panKnob })
            EXPECT_FALSE (c->update (false)) << "settles instead of repainting on every tick";
        EXPECT_TRUE (std::isfinite (panKnob.lastLiveA) && std::isfinite (panKnob.lastLiveB));
        EXPECT_LE (std::abs (panKnob.lastLiveB), 1.0f);
        EXPECT_TRUE (isFinite (panKnob.valuePath.getBounds()));
        EXPECT_TRUE (panKnob.getLocalBounds().toFloat().expanded (2.0f).contains (panKnob.valuePath.getBounds()));
    }
}

TEST_F (FilterKnobs, TypedNoteNameUsesTheTuningAndIsClamped)
{
    tuning.useKeySpacing (200.0); // a whole tone per key
    GestureRecorder rec;
    cutoff.addListener (&rec);

    // Type into the value text as a user does: hover the text strip, double-click, type, return.
    const auto typeText = [this] (const juce::String& text)
    {
        M mouse (cutoffKnob);
        cutoffKnob.mouseMove (mouse.at (88, 140));
        ASSERT_EQ (cutoffKnob.hoverState, 1);
        cutoffKnob.mouseDoubleClick (mouse.at (88, 140, M::left, 2));
        ASSERT_TRUE (cutoffKnob.isTyping());
        cutoffKnob.editor.setText (text);
        cutoffKnob.textEditorReturnKeyPressed (cutoffKnob.editor);
    };

    typeText ("A4"); // 7 keys = 1400 cents below the reference note 76, over 5 octaves either side
    EXPECT_NEAR (cutoff.get(), (-1400.0 / 1200.0 / 5.0 + 1.0) / 2.0, 1.0e-6);
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));

    typeText ("C-1"); // 76 whole tones below: far under the range
    EXPECT_EQ (cutoff.get(), 0.0);
    typeText ("G9");
    EXPECT_EQ (cutoff.get(), 1.0);
    EXPECT_EQ (rec.gestures.size(), 6u);
    cutoff.removeListener (&rec);

    // The text follows a new tuning without a change of value.
    cutoff.setRealValueNotifyingHost (0.25f);
    cutoffKnob.update (false);
    const auto before = cutoffKnob.getValueText();
    tuning.setRootFrequency (220.0);
    pumpMessages(); // the broadcaster delivers on the message loop
    EXPECT_NE (cutoffKnob.getValueText(), before);
    EXPECT_EQ (cutoffKnob.getValueText(), cutoff.getCurrentValueAsText());
}

TEST_F (FilterKnobs, PictureShowsDotBandAndLitTicksBelowTheValue)
{
    cutoff.setRealValueNotifyingHost (0.5f);
    cutoffKnob.update (false);
    const auto shot = pixels::snapshot (cutoffKnob);

    // The dot sits inside the band straight up; the band around it is grey.
    EXPECT_EQ (shot.getPixelAt (88, 46).getARGB(), 0xffffffffu);
    const auto band = shot.getPixelAt (88 - 50, 88);
    EXPECT_EQ (band.getAlpha(), 0xff);
    EXPECT_LT (std::abs (band.getRed() - band.getBlue()), 40) << "the grey band";

    // Ticks below the value are lit, those far above it dim.
    const auto tickAt = [&] (float position)
    {
        return strongestNear (shot, knobs::pointAt ({ 88.0f, 88.0f }, 61.5f, knobs::sweepAngle (position)));
    };
    EXPECT_TRUE (isLitAccent (tickAt (0.0f)));
    EXPECT_TRUE (isLitAccent (tickAt (0.25f)));
    EXPECT_LT (tickAt (1.0f).getAlpha(), 60);
    EXPECT_LT (shot.getPixelAt (2, 2).getAlpha(), 10) << "nothing in the corners";
    EXPECT_FALSE (cutoffKnob.hitTest (2, 2)) << "a corner click passes by";
    EXPECT_TRUE (cutoffKnob.hitTest (88, 20));
}

TEST_F (FilterKnobs, RotaryDragsFollowEachKnobsOwnSweep)
{
    MorrowgladeSimpleKnob panKnob { &pan, &live[0][0], &live[0][1], &rotary, true };
    place (panKnob, 48);

    /** Hovers the ring, presses left of the centre and drags to the pointer's angle (radians). */
    const auto dragTo = [] (BasicKnob& knob, float angle)
    {
        const float c = (float) knob.getWidth() / 2.0f;
        const auto to = knobs::pointAt ({ c, c }, c - 4.0f, angle);
        M mouse (knob);
        knob.mouseMove (mouse.at (4, c - 8));
        knob.mouseDown (mouse.press (4, c - 8));
        knob.mouseDrag (mouse.drag (to.x, to.y));
        knob.mouseUp (mouse.at (to.x, to.y));
    };
    constexpr float halfPi = juce::MathConstants<float>::halfPi;

    // Straight up is the middle of the resonance's own range: 0.6 of 1.2, or 0.5 of a linear type's 1.0.
    dragTo (resonanceKnob, 0.0f);
    EXPECT_NEAR (resonance.get(), 0.6, 1.0e-3);
    selectType (linearType);
    resonanceKnob.update (false);
    dragTo (resonanceKnob, 0.0f);
    EXPECT_NEAR (resonance.get(), 0.5, 1.0e-3);

    // The half-circle gauge: nine o'clock is the minimum, three o'clock the maximum.
    dragTo (panKnob, halfPi);
    EXPECT_NEAR (pan.get(), 1.0, 1.0e-3);
    dragTo (panKnob, 0.0f);
    EXPECT_NEAR (pan.get(), 0.0, 1.0e-3);
    dragTo (panKnob, -halfPi);
    EXPECT_NEAR (pan.get(), -1.0, 1.0e-3);
}

//==============================================================================
struct Legends : SlotRig
{
    Legends()
    {
        place (cutoffLegend, 176);
        place (resonanceLegend, 126);
        resonanceLegend.setResonance (true);
        cutoffLegend.update (true);
        resonanceLegend.update (true);
        cutoff.addListener (&rec);
        resonance.addListener (&rec);
    }
    ~Legends() override
    {
        cutoff.removeListener (&rec);
        resonance.removeListener (&rec);
    }

    /** A press on label i of a legend, with the given buttons. */
    static void pressLabel (MorrowgladeRadialKnobLegend& legend, int i, int mods = M::left)
    {
        const auto p = legend.labelBoxes[(size_t) i].getCentre();
        M mouse (legend);
        legend.mouseMove (mouse.at (p.x, p.y));
        legend.mouseDown (mouse.press (p.x, p.y, mods));
        legend.mouseUp (mouse.at (p.x, p.y));
    }

    MorrowgladeRadialKnobLegend cutoffLegend { &cutoff, &type, &catalogue };
    MorrowgladeRadialKnobLegend resonanceLegend { &resonance, &type, &catalogue };
    GestureRecorder rec;
};

TEST_F (Legends, LabelClickSetsTheValueAndLightsTheLabel)
{
    ASSERT_EQ (cutoffLegend.labels.size(), 11);   // -60 .. 60
    ASSERT_EQ (resonanceLegend.labels.size(), 13); // 0 .. 12 of a self-resonating type

    pressLabel (cutoffLegend, 3);
    EXPECT_FLOAT_EQ ((float) cutoff.get(), 0.3f);
    pressLabel (cutoffLegend, 10);
    EXPECT_FLOAT_EQ ((float) cutoff.get(), 1.0f);

    pressLabel (resonanceLegend, 6);
    EXPECT_NEAR (resonance.get(), 0.6, 1.0e-6) << "1.2 x 6 / 12";
    resonanceLegend.update (false);
    EXPECT_EQ (resonanceLegend.valueIndex, 6);

    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false, true, false, true, false })) << "one gesture per click";

    // A value between two label positions lights none.
    resonance.setRealValueNotifyingHost (0.65f);
    resonanceLegend.update (false);
    EXPECT_EQ (resonanceLegend.valueIndex, -1);
}

TEST_F (Legends, LearnClicksAndPositionsOffTheScaleChangeNothing)
{
    cutoff.setRealValueNotifyingHost (0.3f);
    pressLabel (cutoffLegend, 2, M::right);
    EXPECT_FLOAT_EQ ((float) cutoff.get(), 0.3f) << "a learn click belongs to MIDI learn";
    EXPECT_EQ ((int) cutoffLegend.getProperties()["pIndex"], cutoff.getParameterIndex());

    // Beyond either end of the 13-label scale (the ring reaches past both ends).
    resonance.setRealValueNotifyingHost (0.3f);
    for (float angle : { 2.7f, -2.7f, 2.6f })
    {
        const auto p = knobs::pointAt ({ 63.0f, 63.0f }, resonanceLegend.labelRadius, angle);
        M mouse (resonanceLegend);
        resonanceLegend.mouseMove (mouse.at (p.x, p.y));
        EXPECT_EQ (resonanceLegend.hoverIndex, -1) << angle;
        resonanceLegend.mouseDown (mouse.press (p.x, p.y));
        EXPECT_FLOAT_EQ ((float) resonance.get(), 0.3f) << angle;
    }
    EXPECT_TRUE (rec.gestures.empty());
    pixels::snapshot (resonanceLegend); // draws nothing out of its list

    // The middle of the knob is left to the knob below.
    EXPECT_FALSE (cutoffLegend.hitTest (88, 88));
    EXPECT_TRUE (cutoffLegend.hitTest (88, 88 - 78));
}

TEST_F (Legends, LabelsFollowTheFilterType)
{
    selectType (delayType);
    cutoffLegend.update (false);
    resonanceLegend.update (false);
    EXPECT_EQ (cutoffLegend.labels, catalogue.typeForId (delayType).firstKnobTicks);
    EXPECT_EQ (resonanceLegend.labels, catalogue.typeForId (delayType).secondKnobTicks);
    EXPECT_EQ (cutoffLegend.labelBoxes.size(), (size_t) cutoffLegend.labels.size());

    selectType (200); // no such type: the blank record has no labels and the legend ignores presses
    cutoffLegend.update (false);
    EXPECT_TRUE (cutoffLegend.labels.isEmpty());
    EXPECT_TRUE (cutoffLegend.labelBoxes.empty());
    cutoff.setRealValueNotifyingHost (0.3f);
    M mouse (cutoffLegend);
    cutoffLegend.mouseDown (mouse.press (88, 10));
    EXPECT_FLOAT_EQ ((float) cutoff.get(), 0.3f);
}

TEST_F (Legends, PictureLightsTheValueLabel)
{
    pressLabel (resonanceLegend, 6);
    resonanceLegend.mouseExit (M (resonanceLegend).at (0, 0));
    resonanceLegend.update (false);
    const auto shot = pixels::snapshot (resonanceLegend);

    // The value's label (straight up) is drawn in the accent gradient, the others in white to grey.
    const auto colourIn = [&] (juce::Rectangle<float> box, auto&& test)
    {
        for (int y = (int) box.getY(); y < (int) box.getBottom(); ++y)
            for (int x = (int) box.getX(); x < (int) box.getRight(); ++x)
                if (test (shot.getPixelAt (x, y)))
                    return true;
        return false;
    };
    const auto accent = [] (juce::Colour p) { return p.getAlpha() > 150 && p.getBlue() - p.getRed() > 60; };
    EXPECT_TRUE (colourIn (resonanceLegend.labelBoxes[6], accent));
    EXPECT_FALSE (colourIn (resonanceLegend.labelBoxes[0], accent));
    EXPECT_TRUE (colourIn (resonanceLegend.labelBoxes[0], [] (juce::Colour p) { return p.getAlpha() > 150; }));
}

//==============================================================================
TEST_F (SlotRig, SimpleKnobGaugeAndHitArea)
{
    MorrowgladeSimpleKnob panKnob { &pan, &live[0][0], &live[0][1], &rotary, true };
    place (panKnob, 48);
    const auto shot = [&panKnob] { return pixels::snapshot (panKnob); };
    const auto trackPixel = [&] (const juce::Image& image, float angle)
    {
        return strongestNear (image, knobs::pointAt ({ 24.0f, 24.0f }, panKnob.trackRadius, angle));
    };
    constexpr float quarter = juce::MathConstants<float>::pi / 4.0f;

    // At the centre of a bipolar range there is no band; at its minimum the band runs to nine o'clock.
    auto centred = shot();
    EXPECT_FALSE (isLitAccent (trackPixel (centred, -quarter)));
    EXPECT_FALSE (isLitAccent (trackPixel (centred, quarter)));

    pan.setRealValueNotifyingHost (-1.0f);
    EXPECT_TRUE (panKnob.update (false));
    auto left = shot();
    EXPECT_TRUE (isLitAccent (trackPixel (left, -quarter)));
    EXPECT_FALSE (isLitAccent (trackPixel (left, quarter)));

    // Only the gauge and the text take the mouse; the lower part passes clicks through.
    EXPECT_EQ (panKnob.editor.getBounds(), juce::Rectangle<int> (0, 11, 48, 16));
    EXPECT_TRUE (panKnob.hitTest (24, 26));
    EXPECT_FALSE (panKnob.hitTest (24, 27));

    // A live value alone repaints; the same text does not.
    EXPECT_FALSE (panKnob.update (false));
    live[0][0] = 0.5;
    EXPECT_TRUE (panKnob.update (false));
    EXPECT_FLOAT_EQ (panKnob.lastLiveA, 0.5f);
}

TEST (SimpleKnobText, DropsTheBlankBeforeTheUnit)
{
    const std::pair<const char*, const char*> cases[] = {
        { "0.50 Hz", "0.50Hz" }, { "50 %", "50%" }, { "L 100", "L 100" }, { " Off ", "Off" }, { "C", "C" },
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ (MorrowgladeSimpleKnob::compactValueText (text), shown) << text;
}

TEST_F (SlotRig, PhaseButtonTogglesPolarityAndLightsWhenInverted)
{
    MorrowgladePhaseButton button (&phase);
    place (button, 24);
    const auto ringPixel = [&button] { return strongestNear (pixels::snapshot (button), { 12.0f, 7.5f }); };

    EXPECT_TRUE (pixels::alike (ringPixel(), button.colourSlots.get (1, 2))) << "normal phase: dim";
    M mouse (button);
    button.mouseDown (mouse.press (12, 12));
    EXPECT_EQ (phase.get(), -1.0);
    button.update (false);
    EXPECT_TRUE (pixels::alike (ringPixel(), button.colourSlots.get (1, 1))) << "inverted: lit";

    button.mouseDown (mouse.press (12, 12, M::right)); // learn click
    EXPECT_EQ (phase.get(), -1.0);
    button.mouseDown (mouse.press (12, 12));
    EXPECT_EQ (phase.get(), 1.0);
    EXPECT_EQ (button.getTooltip(), "Phase");
}

//==============================================================================
TEST (FilterKnobsOnTheEngine, LiveValuesArriveInEachKnobsOwnScale)
{
    ProcessorHarness harness { 48000.0, 256 };
    ASSERT_TRUE (harness.waitForFilterSlots());
    auto& processor = harness.morrowglade();
    auto& params = processor.getParams();
    using D = FilterSlotParams;
    constexpr int slot = 1;
    const auto liveOf = [&params] (int which) { return &params.displayValues[which][slot][0]; };

    ASSERT_TRUE (harness.setParameter (params.filterCutoff[slot]->paramID, 0.3f));
    ASSERT_TRUE (harness.setParameter (params.filterResonance[slot]->paramID, 0.5f)); // 0.6 in resonance units
    ASSERT_TRUE (harness.setParameter (params.filterPan[slot]->paramID, 0.25f));      // -0.5
    juce::AudioBuffer<float> silence (2, 48000 / 4);
    silence.clear();
    harness.render (silence); // past the parameter ramps

    bool rotary = true;
    MorrowgladeKnob cutoffKnob { params.filterCutoff[slot], &params.filterCatalogue, params.selectedFilter[slot],
                                 liveOf (D::displayCutoff), liveOf (D::displayCutoff) + 1, &rotary, &processor, false, false };
    MorrowgladeKnob resonanceKnob { params.filterResonance[slot], &params.filterCatalogue, params.selectedFilter[slot],
                                    liveOf (D::displayResonance), liveOf (D::displayResonance) + 1, &rotary, &processor, true, true };
    MorrowgladeSimpleKnob panKnob { params.filterPan[slot], liveOf (D::displayPan), liveOf (D::displayPan) + 1, &rotary, true };
    panKnob.update (true);

    // Without modulation the live values sit on the values themselves.
    EXPECT_NEAR (cutoffKnob.lastLiveA, cutoffKnob.cachedValue, 1.0e-3);
    EXPECT_NEAR (cutoffKnob.lastLiveB, 0.3f, 1.0e-3);
    EXPECT_NEAR (resonanceKnob.lastLiveA, resonanceKnob.cachedValue, 1.0e-3);
    EXPECT_NEAR (resonanceKnob.lastLiveA, 0.6f, 1.0e-3);
    EXPECT_NEAR (panKnob.lastLiveA, -0.5f, 1.0e-3);
    EXPECT_NEAR (panKnob.lastLiveB, -0.5f, 1.0e-3);
}
