/*
 * Pins the text shown for normalised parameter values and the values parsed from typed text. A
 * Bank wires up a set of parameters with ranges, names and helper pointers; tables of cases then
 * pick a member through a small lambda and run getText, getValueForText or both in a round trip.
 * Later tests cover text that depends on another object's current state, such as a filter type, a
 * sync switch or a slider definition, and the last one swaps definitions on one thread while
 * another reads them.
 */
#include "core/Microtuning.h"
#include "params/VelaParamFilterSlot.h"
#include "params/VelaParamModDepth.h"
#include "params/VelaParamModulators.h"
#include "params/VelaParamSelectors.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace
{
// The empty retune leaves the notes that the base class starts with, and the cutoff cases depend
// on them: note 76 is 659.3 Hz.
struct TestTuning : Microtuning
{
    void retune() override {}
};

/** A small bank of parameters shaped as the parameter tables build them. */
struct Bank
{
    Bank()
    {
        // tuning is declared ahead of cutoff, so it is destroyed after it and this pointer stays
        // valid for the parameter's lifetime.
        cutoff.microtuning = &tuning;
        coarse.setRange (-60.0, 60.0);
        // One step per semitone: 120 steps over -60 to 60, so 0.75 lands on 0.75 * 120 - 60 = 30.
        coarse.numSteps = 120;
        fine.setRange (-50.0, 50.0);
        fine.numSteps = 100;
        selector.numSteps = 3;
        named.names = { "Serial", "Parallel", "Mixed A", "Mixed B" };
        quantize.names = { "Off", "Semi", "Oct" };
        // Cleared first so that index i holds the name with number i. Twenty-five names span
        // indices 0 to 24, so 0.5 selects "Q12".
        randQuantize.names.clear();
        for (int i = 0; i <= 24; ++i)
            randQuantize.names.add ("Q" + juce::String (i));
        rhythmType.names = { "Even", "Swing", "Dotted", "Triplet", "Random" };
        sequencer.setRange (0.0, 100.0);
        sequencer.numSteps = 101;
        resSelf.setSelfResonating (true);
        depth.displayScale = 100.0;
        hiRes.setRange (-1.0, 1.0);

        // ownerId picks the text rules for a slider: with 35 the texts are divisions at 0.1 and
        // times at 0.75, with 32 the bottom reads "Off".
        FilterParamDefinition space;
        space.ownerId = 35;
        spaceSlider.setDefinition (space);
        FilterParamDefinition decimate;
        decimate.ownerId = 32;
        decimate.steps = 0;
        decimateSlider.setDefinition (decimate);
        FilterParamDefinition continuous;
        continuous.steps = 0;
        continuousSlider.setDefinition (continuous);
        FilterParamDefinition stepped; // six steps from -3 to 3 with value names
        stepped.start = -3.0;
        stepped.end = 3.0;
        stepped.steps = 6;
        // Six labels cover positions 0 to 5, so 0.6 * 5 = 3 picks the label "3"; the labels are
        // not the reals between -3 and 3.
        stepped.secondLabels = { "-8", "-6", "-4", "3", "5", "7" };
        stepped = FilterParamDefinition (stepped); // lengths recomputed by the copy
        steppedSlider.setDefinition (stepped);
    }

    TestTuning tuning;
    VelaParam plain { "Plain", "", "", 0.0 };
    VelaParamFrequencyWithTuning cutoff { "F1  Cutoff", "F1  Cutoff", "", 0.5 };
    VelaParamFiltherAmp18 mainOut { " Main Out", "Main Out" };
    VelaParamPanning pan { "F1  Pan", "Pan", { -1.0, 1.0 }, "", 0.0 };
    VelaParamModulationRange depth { "Depth", "", { -1.0, 1.0 }, "", 0.0 };
    VelaParamModHiRes hiRes { "MG Main Out Mod1 Left", "", "", 0.0 };
    VelaParamPercent percent { " Wet", "Wet", "", 0.5 };
    VelaParamEnvTime envTime { "Env", "", "", 0.0 };
    VelaParamFollowerThresh thresh { "Thresh", "", "", 0.0 };
    VelaParamMetaKnob metaKnob { "M1  Meta Knob", "", "", 0.0 };
    VelaParamSeqSwing swing { "Swing", "", "", 0.0 };
    VelaParamShapeSeqShape shape { "Shape", "", { -1.0, 1.0 }, "", -1.0 };
    // The two switches rest at 0 and 1 so that a free and a synced rate can be tested side by
    // side.
    VelaParam syncOff { "Sync Off", "", "", 0.0 };
    VelaParam syncOn { "Sync On", "", "", 1.0 };
    VelaParamShapeSeqRate rateFree { "Rate", "Rate", &syncOff };
    VelaParamShapeSeqRate rateSynced { "Rate S", "Rate", &syncOn };
    VelaParamSelector selector { " Clipping Style", "", { 0.0, 2.0 }, "", 0.0 };
    VelaParamNamedSelector named { "Named", "", { 0.0, 3.0 }, "", 0.0 };
    VelaParamQuantize quantize { "Quantize", "", { 0.0, 2.0 }, "", 0.0 };
    VelaParamRandomGenQuantize randQuantize { "RQ", "", "", 0.0 };
    VelaParamRandomGenRhythmType rhythmType { "RT", "", "", 0.0 };
    VelaParamShapeSequencer sequencer { "Pattern", "", "", 0.0 };
    VelaParamShapeSeqNSteps seqLength { "Length", "", { 1.0, 16.0 }, "", 16.0 };
    VelaParamOnOff onOff { "Power", "", "", 0.0 };
    VelaParamPhaseBiPolar phase { "Phase", "", "", 0.5 };
    // Both resonances run to 1.2, but this one is held to 1 until self-resonance is switched on,
    // as the constructor does for resSelf.
    VelaParamFiltherRes res { "F1  Resonance", "RES", { 0.0, 1.2 }, "", 0.0 };
    VelaParamFiltherRes resSelf { "F2  Resonance", "RES", { 0.0, 1.2 }, "", 0.0 };
    VelaParamOscCoarse coarse { "M1  Osc Coarse", "", "", 0.0 };
    VelaParamOscFine fine { "M1  Osc Fine", "", "", 0.0 };
    VelaParamRandomGenRange randRange { "Range", "", "", 0.0 };
    VelaParamRandomGenRhythm randRhythm { "Rhythm", "", "", 0.0 };
    VelaParamWheel wheel { " Wheel Up", "", { 0.0, 2400.0 }, "", 200.0 };
    VelaParamFilther spaceSlider { "S", "", "", false };
    VelaParamFilther decimateSlider { "D", "", "", false };
    VelaParamFilther continuousSlider { "C", "", "", false };
    VelaParamFilther steppedSlider { "T", "", "", true };
};

// x is normalised and text is UTF-8; what is printed on failure, since the cases share one loop.
struct TextCase
{
    const char* what;
    std::function<VelaParam&(Bank&)> param;
    float x;
    const char* text;
};

struct ParseCase
{
    const char* what;
    std::function<VelaParam&(Bank&)> param;
    const char* text;
    float x;
};

// The lambda captures nothing and takes the Bank as an argument, so a table can be written before
// the bank exists. The spelled-out return type matters: a deduced one would return by value
// instead of referring to the bank's member.
#define P(member) [] (Bank& b) -> VelaParam& { return b.member; }
} // namespace

