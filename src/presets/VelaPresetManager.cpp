/*
 * Turns preset actions from the user, file dialogs and MIDI into changes to the shared preset list
 * and the current sound. Loads, saves, tag edits and imports run as undo actions, one transaction
 * per gesture, and do nothing without an undo manager; favourites go straight to the list. MIDI
 * numbers pass through a fifo and are matched to preset ids later, in applyQueuedMidiPresets. The
 * selection is a set plus a vector in order of selection, and each kind of MIDI binding is a pair
 * of mirrored maps, so both halves have to change together.
 */
#include "presets/VelaPresetManager.h"

#include "params/VelaParam.h"
#include "presets/PresetFiles.h"
#include "presets/PresetJobs.h"
#include "presets/PresetUndoActions.h"

#include <algorithm>

const char* const VelaPresetManager::nameCharacters = "-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ' ";
const char* const VelaPresetManager::descriptionCharacters =
    "-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ#.,!?()=+/[]{}' ";

VelaPresetManager::VelaPresetManager()
    : presetFilter (*presetList, this),
      fileDialogs (PresetFileDialogs::createNative()),
      filterListener (presetFilter.broadcaster, [this]
                      {
                          // A filter update normally drops the selection, since the listed presets
                          // may have changed. favouritesChanged sets the flag to spare it for one
                          // update, and the flag is used up here.
                          if (keepSelectionOnce)
                              keepSelectionOnce = false;
                          else
                              clearSelection();
                      })
{
    // When another instance has already loaded the list, the filter is filled straight away.
    if (presetList->isLoaded())
        presetFilter.updateOnMessageThread();
}

VelaPresetManager::~VelaPresetManager() = default;

bool VelaPresetManager::isCompatible (const VelaPreset& preset) const
{
    return preset.softwareId == "Morrowglade";
}

//==============================================================================
void VelaPresetManager::selectPreset (const std::string& id)
{
    // The set rejects duplicates, so the vector holds each id once. Selecting an id again leaves
    // its place in the order unchanged.
    if (selectedPresetIds.insert (id).second)
        selectionOrder.push_back (id);
}

void VelaPresetManager::deselectPreset (const std::string& id)
{
    if (selectedPresetIds.erase (id) > 0)
        selectionOrder.erase (std::remove (selectionOrder.begin(), selectionOrder.end(), id), selectionOrder.end());
}

void VelaPresetManager::clearSelection()
{
    selectedPresetIds.clear();
    selectionOrder.clear();
}

// Extends the selection from the id selected last to the given one, along the order of the
// filtered list. With A, B, C, D visible and B selected last, a range to D adds C and D.
void VelaPresetManager::selectRangeTo (const std::string& id)
{
    if (selectionOrder.empty())
    {
        selectPreset (id);
        return;
    }

    const auto anchor = selectionOrder.back();
    const auto& visible = presetFilter.visiblePresetIds;
    const auto a = std::find (visible.begin(), visible.end(), anchor);
    const auto b = std::find (visible.begin(), visible.end(), id);
    // Either end may be hidden by the filter. Then there is no range to walk, and an end iterator
    // must not reach the loop below, which dereferences both bounds.
    if (a == visible.end() || b == visible.end())
    {
        selectPreset (id);
        return;
    }

    // The target can lie above or below the anchor, so min and max put the ends in order. The
    // bound is inclusive because both are real elements.
    for (auto it = std::min (a, b); it <= std::max (a, b); ++it)
        selectPreset (*it);
}

//==============================================================================
bool VelaPresetManager::isCurrentPreset (const std::string& id) const
{
    const juce::ScopedLock sl (currentPresetLock);
    return currentPreset.id == id;
}

VelaPreset VelaPresetManager::getCurrentPresetCopy() const
{
    const juce::ScopedLock sl (currentPresetLock);
    // The copy is made before the lock is released, so the caller can read it without holding the
    // lock.
    return currentPreset;
}

std::unique_ptr<VelaPreset> VelaPresetManager::captureCurrentPresetAs (const std::string& name, const std::string& id)
{
    auto preset = captureCurrentPreset (name);
    // Replaces the id the capture came with, so the current sound can stand in for an existing
    // preset.
    preset->id = id;
    return preset;
}

