#pragma once

/** Receives the note state changes of the synthesiser's note manager (on the audio thread). */
class MidiNoteListener
{
public:
    virtual ~MidiNoteListener() = default;
    virtual void noteOn (int slot, int note, double velocity) = 0;
    virtual void noteOff (int slot) = 0;
    virtual void pitchWheel (int value) = 0;
    virtual void modWheel (int value) = 0;
    virtual void keyPressure (int slot, int value) = 0;
    virtual void channelPressure (int value) = 0;
    virtual void allNotesOff() = 0;
};
