#include "presets/PresetJobs.h"

#include "presets/InitPresets.h"
#include "presets/PresetFiles.h"
#include "presets/VelaPresetList.h"

#include <memory>
#include <stdexcept>

namespace
{
// A file whose copy cannot be made owes it: the list's saves leave the file as it is until a copy succeeds.
// bytesRead: what the reader took from the file; none when it could not take it.
void keepAside (VelaPresetList& list, const juce::File& file, PresetFiles::PendingKeepAside& keptAside,
                const juce::MemoryBlock* bytesRead)
{
    if (! keptAside.keepAside (file, bytesRead))
        list.reportWriteError (WriteFailure::notKeptAside (file));
}

// Reading jobs (the scan, imports, exports) end early when the list closes; writes queued behind them run.
bool stopping (const juce::ThreadPoolJob& job, const VelaPresetList& list)
{
    return job.shouldExit() || list.isClosing();
}

// The first name a new file for the preset would take.
juce::File firstFileFor (const VelaPresetList& list, const std::string& name)
{
    return list.presetsFolder.getChildFile (PresetFiles::legalStem (juce::String::fromUTF8 (name.data(), static_cast<int> (name.size())))
                                            + ".preset");
}

// The file a preset has, or else the one a new save of it would take: for messages only.
juce::File fileOfPreset (const VelaPresetList& list, const std::string& id, const std::string& name)
{
    const auto path = list.getPresetPath (id);
    if (! path.empty())
        return PresetFiles::fileFromPath (path);
    return firstFileFor (list, name);
}

// Whether the file holds the preset of that id, as the scan would read it. A file deleted or replaced
// outside the plug-in (a file manager, another instance on the same folder) no longer does.
bool holdsPreset (const juce::File& file, const std::string& id)
{
    std::string text;
    if (! file.existsAsFile() || ! PresetFiles::loadBoundedUtf8 (file, PresetFiles::maxPresetTextBytes, text)
        || ! looksLikePresetText (text))
        return false;
    const auto preset = readPresetText (text);
    return ! preset->corrupt && preset->id == id;
}

enum class Removal
{
    removed,
    failed,
    notThere // gone, outside the presets folder, or holding another preset: left alone
};

// Removes a preset's own file: an entry of the presets folder (a link is moved, never its target) that
// still holds the preset.
Removal removePresetFile (VelaPresetList& list, const juce::File& file, const std::string& id)
{
    if (! file.existsAsFile())
        return Removal::notThere;

    const auto folder = PresetFiles::resolvedPath (list.presetsFolder);
    const auto parent = PresetFiles::resolvedPath (file.getParentDirectory());
    if (folder.isEmpty() || (parent != folder && ! PresetFiles::isInsideResolvedFolder (parent, folder)))
        return Removal::notThere;

    if (! holdsPreset (file, id))
        return Removal::notThere;
    return PresetFiles::moveToTrash (file, list.presetsFolder) ? Removal::removed : Removal::failed;
}

void reportRemoval (VelaPresetList& list, Removal removal, const juce::File& file)
{
    if (removal == Removal::removed)
        list.reportWriteSuccess (file);
    else if (removal == Removal::failed)
        list.reportWriteError (WriteFailure::presetNotDeleted (file));
}
} // namespace

//==============================================================================
InitVelaPresetListJob::InitVelaPresetListJob (VelaPresetList& l, const juce::File& folder)
    : juce::ThreadPoolJob ("Init VelaPreset List"), list (l), presetsFolder (folder)
{
}

// Both files are read before their lock is taken, so the filter update on the message thread never waits for the disk.
// A file that is refused, or read only in part, is kept aside: the next save replaces it, once the copy is made.
void InitVelaPresetListJob::loadPinnedTags()
{
    const auto& file = list.pinnedTagsFile;
    std::string text;
    juce::MemoryBlock bytes;
    bool whole = true;
    if (! PresetFiles::loadBoundedUtf8 (file, PresetFiles::maxPresetTextBytes, text, whole, bytes))
    {
        if (file.existsAsFile())
            keepAside (list, file, list.pinnedTagsKeptAside, nullptr);
        return;
    }
    if (! whole)
        keepAside (list, file, list.pinnedTagsKeptAside, &bytes); // the text stopped at a zero: what follows it is not in the tags
    if (text.empty())
        return;

    try
    {
        const auto json = nlohmann::json::parse (text);
        if (! json.is_object())
            throw std::invalid_argument ("not an object");

        std::set<std::string> tags;
        if (const auto it = json.find ("tags"); it != json.end() && ! it->is_null())
        {
            if (! it->is_array())
                throw std::invalid_argument ("tags not an array");
            for (const auto& tag : *it)
                tags.insert (tag.get<std::string>());
        }
        const juce::ScopedLock sl (list.pinnedLock);
        list.pinnedTags.insert (tags.begin(), tags.end());
    }
    catch (const std::exception&)
    {
        // An unreadable file contributes no pinned tags.
        keepAside (list, file, list.pinnedTagsKeptAside, &bytes);
    }
}

