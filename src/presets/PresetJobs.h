#pragma once

#include "presets/PresetFiles.h"
#include "presets/PresetImportTarget.h"
#include "presets/VelaPreset.h"
#include "presets/WriteJob.h"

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

/** Writes one preset: over the file recorded for its id while that file still holds it, otherwise into a
    new file named after it. A rename writes the new file and only then removes the old one. The path is
    recorded once the file is written. */
class SaveVelaPresetJob : public WriteJob
{
public:
    SaveVelaPresetJob (const VelaPreset& preset, VelaPresetList& list, bool renamed);
    JobStatus runJob() override;
    WriteFailure failureIfDropped() const override;

private:
    const VelaPreset preset;
    VelaPresetList& list;
    const bool renamed;
};

/** Moves the file recorded for a preset id to the trash, when it still holds that preset, and forgets the
    path. The path is taken when the job runs, after every save queued before it, so a delete finds the file
    those saves wrote. Whatever failed for the preset before is settled: it is no longer wanted. */
class DeleteVelaPresetFileJob : public WriteJob
{
public:
    DeleteVelaPresetFileJob (const std::string& presetId, const std::string& presetName, VelaPresetList& list);
    JobStatus runJob() override;
    WriteFailure failureIfDropped() const override;

private:
    const std::string presetId;
    const std::string presetName;
    VelaPresetList& list;
};

/** Replaces a small text file (favourites, pinned tags) as a whole; a file that still owes its copy
    aside is left as it is unless the copy is made first (or the file no longer holds what was read). */
class SaveTextFileJob : public WriteJob
{
public:
    SaveTextFileJob (const juce::String& jobName, const std::string& text, const juce::File& file,
                     PresetFiles::PendingKeepAside& keptAside, VelaPresetList& list);
    JobStatus runJob() override;
    WriteFailure failureIfDropped() const override;

private:
    WriteFailure notSaved() const;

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

/** Reads ".preset" files and ".zip" archives and hands the presets to the manager on the message thread.
    Stops when the list closes. */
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
    and reports it. Stopped when the list closes, it leaves the destination as it was. */
class ExportPresetsJob : public juce::ThreadPoolJob
{
public:
    ExportPresetsJob (VelaPresetList& list, const std::unordered_set<std::string>& ids, const juce::File& destination);
    JobStatus runJob() override;

private:
    JobStatus stopped();

    VelaPresetList& list;
    const std::unordered_set<std::string> ids;
    const juce::File destination;
};
