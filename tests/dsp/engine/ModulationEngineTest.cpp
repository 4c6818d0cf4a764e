/*
 * Runs the eight-slot modulation engine on an EngineRig and compares its outputs, ramps and
 * displays with hand-worked values. Parameters are stored straight into the rig; updateBlock turns
 * them into slot kinds and ramp targets, process advances one sample and writes outputs and sends,
 * and updateMeters closes the block. Tests therefore set a parameter, run enough samples for the
 * ramps to land and then read results, or look inside a ramp to see how it moves. The rig starts
 * with its slots off, so a test switches on those it needs.
 */
#include "ModulationEngineFixture.h"

#include "core/DisplayStore.h"
#include "core/OutputStage.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

// The taps are not zero, so silence here comes from the slots being off and not from missing
// input. A kind of -1 marks a slot that is off.
TEST (ModulationEngine, AllSlotsOffOutputNothing)
{
    EngineRig rig;
    rig.taps = { 0.5, -0.5, 0.3, 0.3, 0.1, 0.1 };
    rig.engine->updateBlock();
    for (int i = 0; i < 500; ++i)
    {
        rig.engine->process();
        for (int k = 0; k < 8; ++k)
        {
            ASSERT_EQ (rig.outputs[(size_t) k], 0.0);
            ASSERT_EQ (rig.kinds[(size_t) k], -1);
        }
        ASSERT_EQ (rig.sendLeft, 0.0);
        ASSERT_EQ (rig.sendRight, 0.0);
    }
}

// Power must be above 0.5, since exactly 0.5 still counts as off. The selection is rounded to the
// nearest kind, 6.49 to 6 and 6.5 to 7, then kept within 0 to 7, so 9 gives 7 and -3 gives 0.
TEST (ModulationEngine, KindFromPowerAndSelectedModulator)
{
    struct Case
    {
        double power, selected;
        int kind;
    };
    const Case cases[] = {
        { 1.0, 0.0, 0 },  { 1.0, 6.49, 6 }, { 1.0, 6.5, 7 },  { 0.5, 3.0, -1 },    { 0.51, 3.0, 3 },
        { 0.0, 7.0, -1 }, { 1.0, 9.0, 7 },  { 1.0, -3.0, 0 }, { 1.0, std::nan (""), 2 }, // NaN reads as the default, the slot index
    };
    for (const auto& c : cases)
    {
        EngineRig rig;
        EngineRig::set (rig.params.modPower[2], c.power);
        EngineRig::set (rig.params.selectedModulator[2], c.selected);
        rig.block();
        EXPECT_EQ (rig.kinds[2], c.kind) << "power " << c.power << " selected " << c.selected;
    }
}

// Power and kind are read in updateBlock, not in process, so a slot keeps its kind for the whole
// block. Ten samples after the change the old kind 0 is still there, and the next block update
// brings 5.
TEST (ModulationEngine, KindChangesWaitForTheNextBlock)
{
    EngineRig rig;
    rig.setKind (0, 0);
    rig.engine->updateBlock();
    rig.engine->process();
    EXPECT_EQ (rig.kinds[0], 0);

    rig.setKind (0, 5);
    for (int i = 0; i < 10; ++i)
        rig.engine->process();
    EXPECT_EQ (rig.kinds[0], 0);
    rig.engine->updateBlock();
    EXPECT_EQ (rig.kinds[0], 5);

    EngineRig::set (rig.params.modPower[0], 0.0);
    rig.engine->process();
    EXPECT_EQ (rig.kinds[0], 5);
    rig.engine->updateBlock();
    EXPECT_EQ (rig.kinds[0], -1);
    rig.engine->process();
    EXPECT_EQ (rig.outputs[0], 0.0);
}

