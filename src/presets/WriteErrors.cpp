#include "presets/WriteErrors.h"

namespace
{
WriteFailure failure (const juce::File& file, const juce::String& what, const juce::String& name = {})
{
    return { file, what, name, {} };
}
} // namespace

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

WriteFailure WriteFailure::presetNotSaved (const juce::String& presetName, const juce::File& file)
{
    return failure (file, "Could not save the preset", presetName);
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
void WriteErrorRecord::reportFailure (const WriteFailure& failure)
{
    juce::Logger::writeToLog (failure.logLine());
    {
        const juce::ScopedLock sl (lock);
        entry.failure = failure;
        ++entry.serial;
    }
    changeBroadcaster.sendUpdateAsync();
}

void WriteErrorRecord::reportSuccess (const juce::File& file)
{
    {
        const juce::ScopedLock sl (lock);
        if (entry.failure.isEmpty() || entry.failure.file != file)
            return;
        entry.failure = {};
    }
    changeBroadcaster.sendUpdateAsync();
}

void WriteErrorRecord::dismiss (int serial)
{
    {
        const juce::ScopedLock sl (lock);
        if (entry.failure.isEmpty() || entry.serial != serial)
            return;
        entry.failure = {};
    }
    changeBroadcaster.sendUpdateAsync();
}

WriteErrorRecord::Entry WriteErrorRecord::current() const
{
    const juce::ScopedLock sl (lock);
    return entry;
}

//==============================================================================
namespace writeErrors
{
void reportFailure (const WriteFailure& failure)
{
    juce::SharedResourcePointer<WriteErrorRecord>()->reportFailure (failure);
}

void reportSuccess (const juce::File& file)
{
    juce::SharedResourcePointer<WriteErrorRecord>()->reportSuccess (file);
}
} // namespace writeErrors
