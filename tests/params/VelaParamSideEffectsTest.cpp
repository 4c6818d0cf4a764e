/*
 * Checks what setting a parameter does beyond storing its value: messages to the synth, voice
 * resets and writes into other parameters. Recording versions of the messenger and the MIDI
 * manager capture the outgoing calls. Derived values, such as sequencer steps or a mirrored depth,
 * are written at once by setValue, whereas the host hears about them only when the message loop
 * runs, so those tests look first without pumping and then pump. Selecting the pattern that is
 * already current writes nothing, which keeps hand-edited steps in place.
 */
#include "core/MidiCCManager.h"
#include "core/SynthMessenger.h"
#include "harness/MessagePump.h"
#include "params/GestureRecorder.h"
#include "params/VelaParamFilterSlot.h"
#include "params/VelaParamModDepth.h"
#include "params/VelaParamModulators.h"
#include "params/VelaParamSelectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
struct RecordingMessenger : SynthMessenger
{
    void filterTypeChanged (int slot, double value) override { typeChanges.push_back ({ slot, value }); }
    void pitchDetectorRangeChanged (double value) override { ranges.push_back (value); }
    void resetNotes() override {}

    std::vector<std::pair<int, double>> typeChanges;
    std::vector<double> ranges;
};

struct CountingMidiManager : MidiCCManager
{
    void setParameterFromMidi (int, float) override {}
    void loadPresetAssignedToCC (int, int) override {}
    void loadPresetAssignedToNote (int) override {}
    void resetAllVoices() override { ++resets; }
    int resets = 0;
};

/** One modulation slot's sequencer: pattern, shape and sixteen steps mirrored into an array. */
struct Sequencer
{
    // Wires the parts by raw pointer: each step mirrors its real value into stepValues, and the
    // pattern writes the steps and the shape. pattern is declared last, so it is destroyed before
    // what it points to.
    Sequencer()
    {
        pattern.setRange (0.0, 100.0);
        pattern.numSteps = 101;
        for (int i = 0; i < 16; ++i)
        {
            steps[(size_t) i] = std::make_unique<VelaParamShapeSeqStep> ("M1 Seq Step" + juce::String (i + 1), "", VelaParam::RangePair { -1.0, 1.0 },
                                                                          "", 0.0);
            steps[(size_t) i]->stepValue = &stepValues[(size_t) i];
            pattern.stepParams[(size_t) i] = steps[(size_t) i].get();
        }
        pattern.shapeParam = &shape;
    }

    void choose (int p) { pattern.setValue ((float) p / 100.0f); }

    std::array<double, 16> stepValues {};
    std::array<std::unique_ptr<VelaParamShapeSeqStep>, 16> steps;
    VelaParamShapeSeqShape shape { "M1  Seq Shape", "Shape", { -1.0, 1.0 }, "", -1.0 };
    VelaParamShapeSequencer pattern { "M1  Seq Pattern", "Pattern", "", 0.0 };
};
} // namespace

TEST (VelaParamSideEffects, FilterTypeAndDetectorRangeReachTheSynth)
{
    RecordingMessenger messenger;
    VelaParamFilterAlgorithm type ("F2 Selected Filter", "Selected Filter", { 0.0, 63.0 }, "", 0.0);
    type.slotIndex = 1;
    type.messenger = &messenger;
    // The real value 12.4 goes out unrounded. The test rounds with floor (x + 0.5), so 12.4 counts
    // as type 12 and 12.5 as type 13.
    type.setValue (12.4f / 63.0f);
    ASSERT_EQ (messenger.typeChanges.size(), 1u);
    EXPECT_EQ (messenger.typeChanges[0].first, 1);
    EXPECT_NEAR (messenger.typeChanges[0].second, 12.4, 1e-5);
    EXPECT_EQ ((int) std::floor (type.get() + 0.5), 12);
    type.setValue (12.5f / 63.0f);
    EXPECT_EQ ((int) std::floor (type.get() + 0.5), 13);

    VelaParamPitchDetectorRange range ("Range", "", { 0.0, 3.0 }, "", 0.0);
    range.messenger = &messenger;
    range.setValue (1.0f);
    ASSERT_EQ (messenger.ranges.size(), 1u);
    EXPECT_DOUBLE_EQ (messenger.ranges[0], 3.0);
}

