#pragma once

#include "TypedBroadcaster.h"

#include <juce_core/juce_core.h>

#include <array>

/** A scale in cents and its mapping onto the 128 MIDI notes around a root note. */
struct TuningScale
{
    static constexpr int maxDegrees = 128;
    static constexpr int numNotes = 128;

    /** 12-note equal temperament, root note 69 at 440 Hz. */
    void setChromatic();

    /** Maps the degrees onto the keyboard (every key plays the degree nearest to its 12-equal
        position) and fills ratios around rootNote, which is limited to 0..127. */
    void rebuildNoteTable (int newRootNote);

    int parseState = 0;
    juce::String name;
    juce::String description;
    int stepCount = 0;
    std::array<double, maxDegrees> cents {};
    int parsedCount = 0;
    int rootNote = 69;
    double rootFrequency = 440.0;
    std::array<double, numNotes> ratios {};
};

/** What the tuning shows and saves, copied together under its lock. */
struct TuningSnapshot
{
    juce::String name;
    juce::String description;
    int rootNote = 69;
    double rootFrequency = 440.0;
    std::array<double, TuningScale::numNotes> ratios {};
};

/** The instance's tuning: note n sounds at rootFrequency * activeRatios[n]. A base of the processor,
    which pushes the table to the synthesiser in retune(). Changed on the message thread or on the
    host's thread (a state restore) while the editor reads it: every reader goes through the getters,
    which copy under a short spin lock, and changes are serialised by changeLock. The audio thread
    never reads it (the synthesiser keeps its own copy of the note frequencies). */
class Microtuning
{
public:
    Microtuning();
    virtual ~Microtuning();

    /** (log2 (frequency / f(referenceNote)) / rangeOctaves + 1) / 2. */
    virtual double normalisedFromFrequency (int referenceNote, double frequency, double rangeOctaves);
    /** 2^((2 normalised - 1) rangeOctaves) * f(referenceNote). */
    virtual double frequencyFromNormalised (int referenceNote, double normalised, double rangeOctaves);
    /** normalisedFromFrequency of f(note). */
    virtual double normalisedFromNote (int note, int referenceNote, double rangeOctaves);
    /** Pushes the table to the synthesiser. Runs with changeLock held when a change calls it; a call
        from elsewhere should take changeLock too, so pushes arrive in the order of the changes. */
    virtual void retune() = 0;

    /** The tuned frequency of a note; the note is limited to 0..127. */
    double frequencyOfNote (int note) const noexcept;

    juce::String getScaleName() const;
    juce::String getScaleDescription() const;
    int getRootNote() const noexcept;
    double getRootFrequency() const noexcept;
    /** Name, description, root note, root frequency and the 128 ratios of one moment. */
    TuningSnapshot getSnapshot() const;
    /** A copy of the scale record (its degrees as mapped onto the keys, its root and its table). */
    TuningScale getScale() const;

    /** Reads a Scala (.scl) file and maps it around rootNote. Returns false, leaving the tuning
        unchanged, when the file is refused; publishes the new tuning otherwise. A scale without
        degrees, or whose period rounds to no key, plays every note at the root frequency. */
    bool loadScalaFile (const juce::File& file, int rootNote);

    /** Parses Scala text into scale (name untouched); false when the text is refused. A degree
        without a number read as a ratio is minus infinity cents, which no key is ever nearer to;
        as the last degree, the period, it leaves no period and the text is refused. */
    static bool parseScala (const juce::String& text, TuningScale& scale);

    /** Back to 12-note equal temperament at 440 Hz, root note 69; publishes. */
    void resetToChromatic();
    /** Re-maps the current scale around a new root note (0..127); publishes. */
    void setRootNote (int newRootNote);
    /** Stores a new root frequency (finite, above 0); publishes. */
    void setRootFrequency (double hz);

    /** What a host state restore writes: name and description (copied into the scale record), the
        root note (limited to 0..127), the root frequency and, when given, the 128 ratios, which
        become the active table; the degrees stay. Then retunes and sends the broadcaster. */
    void restoreState (const juce::String& newName, const juce::String& newDescription, int rootNote, double rootFrequency,
                       const std::array<double, TuningScale::numNotes>* ratios);

    TypedBroadcaster<void> tuningBroadcaster;

    /** Scala files larger than this are refused unread. */
    static constexpr juce::int64 maxScalaFileBytes = 1 << 20;

protected:
    /** Held across every change and its retune (recursive). Never taken on the audio thread. */
    juce::CriticalSection changeLock;

private:
    /** Makes next the scale in use with the given name and description, retunes and sends the
        broadcaster. Called with changeLock held. */
    void publish (TuningScale next, juce::String newName, juce::String newDescription);

    // Written only with changeLock and publishedLock both held; read under publishedLock (or
    // changeLock, by the writers themselves).
    mutable juce::SpinLock publishedLock;
    juce::String name;
    juce::String description;
    const double* activeRatios = nullptr; // scale.ratios from construction on
    TuningScale scale;

    JUCE_DECLARE_NON_COPYABLE (Microtuning)
};
