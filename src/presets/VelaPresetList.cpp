/*
 * Holds presets, file paths, favourites and pinned tags in memory and mirrors their changes to
 * disk through jobs on its own pool. A change updates its map or set under the lock of that
 * collection and queues a job for the file work; with a single pool thread, jobs run in the order
 * they were queued. Plug-in instances share one counted list, built by the first acquire and
 * deleted by the matching last release. Write results come back through the two report methods,
 * which keep the latest failure and notify listeners.
 */
#include "presets/VelaPresetList.h"

#include "presets/InitPresets.h"
#include "presets/PresetFiles.h"
#include "presets/PresetJobs.h"
#include "presets/WriteJob.h"

namespace
{
// Guards the count and the pointer together. It stays held while the list is built or deleted, so
// a second caller can't receive a half-built list or one on its way out.
juce::SpinLock sharedLock;
int sharedCount = 0;
VelaPresetList* sharedList = nullptr;
} // namespace

VelaPresetList::VelaPresetList (const juce::File& productFolderToUse)
    : juce::ThreadPool (1, 0, juce::Thread::Priority::low),
      productFolder (productFolderToUse),
      presetsFolder (productFolderToUse.getChildFile ("presets")),
      favouritesFile (productFolderToUse.getChildFile ("favorites.txt")),
      pinnedTagsFile (productFolderToUse.getChildFile ("pinned-tags.json"))
{
    if (! productFolder.isDirectory())
        productFolder.createDirectory();
    if (! presetsFolder.isDirectory())
        presetsFolder.createDirectory();

    loadBuiltInPresets();

    // Queued last because the job may start on the pool thread at once, and by now the folders and
    // built-in presets are in place. The true here and in the other addJob calls makes the pool
    // delete the job when it is done.
    addJob (new InitVelaPresetListJob (*this, presetsFolder), true);
}

VelaPresetList::~VelaPresetList()
{
    // What the user saved, deleted, starred or pinned is written before the list goes; the scan, an import
    // or an export stop at their next check. The pool's own shutdown would kill a thread still busy.
    closing = true;
    WriteJob::finishQueuedJobs (*this);
    {
        // The empty scope waits for a thread still inside a presetsLock section to leave it.
        const juce::ScopedLock sl (presetsLock);
    }
    // Cancelled after the jobs have finished, since a job that reports a write error triggers
    // another update.
    changeBroadcaster.cancelPendingUpdate();
    writeErrorBroadcaster.cancelPendingUpdate();
}

void VelaPresetList::loadBuiltInPresets()
{
    initPreset = presetFromJson (nlohmann::ordered_json::parse (InitPresets::makeText (InitPresets::parameterDefaults(), false)));
    // Must come before the copy below: assignment carries the editable flag over, so the fallback
    // preset is read-only too.
    initPreset.editable = false;

    // The fallback text differs from the Init text only in its id.
    defaultPreset = initPreset;
    defaultPreset.id = InitPresets::fallbackId;
}

//==============================================================================
VelaPresetList* VelaPresetList::acquireShared()
{
    // The test uses the count before the increment: the first caller sees 0 and builds the list,
    // the second sees 1 and gets the same pointer.
    const juce::SpinLock::ScopedLockType sl (sharedLock);
    if (sharedCount++ == 0)
        sharedList = new VelaPresetList (PresetFiles::productFolder());
    return sharedList;
}

void VelaPresetList::releaseShared()
{
    const juce::SpinLock::ScopedLockType sl (sharedLock);
    jassert (sharedCount > 0);
    // With two users the count goes 2, 1 and the list stays; the next release takes it to 0 and
    // deletes it. A surplus release leaves the count at 0.
    if (sharedCount > 0 && --sharedCount == 0)
    {
        delete sharedList;
        sharedList = nullptr;
    }
}

//==============================================================================
std::string VelaPresetList::addPreset (std::unique_ptr<VelaPreset> preset)
{
    // Copied first, because the record is moved into the map before the id is returned.
    auto id = preset->id;
    const juce::ScopedLock sl (presetsLock);
    // A record already held under this id is replaced. Neither a save nor a notification follows
    // from here.
    presets[id] = std::move (preset);
    return id;
}

void VelaPresetList::savePreset (std::unique_ptr<VelaPreset> preset)
{
    store (std::move (preset), false);
}

void VelaPresetList::renamePreset (std::unique_ptr<VelaPreset> preset)
{
    store (std::move (preset), true);
}

// Shared by save and rename. The lock is held until the job is queued, so two saves of one id
// queue their jobs in the same order as their records entered the map, and no other thread can
// erase the record while the job is being built from it.
void VelaPresetList::store (std::unique_ptr<VelaPreset> preset, bool renamed)
{
    const juce::ScopedLock sl (presetsLock);
    // The slot is looked up before the move, while the id can still be read through the pointer.
    auto& stored = presets[preset->id];
    stored = std::move (preset);
    changeBroadcaster.sendUpdateAsync();
    addJob (new SaveVelaPresetJob (*stored, *this, renamed), true);
}

void VelaPresetList::deletePreset (const VelaPreset& preset, bool notify)
{
    // The job finds the file when it runs: every save queued before it has written (or failed to write)
    // by then, so the delete removes the file of this id and of no other.
    const auto id = preset.id; // the argument may be the record about to go
    // Built before the erase, since the name is also read from the argument, which may be the
    // stored record itself.
    addJob (new DeleteVelaPresetFileJob (id, preset.name, *this), true);
    {
        const juce::ScopedLock sl (presetsLock);
        presets.erase (id);
    }
    if (notify)
        changeBroadcaster.sendUpdateAsync();
}

