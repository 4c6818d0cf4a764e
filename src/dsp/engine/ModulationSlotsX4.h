#pragma once

#include "core/DSPCap.h"
#include "core/LinearSmoother.h"
#include "dsp/engine/DummyCap.h"
#include "dsp/engine/EnvelopeFollowerAR.h"
#include "dsp/engine/MetaKnobQuantize.h"
#include "dsp/engine/MidiCvControl.h"
#include "dsp/engine/MidiNoteListener.h"
#include "dsp/engine/MorphingClassicOsc.h"
#include "dsp/engine/ParamMirror.h"
#include "dsp/engine/PitchDetectionMod.h"
#include "dsp/engine/RandomGenerator.h"
#include "dsp/engine/ShapeSequencerSmooth.h"
#include "dsp/engine/VelocityADSR.h"

#include <array>

struct Params;
class NoteManager;

/** The voice's modulation engine: eight slots, each running one modulator kind or nothing, with
    cross-modulation between the slots, modulation of the modulators' own parameters, the oscillator
    sends and the note and controller state every modulator reads. Every modulator of every kind is
    embedded, so switching a slot's kind only redirects a pointer. Audio thread only, apart from
    construction, wire and prepare. */
class ModulationSlotsX4 : private DSPCap, public MidiNoteListener
{
public:
    static constexpr int numSlots = 8;
    static constexpr int numTaps = 6;

    enum Kind
    {
        off = -1,
        metaKnobKind = 0,
        followerKind = 1,
        envelopeKind = 2,
        midiCvKind = 3,
        sequencerKind = 4,
        randomKind = 5,
        oscillatorKind = 6,
        pitchKind = 7
    };

    /** The modulated modulator parameters, in the order the block update retargets them. */
    enum Family
    {
        randRate,
        oscCoarse,
        oscSend,
        oscPanSend,
        oscPhase,
        oscShape,
        seqRate,
        metaKnob,
        numFamilies
    };

    /** Reads no parameter yet; registers with the note manager that params points at, if any. */
    explicit ModulationSlotsX4 (Params* params);
    ~ModulationSlotsX4() override;

    ModulationSlotsX4 (const ModulationSlotsX4&) = delete;
    ModulationSlotsX4& operator= (const ModulationSlotsX4&) = delete;

    /** Binds every modulator input and the voice's arrays, then applies the slots' kinds. Call once,
        off the audio thread, before the first block. taps: main in L/R, side-chain L/R, output L/R;
        outputs and slotTypes: eight entries each, owned by the voice. */
    void wire (const std::array<const double*, numTaps>& taps, double* outputs, double* sendLeft, double* sendRight,
               int* slotTypes, NoteManager* noteManager);

    /** Host rate and block size; ends every ramp on its target. */
    void prepare (double sampleRate, int blockSize);

    /** Once per host block, before the first sample. */
    void updateBlock() noexcept;
    /** The kind switch of one slot. */
    void updateSlotType (int slot) noexcept;
    /** The next n calls of process follow one another with no note event and no block update between
        them (the voice's render range). Lets an oscillator whose inputs hold work out several samples at once;
        without it every sample is worked out on its own, with the same result. */
    void announceSamples (int n) noexcept
    {
        samplesAhead = n;
        dropHeldOutputs();
    }
    /** Once per host sample, after the voice wrote the input taps. Returns 0. */
    double process() noexcept override;
    /** Once per host block, after the last sample. */
    void updateMeters() noexcept;
    /** A slot on in this block reads the voice's output taps (valid after updateBlock). */
    bool readsVoiceOutput() const noexcept;

    void noteOn (int slot, int note, double velocity) override;
    void noteOff (int slot) override;
    void pitchWheel (int value) override;
    void modWheel (int value) override;
    void keyPressure (int slot, int value) override;
    void channelPressure (int value) override;
    void allNotesOff() override;

    Params* params = nullptr;
    int lastVoiceRetrig = 0;
    std::array<const double*, numTaps> inputTaps {};
    double* outputs = nullptr;
    double* sendLeft = nullptr;
    double* sendRight = nullptr;
    int* slotTypes = nullptr;

    LinearSmoother crossModAmount[numSlots][numSlots]; // [modulated][source]

    struct FamilyState
    {
        LinearSmoother amount[numSlots][numSlots]; // [modulated][source]
        LinearSmoother base[numSlots];             // unused by seqRate and metaKnob
        double result[numSlots] {};
    };
    FamilyState families[numFamilies];
    double metaKnobValue[numSlots] {}; // the raw knob, read by the meta knob with families[metaKnob].result

    DSPCap* activeModulator[numSlots] {};
    DummyCap dummyModulator;
    ShapeSequencerSmooth sequencers[numSlots];
    EnvelopeFollowerAR followers[numSlots];
    MetaKnobQuantize metaKnobs[numSlots];
    VelocityADSR envelopes[numSlots];
    MidiCvControl midiControls[numSlots];
    RandomGenerator randoms[numSlots];
    MorphingClassicOsc oscillators[numSlots];
    PitchDetectionMod pitchDetector;