// With the source on, the expected values follow knob * (1 - |a| + a * source): for knob 0.3,
// amount 0.5 and source 0.5 this is 0.3 * (0.5 + 0.25) = 0.225. A source slot that is off leaves
// the knob value as it is, instead of multiplying it by zero.
TEST (ModulationEngine, CrossModulationProducts)
{
    struct Case
    {
        double amount;
        double sourceKnob;
        bool sourceOn;
        double expected;
    };
    const Case cases[] = {
        { 1.0, 0.5, true, 0.15 },  { -1.0, 0.5, true, -0.15 }, { 0.5, 0.5, true, 0.225 },
        { 0.0, 0.5, true, 0.3 },   { 1.0, 0.5, false, 0.3 },   { 0.5, 0.0, true, 0.15 },
    };
    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.setKind (0, 0);
        rig.setKind (1, 0);
        if (! c.sourceOn)
            EngineRig::set (rig.params.modPower[1], 0.0);
        EngineRig::set (rig.params.metaKnob[0], 0.3);
        EngineRig::set (rig.params.metaKnob[1], c.sourceKnob);
        EngineRig::set (rig.params.crossMod[0][1], c.amount);
        rig.run (4800); // past the 50 ms ramps
        EXPECT_NEAR (rig.outputs[0], c.expected, 1e-12) << "amount " << c.amount;
        EXPECT_NEAR (rig.outputs[1], c.sourceOn ? c.sourceKnob : 0.0, 1e-12); // slot 1 has no amount of its own
    }
}

TEST (ModulationEngine, CrossModulationAmountRampsOnlyWhileTheSlotRuns)
{
    EngineRig rig (44100.0);
    rig.setKind (0, 0);
    rig.setKind (1, 0);
    EngineRig::set (rig.params.crossMod[0][1], 1.0);
    rig.engine->updateBlock();
    const auto& amount = rig.engine->crossModAmount[0][1];
    EXPECT_EQ (amount.target, 1.0);
    // 50 ms at 44100 Hz is 2205 steps, so after 1000 samples the amount stands at 1000 / 2205,
    // about 0.4535.
    EXPECT_EQ (amount.remaining, 2205);
    for (int i = 0; i < 1000; ++i)
        rig.engine->process();
    EXPECT_NEAR (amount.current, 1000.0 / 2205.0, 1e-12);

    EngineRig::set (rig.params.modPower[0], 0.0);
    rig.engine->updateBlock();
    for (int i = 0; i < 1000; ++i)
        rig.engine->process();
    // With slot 0 off its ramp is frozen, neither finished nor reset, so the value is unchanged
    // after another 1000 samples.
    EXPECT_NEAR (amount.current, 1000.0 / 2205.0, 1e-12);
}

TEST (ModulationEngine, ChangesAfterSettledBlocksStillReachTheRamps)
{
    // Blocks with nothing moving skip their retargets; a later change must still start its ramp.
    using E = ModulationSlotsX4;
    struct Case
    {
        const char* name;
        bool slot0OnFirst;
        double crossAmount, metaAmount;
        double expectedOutput, expectedOffset;
    };
    // Cross amount 1.0 multiplies, 0.3 * 0.5 = 0.15; family amount 0.5 adds 0.5 * 0.5 = 0.25 to
    // the knob, giving 0.55. The last two rows move the amount while slot 0 is off and must reach
    // the same values once it comes on.
    const Case cases[] = {
        { "cross amount", true, 1.0, 0.0, 0.15, 0.0 },
        { "family amount", true, 0.0, 0.5, 0.55, 0.25 },
        { "amount moved while the slot was off", false, 1.0, 0.0, 0.15, 0.0 },
        { "family amount moved while the slot was off", false, 0.0, 0.5, 0.55, 0.25 },
    };
    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.setKind (0, 0);
        rig.setKind (1, 0);
        EngineRig::set (rig.params.modPower[0], c.slot0OnFirst ? 1.0 : 0.0);
        EngineRig::set (rig.params.metaKnob[0], 0.3);
        EngineRig::set (rig.params.metaKnob[1], 0.5);
        rig.run (9600);
        EngineRig::set (rig.params.crossMod[0][1], c.crossAmount);
        EngineRig::set (rig.params.metaKnobMod[0][1], c.metaAmount);
        rig.run (1280);
        EngineRig::set (rig.params.modPower[0], 1.0);
        rig.run (4800); // past the 50 ms ramps
        EXPECT_NEAR (rig.outputs[0], c.expectedOutput, 1e-12) << c.name;
        EXPECT_NEAR (rig.engine->families[E::metaKnob].result[0], c.expectedOffset, 1e-12) << c.name;
        EXPECT_EQ (rig.engine->crossModAmount[0][1].current, c.crossAmount) << c.name;
    }
}

