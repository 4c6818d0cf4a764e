#pragma once

#include "dsp/engine/MidiNoteListener.h"
#include "dsp/filters/LookupTables.h"

#include <array>
#include <vector>

/** The one monophonic note slot. */
struct NoteSlot
{
    int note = 60;
    double gate = 0.0;
};

/** Monophonic note state with last-note priority, falling back to the latest key still held,
    sustain pedal handling and the tuned frequency of every MIDI note. Runs on the audio thread. */
class NoteManager
{
public:
    /** Keys remembered at once; beyond this the oldest entry is dropped so the audio thread never allocates. */
    static constexpr int maxStackedKeys = 256;

    NoteManager();

    /** Slot to note 60 with gate 0, pedal up, stacks emptied, wheel centred; listeners get allNotesOff. */
    void reset();

    void noteOn (int channel, int note, double velocity);
    void noteOff (int channel, int note);
    /** Release of every note (all-notes-off with tail-off). */
    void releaseAll();
    void setSustain (int channel, bool down);
    void pitchWheel (int channel, int value);
    void modWheel (int channel, int value);
    void keyPressure (int channel, int note, int value);
    void channelPressure (int channel, int value);

    /** Refills the note frequencies: equal temperament at 440 Hz without a table, else table[n] x root. */
    void setTuning (const double* ratios, double rootFrequency);

    bool channelMatches (int channel) const noexcept { return midiChannel == -1 || midiChannel == channel; }

    void addListener (MidiNoteListener* l);
    void removeListener (MidiNoteListener* l);

    int mode = 1; // 1 "Always", 2 "Legato"; only the listeners treat them differently
    bool sustainDown = false;
    int midiChannel = -1;
    int pitchWheelValue = 8192;
    std::array<double, 128> noteFrequency {};
    NoteSlot slot;

    const std::vector<int>& heldKeys() const noexcept { return noteStack; }

private:
    template <typename Fn>
    void forEachListener (Fn&& fn)
    {
        for (auto* l : listeners)
            fn (*l);
    }

    static void pushBounded (std::vector<int>& v, int key);

    std::vector<int> sustainedKeys;
    std::vector<int> noteStack;
    std::vector<double> velocityStack;
    std::vector<MidiNoteListener*> listeners;
    TableRef exp2Table;
};
