/*
 * Carries out and reverses preset edits for the undo history. Each action stores the presets or
 * the tag it needs at construction, so perform() can run again as a redo with the same data. The
 * preset actions work through the manager and its presetList; the tag actions change the list
 * directly and send the change message themselves.
 */
#include "presets/PresetUndoActions.h"

#include "presets/VelaPresetList.h"
#include "presets/VelaPresetManager.h"

namespace
{
// The name and id are copied under one lock so they belong to the same preset; the capture then
// runs with that lock released.
std::unique_ptr<VelaPreset> captureBefore (VelaPresetManager& manager)
{
    std::string name, id;
    {
        const juce::ScopedLock sl (manager.currentPresetLock);
        name = manager.currentPreset.name;
        id = manager.currentPreset.id;
    }
    return manager.captureCurrentPresetAs (name, id);
}
} // namespace

//==============================================================================
LoadPresetUndoAction::LoadPresetUndoAction (VelaPresetManager& m, const VelaPreset& preset)
    : manager (m), before (captureBefore (m)), toLoad (preset)
{
}

bool LoadPresetUndoAction::perform()
{
    manager.applyPreset (toLoad, false);
    return true;
}

bool LoadPresetUndoAction::undo()
{
    // before dates from construction, so the action has to be built while the old state is still
    // current.
    manager.applyPreset (*before, false);
    return true;
}

//==============================================================================
AddVelaPresetUndoAction::AddVelaPresetUndoAction (VelaPresetManager& m, std::unique_ptr<VelaPreset>&& preset, bool load)
    : manager (m), before (captureBefore (m)), newPreset (std::move (preset)), loadAfterAdd (load)
{
}

bool AddVelaPresetUndoAction::perform()
{
    // A copy is handed over because newPreset is needed again by undo() and by a redo.
    manager.presetList->savePreset (std::make_unique<VelaPreset> (*newPreset));
    manager.selectPreset (newPreset->id);
    manager.keepSelectionOnce = true;
    if (loadAfterAdd)
        manager.applyPreset (*newPreset, false);
    return true;
}

bool AddVelaPresetUndoAction::undo()
{
    manager.deselectPreset (newPreset->id);
    manager.presetList->deletePreset (*newPreset, true);
    // The earlier state is put back only if perform() replaced it.
    if (loadAfterAdd)
        manager.applyPreset (*before, false);
    return true;
}

//==============================================================================
DeletePresetUndoAction::DeletePresetUndoAction (VelaPresetManager& m, const VelaPreset& p)
    : manager (m), preset (p)
{
}

bool DeletePresetUndoAction::perform()
{
    manager.presetList->deletePreset (preset, true);
    return true;
}

bool DeletePresetUndoAction::undo()
{
    // The stored copy carries the original id, so the preset is saved again under the id it had.
    manager.presetList->savePreset (std::make_unique<VelaPreset> (preset));
    return true;
}

//==============================================================================
OverwritePresetUndoAction::OverwritePresetUndoAction (VelaPresetManager& m, const VelaPreset& oldP, const VelaPreset& newP)
    : manager (m), oldPreset (oldP), newPreset (newP), nameChanged (oldP.name != newP.name)
{
    // Stamped once at construction, so a redo brings back the same date; oldPreset keeps its own
    // for undo().
    newPreset.dateModified = localTimeFromSeconds ((std::int64_t) std::time (nullptr));
}

void OverwritePresetUndoAction::replace (const VelaPreset& to)
{
    // A rename is one job: the file under the new name is written before the one under the old name goes.
    if (nameChanged)
        manager.presetList->renamePreset (std::make_unique<VelaPreset> (to));
    else
        manager.presetList->savePreset (std::make_unique<VelaPreset> (to));

    bool current = false;
    {
        const juce::ScopedLock sl (manager.currentPresetLock);
        if (manager.currentPreset.id == to.id)
        {
            manager.currentPreset = to;
            current = true;
        }
    }
    // The flag carries the result out of the locked block, so the broadcast is sent without
    // holding currentPresetLock.
    if (current)
        manager.currentPresetBroadcaster.sendUpdateAsync();
}

bool OverwritePresetUndoAction::perform()
{
    replace (newPreset);
    return true;
}

bool OverwritePresetUndoAction::undo()
{
    replace (oldPreset);
    return true;
}

//==============================================================================
PinTagUndoAction::PinTagUndoAction (VelaPresetList& l, const std::string& t) : list (l), tag (t) {}

bool PinTagUndoAction::perform()
{
    list.pinTag (tag);
    // PresetListFilter listens to this broadcaster and rebuilds its tag counts from the pinned
    // tags.
    list.changeBroadcaster.sendUpdateAsync();
    return true;
}

bool PinTagUndoAction::undo()
{
    list.unpinTag (tag);
    list.changeBroadcaster.sendUpdateAsync();
    return true;
}

UnpinTagUndoAction::UnpinTagUndoAction (VelaPresetList& l, const std::string& t) : list (l), tag (t) {}

bool UnpinTagUndoAction::perform()
{
    list.unpinTag (tag);
    list.changeBroadcaster.sendUpdateAsync();
    return true;
}

bool UnpinTagUndoAction::undo()
{
    list.pinTag (tag);
    list.changeBroadcaster.sendUpdateAsync();
    return true;
}