void VelaPresetManager::loadPresetWithUndo (const VelaPreset& preset)
{
    if (undoManager == nullptr)
        return;
    // A transaction of its own makes one undo step revert just this load. The undo manager takes
    // ownership of the action.
    undoManager->beginNewTransaction ("Load Preset");
    undoManager->perform (new LoadPresetUndoAction (*this, preset));
}

void VelaPresetManager::loadNextPreset()
{
    const auto current = getCurrentPresetCopy().id;
    const auto target = presetFilter.nextPresetId (current);
    // An id the list doesn't hold loads the fallback preset, so the dereferenced pointer is never
    // null.
    loadPresetWithUndo (*presetList->copyPresetOrDefault (target));
}

void VelaPresetManager::loadPreviousPreset()
{
    const auto current = getCurrentPresetCopy().id;
    const auto& visible = presetFilter.visiblePresetIds;

    std::string target;
    if (visible.empty())
        target = presetList->defaultPreset.id;
    else
    {
        // Wraps at the top. With A, B, C visible, B leads to A and A leads to C; a current preset
        // that the filter hides leads to A, the first one.
        const auto it = std::find (visible.begin(), visible.end(), current);
        if (it == visible.end())
            target = visible.front();
        else if (it == visible.begin())
            target = visible.back();
        else
            target = *std::prev (it);
    }
    loadPresetWithUndo (*presetList->copyPresetOrDefault (target));
}

//==============================================================================
void VelaPresetManager::saveCurrentAsNewPreset (const juce::String& name)
{
    // A name made up of hyphens, apostrophes and spaces alone, such as "- '", counts as empty and
    // saves nothing.
    if (name.removeCharacters ("-' ").isEmpty() || undoManager == nullptr)
        return;

    auto preset = captureCurrentPreset (name.toStdString());
    preset->addTag ("my presets");
    preset->author = presetAuthor;
    // The new preset also takes the tags being filtered for, so it carries the tags of the view it
    // was saved from.
    for (const auto& tag : presetFilter.includedTags)
        preset->addTag (tag);

    undoManager->beginNewTransaction ("Add Preset");
    undoManager->perform (new AddVelaPresetUndoAction (*this, std::move (preset), true));
}

void VelaPresetManager::overwritePreset (const VelaPreset& oldPreset, const VelaPreset& newPreset)
{
    if (undoManager == nullptr)
        return;
    undoManager->beginNewTransaction ("Overwrite Preset");
    // The action receives both versions, the old one being what an undo needs.
    undoManager->perform (new OverwritePresetUndoAction (*this, oldPreset, newPreset));
}

void VelaPresetManager::addTagToPreset (const VelaPreset& preset, const std::string& tag)
{
    if (! preset.editable)
        return;
    // Edits a copy, so the untouched original can still serve as the old version.
    VelaPreset edited (preset);
    edited.addTag (tag);
    overwritePreset (preset, edited);
}

void VelaPresetManager::removeTagFromPreset (const VelaPreset& preset, const std::string& tag)
{
    if (! preset.editable)
        return;
    VelaPreset edited (preset);
    edited.tags.erase (tag);
    overwritePreset (preset, edited);
}

void VelaPresetManager::addTagToCurrentPreset (const std::string& tag)
{
    addTagToPreset (getCurrentPresetCopy(), tag);
}

void VelaPresetManager::addTagToSelectedPresets (const std::string& tag)
{
    if (undoManager == nullptr)
        return;
    // Opened once, outside the loop, so a single undo takes the tag off every preset that got it
    // here.
    undoManager->beginNewTransaction ("Add tag to selected presets");
    for (const auto& id : selectedPresetIds)
    {
        const auto stored = presetList->copyPresetOrDefault (id);
        // An id that has left the list comes back as the fallback preset, which isn't editable and
        // is skipped by the same test. Presets that have the tag already need no action.
        if (! stored->editable || stored->tags.count (tag) > 0)
            continue;
        VelaPreset edited (*stored);
        edited.addTag (tag);
        undoManager->perform (new OverwritePresetUndoAction (*this, *stored, edited));
    }
}