TEST (VelaParamFormats, TextsAtNormalisedValues)
{
    // Cutoff spans five octaves either side of note 76: 0.2 is (0.2 * 2 - 1) * 5 = -3 octaves,
    // 659.3 / 8 = 82.41 Hz. Depth is cubic near the centre: 0.55 is real 0.1, 16 * 0.1^3 = 0.016,
    // shown as 1.60, and at 0.625 the real 0.25 gives 16 * 0.25^3 = 0.25, the seam where the curve
    // meets the plain value. Envelope time is 5000 * x^3 ms, so 0.6 gives 1080 ms and is shown in
    // seconds.
    const TextCase cases[] = {
        { "plain", P (plain), 0.25f, "0.25" },
        { "cutoff centre is note 76", P (cutoff), 0.5f, "659.3Hz" },
        { "cutoff top", P (cutoff), 1.0f, "21.10KHz" },
        { "cutoff bottom", P (cutoff), 0.0f, "20.60Hz" },
        { "cutoff 3 octaves down", P (cutoff), 0.2f, "82.41Hz" },
        { "cutoff 2 octaves up", P (cutoff), 0.7f, "2.637KHz" },
        { "main out silence", P (mainOut), 0.0f, "-inf" },
        { "main out unity", P (mainOut), 0.75f, "0.00" },
        { "main out top", P (mainOut), 1.0f, "18.0" },
        { "main out half", P (mainOut), 0.5f, "-10.8" },
        { "pan quarter", P (pan), 0.25f, "L -50.0" },
        { "pan centre", P (pan), 0.5f, "C" },
        { "pan right", P (pan), 0.75f, "R 50.0" },
        { "pan full left", P (pan), 0.0f, "L -100" },
        { "pan full right", P (pan), 1.0f, "R 100" },
        { "depth cubic", P (depth), 0.55f, "1.60" },
        { "depth seam up", P (depth), 0.625f, "25.0" },
        { "depth seam down", P (depth), 0.375f, "-25.0" },
        { "depth zero", P (depth), 0.5f, "0.00" },
        { "depth full", P (depth), 1.0f, "100" },
        { "hi-res depth", P (hiRes), 0.55f, "1.60" },
        { "hi-res full", P (hiRes), 0.0f, "-100" },
        { "percent", P (percent), 0.5f, "50.0 %" },
        { "percent full", P (percent), 1.0f, "100 %" },
        { "env time ms", P (envTime), 0.5f, "625 ms" },
        { "env time s", P (envTime), 0.6f, "1.08 s" },
        { "env time zero", P (envTime), 0.0f, "0 ms" },
        { "threshold follow", P (thresh), 0.0f, "Follow" },
        { "threshold 0 dB", P (thresh), 1.0f, "0.00 dB" },
        { "threshold -6 dB", P (thresh), 0.5f, "-6.02 dB" },
        { "meta knob", P (metaKnob), 0.5f, "50.00" },
        { "swing", P (swing), 0.5f, "50 %" },
        { "swing ties to even", P (swing), 0.125f, "12 %" },
        { "shape D 100", P (shape), 1.0f, "D 100" },
        { "shape A 0", P (shape), 0.0f, "A 0" },
        { "shape B 20", P (shape), 0.3f, "B 20" },
        { "rate free top", P (rateFree), 1.0f, "220 Hz" },
        { "rate free half", P (rateFree), 0.5f, "13.7 Hz" },
        { "rate free low", P (rateFree), 0.2f, "0.35 Hz" },
        { "rate synced slowest", P (rateSynced), 0.0f, "32" },
        { "rate synced fastest", P (rateSynced), 1.0f, "1/64" },
        { "rate synced half", P (rateSynced), 0.5f, "1/4 d" },
        { "selector from 1", P (selector), 0.0f, "1" },
        { "selector 2", P (selector), 0.5f, "2" },
        { "selector 3", P (selector), 1.0f, "3" },
        { "named", P (named), 1.0f / 3.0f, "Parallel" },
        { "named last", P (named), 1.0f, "Mixed B" },
        { "quantize names", P (quantize), 0.5f, "Semi" },
        { "random quantize", P (randQuantize), 0.5f, "Q12" },
        { "rhythm type", P (rhythmType), 0.5f, "Dotted" },
        { "pattern 99", P (sequencer), 0.99f, "99" },
        { "pattern random", P (sequencer), 1.0f, "random" },
        { "pattern 20", P (sequencer), 0.2f, "20" },
        { "steps", P (seqLength), 1.0f, "16" },
        { "steps min", P (seqLength), 0.0f, "1" },
        { "off at half", P (onOff), 0.5f, "Off" },
        { "on above half", P (onOff), 0.51f, "On" },
        { "phase centre", P (phase), 0.5f, juce::CharPointer_UTF8 ("0.00\xc2\xb0") },
        { "phase top", P (phase), 1.0f, juce::CharPointer_UTF8 ("360\xc2\xb0") },
        { "phase bottom", P (phase), 0.0f, juce::CharPointer_UTF8 ("-360\xc2\xb0") },
        { "resonance", P (res), 0.5f / 1.2f, "5.00" },
        { "resonance limited to 1", P (res), 1.0f, "10.0" },
        { "self-resonating to 1.2", P (resSelf), 1.0f, "12.0" },
        { "coarse centre", P (coarse), 0.5f, "0" },
        { "coarse top", P (coarse), 1.0f, "60" },
        { "coarse 30", P (coarse), 0.75f, "30" },
        { "fine bottom", P (fine), 0.0f, "-50" },
        { "random range", P (randRange), 0.5f, "5.00oct" },
        { "random rhythm", P (randRhythm), 0.5f, "4.00" },
        { "wheel", P (wheel), 1.0f / 12.0f, "200" },
        { "space slider time", P (spaceSlider), 0.75f, "250" },
        { "space slider division", P (spaceSlider), 0.1f, "1/2" },
        { "decimate off", P (decimateSlider), 0.0f, "Off" },
        { "continuous slider", P (continuousSlider), 0.5f, "0.50" },
        { "stepped slider first", P (steppedSlider), 0.0f, "-8" },
        { "stepped slider last", P (steppedSlider), 1.0f, "7" },
        { "stepped slider middle", P (steppedSlider), 0.6f, "3" },
    };

    // Among the cases above, the free rate rises with the fourth power of x: 220 * 0.5^4 = 13.75
    // Hz. Shape divides its range into four families, so 0.3 * 4 = 1.2 is B at 20, and 1.0 closes
    // D at 100 instead of opening a fifth.
    Bank bank;
    for (const auto& c : cases)
        EXPECT_EQ (c.param (bank).getText (c.x, 0), juce::String::fromUTF8 (c.text)) << c.what;
}