    double sampleRate = 0.0;
    double envelopeTimeScale = 0.0;
    double gate = 0.0;
    double notePitch = 0.0;
    double velocity = 0.0;
    double pitchWheelValue = 0.0;
    double modWheelValue = 0.0;
    double aftertouch = 0.0;
    double controllerScale = 0.0;
    double pitchWheelScale = 0.0;

    /** The last pitch value in octaves from note 76; held while the detector gives no positive frequency. */
    double pitchValue = 0.0;

    /** Wiring done: the engine needs its pointers before any block. */
    bool isWired() const noexcept { return wired; }

    /** Times the pitch detector ran since construction (one per sample while any slot uses it). */
    long long pitchDetectorRuns = 0;

private:
    /** Block-rate copies of the parameters the engine and its modulators read. */
    struct SlotParams
    {
        const double* power = nullptr;
        const double* selected = nullptr;
        const double* crossMod[numSlots] {};
        const double* familyAmount[numFamilies][numSlots] {};
        const double* familyBase[numFamilies] {};
        const double* metaKnob = nullptr;
        const double* seqRetrig = nullptr;
        const double* randRetrig = nullptr;
    };

    void bindSlot (int k);
    void bindModulators (int k);
    double pitchValueNow() noexcept;
    double noteFrequency (int note) const noexcept;
    void updatePitchDisplay() noexcept;
    void retargetFamily (int family, int k) noexcept;
    void collectActiveAmounts() noexcept;
    void retargetBase (int family, int k) noexcept;
    double familySum (int family, int k, const double* modulated) noexcept;

    /** Per block, the sources whose amount can be non-zero in this block (ramping, or settled away from
        zero), in ascending order; an amount settled at zero adds nothing to a sum and multiplies by one. */
    struct ActiveSources
    {
        int count = numSlots;
        int source[numSlots] { 0, 1, 2, 3, 4, 5, 6, 7 };
    };
    ActiveSources crossSources[numSlots];
    ActiveSources familySources[numFamilies][numSlots];

    // When the mirror's values, the kinds and the ramps of the slots on all held since the last block, every
    // retarget of the next block is a repeat (it changes nothing) and the active sources stay what they were.
    bool retargetAll = true;     // after wiring and prepare: no block has set the targets yet
    bool kindsMoved = true;      // a slot's kind changed since the last collection
    bool amountsSettled = false; // at the last collection, no amount of a slot on was ramping

    /** Per block: slot k's modulated parameters hold for the whole block (no active amount, every base on its
        target), so the first sample's results stand for the rest. */
    void collectHeldFamilies() noexcept;
    bool familiesHeld[numSlots] {};
    bool firstSampleOfBlock = false;

    /** Kept with the kinds (after every kind change and every block): the slots on (the outputs of those off
        set to 0), the oscillator slots, and each slot's active cross sources split into those that are on
        (their factors apply) and those that are off with a ramp to step. */
    void collectSlotLists() noexcept;
    struct SlotList
    {
        int count = 0;
        int slot[numSlots] {};
    };
    SlotList onSlots, oscillatorSlots;
    ActiveSources crossOn[numSlots], crossOff[numSlots];

    /** Slot k's oscillator output when none is left from the samples worked out ahead: several more while its
        inputs hold, else this one. */
    double oscillatorValue (int k, int ahead) noexcept;
    int samplesAhead = 0; // process calls announced and not yet made
    struct HeldOutputs
    {
        double values[MorphingClassicOsc::maxHeld];
        int next = 0, count = 0;
    };
    HeldOutputs heldOscillator[numSlots];
    void dropHeldOutputs() noexcept;

    // The oscillators' coarse base / 60, kept while the base holds bit for bit (NaN: none yet).
    double coarseBaseHeld[numSlots], coarseBaseSixtieth[numSlots] {};

    ParamMirror mirror;
    SlotParams slotParams[numSlots];
    // The mirror's entries: the globals and every slot's power and kind first, then each slot's own.
    int sharedEntries = 0;
    struct EntryRange
    {
        int begin = 0, end = 0;
    };
    EntryRange slotEntries[numSlots];
    const double* voiceRetrig = nullptr;
    const double* wheelUp = nullptr;
    const double* wheelDown = nullptr;
    NoteManager* noteManager = nullptr;
    double lastDetectorValue = -1.0;
    bool wired = false;

    // Until wired, the voice's arrays are these.
    std::array<double, numSlots> ownOutputs {};
    std::array<int, numSlots> ownTypes {};
    double ownSendLeft = 0.0, ownSendRight = 0.0;
    static constexpr double zero = 0.0;
};
