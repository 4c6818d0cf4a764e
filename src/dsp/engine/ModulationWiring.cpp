// Construction, wiring, preparation and the note listener of the modulation engine.

#include "ModulationSlotsX4.h"

#include "dsp/engine/NoteManager.h"
#include "params/Params.h"
#include "params/VelaParam.h"

#include <cmath>
#include <limits>

namespace
{
// Bound entries per slot: kinds and cross-modulation (9), family amounts (64), family bases (6),
// modulator inputs (about 60); plus a few globals.
constexpr int mirrorCapacity = 8 * 160 + 16;
} // namespace

ModulationSlotsX4::ModulationSlotsX4 (Params* p)
    : params (p),
      mirror (mirrorCapacity)
{
    // Until wire runs, these pointers lead to members of this object, so they can be used before
    // the voice hands over its arrays.
    outputs = ownOutputs.data();
    slotTypes = ownTypes.data();
    sendLeft = &ownSendLeft;
    sendRight = &ownSendRight;
    inputTaps.fill (&zero);
    for (auto& m : activeModulator)
        m = &dummyModulator;
    // Value initialisation left the kinds at 0, which is metaKnobKind, so off (-1) has to be
    // written before the lists are collected.
    ownTypes.fill (off);
    // coarseBaseHeld has no initialiser in the class; this loop gives it its first value.
    for (int k = 0; k < numSlots; ++k)
        coarseBaseHeld[k] = coarseBaseSixtieth[k] = std::numeric_limits<double>::quiet_NaN();
    collectSlotLists();

    if (params != nullptr && params->noteManager != nullptr)
    {
        // Kept so that noteFrequency can read the manager's table and the destructor can
        // unregister from it.
        noteManager = params->noteManager;
        noteManager->addListener (this);
    }
}

ModulationSlotsX4::~ModulationSlotsX4()
{
    // wire may have replaced the manager, so this unregisters from the one held now, which would
    // otherwise keep a pointer to a destroyed listener.
    if (noteManager != nullptr)
        noteManager->removeListener (this);
}

double ModulationSlotsX4::noteFrequency (int note) const noexcept
{
    // Without a manager the pitch is equal-tempered around note 76: note 88 gives exp2 (1), twice
    // note76Frequency.
    if (noteManager == nullptr)
        return modulator::note76Frequency * std::exp2 ((note - 76) / 12.0);
    // The clamp keeps the index within 0 to 127, so a note of -3 reads entry 0.
    return noteManager->noteFrequency[(size_t) (note < 0 ? 0 : (note > 127 ? 127 : note))];
}

//==============================================================================
void ModulationSlotsX4::bindSlot (int k)
{
    auto& s = slotParams[k];
    auto& p = *params;
    // The diagonal points at the constant zero, so a slot has no cross-modulation from itself and
    // takes up seven mirror entries here, not eight.
    for (int j = 0; j < numSlots; ++j)
        s.crossMod[j] = j == k ? &zero : mirror.bind (p.crossMod[k][j]);

    // f indexes this list and familyAmount alike, so the list must keep the order of enum Family.
    const Params::ModMatrix* amounts[numFamilies] = { &p.randRateMod, &p.oscCoarseMod, &p.oscSendMod, &p.oscPanSendMod,
                                                       &p.oscPhaseMod, &p.oscShapeMod, &p.seqRateMod, &p.metaKnobMod };
    for (int f = 0; f < numFamilies; ++f)
        for (int j = 0; j < numSlots; ++j)
            s.familyAmount[f][j] = mirror.bind ((*amounts[f])[k][j]);

    s.familyBase[randRate] = mirror.bind (p.randRate[k]);
    s.familyBase[oscCoarse] = mirror.bind (p.oscCoarse[k]);
    s.familyBase[oscSend] = mirror.bind (p.oscSend[k]);
    s.familyBase[oscPanSend] = mirror.bind (p.oscPanSend[k]);
    s.familyBase[oscPhase] = mirror.bind (p.oscPhase[k]);
    s.familyBase[oscShape] = mirror.bind (p.oscShape[k]);
    // These two families have no base here: the sequencer reads its raw rate through seq.rate and
    // the meta knob reads metaKnobValue, each beside the family's result.
    s.familyBase[seqRate] = &zero;
    s.familyBase[metaKnob] = &zero;

    s.metaKnob = mirror.bind (p.metaKnob[k], -1.0, 1.0); // its range follows "Meta Polarity"
}