TEST (VelaParamFormats, TypedTextToValue)
{
    // Results can leave 0 to 1: "D 150" is (3 + 1.5) / 4 = 1.125 and an unknown division gives
    // -1/30, whereas coarse 99 or percent 150 stop at 1. Pattern 20 parses to 0.201, real 20.1,
    // which still reads back as 20. A synced rate that is not listed goes to a listed one: 5
    // selects 4, entry 5 of 0 to 26. A4 lies 7 semitones below note 76, so it is (-7 / 60 + 1) / 2
    // = 0.4417.
    const ParseCase cases[] = {
        { "depth cubic", P (depth), "1.6", 0.55f },
        { "depth seam", P (depth), "25", 0.625f },
        { "depth negative", P (depth), "-1.6", 0.45f },
        { "pan L", P (pan), "L 30", 0.35f },
        { "pan minus", P (pan), "-30", 0.35f },
        { "pan R", P (pan), "R 20", 0.6f },
        { "pan c", P (pan), "c", 0.5f },
        { "env ms", P (envTime), "625", 0.5f },
        { "env negative", P (envTime), "-5", 0.0f },
        { "env too long", P (envTime), "9000", 1.0f },
                { "threshold -6 dB", P (thresh), "-6.0206", 0.5f },
        { "threshold below -100", P (thresh), "-200", 0.0f },
        { "selector", P (selector), "2", 0.5f },
        { "named by number", P (named), "2", 2.0f / 3.0f },
        { "named clamped", P (named), "9", 1.0f },
        { "quantize by name", P (quantize), "semi", 0.5f },
        { "quantize unknown", P (quantize), "xyz", 0.0f },
        { "random quantize by name", P (randQuantize), "q6", 0.25f },
        { "pattern", P (sequencer), "100", 1.0f },
                { "pattern 20", P (sequencer), "20", 0.201f },
        { "shape b 20", P (shape), "b 20", 0.3f },
        { "shape D 150", P (shape), "D 150", 1.125f },
        { "shape without family", P (shape), "50", 0.0f },
        { "rate synced 1/32", P (rateSynced), "0.03125", 23.0f / 26.0f },
        { "rate synced 5 selects 4", P (rateSynced), "5", 5.0f / 26.0f },
        { "rate synced 0.5", P (rateSynced), "0.5", 11.0f / 26.0f },
        { "rate synced name", P (rateSynced), "1/4 D", 13.0f / 26.0f },
        { "rate free", P (rateFree), "220", 1.0f },
        { "rate free negative", P (rateFree), "-3", 0.0f },
        { "cutoff note", P (cutoff), "A4", (float) ((-7.0 / 12.0 / 5.0 + 1.0) * 0.5) },
        { "cutoff reference note", P (cutoff), "e5", 0.5f },
        { "space division", P (spaceSlider), "1/2", 0.1f },
        { "space unknown division", P (spaceSlider), "1/3", -1.0f / 30.0f },
        { "space time", P (spaceSlider), "250", 0.75f },
        { "main out 18 dB", P (mainOut), "18", 0.99959f },
        { "main out above", P (mainOut), "19", 1.0f },
        { "main out unity", P (mainOut), "0", 0.75f },
        { "main out below", P (mainOut), "-200", 0.0f },
        { "coarse", P (coarse), "30", 0.75f },
        { "coarse clamped", P (coarse), "99", 1.0f },
        { "percent", P (percent), "50", 0.5f },
        { "percent clamped", P (percent), "150", 1.0f },
        { "resonance", P (res), "5", 0.5f / 1.2f },
        { "on", P (onOff), "1", 1.0f },
        { "off", P (onOff), "0.5", 0.0f },
        { "phase", P (phase), "180", 0.75f },
        { "stepped slider name", P (steppedSlider), "3", 0.6f },
        { "named by name", P (named), "mixed a", 2.0f / 3.0f },
        { "on by text", P (onOff), "On", 1.0f },
        { "env seconds", P (envTime), "1.08 s", (float) std::cbrt (1080.0 / 5000.0) },
        { "env milliseconds unit", P (envTime), "625 ms", 0.5f },
        { "threshold follow text is 0", P (thresh), "Follow", 0.0f },
        { "pattern random by name", P (sequencer), "Random", 1.0f },
        { "wheel", P (wheel), "1200", 0.5f },
        { "steps", P (seqLength), "16", 1.0f },
        { "meta knob", P (metaKnob), "25", 0.25f },
    };

    Bank bank;
    // The tolerance leaves room for float rounding and for expected values written to five
    // decimals, such as 0.99959 for 18 dB.
    for (const auto& c : cases)
        EXPECT_NEAR (c.param (bank).getValueForText (c.text), c.x, 2.0e-5f) << c.what;
}

