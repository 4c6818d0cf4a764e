#pragma once

#include "core/SynthMessenger.h"
#include "dsp/engine/NoteManager.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <unordered_set>

struct Params;
class MidiCCManager;

/** Tells listeners (the editor's MIDI indicator) about every incoming MIDI message, on the audio thread. */
class MidiEventMessenger
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void midiEventReceived (const juce::MidiMessage& message) = 0;
    };

    virtual ~MidiEventMessenger() = default;

protected:
    std::unordered_set<Listener*> midiEventListeners;
};

/** The one sound of the synthesiser: every note on every channel. */
class noSound : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};

/** The processor's synthesiser: the MIDI side of the plug-in. Its single FilterVoice renders the whole
    effect; notes, pedal, wheels and pressure go to one monophonic NoteManager, controllers to the
    MIDI-learn table, note numbers to the preset note assignment. */
class FilterSynth : public juce::Synthesiser,
                    public SynthMessenger,
                    public MidiEventMessenger
{
public:
    FilterSynth (MidiCCManager* midiMap, Params* params);
    ~FilterSynth() override;

    void noteOn (int midiChannel, int midiNoteNumber, float velocity) override;
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;
    void allNotesOff (int midiChannel, bool allowTailOff) override;
    void handlePitchWheel (int midiChannel, int wheelValue) override;
    void handleController (int midiChannel, int controllerNumber, int controllerValue) override;
    void handleAftertouch (int midiChannel, int midiNoteNumber, int aftertouchValue) override;
    void handleChannelPressure (int midiChannel, int channelPressureValue) override;
    void handleSustainPedal (int midiChannel, bool isDown) override;
    void handleProgramChange (int midiChannel, int programNumber) override;
    void handleMidiEvent (const juce::MidiMessage& message) override;

    // SynthMessenger
    void filterTypeChanged (int slot, double value) override;
    void pitchDetectorRangeChanged (double value) override;
    void resetNotes() override;

    /** Refills the 128 note frequencies under the synthesiser lock; null ratios mean equal temperament. */
    void setTuning (const double* ratios, double rootFrequency);

    /** Listener registration takes the synthesiser lock so it never overlaps the audio thread's notification. */
    void addMidiEventListener (MidiEventMessenger::Listener* l);
    void removeMidiEventListener (MidiEventMessenger::Listener* l);

    NoteManager& getNoteManager() noexcept { return notes; }
    /** The recursive lock the render call holds for a whole block. */
    const juce::CriticalSection& getRenderLock() const noexcept { return lock; }

private:
    MidiCCManager* midiMap = nullptr;
    Params* params = nullptr;
    NoteManager notes;

    JUCE_DECLARE_NON_COPYABLE (FilterSynth)
};