TEST (ModulationEngine, ModulatedParametersMoveWithinABlockWhileRampingOrModulated)
{
    // A block whose oscillator parameters hold computes them once; a ramping base or a moving source must
    // still move them sample by sample.
    using E = ModulationSlotsX4;
    struct Case
    {
        const char* name;
        bool ramp, envelopeSource;
    };
    const Case cases[] = { { "base ramping", true, false }, { "amount from a moving source", false, true }, { "held", false, false } };
    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.setKind (0, 6);
        if (c.envelopeSource)
        {
            rig.setKind (1, 2);
            EngineRig::set (rig.params.envAttack[1], 1.0); // a long attack: the envelope rises through the block
            EngineRig::set (rig.params.oscSendMod[0][1], 0.5);
        }
        rig.run (9600);
        if (c.ramp)
            EngineRig::set (rig.params.oscSend[0], 0.9);
        // The note comes after the settling run, so the envelope is still in its attack while the
        // block is measured.
        if (c.envelopeSource)
            rig.notes.noteOn (1, 60, 0.8);
        // The first block update after the change starts the movement; the measured block follows
        // it, so both readings come from one block with no update between them.
        rig.block (256);
        rig.engine->updateBlock();
        rig.engine->process();
        const double first = rig.engine->families[E::oscSend].result[0];
        for (int i = 1; i < 128; ++i)
            rig.engine->process();
        const double last = rig.engine->families[E::oscSend].result[0];
        if (c.ramp || c.envelopeSource)
            EXPECT_GT (last, first) << c.name;
        else
            EXPECT_EQ (last, first) << c.name;
    }
}

// For sizes below 0.25 the curve fits 16 * x^3 with the sign kept: 16 * 0.2^3 = 0.128 and 16 *
// (-0.1)^3 = -0.016. At 0.25 the cube gives 0.25 as well, so it meets the straight part, where a
// depth passes unchanged.
TEST (ModulationEngine, DepthCurveTargets)
{
    EXPECT_DOUBLE_EQ (outputstage::depthCurve (0.2), 0.128);
    EXPECT_DOUBLE_EQ (outputstage::depthCurve (-0.1), -0.016);
    EXPECT_EQ (outputstage::depthCurve (0.25), 0.25);
    EXPECT_EQ (outputstage::depthCurve (-0.7), -0.7);

    EngineRig rig;
    rig.setKind (3, 0); // a slot that is off takes its targets when it comes on
    EngineRig::set (rig.params.metaKnobMod[3][5], 0.2);
    EngineRig::set (rig.params.oscCoarseMod[3][5], 0.2);
    EngineRig::set (rig.params.seqRateMod[3][3], 0.6);
    EngineRig::set (rig.params.crossMod[3][5], 0.2);
    rig.engine->updateBlock();
    using E = ModulationSlotsX4;
    EXPECT_DOUBLE_EQ (rig.engine->families[E::metaKnob].amount[3][5].target, 0.128);
    // The coarse amount is the curve's 0.128 doubled; the rate amount of 0.6 lies on the straight
    // part.
    EXPECT_DOUBLE_EQ (rig.engine->families[E::oscCoarse].amount[3][5].target, 0.256);
    EXPECT_DOUBLE_EQ (rig.engine->families[E::seqRate].amount[3][3].target, 0.6);
    EXPECT_DOUBLE_EQ (rig.engine->crossModAmount[3][5].target, 0.2); // plain
}

