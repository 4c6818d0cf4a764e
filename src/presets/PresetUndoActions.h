/*
 * Declares the undoable steps for loading, adding, deleting and overwriting presets and for
 * pinning tags. Each step holds the manager or the list by reference and owns copies of its data,
 * so the manager or list must outlive the undo history that holds the step.
 */
#pragma once

#include "presets/VelaPreset.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <string>

class VelaPresetManager;
class VelaPresetList;

/** Base of the preset actions: 10 units each, never merged, always successful. */
class PresetUndoAction : public juce::UndoableAction
{
public:
    /* The UndoManager adds these sizes up to decide when old steps are dropped; a large preset
       counts the same as a small one. */
    int getSizeInUnits() override { return 10; }
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction*) override { return nullptr; }
};

class LoadPresetUndoAction : public PresetUndoAction
{
public:
    LoadPresetUndoAction (VelaPresetManager& manager, const VelaPreset& preset);
    bool perform() override;
    bool undo() override;

private:
    VelaPresetManager& manager;
    /* State captured at construction and put back by undo(). */
    std::unique_ptr<VelaPreset> before;
    VelaPreset toLoad;
};

class AddVelaPresetUndoAction : public PresetUndoAction
{
public:
    AddVelaPresetUndoAction (VelaPresetManager& manager, std::unique_ptr<VelaPreset>&& preset, bool loadAfterAdd);
    bool perform() override;
    bool undo() override;

private:
    VelaPresetManager& manager;
    std::unique_ptr<VelaPreset> before;
    /* Kept for the action's lifetime; the list is given copies. */
    std::unique_ptr<VelaPreset> newPreset;
    bool loadAfterAdd;
};

class DeletePresetUndoAction : public PresetUndoAction
{
public:
    DeletePresetUndoAction (VelaPresetManager& manager, const VelaPreset& preset);
    bool perform() override;
    bool undo() override;

private:
    VelaPresetManager& manager;
    /* A full copy, since undo() needs the data after the record was deleted from the list. */
    VelaPreset preset;
};

class OverwritePresetUndoAction : public PresetUndoAction
{
public:
    OverwritePresetUndoAction (VelaPresetManager& manager, const VelaPreset& oldPreset, const VelaPreset& newPreset);
    bool perform() override;
    bool undo() override;

private:
    void replace (const VelaPreset& to);

    VelaPresetManager& manager;
    VelaPreset oldPreset;
    VelaPreset newPreset;
    /* Holds in both directions: a rename from A to B is undone by a rename from B to A. */
    bool nameChanged;
};

class PinTagUndoAction : public PresetUndoAction
{
public:
    PinTagUndoAction (VelaPresetList& list, const std::string& tag);
    bool perform() override;
    bool undo() override;

private:
    VelaPresetList& list;
    std::string tag;
};

class UnpinTagUndoAction : public PresetUndoAction
{
public:
    UnpinTagUndoAction (VelaPresetList& list, const std::string& tag);
    bool perform() override;
    bool undo() override;

private:
    VelaPresetList& list;
    std::string tag;
};