void VelaPresetManager::removeTagFromSelectedPresets (const std::string& tag)
{
    if (undoManager == nullptr)
        return;
    undoManager->beginNewTransaction ("Remove tag from selected presets");
    for (const auto& id : selectedPresetIds)
    {
        const auto stored = presetList->copyPresetOrDefault (id);
        // The mirror of the test for adding: presets without the tag, read-only ones and ids no
        // longer in the list are left alone.
        if (! stored->editable || stored->tags.count (tag) == 0)
            continue;
        VelaPreset edited (*stored);
        edited.tags.erase (tag);
        undoManager->perform (new OverwritePresetUndoAction (*this, *stored, edited));
    }
}

void VelaPresetManager::pinTag (const std::string& tag)
{
    // Undoing a pin of a tag that was pinned already would unpin the user's tag.
    if (undoManager == nullptr || tag.empty() || presetList->isTagPinned (tag))
        return;
    undoManager->beginNewTransaction ("Pin Tag");
    undoManager->perform (new PinTagUndoAction (*presetList, tag));
}

//==============================================================================
void VelaPresetManager::addFavourite (const std::string& id)
{
    favouritesChanged (id, presetList->addFavouriteId (id));
}

void VelaPresetManager::removeFavourite (const std::string& id)
{
    favouritesChanged (id, presetList->removeFavouriteId (id));
}

void VelaPresetManager::favouritesChanged (const std::string& id, bool changed)
{
    // The list's notification recounts the favourites; while the favourites filter is off the
    // listed presets stay the same, so that recount keeps the selection.
    if (changed && presetFilter.favouriteFilter == 0)
        keepSelectionOnce = true;
    // Sent even when the favourite was set or cleared already, and only if the id belongs to the
    // current preset.
    if (isCurrentPreset (id))
        currentPresetBroadcaster.sendUpdateAsync();
}

void VelaPresetManager::addSelectedToFavourites()
{
    // Loops over a copy, so a selection that changes while favourites are being added can't
    // invalidate the iteration.
    for (const auto& id : std::vector<std::string> (selectionOrder))
        addFavourite (id);
}

void VelaPresetManager::removeSelectedFromFavourites()
{
    for (const auto& id : std::vector<std::string> (selectionOrder))
        removeFavourite (id);
}

//==============================================================================
void VelaPresetManager::setFileDialogs (std::unique_ptr<PresetFileDialogs> dialogs)
{
    // A null pointer is accepted and turns import and export off, as both check for it before
    // opening a dialog.
    fileDialogs = std::move (dialogs);
}

void VelaPresetManager::importPresetsWUndo()
{
    if (fileDialogs == nullptr)
        return;
    // The user may close the plug-in while the dialog is open. The callback therefore asks the
    // weak reference first and touches this only if the manager still exists.
    juce::WeakReference<PresetImportTarget> self (this);
    fileDialogs->chooseImportFiles ([self, this] (const juce::Array<juce::File>& files)
    {
        if (self.get() != nullptr)
            importFiles (files);
    });
}

void VelaPresetManager::importFiles (const juce::Array<juce::File>& files)
{
    if (files.isEmpty())
        return;
    // The files are read on the list's pool thread. The job gets a weak reference because the
    // manager may be gone by the time it runs.
    presetList->addJob (new ImportPresetsWUndoJob (juce::WeakReference<PresetImportTarget> (this), *presetList, files, undoManager), true);
}

void VelaPresetManager::addImportedPresets (std::vector<std::unique_ptr<VelaPreset>> presets)
{
    clearSelection();
    if (undoManager == nullptr)
        return;

    // The whole import shares one transaction, so one undo removes all the presets it added.
    undoManager->beginNewTransaction ("Add Presets");
    bool first = true;
    for (auto& preset : presets)
    {
        // Skipped before the flag is cleared, so the first preset actually added gets true even if
        // null entries precede it.
        if (preset == nullptr)
            continue;
        undoManager->perform (new AddVelaPresetUndoAction (*this, std::move (preset), first));
        first = false;
    }
}

// Takes a function for the ids, called once the dialog has returned a destination. Each caller
// decides by what it captures whether the ids are those of that moment or those of the start.
void VelaPresetManager::exportIds (const juce::File& startFile, std::function<std::unordered_set<std::string>()> ids)
{
    if (fileDialogs == nullptr)
        return;
    juce::WeakReference<PresetImportTarget> self (this);
    fileDialogs->chooseExportFile (startFile, [self, this, ids] (const juce::File& destination)
    {
        if (self.get() != nullptr)
            presetList->exportPresets (ids(), destination);
    });
}