void ModulationSlotsX4::bindModulators (int k)
{
    auto& p = *params;
    auto& disp = p.modulationDisplay;
    auto* transport = &p.transport;

    auto& seq = sequencers[k];
    // The sequencer gets just the address of step 0 and reaches the rest from it, so no other bind
    // may come between these.
    const double* firstStep = mirror.bind (p.seqStep[k][0]);
    for (int i = 1; i < Params::numSeqSteps; ++i)
        mirror.bind (p.seqStep[k][i]); // contiguous after the first
    seq.steps = firstStep;
    seq.length = mirror.bind (p.seqLength[k]);
    seq.rate = mirror.bind (p.seqRate[k]);
    seq.shape = mirror.bind (p.seqShape[k]);
    seq.unipolar = mirror.bind (p.seqUnipolar[k]);
    seq.swing = mirror.bind (p.seqSwing[k]);
    seq.rateModulation = &families[seqRate].result[k];
    seq.tempoSync = mirror.bind (p.seqTempo[k]);
    // Bound in wire's first pass over the slots, which must therefore run before this method.
    seq.retrigger = slotParams[k].seqRetrig;
    seq.transport = transport;

    auto& fol = followers[k];
    // The pointers are copied, not followed, so wire must settle inputTaps before it binds the
    // modulators.
    for (int i = 0; i < numTaps; ++i)
        fol.taps[(size_t) i] = inputTaps[(size_t) i];
    fol.threshold = mirror.bind (p.followerThresh[k]);
    fol.source = mirror.bind (p.followerInput[k]);
    fol.attack = mirror.bind (p.followerAttack[k]);
    fol.release = mirror.bind (p.followerRelease[k]);
    // Points at the engine's member, so a rate set later by prepare reaches the follower without
    // another binding.
    fol.sampleRate = &sampleRate;
    fol.meter.setOutputs (&disp.followerLevel[k], &disp.followerClip[k]);

    auto& meta = metaKnobs[k];
    meta.knobValue = &metaKnobValue[k];
    meta.knobOffset = &families[metaKnob].result[k];
    meta.quantize = mirror.bind (p.metaQuantize[k]);
    meta.glide = mirror.bind (p.metaGlide[k]);
    meta.displayValue = &disp.metaKnob[k];

    auto& env = envelopes[k];
    // gate, velocity and the controller values are shared members: one write by a note method is
    // seen by the modulators of all eight slots.
    env.gate = &gate;
    env.attack = mirror.bind (p.envAttack[k]);
    env.decay = mirror.bind (p.envDecay[k]);
    env.sustain = mirror.bind (p.envSustain[k]);
    env.release = mirror.bind (p.envRelease[k]);
    env.timeScale = &envelopeTimeScale;
    env.velocity = &velocity;
    env.velocitySensitivity = mirror.bind (p.envVelSens[k]);

    auto& midi = midiControls[k];
    midi.source = mirror.bind (p.midiSource[k]);
    midi.glide = mirror.bind (p.midiGlide[k]);
    midi.notePitch = &notePitch;
    midi.velocity = &velocity;
    midi.pitchWheel = &pitchWheelValue;
    midi.modWheel = &modWheelValue;
    midi.aftertouch = &aftertouch;
    midi.sidechainLeft = inputTaps[2];
    midi.sidechainRight = inputTaps[3];
    midi.inputLeft = inputTaps[0];
    midi.inputRight = inputTaps[1];
    midi.wheelUpParam = wheelUp;
    midi.wheelDownParam = wheelDown;

    auto& rnd = randoms[k];
    // Points at the family's result, not at the parameter, so the generator sees the rate with its
    // modulation included. The oscillator's coarse, shape and phase below work the same way.
    rnd.rate = &families[randRate].result[k];
    rnd.glide = mirror.bind (p.randGlide[k]);
    rnd.rhythm = mirror.bind (p.randRhythm[k]);
    rnd.division = mirror.bind (p.randDivision[k]);
    rnd.quantize = mirror.bind (p.randQuantize[k]);
    rnd.range = mirror.bind (p.randRange[k]);
    rnd.subdivisionOut = &p.randCurrentDivision[k];
    rnd.unipolar = mirror.bind (p.randUnipolar[k]);
    rnd.tempoSync = mirror.bind (p.randTempo[k]);
    rnd.retrigger = slotParams[k].randRetrig;
    rnd.transport = transport;

    auto& osc = oscillators[k];
    osc.coarse = &families[oscCoarse].result[k];
    osc.fine = mirror.bind (p.oscFine[k]);
    osc.partial = mirror.bind (p.oscPartial[k]);
    osc.shape = &families[oscShape].result[k];
    osc.table = mirror.bind (p.oscTable[k]);
    osc.formant = mirror.bind (p.oscFormant[k]);
    osc.phaseControl = &families[oscPhase].result[k];
    osc.glide = mirror.bind (p.oscGlide[k]);
    osc.midi = mirror.bind (p.oscMidi[k]);
    osc.gate = &gate;
    osc.retriggerMode = mirror.bind (p.oscRetrigger[k]);
    osc.notePitch = &notePitch;
    osc.pitchWheel = &pitchWheelValue;
    osc.wheelUpParam = wheelUp;
    osc.wheelDownParam = wheelDown;
    osc.transport = transport;
    osc.baseFrequency = modulator::note76Frequency;
    // With pitchScale 5 this makes fine a value in cents: 1200 / 6000 * 5 is one octave.
    osc.fineScale = 1.0 / 6000.0;
    osc.pitchScale = 5.0;
    // Uses the 44100 Hz that wire has just set; the oscillator's prepare works it out again for
    // the host rate.
    osc.baseIncrement = 2.0 * modulator::note76Frequency / sampleRate;
}

