/*
 * Checks how notes, wheels, pressure and host transport reach the state of the modulation engine.
 * Events go in either through a NoteManager, which passes them on to the engine as a listener, or
 * straight into the engine's own handlers; the tests then read fields such as gate, notePitch and
 * the per-slot sequencers, randoms, envelopes and MIDI controls. Where a test changes a slot's
 * kind or a parameter, it runs some samples or a block before reading the result.
 */
#include "ModulationEngineFixture.h"

#include <cmath>

TEST (ModulatorInputs, NotePitchInTenthsOfOctavesFromNote76)
{
    EngineRig rig;
    struct Case
    {
        int note;
        double pitch;
    };
    // The pitch is (note - 76) / 120, so 88 gives 12 / 120 = 0.1. No key is released between
    // cases: each new note takes over while the gate stays at 1.
    for (const auto& c : { Case { 76, 0.0 }, Case { 88, 0.1 }, Case { 64, -0.1 }, Case { 100, 0.2 } })
    {
        rig.notes.noteOn (1, c.note, 0.5);
        EXPECT_NEAR (rig.engine->notePitch, c.pitch, 1e-10) << c.note;
        EXPECT_EQ (rig.engine->gate, 1.0);
        EXPECT_EQ (rig.engine->velocity, 0.5);
    }

    // Releasing closes the gate but leaves velocity and the last case's pitch, note 100 at 24 /
    // 120 = 0.2.
    rig.engine->noteOff (0);
    EXPECT_EQ (rig.engine->gate, 0.0);
    EXPECT_NEAR (rig.engine->notePitch, 0.2, 1e-12); // kept
    EXPECT_EQ (rig.engine->velocity, 0.5);

    rig.engine->noteOn (0, 64, 0.25);
    rig.engine->allNotesOff();
    EXPECT_EQ (rig.engine->gate, 0.0);
}

TEST (ModulatorInputs, WheelsAndPressure)
{
    EngineRig rig;
    struct Case
    {
        int value;
        double wheel;
    };
    // The wheel maps as value / 8192 - 1, so the top value stops just short of 1. Dividing by a
    // power of two is exact in a double, hence EXPECT_EQ.
    for (const auto& c : { Case { 0, -1.0 }, Case { 8192, 0.0 }, Case { 16383, 0.9998779296875 } })
    {
        rig.engine->pitchWheel (c.value);
        EXPECT_EQ (rig.engine->pitchWheelValue, c.wheel) << c.value;
    }

    rig.engine->modWheel (127);
    EXPECT_DOUBLE_EQ (rig.engine->modWheelValue, 1.0);
    rig.engine->modWheel (0);
    EXPECT_EQ (rig.engine->modWheelValue, 0.0);

    // Both kinds of pressure write the same aftertouch field, scaled by 1 / 127, and the latest
    // message wins.
    rig.engine->channelPressure (64);
    EXPECT_NEAR (rig.engine->aftertouch, 0.5039, 1e-4);
    rig.engine->keyPressure (0, 127);
    EXPECT_DOUBLE_EQ (rig.engine->aftertouch, 1.0);
    rig.engine->channelPressure (32);
    EXPECT_DOUBLE_EQ (rig.engine->aftertouch, 32.0 / 127.0);
}

TEST (ModulatorInputs, ListenerRegistrationFollowsTheEngine)
{
    Params params;
    buildParameters ({ params });
    NoteManager notes;
    params.noteManager = &notes;
    {
        // The inner scope destroys the engine while the manager lives on, so the engine must have
        // unregistered itself or the last noteOn would call a dead object.
        ModulationSlotsX4 engine (&params);
        MidiNoteListener& listener = engine;
        notes.noteOn (1, 88, 1.0);
        EXPECT_EQ (engine.gate, 1.0);
        EXPECT_NEAR (engine.notePitch, 0.1, 1e-10);
        listener.pitchWheel (0); // scale not wired yet: 0 x 0 - 1
        EXPECT_EQ (engine.pitchWheelValue, -1.0);
    }
    notes.noteOn (1, 60, 1.0); // the destroyed engine is no longer told
}