void VelaPresetManager::exportSelectedPresets()
{
    auto start = PresetFileDialogs::desktopOrHome();
    // Suggests the name of the preset selected first, made legal as a file name. Without a
    // selection, or if that preset has gone, the dialog starts at the plain folder.
    if (! selectionOrder.empty() && presetList->containsPreset (selectionOrder.front()))
        start = start.getChildFile (PresetFiles::legalStem (presetList->copyPresetOrDefault (selectionOrder.front())->name));

    // Reads the selection when the dialog closes. Capturing this is fine because exportIds calls
    // the function only after its check that the manager is alive.
    exportIds (start, [this] { return selectedPresetIds; });
}

void VelaPresetManager::exportPresetsInTag (const std::string& tag)
{
    // The tag serves as the suggested file name; the ids come from the filtered list below.
    const auto start = PresetFileDialogs::desktopOrHome()
                           .getChildFile (PresetFiles::legalStem (juce::String::fromUTF8 (tag.c_str())));
    // The presets listed now: the filter may change while the dialog is open.
    std::unordered_set<std::string> listed (presetFilter.visiblePresetIds.begin(), presetFilter.visiblePresetIds.end());
    exportIds (start, [listed] { return listed; });
}

//==============================================================================
bool VelaPresetManager::isPresetAssignedToCC (const std::string& id)
{
    const juce::ScopedLock sl (midiAssignmentLock);
    return ccByPresetId.count (id) > 0;
}

bool VelaPresetManager::isPresetAssignedToNote (const std::string& id)
{
    const juce::ScopedLock sl (midiAssignmentLock);
    return noteByPresetId.count (id) > 0;
}

namespace
{
// Removes both directions of an id's binding. The number is read through the byId entry, so that
// entry has to go last.
void unbind (std::unordered_map<int, std::string>& byNumber, std::unordered_map<std::string, int>& byId, const std::string& id)
{
    if (const auto it = byId.find (id); it != byId.end())
    {
        byNumber.erase (it->second);
        byId.erase (it);
    }
}

// Keeps the maps one to one: a preset has one number and a number one preset. With 5 bound to A
// and 7 to B, binding B to 5 first drops 7, then drops A from 5, and leaves 5 and B as the only
// pair.
void bind (std::unordered_map<int, std::string>& byNumber, std::unordered_map<std::string, int>& byId,
           const std::string& id, int number)
{
    unbind (byNumber, byId, id);
    // The id is copied because the string lives in the byNumber entry that unbind is about to
    // erase.
    if (const auto it = byNumber.find (number); it != byNumber.end())
        unbind (byNumber, byId, std::string (it->second));
    byNumber[number] = id;
    byId[id] = number;
}
} // namespace

void VelaPresetManager::assignPreset (std::unordered_map<int, std::string>& byNumber, std::unordered_map<std::string, int>& byId,
                                      const std::string& id, int number)
{
    {
        // The lock ends with this block, so the notification and the filter update run without
        // holding it.
        const juce::ScopedLock sl (midiAssignmentLock);
        bind (byNumber, byId, id, number);
    }
    currentPresetBroadcaster.sendUpdateAsync();
    presetFilter.update();
}

void VelaPresetManager::unassignPreset (std::unordered_map<int, std::string>& byNumber, std::unordered_map<std::string, int>& byId,
                                        const std::string& id, bool notify)
{
    {
        const juce::ScopedLock sl (midiAssignmentLock);
        // An id with no binding returns here, without a notification even when one was asked for.
        if (byId.count (id) == 0)
            return;
        unbind (byNumber, byId, id);
    }
    if (notify)
    {
        currentPresetBroadcaster.sendUpdateAsync();
        presetFilter.update();
    }
}

void VelaPresetManager::assignPresetToCC (const std::string& id, int value)
{
    // The two maps must be of the same kind; assignPreset relies on each being the mirror of the
    // other.
    assignPreset (presetIdByCC, ccByPresetId, id, value);
}

void VelaPresetManager::assignPresetToNote (const std::string& id, int note)
{
    assignPreset (presetIdByNote, noteByPresetId, id, note);
}