void InitVelaPresetListJob::loadFavourites()
{
    const auto& file = list.favouritesFile;
    std::string text, rest;
    juce::MemoryBlock bytes;
    bool whole = true;
    const bool readOk = PresetFiles::loadBoundedUtf8 (file, PresetFiles::maxPresetTextBytes, text, whole, bytes);
    const auto ids = PresetFiles::favouriteIdsFromText (text, rest);

    // Text after the last comma is no id, and text after a zero never reached the reader: the next save
    // would drop either.
    if ((! readOk && file.existsAsFile()) || ! whole || ! rest.empty())
        keepAside (list, file, list.favouritesKeptAside, readOk ? &bytes : nullptr);

    const juce::ScopedLock sl (list.favouritesLock);
    list.favouriteIds.clear();
    list.favouriteIds.insert (ids.begin(), ids.end());
}

juce::ThreadPoolJob::JobStatus InitVelaPresetListJob::runJob()
{
    if (shouldExit())
        return jobHasFinished;
    loadPinnedTags();

    if (shouldExit())
        return jobHasFinished;
    loadFavourites();

    if (shouldExit())
        return jobHasFinished;
    list.changeBroadcaster.sendUpdateAsync();

    if (shouldExit())
        return jobHasFinished;

    // Links are not followed out of the presets folder: linked folders are not entered and
    // linked files count only when they resolve inside it.
    const auto resolvedFolder = PresetFiles::resolvedPath (presetsFolder);
    int counter = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (presetsFolder, true, "*.preset", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::no))
    {
        if (stopping (*this, list))
            return jobHasFinished;

        const auto file = entry.getFile();
        std::string text;
        if (PresetFiles::isInsideResolvedFolder (PresetFiles::resolvedPath (file), resolvedFolder)
            && ! PresetFiles::isWriteTemporary (file) // a save's leftover, not the user's
            && PresetFiles::loadBoundedUtf8 (file, PresetFiles::maxPresetTextBytes, text) && looksLikePresetText (text))
        {
            auto preset = readPresetText (text);
            if (! preset->corrupt && ! stopping (*this, list))
            {
                list.setPresetPath (preset->id, file.getFullPathName().toStdString());
                list.addPreset (std::move (preset));
            }
        }

        // Lets the browser show the list in batches while it loads.
        if (counter == 9)
        {
            list.changeBroadcaster.sendUpdateAsync();
            counter = 0;
        }
        ++counter;
    }

    if (! stopping (*this, list))
    {
        list.loaded = true;
        list.changeBroadcaster.sendUpdateAsync();
    }
    return jobHasFinished;
}

//==============================================================================
SaveVelaPresetJob::SaveVelaPresetJob (const VelaPreset& p, VelaPresetList& l, bool rename)
    : WriteJob ("Save VelaPreset to File"), preset (p), list (l), renamed (rename)
{
}

juce::ThreadPoolJob::JobStatus SaveVelaPresetJob::runJob()
{
    if (shouldExit())
        return jobHasFinished;

    // The id's own file, whatever name it has, while it still holds the preset. A preset without one (new,
    // deleted since, whose save failed, or whose file went outside the plug-in) gets a new file, never one
    // another preset has or the list records for another. A rename takes a new file unless its own already
    // carries the new name.
    const auto recorded = list.getPresetPath (preset.id);
    const auto own = recorded.empty() ? juce::File() : PresetFiles::fileFromPath (recorded);
    const bool ownHoldsIt = own != juce::File() && holdsPreset (own, preset.id);

    juce::File target = own;
    if (! ownHoldsIt || renamed)
    {
        list.presetsFolder.createDirectory();
        target = PresetFiles::presetFileFor (
            list.presetsFolder, preset.name, [this] (const juce::File& f) { return list.isPathRecordedForAnother (f, preset.id); },
            ownHoldsIt ? own : juce::File());
    }

    if (shouldExit())
        return jobHasFinished;

    const auto failure = WriteFailure::presetNotSaved (juce::String (preset.name), target, juce::String (preset.id));
    try
    {
        if (! PresetFiles::replaceFileAtomically (target, presetToText (preset)))
        {
            list.reportWriteError (failure);
            return jobHasFinished;
        }
    }
    catch (const std::exception& e)
    {
        auto withReason = failure;
        withReason.detail = e.what();
        list.reportWriteError (withReason);
        return jobHasFinished;
    }

    if (target != own)
    {
        list.setPresetPath (preset.id, target.getFullPathName().toStdString());
        if (ownHoldsIt) // renamed: the old name goes once the new file is whole
            reportRemoval (list, removePresetFile (list, own, preset.id), own);
    }
    list.reportWriteSuccess (target, juce::String (preset.id));
    return jobHasFinished;
}

