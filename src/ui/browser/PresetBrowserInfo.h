#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/VelaPreset.h"
#include "ui/browser/AddTagEditor.h"
#include "ui/browser/PresetBrowserViewport.h"
#include "ui/browser/PresetFavorite.h"
#include "ui/browser/PresetMidiAssign.h"
#include "ui/shell/VelaTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

class VelaPresetManager;

/** The tag area of the info panel: one chip per tag of its copy of the current preset, then the add-tag
    chip. It draws and places nothing; the panel lays its chips out. */
class PresetTagsEditor : public juce::Component,
                         public juce::TextEditor::Listener
{
public:
    PresetTagsEditor (VelaPresetManager& manager, AddTagEditor::Listener* tagListener);
    ~PresetTagsEditor() override;

    /** Takes a new copy of the preset and builds every chip again (the old ones are deleted). */
    void rebuild (const VelaPreset& preset);
    void deleteChips();

    VelaPresetManager* manager;
    /** The chips point at this copy; it changes only in rebuild, which replaces them. */
    VelaPreset shownPreset;
    /** One chip per tag, then the add-tag chip. */
    std::vector<std::unique_ptr<TagComponent>> chips;
    AddTagEditor::Listener* tagListener;

private:
    JUCE_DECLARE_NON_COPYABLE (PresetTagsEditor)
};

/** The right-hand panel of the preset browser: the current preset's name, author, date, MIDI row,
    description, tags and favourite heart. Name, author and description overwrite the preset with undo
    on Return; tags are removed with their chips' crosses, added with the add-tag chip or by dropping a
    tag chip from the tags panel. A preset that cannot be edited (a built-in, or one no longer in the
    list) is shown under a veil and takes no clicks or typing. Refreshed by the current-preset broadcaster. */
class PresetBrowserInfo : public PresetBrowserViewportComponent,
                          public juce::TextEditor::Listener,
                          public juce::DragAndDropTarget,
                          public AddTagEditor::Listener
{
public:
    explicit PresetBrowserInfo (VelaPresetManager& manager);
    ~PresetBrowserInfo() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    int layoutForWidth (int width) override;

    void skinChanged() override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    void tagEntered (const std::string& tag) override;
    void tagEditorResized() override;

    /** Refills every field, the MIDI row, the chips and the heart from the manager's current preset. */
    void updateFromCurrentPreset();
    /** Lays out at the last width; a new height makes the owning viewport lay out again. */
    void relayout();

    /** Whether the preset may be edited: its flag is set and the shared list still holds it. */
    bool isEditable (const VelaPreset& preset) const;
    bool isShowingEditable() const noexcept { return editable; }

    /** The date of last change as the panel shows it, e.g. "Mar 05 '24 14:07". */
    static juce::String formatDate (const std::tm& date);

    VelaPresetManager* manager;

private:
    // Before the fields that use it, so it outlives them.
    juce::TextEditor::LengthAndCharacterRestriction descriptionInputFilter;

public:
    VelaTextEditor nameEditor, authorEditor, descriptionEditor;
    PresetMidiAssign midiAssign;
    juce::Label dateLabel, infoLabel, tagsLabel, midiLabel;
    PresetTagsEditor tagsEditor;
    PresetFavorite favourite;
    bool dragHovering = false;

private:
    /** The list's record of the current preset when it may be edited, else null. Edits start from the
        stored record, not from the current preset: that may hold another sound under the same id (a
        restored session, an undone load), which a change of a name or a tag must not write to the file. */
    std::unique_ptr<VelaPreset> editableStoredPreset() const;
    void commit (juce::TextEditor& editor);
    void addTag (const std::string& tag);
    void setEditable (bool canEdit);

    bool editable = true;
    bool rebuilding = false;
    TypedListener<void> currentPresetListener;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowserInfo)
};