void VelaPresetManager::unassignPresetFromCC (const std::string& id, bool notify)
{
    unassignPreset (presetIdByCC, ccByPresetId, id, notify);
}

void VelaPresetManager::unassignPresetFromNote (const std::string& id, bool notify)
{
    unassignPreset (presetIdByNote, noteByPresetId, id, notify);
}

void VelaPresetManager::handlePresetCC (int value) noexcept
{
    // When the fifo is full, the write covers no slots, the lambda isn't run and the event is
    // dropped instead of waiting. The slot is committed at the end of this statement, so it is
    // readable before the trigger. AbstractFifo allows one writing and one reading thread, a rule
    // handlePresetNote shares.
    midiFifo.write (1).forEach ([this, value] (int i) { midiQueue[(size_t) i] = { 0, value }; });
    midiPresetLoader.trigger();
}

void VelaPresetManager::handlePresetNote (int note) noexcept
{
    // The leading 1 marks a note and 0 a controller value; applyQueuedMidiPresets picks its map by
    // it.
    midiFifo.write (1).forEach ([this, note] (int i) { midiQueue[(size_t) i] = { 1, note }; });
    midiPresetLoader.trigger();
}

void VelaPresetManager::stopTimerCallbacks()
{
    presetChanged.stop();
    midiPresetLoader.stop();
}

void VelaPresetManager::applyQueuedMidiPresets()
{
    std::vector<MidiSelection> selections;
    // Reads what is ready at this moment. The slots are given back when reader is destroyed at the
    // end of the method, so they stay occupied while the presets are applied.
    const auto reader = midiFifo.read (midiFifo.getNumReady());
    reader.forEach ([this, &selections] (int i) { selections.push_back (midiQueue[(size_t) i]); });

    for (const auto& s : selections)
    {
        std::string id;
        {
            // The id is copied out under the lock, which is released before the preset is applied.
            // A number with no binding is skipped.
            const juce::ScopedLock sl (midiAssignmentLock);
            const auto& map = s.isNote != 0 ? presetIdByNote : presetIdByCC;
            const auto it = map.find (s.number);
            if (it == map.end())
                continue;
            id = it->second;
        }
        // A binding can outlast its preset. Without this check copyPresetOrDefault would load the
        // fallback sound in its place.
        if (! presetList->containsPreset (id))
            continue;
        applyPreset (*presetList->copyPresetOrDefault (id), false);
    }
}

void VelaPresetManager::getMidiAssignments (std::vector<std::pair<int, std::string>>& cc,
                                            std::vector<std::pair<int, std::string>>& note) const
{
    // Both kinds are copied under one lock, so they belong to the same moment. The number-to-id
    // maps are enough, as setMidiAssignments rebuilds the reverse ones.
    const juce::ScopedLock sl (midiAssignmentLock);
    cc.assign (presetIdByCC.begin(), presetIdByCC.end());
    note.assign (presetIdByNote.begin(), presetIdByNote.end());
}

void VelaPresetManager::setMidiAssignments (const std::vector<std::pair<int, std::string>>& cc,
                                            const std::vector<std::pair<int, std::string>>& note)
{
    const juce::ScopedLock sl (midiAssignmentLock);
    presetIdByCC.clear();
    presetIdByNote.clear();
    ccByPresetId.clear();
    noteByPresetId.clear();
    // Goes through bind so that conflicting pairs still end up one to one, the later pair winning:
    // (1, A) then (1, B) leaves 1 with B, and (1, A) then (2, A) leaves A on 2.
    for (const auto& [n, id] : cc)
        bind (presetIdByCC, ccByPresetId, id, n);
    for (const auto& [n, id] : note)
        bind (presetIdByNote, noteByPresetId, id, n);
}

//==============================================================================
void VelaPresetManager::notifyHostOfChangedParameters()
{
    // The exchange reads and clears the flag in one step, so a change flagged afterwards stays
    // pending for the next call instead of being lost. Listeners expect the normalised value,
    // hence the conversion.
    for (auto* p : parameters)
        if (p != nullptr && p->hostNotifyPending.exchange (false))
            p->sendValueChangedMessageToListeners (p->normalise (p->get()));
}