void ModulationSlotsX4::wire (const std::array<const double*, numTaps>& taps, double* outs, double* left, double* right,
                              int* types, NoteManager* notes)
{
    jassert (params != nullptr && ! wired);
    wired = true;

    // A missing tap reads the constant zero, so the modulators get a valid pointer for each input.
    for (int i = 0; i < numTaps; ++i)
        inputTaps[(size_t) i] = taps[(size_t) i] != nullptr ? taps[(size_t) i] : &zero;
    outputs = outs != nullptr ? outs : ownOutputs.data();
    sendLeft = left != nullptr ? left : &ownSendLeft;
    sendRight = right != nullptr ? right : &ownSendRight;
    slotTypes = types != nullptr ? types : ownTypes.data();

    if (notes != nullptr && notes != noteManager)
    {
        // Leaves the old manager first, so that notes arrive from one manager and the destructor
        // has one to leave.
        if (noteManager != nullptr)
            noteManager->removeListener (this);
        noteManager = notes;
        noteManager->addListener (this);
    }

    lastVoiceRetrig = -1;
    retargetAll = kindsMoved = true;
    // Controller values of 0 to 127 become 0 to 1.
    controllerScale = 1.0 / 127.0;
    pitchWheelScale = 1.0 / 8192.0;
    // Overwrites any earlier rate, so prepare has to follow wire for the host rate to hold.
    sampleRate = 44100.0;
    envelopeTimeScale = 5.0;

    auto& p = *params;
    voiceRetrig = mirror.bind (p.voiceRetrig);
    wheelUp = mirror.bind (p.wheelUp);
    wheelDown = mirror.bind (p.wheelDown);

    pitchDetector.taps = { inputTaps[0], inputTaps[1], inputTaps[2], inputTaps[3] };
    pitchDetector.source = mirror.bind (p.pitchDetectorInput);
    pitchDetector.glide = mirror.bind (p.pitchDetectorGlide);
    pitchDetector.rangeParameter = mirror.bind (p.pitchDetectorRange);
    pitchDetector.frequencyDisplay = &p.pitchDetectorDisplay.frequency;
    pitchDetector.meter.setOutputs (&p.modulationDisplay.pitchLevel, &p.modulationDisplay.pitchClip);
    pitchDetector.lastRange = -1;
    pitchDetector.range = 1;
    pitchDetector.applyRange();

    // The entries every slot reads whether on or off (power, kind, and the retrigger switches a note reads
    // for every slot) first: a block reads them to learn which slots are on, then copies only the entries
    // of those slots.
    for (int k = 0; k < numSlots; ++k)
    {
        auto& s = slotParams[k];
        s.power = mirror.bind (p.modPower[k]);
        s.selected = mirror.bind (p.selectedModulator[k]);
        s.seqRetrig = mirror.bind (p.seqRetrig[k]);
        s.randRetrig = mirror.bind (p.randRetrig[k]);
    }
    // Marks the end of the shared block: six globals and four entries for each of eight slots, 38
    // when each bind adds one.
    sharedEntries = mirror.size();
    for (int k = 0; k < numSlots; ++k)
    {
        // begin is inclusive and end exclusive, so both bind calls must stay between the two reads
        // of size.
        slotEntries[k].begin = mirror.size();
        bindSlot (k);
        bindModulators (k);
        slotEntries[k].end = mirror.size();
    }

    for (int k = 0; k < numSlots; ++k)
    {
        // Runs after all binding, since choosing a kind may bring a modulator into use. Each slot
        // is put back to off, with the dummy modulator, before its kind is applied.
        outputs[k] = 0.0;
        slotTypes[k] = off;
        activeModulator[k] = &dummyModulator;
        for (auto& f : families)
            f.result[k] = 0.0;
        metaKnobValue[k] = 0.0;
        updateSlotType (k);
    }
    // The lists depend on the kinds, so they are rebuilt once all eight are known.
    collectSlotLists();
}

