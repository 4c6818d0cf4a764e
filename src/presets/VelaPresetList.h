#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/PresetFiles.h"
#include "presets/VelaPreset.h"
#include "presets/WriteErrors.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

/** The process-wide preset database: records by id, their file paths, favourites, pinned tags,
    the two built-in presets and the one pool thread on which every preset file job runs.
    Created by the first plug-in instance, deleted with the last (acquireShared / releaseShared). */
class VelaPresetList : public juce::ThreadPool
{
public:
    /** A list rooted at productFolder ("Ambertide/Morrowglade" in the application-data folder). */
    explicit VelaPresetList (const juce::File& productFolderToUse);
    virtual ~VelaPresetList();

    static VelaPresetList* acquireShared();
    static void releaseShared();

    bool isLoaded() const { return loaded.load(); }
    /** True once the list is being destroyed: reading jobs stop, writes already queued still run. */
    bool isClosing() const { return closing.load(); }

    // Records
    std::string addPreset (std::unique_ptr<VelaPreset> preset);
    void savePreset (std::unique_ptr<VelaPreset> preset);
    /** savePreset of a preset whose name changed: one job writes the file under the new name and only then
        removes the one under the old name, so a write that fails leaves the preset its old file. */
    void renamePreset (std::unique_ptr<VelaPreset> preset);
    void deletePreset (const VelaPreset& preset, bool notify);
    bool containsPreset (const std::string& id) const;
    std::unique_ptr<VelaPreset> copyPresetOrDefault (const std::string& id) const;
    /** A copy of the stored record, or nullptr when the list holds no such id. */
    std::unique_ptr<VelaPreset> copyPreset (const std::string& id) const;
    /** The file last written for the id, empty when none (a save that failed records nothing). */
    std::string getPresetPath (const std::string& id) const;
    void setPresetPath (const std::string& id, const std::string& path);
    /** Removes and returns the id's path (the delete job, in queue order after every earlier save). */
    std::string takePresetPath (const std::string& id);
    /** Whether the path is recorded for a preset other than id (its file may have gone meanwhile). */
    bool isPathRecordedForAnother (const juce::File& file, const std::string& id) const;

    // Favourites
    bool isFavourite (const std::string& id) const;
    /** Both notify the filters when the favourites changed, and return whether they did. */
    bool addFavouriteId (const std::string& id);
    bool removeFavouriteId (const std::string& id);
    void saveFavourites();

    // Pinned tags
    bool isTagPinned (const std::string& tag) const;
    void pinTag (const std::string& tag);
    void unpinTag (const std::string& tag);
    void savePinnedTags();

    /** Queues the zip export of those ids the list still holds when the job runs. */
    void exportPresets (const std::unordered_set<std::string>& ids, const juce::File& destination);

    /** Called by jobs when a file could not be written or removed (or an export had nothing to
        write): logs it, records it for every editor and fires writeErrorBroadcaster. */
    void reportWriteError (const WriteFailure& failure);
    /** Called by jobs when a file was written or removed (for a preset, its id): clears the record of the
        failure that write settles. */
    void reportWriteSuccess (const juce::File& file, const juce::String& presetId = {});
    /** The log line of this list's last failure. */
    juce::String getLastWriteError() const;
    int getNumWriteErrors() const { return numWriteErrors.load(); }

    TypedBroadcaster<void> changeBroadcaster;
    TypedBroadcaster<void> writeErrorBroadcaster;
    std::atomic<bool> loaded { false };
    std::atomic<bool> closing { false };

    const juce::File productFolder;
    const juce::File presetsFolder;
    const juce::File favouritesFile;
    const juce::File pinnedTagsFile;

    mutable juce::CriticalSection presetsLock;
    std::unordered_map<std::string, std::unique_ptr<VelaPreset>> presets;

    mutable juce::CriticalSection pathsLock;
    std::unordered_map<std::string, std::string> presetPaths;

    mutable juce::CriticalSection favouritesLock;
    std::unordered_set<std::string> favouriteIds;

    VelaPreset defaultPreset { "default" };
    VelaPreset initPreset { "init" };

    mutable juce::CriticalSection pinnedLock;
    std::set<std::string> pinnedTags;

    /** Whether the favourites or pinned-tags file, read in part at start-up, still owes its copy aside. */
    PresetFiles::PendingKeepAside favouritesKeptAside;
    PresetFiles::PendingKeepAside pinnedTagsKeptAside;

private:
    void loadBuiltInPresets();
    void store (std::unique_ptr<VelaPreset> preset, bool renamed);

    juce::SharedResourcePointer<WriteErrorRecord> writeErrorRecord;

    mutable juce::CriticalSection errorLock;
    juce::String lastWriteError;
    std::atomic<int> numWriteErrors { 0 };

    JUCE_DECLARE_NON_COPYABLE (VelaPresetList)
};
