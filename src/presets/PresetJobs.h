#pragma once

#include "presets/PresetFiles.h"
#include "presets/PresetImportTarget.h"
#include "presets/VelaPreset.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <string>
#include <unordered_set>

class VelaPresetList;

/** Reads the pinned tags, the favourites and every preset file into the list. */
class InitVelaPresetListJob : public juce::ThreadPoolJob
{
public:
    InitVelaPresetListJob (VelaPresetList& list, const juce::File& presetsFolder);
    JobStatus runJob() override;

    /** The two small files, each on its own (also used by the fuzz targets). */
    void loadPinnedTags();
    void loadFavourites();

private:

    VelaPresetList& list;
    const juce::File presetsFolder;
};

/** Writes one preset: over its recorded file (overwrite) or into a new file named after it. */
class SaveVelaPresetJob : public juce::ThreadPoolJob
{
public:
    SaveVelaPresetJob (const VelaPreset& preset, VelaPresetList& list, bool overwrite);
    JobStatus runJob() override;

private:
    const VelaPreset preset;
    VelaPresetList& list;
    const bool overwrite;
};

/** Moves a preset file to the trash. Without a path, takes the one a save queued earlier
    recorded for the (since deleted) id, so a save followed at once by a delete leaves no file. */
class DeleteVelaPresetFileJob : public juce::ThreadPoolJob
{
public:
    DeleteVelaPresetFileJob (const std::string& path, const std::string& presetId, VelaPresetList& list);
    JobStatus runJob() override;

private:
    std::string path;
    const std::string presetId;
    VelaPresetList& list;
};

/** Replaces a small text file (favourites, pinned tags) as a whole; a file that still owes its copy
    aside is left as it is unless the copy is made first (or the file no longer holds what was read). */
class SaveTextFileJob : public juce::ThreadPoolJob
{
public:
    SaveTextFileJob (const juce::String& jobName, const std::string& text, const juce::File& file,
                     PresetFiles::PendingKeepAside& keptAside, VelaPresetList& list);
    JobStatus runJob() override;

private:
    const std::string text;
    const juce::File file;
    PresetFiles::PendingKeepAside& keptAside;
    VelaPresetList& list;
};

class SaveFavPresetsJob : public SaveTextFileJob
{
public:
    SaveFavPresetsJob (const std::string& text, const juce::File& file, PresetFiles::PendingKeepAside& keptAside, VelaPresetList& list)
        : SaveTextFileJob ("Save Favorite Preset List To File", text, file, keptAside, list)
    {
    }
};

class SavePinnedTagsJob : public SaveTextFileJob
{
public:
    SavePinnedTagsJob (const std::string& text, const juce::File& file, PresetFiles::PendingKeepAside& keptAside, VelaPresetList& list)
        : SaveTextFileJob ("Save Pinned Tags To File", text, file, keptAside, list)
    {
    }
};

/** Reads ".preset" files and ".zip" archives and hands the presets to the manager on the message thread. */
class ImportPresetsWUndoJob : public juce::ThreadPoolJob
{
public:
    ImportPresetsWUndoJob (juce::WeakReference<PresetImportTarget> target, VelaPresetList& list,
                           const juce::Array<juce::File>& files, juce::UndoManager* undoManager);
    JobStatus runJob() override;

    /** Reads the presets of one archive into the prepared list; false when the job was asked to stop. */
    bool importArchive (const juce::File& archive);
    const std::vector<std::unique_ptr<VelaPreset>>& preparedPresets() const { return prepared; }

private:
    void prepare (const std::string& text);

    juce::WeakReference<PresetImportTarget> target;
    VelaPresetList& list;
    const juce::Array<juce::File> files;
    [[maybe_unused]] juce::UndoManager* const undoManager; // the manager records the undo step on the message thread

    std::vector<std::unique_ptr<VelaPreset>> prepared;
    std::unordered_set<std::string> preparedIds;
};

/** Writes a zip archive with one entry per preset id the list still holds; with none, writes nothing
    and reports it. */
class ExportPresetsJob : public juce::ThreadPoolJob
{
public:
    ExportPresetsJob (VelaPresetList& list, const std::unordered_set<std::string>& ids, const juce::File& destination);
    JobStatus runJob() override;

private:
    VelaPresetList& list;
    const std::unordered_set<std::string> ids;
    const juce::File destination;
};