void ModulationSlotsX4::prepare (double newSampleRate, int blockSize)
{
    sampleRate = newSampleRate;
    envelopeTimeScale = 5.0;

    for (int k = 0; k < numSlots; ++k)
    {
        // Prepares the modulators of all kinds, including those not selected, because a later kind
        // switch only redirects a pointer.
        sequencers[k].prepare (newSampleRate);
        followers[k].prepare (newSampleRate, blockSize);
        metaKnobs[k].prepare (newSampleRate);
        envelopes[k].prepare (newSampleRate);
        midiControls[k].prepare (newSampleRate);
        randoms[k].prepare (newSampleRate);
        oscillators[k].prepare (newSampleRate);
    }
    pitchDetector.prepare (newSampleRate, blockSize);

    // The ramps below are reset, so the next block must set their targets even if no parameter
    // moved.
    retargetAll = true;
    // Samples worked out ahead belong to the old rate and must not be played after the change.
    samplesAhead = 0;
    dropHeldOutputs();
    for (bool& held : familiesHeld)
        held = false;
    // Ramps last 50 ms: 2400 steps at 48000 Hz.
    const int steps = (int) (0.05 * newSampleRate);
    for (auto& row : crossModAmount)
        for (auto& s : row)
            s.setRampLength (steps);
    for (auto& f : families)
    {
        for (auto& row : f.amount)
            for (auto& s : row)
                s.setRampLength (steps);
        for (auto& s : f.base)
            s.setRampLength (steps);
    }
}

//==============================================================================
void ModulationSlotsX4::noteOn (int, int note, double noteVelocity)
{
    gate = 1.0;
    // A tenth of the distance from note 76 in octaves: a note at twice its frequency gives 0.1.
    // Taking the ratio of two table entries lets this follow the manager's tuning.
    notePitch = std::log2 (noteFrequency (note) / noteFrequency (76)) / 10.0;
    velocity = noteVelocity;

    // The parameter pointers below are null until wire has run; the note state above is still
    // recorded.
    if (! wired)
        return;
    // The gate stays at 1 when notes overlap, so it cannot tell the envelopes of a new note; with
    // voiceRetrig at 0 this flag does.
    const bool legato = *voiceRetrig == 0.0;
    for (int k = 0; k < numSlots; ++k)
    {
        if (*slotParams[k].seqRetrig == 1.0)
            sequencers[k].retriggerNow();
        if (*slotParams[k].randRetrig == 1.0)
            randoms[k].retriggerNow();
        if (legato)
            envelopes[k].retrigger = true;
    }
}

// Drops the gate whichever slot is released. notePitch and velocity keep the last note's values
// for modulators that are still releasing.
void ModulationSlotsX4::noteOff (int) { gate = 0.0; }

// Once wired, 0 gives -1, 8192 gives 0 and 16383 just under 1.
void ModulationSlotsX4::pitchWheel (int value) { pitchWheelValue = value * pitchWheelScale - 1.0; }

void ModulationSlotsX4::modWheel (int value) { modWheelValue = value * controllerScale; }

// Key and channel pressure share one value, so the latest message of either kind wins.
void ModulationSlotsX4::keyPressure (int, int value) { aftertouch = value * controllerScale; }

void ModulationSlotsX4::channelPressure (int value) { aftertouch = value * controllerScale; }

void ModulationSlotsX4::allNotesOff() { gate = 0.0; }
