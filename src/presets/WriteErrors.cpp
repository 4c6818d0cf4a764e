/*
 * Words write failures for the editor and the log, and keeps those still unresolved in a list
 * ordered by age. The factory functions build a WriteFailure; reportFailure adds it to the list,
 * and a matching success or a dismissal takes it out. Each of these changes the list under the
 * lock and signals changeBroadcaster after releasing it, whereupon a listener can fetch the newest
 * entry with current(). The free functions at the end reach the same record through
 * juce::SharedResourcePointer.
 */
#include "presets/WriteErrors.h"

#include <algorithm>

namespace
{
WriteFailure failure (const juce::File& file, const juce::String& what, const juce::String& name = {})
{
    return { file, what, name, {}, {} };
}
} // namespace

// Without a name the quoted part is left out, as in: Could not delete the preset (Bass.preset).
juce::String WriteFailure::compose (const juce::String& what, const juce::String& name, const juce::String& fileName)
{
    auto text = what;
    if (name.isNotEmpty())
        text << " \"" << name << "\"";
    return text << " (" << fileName << ")";
}

juce::String WriteFailure::logLine() const
{
    auto line = message() + ": " + file.getFullPathName();
    if (detail.isNotEmpty())
        line << " (" << detail << ")";
    return line;
}

// A non-empty id makes settledBy compare ids instead of files, so saving the same preset under
// another file name still clears the failure.
WriteFailure WriteFailure::presetNotSaved (const juce::String& presetName, const juce::File& file,
                                           const juce::String& presetId)
{
    auto f = failure (file, "Could not save the preset", presetName);
    f.presetId = presetId;
    return f;
}

WriteFailure WriteFailure::presetNotDeleted (const juce::File& file)
{
    return failure (file, "Could not delete the preset");
}

WriteFailure WriteFailure::favouritesNotSaved (const juce::File& file)
{
    return failure (file, "Could not save your favourites");
}

WriteFailure WriteFailure::pinnedTagsNotSaved (const juce::File& file)
{
    return failure (file, "Could not save your pinned tags");
}

WriteFailure WriteFailure::preferencesNotSaved (const juce::File& file)
{
    return failure (file, "Could not save the preferences");
}

WriteFailure WriteFailure::presetsNotExported (const juce::File& archive)
{
    return failure (archive, "Could not export the presets");
}

WriteFailure WriteFailure::nothingToExport (const juce::File& archive)
{
    return failure (archive, "No presets left to export");
}

WriteFailure WriteFailure::notKeptAside (const juce::File& file)
{
    auto f = failure (file, "Could not back up the file, so it is kept unchanged");
    f.detail = "no copy as " + file.getFileName() + ".bak; the file is left unchanged until one can be made";
    return f;
}

//==============================================================================
namespace
{
// remove_if keeps the order of the surviving entries, which the oldest-first rule of standing
// depends on. The result must be taken before erase, because erase invalidates the iterator end.
template <typename Which>
bool eraseWhere (std::vector<WriteErrorRecord::Entry>& entries, Which which)
{
    const auto end = std::remove_if (entries.begin(), entries.end(), which);
    const bool any = end != entries.end();
    entries.erase (end, entries.end());
    return any;
}
} // namespace

void WriteErrorRecord::reportFailure (const WriteFailure& failure)
{
    juce::Logger::writeToLog (failure.logLine());
    {
        const juce::ScopedLock sl (lock);
        // Dropping the superseded entry before checking the limit spares the others: with 64
        // standing, a repeated failure leaves 63 and evicts nothing, whereas a new one pushes out
        // the oldest.
        eraseWhere (standing, [&] (const Entry& e) { return e.failure.settledBy (failure.file, failure.presetId); });
        if (standing.size() >= maxStanding)
            standing.erase (standing.begin());
        standing.push_back ({ failure, ++lastSerial });
    }
    changeBroadcaster.sendUpdateAsync();
}

// Successful writes that settle nothing return early, so ordinary saves cause no update messages.
void WriteErrorRecord::reportSuccess (const juce::File& file, const juce::String& presetId)
{
    {
        const juce::ScopedLock sl (lock);
        if (! eraseWhere (standing, [&] (const Entry& e) { return e.failure.settledBy (file, presetId); }))
            return;
    }
    changeBroadcaster.sendUpdateAsync();
}

// If a newer failure has replaced the one on display, the old serial matches nothing and the newer
// one stays. Serials start at 1, so the 0 of an empty Entry matches none.
void WriteErrorRecord::dismiss (int serial)
{
    {
        const juce::ScopedLock sl (lock);
        if (! eraseWhere (standing, [serial] (const Entry& e) { return e.serial == serial; }))
            return;
    }
    changeBroadcaster.sendUpdateAsync();
}

WriteErrorRecord::Entry WriteErrorRecord::current() const
{
    const juce::ScopedLock sl (lock);
    return standing.empty() ? Entry {} : standing.back();
}

//==============================================================================
namespace writeErrors
{
void reportFailure (const WriteFailure& failure)
{
    // The pointer lives only for this statement. Unless someone else holds the record, it would be
    // created here and destroyed at once, losing the failure.
    juce::SharedResourcePointer<WriteErrorRecord>()->reportFailure (failure);
}

void reportSuccess (const juce::File& file)
{
    // Passes no preset id, so it clears only failures recorded without one.
    juce::SharedResourcePointer<WriteErrorRecord>()->reportSuccess (file);
}
} // namespace writeErrors
