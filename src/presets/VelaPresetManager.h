#pragma once

#include "core/SafeAsyncFunction.h"
#include "core/TypedBroadcaster.h"
#include "presets/PresetFileDialogs.h"
#include "presets/PresetImportTarget.h"
#include "presets/PresetListFilter.h"
#include "presets/PresetMidiInquirer.h"
#include "presets/VelaPreset.h"
#include "presets/VelaPresetList.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class VelaParam;

/** One instance's front of the preset system: current preset, selection, filtered view, undoable
    preset operations, favourites, import and export, and MIDI assignment of presets.
    A base of the processor, which captures and applies presets. Message thread, except
    handlePresetCC / handlePresetNote (audio thread) and the state code (host thread). */
class VelaPresetManager : public PresetMidiInquirer,
                          public PresetImportTarget
{
public:
    VelaPresetManager();
    ~VelaPresetManager() override;

    //==============================================================================
    bool isPresetAssignedToCC (const std::string& id) override;
    bool isPresetAssignedToNote (const std::string& id) override;
    virtual std::unique_ptr<VelaPreset> captureCurrentPreset (const std::string& name) = 0;
    virtual void applyPreset (const VelaPreset& preset, bool ignoreLocks) = 0;
    virtual bool isCompatible (const VelaPreset& preset) const;

    //==============================================================================
    // Selection (no notification, no undo)
    void selectPreset (const std::string& id);
    void deselectPreset (const std::string& id);
    void clearSelection();
    void selectRangeTo (const std::string& id);

    // Current preset and loading
    bool isCurrentPreset (const std::string& id) const;
    VelaPreset getCurrentPresetCopy() const;
    std::unique_ptr<VelaPreset> captureCurrentPresetAs (const std::string& name, const std::string& id);
    void loadPresetWithUndo (const VelaPreset& preset);
    void loadNextPreset();
    void loadPreviousPreset();

    // Saving and editing
    void saveCurrentAsNewPreset (const juce::String& name);
    void overwritePreset (const VelaPreset& oldPreset, const VelaPreset& newPreset);
    void addTagToPreset (const VelaPreset& preset, const std::string& tag);
    void removeTagFromPreset (const VelaPreset& preset, const std::string& tag);
    void addTagToCurrentPreset (const std::string& tag);
    void addTagToSelectedPresets (const std::string& tag);
    void removeTagFromSelectedPresets (const std::string& tag);
    /** Pins a tag with undo ("Pin Tag"); an empty or already pinned tag records nothing. */
    void pinTag (const std::string& tag);

    // Favourites (no undo)
    void addFavourite (const std::string& id);
    void removeFavourite (const std::string& id);
    void addSelectedToFavourites();
    void removeSelectedFromFavourites();

    // Files
    void importPresetsWUndo();
    /** Queues the import of explicit files on the list's pool. */
    void importFiles (const juce::Array<juce::File>& files);
    void addImportedPresets (std::vector<std::unique_ptr<VelaPreset>> presets) override;
    void exportSelectedPresets();
    /** Exports the presets the filter lists at the call (not when the dialog closes), less those
        deleted meanwhile. */
    void exportPresetsInTag (const std::string& tag);
    /** Replaces the dialogs (tests answer them directly). */
    void setFileDialogs (std::unique_ptr<PresetFileDialogs> dialogs);
    /** The instance's dialogs, shared with the editor; null only while a test removed them. */
    PresetFileDialogs* getFileDialogs() const noexcept { return fileDialogs.get(); }

    //==============================================================================
    // MIDI assignment of presets
    void assignPresetToCC (const std::string& id, int value);
    void assignPresetToNote (const std::string& id, int note);
    void unassignPresetFromCC (const std::string& id, bool notify);
    void unassignPresetFromNote (const std::string& id, bool notify);

    /** Audio thread: queues the preset bound to a controller-119 value; applied on the message thread. */
    void handlePresetCC (int value) noexcept;
    /** Audio thread: queues the preset bound to a note; applied on the message thread. */
    void handlePresetNote (int note) noexcept;
    /** Stops the timer callbacks; the processor calls it first when it is destroyed, because they
        read the parameters it owns. */
    void stopTimerCallbacks();

    /** Message thread: applies every queued MIDI preset selection (runs on the shared timer). */
    void applyQueuedMidiPresets();

    /** Both assignment maps as [number, id] pairs, for the state writer. */
    void getMidiAssignments (std::vector<std::pair<int, std::string>>& cc, std::vector<std::pair<int, std::string>>& note) const;
    /** Replaces every assignment (state restore); invalid pairs were dropped by the caller. */
    void setMidiAssignments (const std::vector<std::pair<int, std::string>>& cc, const std::vector<std::pair<int, std::string>>& note);

    //==============================================================================
private:
    /** Holds the process-wide list for the manager's lifetime; released after every other member. */
    struct SharedListReference
    {
        SharedListReference() : list (VelaPresetList::acquireShared()) {}
        ~SharedListReference() { VelaPresetList::releaseShared(); }
        VelaPresetList* const list;
        JUCE_DECLARE_NON_COPYABLE (SharedListReference)
    };
    SharedListReference listReference;

public:
    VelaPresetList* const presetList = listReference.list;
    std::unordered_set<std::string> selectedPresetIds;
    std::vector<std::string> selectionOrder;
    bool keepSelectionOnce = false;
    PresetListFilter presetFilter;
    juce::UndoManager* undoManager = nullptr;
    /** Every VelaParam in host-index order; filled once by the parameter builder. */
    std::vector<VelaParam*> parameters;
    VelaPreset currentPreset { "EmptyPreset" };
    std::string presetAuthor;

    std::unordered_map<int, std::string> presetIdByCC, presetIdByNote;
    std::unordered_map<std::string, int> ccByPresetId, noteByPresetId;

    TypedBroadcaster<void> currentPresetBroadcaster;

    /** Tells the host about every parameter a preset changed (next timer tick). */
    SafeAsyncFunction presetChanged { [this] { notifyHostOfChangedParameters(); } };

    mutable juce::CriticalSection currentPresetLock;
    mutable juce::CriticalSection midiAssignmentLock;

    static constexpr int maxNameLength = 24;
    static constexpr int maxDescriptionLength = 256;
    static const char* const nameCharacters;
    static const char* const descriptionCharacters;
    /** What typed preset names and tags may hold: at most 24 of nameCharacters. Not owned by the fields. */
    juce::TextEditor::LengthAndCharacterRestriction nameInputFilter { maxNameLength, nameCharacters };

protected:
    /** Sends each parameter whose hostNotifyPending flag is set to the host and clears the flag. */
    void notifyHostOfChangedParameters();

private:
    void assignPreset (std::unordered_map<int, std::string>& byNumber, std::unordered_map<std::string, int>& byId,
                       const std::string& id, int number);
    void unassignPreset (std::unordered_map<int, std::string>& byNumber, std::unordered_map<std::string, int>& byId,
                         const std::string& id, bool notify);
    void favouritesChanged (const std::string& id, bool changed);
    void exportIds (const juce::File& startFile, std::function<std::unordered_set<std::string>()> ids);

    std::unique_ptr<PresetFileDialogs> fileDialogs;
    TypedListener<void> filterListener;

    // MIDI selections from the audio thread: (kind, number) pairs, lock-free and allocation-free.
    struct MidiSelection
    {
        int isNote;
        int number;
    };
    static constexpr int midiQueueSize = 256;
    std::array<MidiSelection, midiQueueSize> midiQueue {};
    juce::AbstractFifo midiFifo { midiQueueSize };
    SafeAsyncFunction midiPresetLoader { [this] { applyQueuedMidiPresets(); } };

    JUCE_DECLARE_NON_COPYABLE (VelaPresetManager)
};