TEST (ModulationEngine, ModulatedRatesAndCoarseAreClamped)
{
    using E = ModulationSlotsX4;
    struct Case
    {
        double rate, knob, amount, expected;
    };
    // At full depth the knob is added or subtracted as it stands and the sum is kept within 0 to
    // 1: 0.9 + 0.4 gives 1, 0.1 - 0.3 gives 0, and 0.5 + 0.2 stays 0.7.
    for (const auto& c : { Case { 0.9, 0.4, 1.0, 1.0 }, Case { 0.1, 0.3, -1.0, 0.0 }, Case { 0.5, 0.2, 1.0, 0.7 } })
    {
        EngineRig rig;
        rig.setKind (0, 5);
        rig.setKind (1, 0);
        EngineRig::set (rig.params.randRate[0], c.rate);
        EngineRig::set (rig.params.metaKnob[1], c.knob);
        EngineRig::set (rig.params.randRateMod[0][1], c.amount);
        rig.run (4800);
        EXPECT_NEAR (rig.engine->families[E::randRate].result[0], c.expected, 1e-12);
    }

    struct CoarseCase
    {
        double coarse, knob, amount, expected;
    };
    // Coarse counts 60 semitones as 1.0 and amounts act doubled, with the sum kept within -2 to 2.
    // So 60 semitones plus 1.0 * 1.0 * 2 would be 3 and ends at 2, while 12 semitones give 0.2, to
    // which 0.5 * 0.5 * 2 = 0.5 is added.
    for (const auto& c : { CoarseCase { 60.0, 0.0, 0.0, 1.0 }, CoarseCase { 60.0, 1.0, 1.0, 2.0 },
                           CoarseCase { -60.0, 1.0, -1.0, -2.0 }, CoarseCase { 12.0, 0.5, 0.5, 0.2 + 0.5 } })
    {
        EngineRig rig;
        rig.setKind (0, 6);
        rig.setKind (1, 0);
        EngineRig::set (rig.params.oscCoarse[0], c.coarse);
        EngineRig::set (rig.params.metaKnob[1], c.knob);
        EngineRig::set (rig.params.oscCoarseMod[0][1], c.amount);
        rig.run (4800);
        EXPECT_NEAR (rig.engine->families[E::oscCoarse].result[0], c.expected, 1e-12) << c.coarse << " " << c.amount;
    }
}

TEST (ModulationEngine, OscillatorSendsWithPan)
{
    using E = ModulationSlotsX4;
    EngineRig rig;
    rig.setKind (2, 6);
    rig.setKind (5, 6);
    EngineRig::set (rig.params.oscSend[2], 1.0);
    EngineRig::set (rig.params.oscPanSend[2], -1.0);
    EngineRig::set (rig.params.oscSend[5], 0.5);
    EngineRig::set (rig.params.oscPanSend[5], 0.5);
    rig.run (4800);
    EXPECT_DOUBLE_EQ (rig.engine->families[E::oscPanSend].result[2], -1.0);
    EXPECT_DOUBLE_EQ (rig.engine->families[E::oscSend].result[5], 0.5);

    double largest = 0.0;
    for (int i = 0; i < 200; ++i)
    {
        rig.engine->process();
        const double o2 = rig.outputs[2], o5 = rig.outputs[5];
        // Pan lowers the far side and leaves the near side at full level: -1 gives gains of 1 and
        // 0, 0.5 gives 0.5 and 1. Slot 5 also carries its send level of 0.5, and the two slots are
        // summed.
        ASSERT_NEAR (rig.sendLeft, o2 * 1.0 + o5 * 0.5 * 0.5, 1e-12);
        ASSERT_NEAR (rig.sendRight, o2 * 0.0 + o5 * 0.5 * 1.0, 1e-12);
        largest = std::max (largest, std::abs (o2));
    }
    EXPECT_GT (largest, 0.1); // the oscillators really sound

    // Centre pan sends the full level to both sides.
    EngineRig::set (rig.params.modPower[5], 0.0);
    EngineRig::set (rig.params.oscPanSend[2], 0.0);
    rig.run (4800);
    rig.engine->process();
    EXPECT_DOUBLE_EQ (rig.sendLeft, rig.outputs[2]);
    EXPECT_DOUBLE_EQ (rig.sendRight, rig.outputs[2]);
}

// Two slots use the pitch detector, yet it must advance once per sample: 4800 runs for 4800
// samples, not 9600. A second run would feed it the same sample twice.
TEST (ModulationEngine, PitchDetectorSharedByItsSlots)
{
    EngineRig rig;
    rig.setKind (1, 7);
    rig.setKind (6, 7);
    rig.engine->updateBlock();
    const long long before = rig.engine->pitchDetectorRuns;
    for (int i = 0; i < 4800; ++i)
    {
        rig.taps[0] = rig.taps[1] = std::sin (2.0 * 3.141592653589793 * 220.0 * i / 48000.0);
        rig.engine->process();
        ASSERT_EQ (rig.outputs[1], rig.outputs[6]);
    }
    EXPECT_EQ (rig.engine->pitchDetectorRuns - before, 4800);
}