TEST (ModulatorInputs, RetriggersOnNoteOn)
{
    EngineRig rig;
    rig.setKind (2, 2);
    EngineRig::set (rig.params.seqRetrig[3], 1.0);
    EngineRig::set (rig.params.randRetrig[5], 1.0);
    rig.setKind (3, 0); // slot 3 runs another kind: its sequencer is prepared anyway
    rig.run (256);

    // 0.25 is a marker: a slot that reads -1 after the note was restarted, one still at 0.25 was
    // left alone.
    for (auto& s : rig.engine->sequencers)
        s.phase = 0.25;
    for (auto& r : rig.engine->randoms)
        r.phase = 0.25;

    rig.notes.noteOn (1, 70, 0.9);
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ (rig.engine->sequencers[k].phase, k == 3 ? -1.0 : 0.25) << k;
        EXPECT_EQ (rig.engine->randoms[k].phase, k == 5 ? -1.0 : 0.25) << k;
        EXPECT_EQ (rig.engine->randoms[k].newValueRequest, k == 5) << k;
        EXPECT_FALSE (rig.engine->envelopes[k].retrigger); // " Voice Retrig" is "Always"
    }

    EngineRig::set (rig.params.voiceRetrig, 0.0);
    rig.block();
    rig.engine->noteOn (0, 72, 0.9);
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE (rig.engine->envelopes[k].retrigger) << k; // every slot, whatever its kind
    // Slot 2 was given kind 2 above, so one process call is enough for its envelope to consume the
    // flag.
    rig.engine->process();
    EXPECT_FALSE (rig.engine->envelopes[2].retrigger); // cleared by the running envelope
    EXPECT_EQ (rig.engine->envelopes[2].state, VelocityADSR::attackState);
}

TEST (ModulatorInputs, MidiCvReadsNotesAndBendRanges)
{
    EngineRig rig;
    rig.setKind (0, 3);
    EngineRig::set (rig.params.midiSource[0], 0.0);
    rig.notes.noteOn (1, 88, 1.0);
    rig.run (256);
    // This output is in octaves: 88 is 12 semitones above 76, giving 1.0 where notePitch holds
    // 0.1.
    EXPECT_NEAR (rig.outputs[0], 1.0, 1e-9);
    EXPECT_DOUBLE_EQ (rig.engine->midiControls[0].bendUp, 200.0 / 1200.0);
    EXPECT_DOUBLE_EQ (rig.engine->midiControls[0].bendDown, 1.0);

    EngineRig::set (rig.params.midiSource[0], 7.0);
    rig.block (1);
    rig.taps[0] = 0.42;
    rig.engine->process();
    EXPECT_EQ (rig.outputs[0], 0.42);
}

TEST (ModulatorInputs, SequencerAndRandomFollowTheHost)
{
    EngineRig rig;
    rig.setKind (0, 4);
    rig.setKind (1, 5);
    rig.run (4800); // the random rate's base ramps in first

    auto& t = rig.params.transport;
    // 9 quarter notes are 2.25 whole notes; the fraction 0.25 becomes 2 * 0.25 - 1 = -0.5.
    t.isPlaying = true;
    t.started = true;
    t.ppqPosition = 9.0;
    t.wholeNotePosition = 2.25;
    rig.block();
    // One cycle per bar by default: bar 2.25 -> phase -0.5 at the block start, then advancing.
    EXPECT_NEAR (rig.engine->sequencers[0].phase, -0.5 + 128 * rig.engine->sequencers[0].increment, 1e-9);
    EXPECT_NEAR (rig.engine->randoms[1].phase, -0.5 + 128 * rig.engine->randoms[1].increment, 1e-9);

    t.started = false;
    rig.engine->updateBlock();
    // The display holds a float, so the expected value is narrowed the same way to compare
    // exactly.
    EXPECT_EQ (rig.params.modulationDisplay.sequencerPhase[0], (float) rig.engine->sequencers[0].phaseOut);
}