WriteFailure SaveVelaPresetJob::failureIfDropped() const
{
    const auto file = renamed ? firstFileFor (list, preset.name) : fileOfPreset (list, preset.id, preset.name);
    return WriteFailure::presetNotSaved (juce::String (preset.name), file, juce::String (preset.id));
}

//==============================================================================
DeleteVelaPresetFileJob::DeleteVelaPresetFileJob (const std::string& id, const std::string& name, VelaPresetList& l)
    : WriteJob ("Delete VelaPreset File"), presetId (id), presetName (name), list (l)
{
}

juce::ThreadPoolJob::JobStatus DeleteVelaPresetFileJob::runJob()
{
    if (shouldExit())
        return jobHasFinished;

    // A save of this preset that failed is owed no more.
    list.reportWriteSuccess ({}, juce::String (presetId));

    const auto path = list.takePresetPath (presetId);
    if (! path.empty())
    {
        const auto file = PresetFiles::fileFromPath (path);
        reportRemoval (list, removePresetFile (list, file, presetId), file);
    }
    return jobHasFinished;
}

WriteFailure DeleteVelaPresetFileJob::failureIfDropped() const
{
    return WriteFailure::presetNotDeleted (fileOfPreset (list, presetId, presetName));
}

//==============================================================================
SaveTextFileJob::SaveTextFileJob (const juce::String& jobName, const std::string& t, const juce::File& f,
                                  PresetFiles::PendingKeepAside& aside, VelaPresetList& l)
    : WriteJob (jobName), text (t), file (f), keptAside (aside), list (l)
{
}

WriteFailure SaveTextFileJob::failureIfDropped() const
{
    return notSaved();
}

WriteFailure SaveTextFileJob::notSaved() const
{
    return file == list.favouritesFile ? WriteFailure::favouritesNotSaved (file) : WriteFailure::pinnedTagsNotSaved (file);
}

juce::ThreadPoolJob::JobStatus SaveTextFileJob::runJob()
{
    if (! keptAside.mayReplace (file))
        list.reportWriteError (WriteFailure::notKeptAside (file));
    else if (! PresetFiles::replaceFileAtomically (file, text))
        list.reportWriteError (notSaved());
    else
        list.reportWriteSuccess (file);
    return jobHasFinished;
}

//==============================================================================
ImportPresetsWUndoJob::ImportPresetsWUndoJob (juce::WeakReference<PresetImportTarget> t, VelaPresetList& l,
                                              const juce::Array<juce::File>& filesToImport, juce::UndoManager* um)
    : juce::ThreadPoolJob ("Import Presets"), target (std::move (t)), list (l), files (filesToImport), undoManager (um)
{
}

void ImportPresetsWUndoJob::prepare (const std::string& text)
{
    auto preset = readPresetText (text);
    if (preset->corrupt)
        return;

    preset->tags.erase ("my presets");
    preset->addTag ("imported");

    // An import never replaces a preset the user already has.
    if (! isWellFormedPresetId (preset->id) || preset->id == InitPresets::initId || preset->id == InitPresets::fallbackId
        || list.containsPreset (preset->id) || preparedIds.count (preset->id) > 0)
        preset->id = makePresetId();

    preparedIds.insert (preset->id);
    prepared.push_back (std::move (preset));
}