TEST (ModulationEngine, PitchValueInOctavesFromNote76)
{
    EngineRig rig (44100.0);
    rig.setKind (0, 7);
    rig.engine->updateBlock();
    // The tracker's frequency is a fraction of half the sample rate: 0.01 * 22050 = 220.5 Hz.
    // Writing it directly spares the test a detection run.
    rig.engine->pitchDetector.tracker.frequencyOut = 0.01; // 220.5 Hz at 44100
    rig.engine->process();
    EXPECT_NEAR (rig.outputs[0], -1.5801, 1e-4);
    const double expected = std::log2 (220.5 / rig.notes.noteFrequency[76]);
    EXPECT_NEAR (rig.outputs[0], expected, 1e-12);

    // No frequency: the last pitch holds instead of -inf.
    rig.engine->pitchDetector.tracker.frequencyOut = 0.0;
    for (int i = 0; i < 10; ++i)
        rig.engine->process();
    EXPECT_NEAR (rig.outputs[0], expected, 1e-12);
}

TEST (ModulationEngine, PitchDisplayNearestNoteAndCents)
{
    struct Case
    {
        float frequency;
        int note, cents;
    };
    // Cents are cut toward zero: 450 Hz lies 38.9 above note 69 and shows 38, 430 Hz lies 39.8
    // below and shows -39. A frequency of 0 gives note 0, and one beyond the note range shows 60;
    // its cents are not checked.
    for (const auto& c : { Case { 450.0f, 69, 38 }, Case { 440.0f, 69, 0 }, Case { 430.0f, 69, -39 },
                           Case { 0.0f, 0, 0 }, Case { 1.0e6f, 60, 0 } })
    {
        EngineRig rig;
        rig.setKind (3, 7);
        rig.engine->updateBlock();
        rig.params.pitchDetectorDisplay.frequency = c.frequency;
        rig.engine->updateBlock();
        EXPECT_EQ (rig.params.pitchDetectorDisplay.note, c.note) << c.frequency;
        if (c.frequency < 1.0e5f)
            EXPECT_EQ (rig.params.modulationDisplay.pitchCents, c.cents) << c.frequency;
    }
}

// The engine's own gate follows the note manager at once, with no block in between. A changed
// voiceRetrig sets the mode and drops the held note; the blocks after it see the same mode, so a
// new note must stay on.
TEST (ModulationEngine, VoiceRetrigToggleResetsNotesOnce)
{
    EngineRig rig;
    rig.block(); // the first block applies the mode
    EXPECT_EQ (rig.notes.mode, 1);

    rig.notes.noteOn (1, 60, 0.8);
    EXPECT_EQ (rig.engine->gate, 1.0);
    rig.block();
    EXPECT_EQ (rig.notes.slot.gate, 1.0); // unchanged mode: nothing reset

    EngineRig::set (rig.params.voiceRetrig, 0.0);
    rig.block();
    EXPECT_EQ (rig.notes.mode, 2);
    EXPECT_EQ (rig.notes.slot.gate, 0.0);
    EXPECT_EQ (rig.engine->gate, 0.0);

    rig.notes.noteOn (1, 62, 0.8);
    rig.block();
    rig.block();
    EXPECT_EQ (rig.notes.slot.gate, 1.0);
    EXPECT_EQ (rig.engine->gate, 1.0);
}

TEST (ModulationEngine, MetaKnobWritesItsDisplayValue)
{
    EngineRig rig;
    rig.setKind (4, 0);
    EngineRig::set (rig.params.metaKnob[4], 0.7);
    rig.run (4800);
    EXPECT_NEAR (rig.outputs[4], 0.7, 1e-12);
    EXPECT_EQ (rig.params.modulationDisplay.metaKnob[4], display::drawable (0.7)); // the output is exact, the display as drawn
}