TEST (VelaParamSideEffects, MetaPolarityMovesTheKnobRangeKeepingPosition)
{
    VelaParamMetaKnob knob ("M1  Meta Knob", "", "", 0.0);
    knob.value = 0.8;
    VelaParamMetaPolarity polarity ("M1  Meta Polarity", "", { 0.0, 2.0 }, "", 0.0);
    polarity.targetKnob = &knob;

    struct Case { float x; double lower, upper, real; };
    // The real value is lower + 0.8 * (upper - lower): -1 + 0.8 * 1 = -0.2 and -1 + 0.8 * 2 = 0.6.
    // The cases run on one knob in sequence, and returning to 0.8 at the end shows that repeated
    // range changes do not drift.
    const Case cases[] = { { 0.5f, -1.0, 0.0, -0.2 }, { 0.0f, 0.0, 1.0, 0.8 }, { 1.0f, -1.0, 1.0, 0.6 }, { 0.0f, 0.0, 1.0, 0.8 } };
    for (const auto& c : cases)
    {
        polarity.setValue (c.x);
        EXPECT_EQ (knob.minimum, c.lower);
        EXPECT_EQ (knob.maximum, c.upper);
        EXPECT_EQ (knob.rangeF, (float) (c.upper - c.lower));
        EXPECT_NEAR (knob.get(), c.real, 1e-6) << c.x;
    }
}

TEST (VelaParamSideEffects, PanicResetsOnRisingEdgeOnly)
{
    CountingMidiManager manager;
    VelaParamPanic panic (" Panic", "Panic", ".Panic", 0.0);
    panic.midiManager = &manager;

    panic.setValue (1.0f);
    EXPECT_EQ (manager.resets, 1);
    // Still high, so this is no new edge; the parameter has to return to 0 before it can fire
    // again.
    panic.setValue (1.0f);
    EXPECT_EQ (manager.resets, 1);
    panic.setValue (0.0f);
    panic.setValue (1.0f);
    EXPECT_EQ (manager.resets, 2);
}

TEST (VelaParamSideEffects, SequencerPatternWritesStepsAndShape)
{
    Sequencer seq;
    // Pattern 20 is a rising ramp, i / 15: step 3 is 0.2 normalised, which in its -1 to 1 range is
    // real -0.6.
    seq.choose (20);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_NEAR (seq.steps[(size_t) i]->getValue(), i / 15.0, 1e-6) << i;
        EXPECT_DOUBLE_EQ (seq.stepValues[(size_t) i], seq.steps[(size_t) i]->get()); // mirrored for the modulator
    }
    EXPECT_FLOAT_EQ (seq.shape.getValue(), 0.25f);

    // Choosing the current pattern again writes nothing.
    seq.steps[3]->setValue (0.9f);
    seq.choose (20);
    EXPECT_FLOAT_EQ (seq.steps[3]->getValue(), 0.9f);

    // Random rolls once, not again on re-selection.
    seq.choose (100);
    std::array<float, 16> first {};
    for (int i = 0; i < 16; ++i)
        first[(size_t) i] = seq.steps[(size_t) i]->getValue();
    seq.choose (100);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (seq.steps[(size_t) i]->getValue(), first[(size_t) i]);
}

