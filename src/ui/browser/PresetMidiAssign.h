#pragma once

#include "core/NoteNumberToName.h"
#include "ui/browser/PresetBrowserSkin.h"
#include "ui/shell/VelaSkinElement.h"
#include "ui/shell/VelaTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>

class VelaPresetManager;

/** A square icon button of the MIDI row. It never toggles itself: its owner sets the toggle state
    (without notification) from the preset's assignment. */
class PresetAssignButton : public juce::Button,
                           public VelaSkinElement<PresetBrowserSkin>
{
public:
    explicit PresetAssignButton (const juce::String& name);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    juce::Path icon;
};

/** A knob: the controller-119 value a preset answers to. */
class PresetAssignCCButton : public PresetAssignButton
{
public:
    PresetAssignCCButton() : PresetAssignButton ("AssignPresetToCC") {}
    void resized() override;
};

/** Three piano keys: the note a preset answers to. */
class PresetAssignNoteButton : public PresetAssignButton
{
public:
    PresetAssignNoteButton() : PresetAssignButton ("AssignPresetToNote") {}
    void resized() override;
};

/** The MIDI row of the info panel: the controller-119 value and the note that load the shown preset.
    A button toggles an assignment (a new one takes the lowest free number); a typed number or note
    name and Return sets it, and any other text (empty, "--", out of range) removes it. A value held
    by another preset moves to this one. No undo. */
class PresetMidiAssign : public juce::Component,
                         public VelaSkinElement<PresetBrowserSkin>,
                         public juce::TextEditor::Listener,
                         public juce::Button::Listener,
                         public NoteNumberToName
{
public:
    explicit PresetMidiAssign (VelaPresetManager& manager);
    ~PresetMidiAssign() override;

    /** Shows a preset: reads its assignments from the manager, writes the fields and sets both buttons'
        toggle states without notification. */
    void showPreset (const std::string& id);

    /** Writes the fields from assignedCC and assignedNote: "--" when none, else the number / sharp name. */
    void showAssignments();

    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void skinChanged() override;

    /** The number a text starts with: an optional '-' and at least one digit, up to the first other
        character. */
    static std::optional<int> leadingNumber (const juce::String& text);

    /** What a typed note text means: a note name, else the number at the start of its digits and
        minus signs. */
    std::optional<int> typedNote (const juce::String& text) const;

    VelaPresetManager* manager;
    PresetAssignCCButton ccButton;
    VelaTextEditor ccEditor;
    PresetAssignNoteButton noteButton;
    VelaTextEditor noteEditor;
    std::string presetId;
    int assignedCC = -1;
    int assignedNote = -1;

    static constexpr int fieldWidth = 28;

private:
    /** Whether the shown preset may take assignments: only presets of the list can be loaded by MIDI. */
    bool canAssign() const;
    void commitCC();
    void commitNote();

    JUCE_DECLARE_NON_COPYABLE (PresetMidiAssign)
};
