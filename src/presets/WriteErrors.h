#pragma once

#include "core/TypedBroadcaster.h"

#include <juce_core/juce_core.h>

#include <vector>

/** A file the plug-in could not write, said in the musician's words: what failed, the name they know
    it by (a preset's name, shown in quotes) and the file's name, e.g.
    Could not save the preset "Bass Sweep" (Bass Sweep.preset). */
struct WriteFailure
{
    juce::File file;       // the file it concerns: a later successful write of it clears the record
    juce::String what;     // "Could not save the preset"
    juce::String name;     // may be empty
    juce::String detail;   // for the log only (an exception's text)
    juce::String presetId; // a preset save's: only a write of that preset clears it, whatever its file

    bool isEmpty() const { return what.isEmpty(); }
    /** Whether a write of this file, for this preset (empty: none), settles the failure. */
    bool settledBy (const juce::File& written, const juce::String& writtenPresetId) const
    {
        return presetId.isNotEmpty() ? presetId == writtenPresetId : file == written;
    }

    /** what, "name" when there is one, and (fileName): the line the editor shows. */
    static juce::String compose (const juce::String& what, const juce::String& name, const juce::String& fileName);
    juce::String message() const { return compose (what, name, file.getFileName()); }
    /** The message followed by the full path and the detail. */
    juce::String logLine() const;

    static WriteFailure presetNotSaved (const juce::String& presetName, const juce::File& file,
                                        const juce::String& presetId = {});
    static WriteFailure presetNotDeleted (const juce::File& file);
    static WriteFailure favouritesNotSaved (const juce::File& file);
    static WriteFailure pinnedTagsNotSaved (const juce::File& file);
    static WriteFailure preferencesNotSaved (const juce::File& file);
    static WriteFailure presetsNotExported (const juce::File& archive);
    static WriteFailure nothingToExport (const juce::File& archive);
    /** A start-up file read in part whose copy aside could not be made: it is left as it is. */
    static WriteFailure notKeptAside (const juce::File& file);
};

/** The failed writes of the process that still stand, the latest of each file, each kept until it is
    dismissed or its file is written successfully; the latest of them is the one shown. Shared through
    juce::SharedResourcePointer by the preset list, the default preferences and every editor. Reports come
    from the pool threads; changeBroadcaster tells the message thread. */
class WriteErrorRecord
{
public:
    struct Entry
    {
        WriteFailure failure; // empty when there is none
        int serial = 0;       // grows with every reported failure
    };

    /** Failures kept at most; beyond that the oldest is forgotten. */
    static constexpr size_t maxStanding = 64;

    /** Logs the failure and makes it the current one (replacing one of the same file). */
    void reportFailure (const WriteFailure& failure);
    /** A file was written (or removed) as asked, for a preset when presetId is given: the failure it
        settles is cleared, no other. */
    void reportSuccess (const juce::File& file, const juce::String& presetId = {});
    /** Clears the failure the user saw (by its serial); the others stand. */
    void dismiss (int serial);

    /** The latest failure that still stands; empty when none does. */
    Entry current() const;

    TypedBroadcaster<void> changeBroadcaster;

private:
    mutable juce::CriticalSection lock;
    std::vector<Entry> standing; // oldest first, one per file
    int lastSerial = 0;
};

/** Report into the shared record from a pool thread; whoever queued the job holds the record. */
namespace writeErrors
{
void reportFailure (const WriteFailure& failure);
void reportSuccess (const juce::File& file);
} // namespace writeErrors