TEST (VelaParamSideEffects, SequencerPatternOutsideTheTableIsBounded)
{
    Sequencer seq;
    seq.pattern.setValue (7.0f); // real 700
    EXPECT_EQ (seq.pattern.currentPattern.load(), 100);
    seq.pattern.setValue (-3.0f);
    EXPECT_EQ (seq.pattern.currentPattern.load(), 0);
    seq.choose (30);
    // Pattern 30 was chosen first so that 0 is a change: NaN must select pattern 0 and write its
    // steps, not merely leave the index.
    seq.pattern.setValue (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (seq.pattern.currentPattern.load(), 0);
    EXPECT_NEAR (seq.steps[4]->getValue(), shapeSequencerPatterns()[0][4], 1e-6);
}

TEST (VelaParamSideEffects, SequencerPatternTellsTheHostLater)
{
    Sequencer seq;
    GestureRecorder step, shape;
    seq.steps[15]->addListener (&step);
    seq.shape.addListener (&shape);

    seq.choose (30);
    EXPECT_TRUE (step.values.empty()); // never from the setting thread
    // Pumps in short rounds and stops once the step has reported. The shape has to arrive by the
    // same moment, as nothing pumps for it separately.
    for (int i = 0; i < 20 && step.values.empty(); ++i)
        pumpMessages (10);
    ASSERT_EQ (step.values.size(), 1u);
    EXPECT_FLOAT_EQ (step.values[0], 0.0f);
    ASSERT_EQ (shape.values.size(), 1u);
    EXPECT_FLOAT_EQ (shape.values[0], 0.5f);

    // The recorders are declared after seq and destroyed first, so they must be detached while
    // still alive.
    seq.steps[15]->removeListener (&step);
    seq.shape.removeListener (&shape);
}

TEST (VelaParamSideEffects, PatternTableRowsAndFamilies)
{
    const auto& t = shapeSequencerPatterns();
    // One cycle of a sine, 0.5 + 0.5 * sin (2 * pi * i / 16), followed by the shape in entry 16.
    // The comparison is exact, so the literals must keep their digits: entry 11 is 0.03806 and
    // entry 13 is 0.0380605, though the formula gives the same value for both.
    const double row0[] = { 0.5, 0.6913415, 0.8535535, 0.96194, 1.0, 0.96194, 0.8535535, 0.6913415,
                            0.5, 0.3086585, 0.1464465, 0.03806, 0.0, 0.0380605, 0.1464465, 0.3086585, 0.0 };
    for (size_t i = 0; i < 17; ++i)
        EXPECT_EQ (t[0][i], row0[i]);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ (t[20][i], i / 15.0);
    EXPECT_EQ (t[20][16], 0.25);
    EXPECT_EQ (t[30][16], 0.5);
    EXPECT_EQ (t[50][7], 0.5);
    EXPECT_EQ (t[50][10], 0.75);

    int ones30 = 0;
    for (size_t i = 0; i < 16; ++i)
        ones30 += t[30][i] == 1.0 ? 1 : 0;
    EXPECT_EQ (ones30, 14);

    for (size_t r = 0; r < t.size(); ++r)
        for (size_t i = 0; i < 17; ++i)
            EXPECT_TRUE (t[r][i] >= 0.0 && t[r][i] <= 1.0) << r << "," << i;

    // The inner loop stops at 16 because the last entry is the shape, which may be 0.5 as in row
    // 30.
    for (size_t r = 30; r < 50; ++r) // gates are on or off
        for (size_t i = 0; i < 16; ++i)
            EXPECT_TRUE (t[r][i] == 0.0 || t[r][i] == 1.0) << r;

    for (size_t r = 1; r < t.size(); ++r) // every row is its own pattern
        EXPECT_NE (t[r], t[r - 1]) << r;
}

TEST (VelaParamSideEffects, UnlinkedStereoModeMirrorsLeftDepthAndTellsHostLater)
{
    VelaParam left ("F1  Cutoff Mod1 Left", "", { -1.0, 1.0 }, "", 0.0), right ("F1  Cutoff Mod1 Right", "", { -1.0, 1.0 }, "", 0.0);
    VelaParamStereoMod mode ("F1 Cutoff Mod 1 Stereo", "", &left, &right, "");
    GestureRecorder host;
    right.addListener (&host);

    left.setValue (left.normalise (0.3));
    mode.setValue (0.5f); // linked: nothing derived
    EXPECT_DOUBLE_EQ (right.get(), 0.0);

    mode.setValue (1.0f);
    // Unlinking sets the right depth to the negative of the left, here -0.3, before setValue
    // returns; the host callback follows from the message loop.
    EXPECT_NEAR (right.get(), -0.3, 1e-6);
    EXPECT_TRUE (host.values.empty());
    for (int i = 0; i < 20 && host.values.empty(); ++i)
        pumpMessages (10);
    ASSERT_EQ (host.values.size(), 1u);
    EXPECT_FLOAT_EQ (host.values[0], right.getValue());
    right.removeListener (&host);
}

TEST (VelaParamSideEffects, SteppedTuneStoresWholeNumbersTiesToEven)
{
    VelaParamOscCoarse coarse ("M1  Osc Coarse", "", { 0.0, 4.0 }, "", 0.0);
    // The value is scaled to 0 to 4 and rounded before it is stored: 0.375 gives 1.5 and 0.625
    // gives 2.5, both going to 2, while 0.875 gives 3.5 and goes to 4.
    const std::pair<float, double> cases[] = { { 0.12f, 0.0 }, { 0.375f, 2.0 }, { 0.625f, 2.0 }, { 0.875f, 4.0 }, { 0.8f, 3.0 } };
    for (const auto& [x, stored] : cases)
    {
        coarse.setValue (x);
        EXPECT_EQ (coarse.get(), stored) << x;
    }
}

TEST (VelaParamSideEffects, ResonanceIsLimitedToTheTypesRange)
{
    VelaParamFiltherRes res ("F1  Resonance", "RES", { 0.0, 1.2 }, "", 0.0);
    res.setValue (1.0f);
    // The range stays 0 to 1.2 while the limit is 1, so a full-scale set of real 1.2 is stored as
    // 1 and reads back as 1 / 1.2 = 0.833 normalised.
    EXPECT_DOUBLE_EQ (res.get(), 1.0);
    EXPECT_FLOAT_EQ (res.getValue(), 1.0f / 1.2f);
    res.setValue (-0.5f);
    EXPECT_DOUBLE_EQ (res.get(), 0.0);

    res.setSelfResonating (true);
    EXPECT_DOUBLE_EQ (res.get(), 0.0); // not re-limited until the next set
    res.setValue (1.0f);
    EXPECT_NEAR (res.get(), 1.2, 1e-6);
    EXPECT_TRUE (res.selfResonating());
    EXPECT_DOUBLE_EQ (res.clampWidth(), 1.2);
}