bool ImportPresetsWUndoJob::importArchive (const juce::File& archive)
{
    if (archive.getSize() > PresetFiles::maxArchiveBytes)
        return true;

    juce::ZipFile zip (archive);
    const int numEntries = juce::jmin (zip.getNumEntries(), PresetFiles::maxArchiveEntries);
    juce::int64 bytesRead = 0;

    for (int i = 0; i < numEntries; ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr || entry->isSymbolicLink || ! entry->filename.endsWithIgnoreCase ("preset"))
            continue;

        if (stopping (*this, list))
            return false;

        // Entries are read into memory only; their names never become paths.
        if (entry->uncompressedSize > PresetFiles::maxPresetTextBytes)
            continue;

        std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (i));
        if (stream == nullptr)
            continue;

        juce::MemoryBlock bytes;
        const bool whole = PresetFiles::readBounded (*stream, PresetFiles::maxPresetTextBytes, bytes) == PresetFiles::ReadResult::whole;
        bytesRead += static_cast<juce::int64> (bytes.getSize());
        if (! whole)
            continue;

        const auto text = PresetFiles::decodeText (bytes.getData(), bytes.getSize());
        if (looksLikePresetText (text))
            prepare (text);

        if (bytesRead > PresetFiles::maxArchiveTextBytes)
            break;
    }
    return true;
}

juce::ThreadPoolJob::JobStatus ImportPresetsWUndoJob::runJob()
{
    if (stopping (*this, list))
        return jobHasFinished;

    const auto importedFolder = list.presetsFolder.getChildFile ("imported");
    if (! importedFolder.isDirectory())
    {
        importedFolder.deleteFile();
        importedFolder.createDirectory();
    }

    if (stopping (*this, list))
        return jobHasFinished;

    for (const auto& file : files)
    {
        if (file.hasFileExtension ("preset"))
        {
            std::string text;
            const bool readOk = PresetFiles::loadBoundedUtf8 (file, PresetFiles::maxPresetTextBytes, text);
            if (stopping (*this, list))
                return jobHasFinished;
            if (readOk && looksLikePresetText (text))
                prepare (text);
        }
        else if (file.hasFileExtension ("zip"))
        {
            if (! importArchive (file))
                return jobHasFinished;
        }
    }

    auto handOver = std::make_shared<std::vector<std::unique_ptr<VelaPreset>>> (std::move (prepared));
    juce::MessageManager::callAsync ([receiver = target, handOver]() mutable
    {
        if (auto* manager = receiver.get())
            manager->addImportedPresets (std::move (*handOver));
    });
    return jobHasFinished;
}

//==============================================================================
ExportPresetsJob::ExportPresetsJob (VelaPresetList& l, const std::unordered_set<std::string>& idsToExport, const juce::File& dest)
    : juce::ThreadPoolJob ("Export Presets"), list (l), ids (idsToExport), destination (dest)
{
}

juce::ThreadPoolJob::JobStatus ExportPresetsJob::runJob()
{
    juce::ZipFile::Builder builder;
    juce::StringArray entryNames;

    try
    {
        for (const auto& id : ids)
        {
            if (stopping (*this, list))
                return stopped();

            // A preset deleted since the ids were taken is left out, not replaced by the built-in one.
            const auto preset = list.copyPreset (id);
            if (preset == nullptr)
                continue;

            // Entry names are one legal file-name component, so no extractor can be steered out of its folder.
            const auto stem = PresetFiles::legalStem (juce::String::fromUTF8 (preset->name.data(), static_cast<int> (preset->name.size())));
            auto entryName = stem + ".preset";
            for (int i = 1; entryNames.contains (entryName, false); ++i)
                entryName = stem + juce::String (i) + ".preset";
            entryNames.add (entryName);

            const auto text = presetToText (*preset);
            builder.addEntry (new juce::MemoryInputStream (text.c_str(), text.size() + 1, true), 5, entryName,
                              juce::Time::getCurrentTime());
        }

        if (destination == juce::File())
            return jobHasFinished;
        if (stopping (*this, list))
            return stopped();

        // An archive without presets would look like a successful export; the destination is left alone.
        if (entryNames.isEmpty())
        {
            list.reportWriteError (WriteFailure::nothingToExport (destination));
            return jobHasFinished;
        }

        juce::MemoryOutputStream archive;
        if (builder.writeToStream (archive, nullptr)
            && PresetFiles::replaceFileAtomically (destination, archive.getData(), archive.getDataSize()))
            list.reportWriteSuccess (destination);
        else
            list.reportWriteError (WriteFailure::presetsNotExported (destination));
    }
    catch (const std::exception& e)
    {
        auto failure = WriteFailure::presetsNotExported (destination);
        failure.detail = e.what();
        list.reportWriteError (failure);
    }
    return jobHasFinished;
}

// The archive is written whole or not at all: a stopped export leaves the destination as it was.
juce::ThreadPoolJob::JobStatus ExportPresetsJob::stopped()
{
    if (destination != juce::File())
        list.reportWriteError (WriteFailure::presetsNotExported (destination));
    return jobHasFinished;
}