bool VelaPresetList::containsPreset (const std::string& id) const
{
    const juce::ScopedLock sl (presetsLock);
    return presets.count (id) > 0;
}

std::unique_ptr<VelaPreset> VelaPresetList::copyPresetOrDefault (const std::string& id) const
{
    const juce::ScopedLock sl (presetsLock);
    const auto it = presets.find (id);
    // An unknown id yields a copy of the fallback preset, carrying the fallback's id and not the
    // one asked for. Callers that must tell the difference use copyPreset or containsPreset.
    return std::make_unique<VelaPreset> (it != presets.end() ? *it->second : defaultPreset);
}

std::unique_ptr<VelaPreset> VelaPresetList::copyPreset (const std::string& id) const
{
    const juce::ScopedLock sl (presetsLock);
    const auto it = presets.find (id);
    return it != presets.end() ? std::make_unique<VelaPreset> (*it->second) : nullptr;
}

std::string VelaPresetList::getPresetPath (const std::string& id) const
{
    const juce::ScopedLock sl (pathsLock);
    const auto it = presetPaths.find (id);
    return it == presetPaths.end() ? std::string() : it->second;
}

void VelaPresetList::setPresetPath (const std::string& id, const std::string& path)
{
    const juce::ScopedLock sl (pathsLock);
    presetPaths[id] = path;
}

std::string VelaPresetList::takePresetPath (const std::string& id)
{
    const juce::ScopedLock sl (pathsLock);
    const auto it = presetPaths.find (id);
    if (it == presetPaths.end())
        return {};
    // Moved out before the erase destroys the entry. Lookup and removal share one lock, so a
    // recorded path is handed out once.
    auto path = std::move (it->second);
    presetPaths.erase (it);
    return path;
}

bool VelaPresetList::isPathRecordedForAnother (const juce::File& file, const std::string& id) const
{
    const juce::ScopedLock sl (pathsLock);
    // Compares File objects instead of the stored strings, and skips the entry of the id itself,
    // so a preset doesn't collide with its own file.
    for (const auto& [recordedId, path] : presetPaths)
        if (recordedId != id && PresetFiles::fileFromPath (path) == file)
            return true;
    return false;
}

//==============================================================================
bool VelaPresetList::isFavourite (const std::string& id) const
{
    const juce::ScopedLock sl (favouritesLock);
    return favouriteIds.count (id) > 0;
}

// A favourite change reaches every instance's filter, whose favourites count would otherwise go stale.
bool VelaPresetList::addFavouriteId (const std::string& id)
{
    const juce::ScopedLock sl (favouritesLock);
    const bool added = favouriteIds.insert (id).second;
    if (added)
        changeBroadcaster.sendUpdateAsync();
    // Takes favouritesLock a second time, which works because CriticalSection is re-entrant. The
    // file is queued for writing even when the id was already a favourite.
    saveFavourites();
    return added;
}

bool VelaPresetList::removeFavouriteId (const std::string& id)
{
    const juce::ScopedLock sl (favouritesLock);
    const bool removed = favouriteIds.erase (id) > 0;
    if (removed)
        changeBroadcaster.sendUpdateAsync();
    saveFavourites();
    return removed;
}

void VelaPresetList::saveFavourites()
{
    const juce::ScopedLock sl (favouritesLock);
    // The text is made here, under the lock, so the job writes the favourites as they were when it
    // was queued and doesn't read the set from the pool thread.
    addJob (new SaveFavPresetsJob (PresetFiles::favouritesText (favouriteIds), favouritesFile, favouritesKeptAside, *this), true);
}

//==============================================================================
bool VelaPresetList::isTagPinned (const std::string& tag) const
{
    const juce::ScopedLock sl (pinnedLock);
    return pinnedTags.count (tag) > 0;
}

void VelaPresetList::pinTag (const std::string& tag)
{
    const juce::ScopedLock sl (pinnedLock);
    pinnedTags.insert (tag);
    savePinnedTags();
}

void VelaPresetList::unpinTag (const std::string& tag)
{
    const juce::ScopedLock sl (pinnedLock);
    pinnedTags.erase (tag);
    savePinnedTags();
}

void VelaPresetList::savePinnedTags()
{
    const juce::ScopedLock sl (pinnedLock);
    // Like the favourites, the tags become text under the lock; the ordered set gives that text a
    // stable order.
    addJob (new SavePinnedTagsJob (PresetFiles::pinnedTagsText (pinnedTags), pinnedTagsFile, pinnedTagsKeptAside, *this), true);
}

//==============================================================================
void VelaPresetList::exportPresets (const std::unordered_set<std::string>& ids, const juce::File& destination)
{
    addJob (new ExportPresetsJob (*this, ids, destination), true);
}

void VelaPresetList::reportWriteError (const WriteFailure& failure)
{
    {
        // Covers the string alone; the counter is atomic, and the record and broadcaster are
        // called with the lock released.
        const juce::ScopedLock sl (errorLock);
        lastWriteError = failure.logLine();
    }
    ++numWriteErrors;
    writeErrorRecord->reportFailure (failure);
    writeErrorBroadcaster.sendUpdateAsync();
}

void VelaPresetList::reportWriteSuccess (const juce::File& file, const juce::String& presetId)
{
    writeErrorRecord->reportSuccess (file, presetId);
}

juce::String VelaPresetList::getLastWriteError() const
{
    const juce::ScopedLock sl (errorLock);
    return lastWriteError;
}