TEST (VelaParamFormats, CutoffFrequencyTextBelowAudibleKeepsValue)
{
    Bank bank;
    // A frequency text below the audible range returns the parameter's present value, so a
    // recognisable one is set first; 10 is read as hertz.
    bank.cutoff.setValue (0.3f);
    EXPECT_FLOAT_EQ (bank.cutoff.getValueForText ("10"), 0.3f);
    // 1k is 1000 Hz: log2 (1000 / 659.26) = 0.601 octaves, which divided by 5 and moved into 0 to
    // 1 gives about 0.560.
    EXPECT_NEAR (bank.cutoff.getValueForText ("1k"), (std::log2 (1000.0 / 659.2551138257398) / 5.0 + 1.0) * 0.5, 1.0e-6);
}

TEST (VelaParamFormats, TextValueTextRoundTrips)
{
    Bank bank;
    const std::pair<std::function<VelaParam&(Bank&)>, std::vector<float>> cases[] = {
        { P (cutoff), { 0.1f, 0.33f, 0.5f, 0.77f, 0.95f } },
        { P (mainOut), { 0.1f, 0.5f, 0.75f, 0.9f, 1.0f } },
        { P (pan), { 0.0f, 0.2f, 0.5f, 0.8f, 1.0f } },
        { P (depth), { 0.0f, 0.3f, 0.45f, 0.5f, 0.55f, 0.7f, 1.0f } },
        { P (hiRes), { 0.0f, 0.3f, 0.45f, 0.55f, 0.9f } },
        { P (percent), { 0.0f, 0.37f, 1.0f } },
        { P (envTime), { 0.0f, 0.3f, 0.5f, 0.8f, 1.0f } },
        { P (thresh), { 0.0f, 0.1f, 0.5f, 1.0f } },
        { P (metaKnob), { 0.0f, 0.42f, 1.0f } },
        { P (swing), { 0.0f, 0.5f, 1.0f } },
        { P (shape), { 0.0f, 0.3f, 0.55f, 0.8f, 1.0f } },
        { P (rateFree), { 0.3f, 0.5f, 1.0f } },
        { P (rateSynced), { 0.0f, 5.0f / 26.0f, 0.5f, 1.0f } },
        { P (selector), { 0.0f, 0.5f, 1.0f } },
        { P (named), { 0.0f, 1.0f / 3.0f, 1.0f } },
        { P (quantize), { 0.0f, 0.5f, 1.0f } },
        { P (sequencer), { 0.0f, 0.2f, 0.99f, 1.0f } },
        { P (seqLength), { 0.0f, 0.4f, 1.0f } },
        { P (onOff), { 0.0f, 1.0f } },
        { P (phase), { 0.0f, 0.25f, 0.5f, 1.0f } },
        { P (res), { 0.0f, 0.25f, 0.5f } },
        { P (coarse), { 0.0f, 0.25f, 0.5f, 1.0f } },
        { P (fine), { 0.0f, 0.61f, 1.0f } },
        { P (randRange), { 0.0f, 0.5f, 1.0f } },
        { P (randRhythm), { 0.0f, 0.5f, 1.0f } },
        { P (wheel), { 0.0f, 1.0f / 12.0f, 0.5f } },
        { P (spaceSlider), { 0.1f, 0.3f, 0.75f, 1.0f } },
        { P (steppedSlider), { 0.0f, 0.2f, 0.6f, 1.0f } },
        { P (continuousSlider), { 0.0f, 0.5f, 1.0f } },
    };

    for (const auto& [param, xs] : cases)
    {
        auto& p = param (bank);
        for (float x : xs)
        {
            // Texts are compared, not values, because a text can carry fewer digits than the
            // value: parsing it may return a slightly different x, as pattern 20 returns 0.201,
            // but that x must print the same text.
            const auto text = p.getText (x, 0);
            EXPECT_EQ (p.getText (p.getValueForText (text), 0), text) << p.getName (100) << " at " << x;
        }
    }
}