// The meter is stepped at the end of the block from the peak seen in it. A rise shows at once,
// here 0.5, and a peak above 1 sets the clip flag.
TEST (ModulationEngine, FollowerMeterSteppedPerBlockFromItsPeak)
{
    EngineRig rig;
    rig.setKind (2, 1);
    EngineRig::set (rig.params.followerInput[2], 0.0);
    rig.taps[0] = 0.5;
    rig.block();
    EXPECT_FLOAT_EQ (rig.params.modulationDisplay.followerLevel[2], 0.5f);
    EXPECT_FALSE (rig.params.modulationDisplay.followerClip[2]);
    rig.taps[0] = 1.2;
    rig.block();
    EXPECT_TRUE (rig.params.modulationDisplay.followerClip[2]);
}

TEST (ModulationEngine, LongRenderWithRandomParameterChangesStaysFinite)
{
    EngineRig rig (44100.0, 64);
    std::vector<VelaParam*> all;
    for (auto* g : { &rig.params.metaKnobGroup, &rig.params.followerGroup, &rig.params.adsrGroup, &rig.params.midiCvGroup,
                     &rig.params.sequencerGroup, &rig.params.sequencerStepsGroup, &rig.params.randomGroup,
                     &rig.params.oscillatorGroup, &rig.params.pitchDetectGroup, &rig.params.crossModGroup,
                     &rig.params.modulatorsGroup, &rig.params.globalGroup })
        for (auto* p : (*g)->getParameters (true))
            if (auto* v = dynamic_cast<VelaParam*> (p))
                all.push_back (v);
    ASSERT_GT (all.size(), 1000u);

    for (int k = 0; k < 8; ++k)
        rig.setKind (k, k);

    std::mt19937 random (1234);
    // Reaches a fifth of the range beyond each end, so some stored values lie outside the
    // parameter's limits and the engine has to cope with them. The fixed seed above makes a
    // failure repeatable.
    std::uniform_real_distribution<double> unit (-0.2, 1.2);
    std::uniform_int_distribution<size_t> pick (0, all.size() - 1);
    for (int b = 0; b < 400; ++b)
    {
        for (int i = 0; i < 40; ++i)
        {
            auto* p = all[pick (random)];
            const double x = unit (random);
            p->value.store (b % 50 == 7 && i == 0 ? std::nan ("") : (double) p->minimum + x * (p->maximum - p->minimum));
        }
        if (b % 3 == 0)
            rig.notes.noteOn (1, (int) (random() % 128), 0.5);
        if (b % 5 == 0)
            rig.notes.noteOff (1, 0);
        rig.engine->updateBlock();
        for (int i = 0; i < 64; ++i)
        {
            for (auto& t : rig.taps)
                t = unit (random) * 2.0 - 1.0;
            rig.engine->process();
            for (int k = 0; k < 8; ++k)
                ASSERT_TRUE (std::isfinite (rig.outputs[(size_t) k])) << "slot " << k << " block " << b;
            ASSERT_TRUE (std::isfinite (rig.sendLeft) && std::isfinite (rig.sendRight));
        }
        rig.engine->updateMeters();
    }
}

