#pragma once

#include "core/TypedBroadcaster.h"

#include <juce_core/juce_core.h>

/** A file the plug-in could not write, said in the musician's words: what failed, the name they know
    it by (a preset's name, shown in quotes) and the file's name, e.g.
    Could not save the preset "Bass Sweep" (Bass Sweep.preset). */
struct WriteFailure
{
    juce::File file;     // the file it concerns: a later successful write of it clears the record
    juce::String what;   // "Could not save the preset"
    juce::String name;   // may be empty
    juce::String detail; // for the log only (an exception's text)

    bool isEmpty() const { return what.isEmpty(); }

    /** what, "name" when there is one, and (fileName): the line the editor shows. */
    static juce::String compose (const juce::String& what, const juce::String& name, const juce::String& fileName);
    juce::String message() const { return compose (what, name, file.getFileName()); }
    /** The message followed by the full path and the detail. */
    juce::String logLine() const;

    static WriteFailure presetNotSaved (const juce::String& presetName, const juce::File& file);
    static WriteFailure presetNotDeleted (const juce::File& file);
    static WriteFailure favouritesNotSaved (const juce::File& file);
    static WriteFailure pinnedTagsNotSaved (const juce::File& file);
    static WriteFailure preferencesNotSaved (const juce::File& file);
    static WriteFailure presetsNotExported (const juce::File& archive);
    static WriteFailure nothingToExport (const juce::File& archive);
    /** A start-up file read in part whose copy aside could not be made: it is left as it is. */
    static WriteFailure notKeptAside (const juce::File& file);
};

/** The last write of the process that failed, kept until it is dismissed or its file is written
    successfully. Shared through juce::SharedResourcePointer by the preset list, the default preferences
    and every editor. Reports come from the pool threads; changeBroadcaster tells the message thread. */
class WriteErrorRecord
{
public:
    struct Entry
    {
        WriteFailure failure; // empty when there is none
        int serial = 0;       // grows with every reported failure
    };

    /** Logs the failure and makes it the current one. */
    void reportFailure (const WriteFailure& failure);
    /** A file was written (or removed) as asked: a failure recorded for it is cleared. */
    void reportSuccess (const juce::File& file);
    /** Clears the failure the user saw, unless a newer one has come since. */
    void dismiss (int serial);

    Entry current() const;

    TypedBroadcaster<void> changeBroadcaster;

private:
    mutable juce::CriticalSection lock;
    Entry entry;
};

/** Report into the shared record from a pool thread; whoever queued the job holds the record. */
namespace writeErrors
{
void reportFailure (const WriteFailure& failure);
void reportSuccess (const juce::File& file);
} // namespace writeErrors