TEST (VelaParamFormats, DepthTextsFollowTheirTargets)
{
    VelaParamFilther slider ("F1  Slider A", "Type", "F1  Type", false);
    VelaParamModFilterSlider sliderDepth ("F1  Type Mod1 Left", "", { -1.0, 1.0 }, "", 0.0);
    // The depth's full scale comes from the slider's definition at call time: -100 to 100 is a
    // span of 200, so full depth reads 200.
    sliderDepth.slider = &slider;
    FilterParamDefinition def;
    def.start = -100.0;
    def.end = 100.0;
    slider.setDefinition (FilterParamDefinition (def));
    EXPECT_EQ (sliderDepth.getText (1.0f, 0), "200");
    EXPECT_NEAR (sliderDepth.getValueForText ("200"), 1.0f, 1e-6f);

    VelaParamNamedSelector type ("F1 Selected Filter", "", { 0.0, 63.0 }, "", 0.0);
    VelaParamModFilterFreq cutoffDepth ("F1  Cutoff Mod1 Left", "", { -1.0, 1.0 }, "", 0.0);
    cutoffDepth.filterType = &type;
    std::vector<int> asked;
    // Plays the part of a filter catalogue: type 3 gets a range of 120, others 1, and asked keeps
    // the ids so that the rounding can be checked.
    cutoffDepth.modRangeForType = [&asked] (int id)
    {
        asked.push_back (id);
        return id == 3 ? 120 : 1;
    };
    type.value = 2.6; // rounds to type 3
    EXPECT_EQ (cutoffDepth.getText (1.0f, 0), "120");
    type.value = 2.4;
    EXPECT_EQ (cutoffDepth.getText (1.0f, 0), "1.00");
    type.value = 1.0e12; // far outside the catalogue: asks for an id past the end, never overflows
    cutoffDepth.getText (1.0f, 0);
    // The selector ends at 63, so 1e12 is brought to 64, one past the last type, before conversion
    // to int, where an out-of-range double would be undefined behaviour.
    EXPECT_EQ (asked.back(), 64);

    VelaParamFiltherRes res ("F1  Resonance", "RES", { 0.0, 1.2 }, "", 0.0);
    VelaParamModFilterResonance resDepth ("F1  Resonance Mod1 Left", "", { -1.0, 1.0 }, "", 0.0);
    resDepth.resonance = &res;
    EXPECT_EQ (resDepth.getText (1.0f, 0), "10.0");
    // Flipping the flag alone changes the depth text: full depth is the resonance limit times ten,
    // 1.0 giving 10.0 and 1.2 giving 12.0.
    res.setSelfResonating (true);
    EXPECT_EQ (resDepth.getText (1.0f, 0), "12.0");

    VelaParam sync ("Sync", "", "", 0.0);
    VelaParamModSeqRate rateDepth ("M1 Seq Rate Mod 1", "", { -1.0, 1.0 }, "", 0.0);
    rateDepth.tempoSync = &sync;
    // The rate depth's full scale depends on the switch, 120 when free and 25.0 when synced, and
    // is read anew by getText.
    EXPECT_EQ (rateDepth.getText (1.0f, 0), "120");
    sync.value = 1.0;
    EXPECT_EQ (rateDepth.getText (1.0f, 0), "25.0");
}