// Two engines get identical settings and events; one is told how many samples follow and may
// compute ahead, the other is not told and goes one by one. Each case runs twice, the second time
// with the AVX path off.
TEST (ModulationEngine, OscillatorWorkedOutAheadMatchesSampleBySample)
{
    // An oscillator whose inputs hold is worked out several samples at once within the samples the voice
    // announces; every output and send must be what one sample at a time gives, bit for bit.
    struct Case
    {
        const char* name;
        std::function<void (Params&)> setup;
        bool noteEvents;
    };
    const Case cases[] = {
        { "free running between two frames", [] (Params& p) { EngineRig::set (p.oscShape[0], 0.37); }, false },
        { "on a frame, partial and phase offset, no MIDI",
          [] (Params& p)
          {
              EngineRig::set (p.oscShape[0], 4.0 / 255.0);
              EngineRig::set (p.oscPartial[0], 3.0);
              EngineRig::set (p.oscPhase[0], 0.8);
              EngineRig::set (p.oscMidi[0], 0.0);
          },
          false },
        { "glide across the bands with notes and the wheel",
          [] (Params& p)
          {
              EngineRig::set (p.oscGlide[0], 0.15);
              EngineRig::set (p.oscShape[0], 0.6);
          },
          true },
        { "restart per note", [] (Params& p) { EngineRig::set (p.oscRetrigger[0], 1.0); }, true },
        { "one cycle per note (sample by sample)", [] (Params& p) { EngineRig::set (p.oscRetrigger[0], 2.0); }, true },
        { "noise (sample by sample)",
          [] (Params& p)
          {
              EngineRig::set (p.oscTable[0], 1.0);
              EngineRig::set (p.oscShape[0], 0.5);
          },
          true },
        { "shape modulated by another slot (sample by sample)",
          [] (Params& p)
          {
              EngineRig::set (p.oscShapeMod[0][1], 0.5);
              EngineRig::set (p.selectedModulator[1], 4.0); // sequencer
              EngineRig::set (p.modPower[1], 1.0);
          },
          true },
    };

    for (const bool avx : { true, false })
    {
        for (const auto& c : cases)
        {
            EngineRig ahead, single;
            for (auto* rig : { &ahead, &single })
            {
                // This can clear the flag but never set it, so an engine that starts without AVX
                // keeps it off in both passes.
                rig->engine->oscillators[0].avxLanes = avx && rig->engine->oscillators[0].avxLanes;
                rig->setKind (0, 6);
                EngineRig::set (rig->params.oscSend[0], 0.7);
                EngineRig::set (rig->params.oscPanSend[0], -0.3);
                c.setup (rig->params);
            }

            const int notes[] = { 28, 100, 64, 40 };
            int held = -1;
            bool same = true;
            for (int block = 0; block < 40 && same; ++block)
            {
                // Blocks of 128 split at note events (two per block when the case has them).
                const int cuts[] = { 0, c.noteEvents ? 37 : 128, c.noteEvents ? 90 : 128, 128 };
                for (auto* rig : { &ahead, &single })
                    rig->engine->updateBlock();
                for (int r = 0; r < 3 && same; ++r)
                {
                    // With events the ranges are 37, 53 and 38 samples; without them there is one
                    // of 128 and two empty ones, which are skipped.
                    const int length = cuts[r + 1] - cuts[r];
                    if (length == 0)
                        continue;
                    // In block 0 the second range plays notes[1] = 100 and the third notes[2] =
                    // 64; in block 1 the third has 1 + 2 = 3 and stays silent.
                    if (c.noteEvents && r > 0)
                    {
                        // The last note ends; every third range stays silent, the others play the next note.
                        const int next = (block + r) % 3 == 0 ? -1 : notes[(block + r) % 4];
                        for (auto* rig : { &ahead, &single })
                        {
                            if (held >= 0)
                                rig->notes.noteOff (1, held);
                            if (next >= 0)
                                rig->notes.noteOn (1, next, 0.8);
                            rig->notes.pitchWheel (1, 8192 + 2000 * ((block % 5) - 2));
                        }
                        held = next;
                    }
                    // Announced per range, not per block: samples worked out past the range would
                    // miss the note events at its end.
                    ahead.engine->announceSamples (length);
                    for (int i = 0; i < length && same; ++i)
                    {
                        ahead.engine->process();
                        single.engine->process();
                        // Bytes are compared, so even 0.0 against -0.0 fails, and the loops stop
                        // at the first difference.
                        same = std::memcmp (ahead.outputs.data(), single.outputs.data(), sizeof ahead.outputs) == 0
                               && std::memcmp (&ahead.sendLeft, &single.sendLeft, sizeof (double)) == 0
                               && std::memcmp (&ahead.sendRight, &single.sendRight, sizeof (double)) == 0;
                    }
                }
                for (auto* rig : { &ahead, &single })
                    rig->engine->updateMeters();
            }
            EXPECT_TRUE (same) << c.name << (avx ? " (AVX)" : " (SSE2)");
            // Two silent engines would match as well. In block 39 the last range has 39 + 2 = 41,
            // not a multiple of 3, so cases with events end on a held note.
            EXPECT_NE (single.outputs[0], 0.0) << c.name; // the oscillator sounds
        }
    }
}
