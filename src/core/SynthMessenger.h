#pragma once

/** What parameters tell the synthesiser when their value changes. The synthesiser implements it;
    every call runs on the thread that set the parameter and must not block. */
class SynthMessenger
{
public:
    virtual ~SynthMessenger() = default;

    /** A filter slot's type parameter changed; the synthesiser re-reads its value. */
    virtual void filterTypeChanged (int slot, double value) = 0;
    /** The pitch detector's range parameter changed; the synthesiser re-reads its value. */
    virtual void pitchDetectorRangeChanged (double value) = 0;
    /** Resets every note and voice. */
    virtual void resetNotes() = 0;
};