TEST (VelaParamFormats, SliderDefinitionSwapsWhole)
{
    VelaParamFilther slider ("F1  Slider B", "Poles", "F1  Poles", false);
    EXPECT_EQ (slider.getLabel(), "");
    EXPECT_EQ (slider.getDefinition()->steps, -1);

    FilterParamDefinition def;
    def.name = "POLES";
    def.start = 1.0;
    def.end = 4.0;
    def.steps = 4;
    def.secondLabels = { "1", "2", "3", "4" };
    slider.setDefinition (def);
    EXPECT_EQ (slider.getLabel(), "POLES");
    // Length is end minus start, 4 - 1 = 3, though the test never set it: the slider's definition
    // arrives with it computed.
    EXPECT_FLOAT_EQ (slider.getDefinition()->lengthFloat, 3.0f);
    EXPECT_EQ (slider.getText (1.0f, 0), "4");

    // A reader keeps the definition it took while a new one is swapped in.
    const auto held = slider.getDefinition();
    // Replaces the definition without altering the old one; held keeps that one alive, so its name
    // stays readable.
    slider.setDefinition (FilterParamDefinition());
    EXPECT_EQ (held->name, "POLES");
    EXPECT_EQ (slider.getLabel(), "");
}

TEST (VelaParamFormats, StereoModeTextFollowsCurrentValue)
{
    VelaParam left ("L", "", { -1.0, 1.0 }, "", 0.0), right ("R", "", { -1.0, 1.0 }, "", 0.0);
    VelaParamStereoMod mode ("F1 Cutoff Mod 1 Stereo", "", &left, &right, "");
    // The argument is ignored: in mode 0 the text is Mono even when asked about 1.0, and the later
    // calls pass 0.0 yet report the stored mode.
    EXPECT_EQ (mode.getText (1.0f, 0), "Mono");
    mode.setValue (0.5f);
    EXPECT_EQ (mode.getText (0.0f, 0), "Stereo (linked)");
    mode.setValue (1.0f);
    EXPECT_EQ (mode.getText (0.0f, 0), "Stereo (unlinked)");
    EXPECT_EQ (mode.getNumSteps(), 3);
    // Hosts are told it is a meta parameter because setting it can change another parameter, the
    // right depth.
    EXPECT_TRUE (mode.isMetaParameter());
    EXPECT_FLOAT_EQ (mode.getDefaultValue(), 0.0f);
}

