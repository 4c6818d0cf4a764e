#pragma once

#include "ui/controls/ParamComponent.h"
#include "ui/shell/ColourSlots.h"
#include "ui/shell/ImageLayers.h"
#include "ui/shell/SettingsButton.h"

#include <memory>

/** The left or right arrow beside the preset name; its owner listens and steps through the presets. */
class MorrowgladePresetTransportButton : public juce::Button
{
public:
    explicit MorrowgladePresetTransportButton (bool isPrevious);

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    ColorSlotTable colourSlots { this };
    juce::Path arrow;
    bool previous;
};

/** The settings gear with a hover flag that the glow reads. Only the flag follows enter and exit;
    the button's own over state changes through presses and drags. */
class MorrowgladeSettingsButton : public SettingsButton
{
public:
    MorrowgladeSettingsButton() = default;

    void mouseEnter (const juce::MouseEvent&) override { hovered = true; }
    void mouseExit (const juce::MouseEvent&) override { hovered = false; }

    bool hovered = false;
};

/** A glow placed at the settings button, shown while it is hovered or while the settings screen is open. */
class SettingsButtonHighlight : public ParamComponent
{
public:
    explicit SettingsButtonHighlight (MorrowgladeSettingsButton& buttonToFollow);

    void resized() override;
    bool update (bool force) override;

    MorrowgladeSettingsButton& button;
    std::unique_ptr<ImageBinary> image;
    bool shown = false;
};

/** The undo or redo arrow: enabled only while the undo manager it listens to has something to undo
    (or redo). Its owner registers it with the manager and acts on the click. */
class MorrowgladeUndoRedoButton : public juce::Button, public juce::ChangeListener
{
public:
    MorrowgladeUndoRedoButton (const juce::String& name, bool isUndo);

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Sets the enabled state from the manager's history. */
    void followHistory (const juce::UndoManager& manager);

    bool undo;
    juce::Path icon;
    ColorSlotTable colourSlots { this };
};