TEST (VelaParamFormats, DefinitionSwapIsSafeAgainstConcurrentReaders)
{
    VelaParamFilther slider ("F1  Slider C", "Depth", "F1  Bandwidth", false);
    std::atomic<bool> done { false };

    // The lambda borrows slider and done by reference, so the thread has to be joined before they
    // go out of scope. The checks below use EXPECT, not ASSERT, because an early return would
    // destroy a joinable thread and end the process.
    std::thread typeChanges ([&]
                             {
                                 for (int i = 0; i < 2000; ++i)
                                 {
                                     FilterParamDefinition def;
                                     def.name = "NAME " + juce::String (i);
                                     def.steps = 4;
                                     def.secondLabels = { "a", "b", "c", juce::String (i) };
                                     slider.setDefinition (def);
                                 }
                                 done = true;
                             });

    int reads = 0;
    // Reads go on for as long as the writer runs, and to at least 100 in case it finishes first.
    while (! done.load() || reads < 100)
    {
        const auto label = slider.getLabel();
        EXPECT_TRUE (label.startsWith ("NAME") || label.isEmpty()) << label;
        EXPECT_FALSE (slider.getText (1.0f, 0).isEmpty());
        ++reads;
    }
    typeChanges.join();
    // After the join the last swap, i = 1999, must be the one in force.
    EXPECT_EQ (slider.getLabel(), "NAME 1999");
}
