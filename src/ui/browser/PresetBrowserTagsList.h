#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/VelaPresetManager.h"
#include "ui/browser/AddTagEditor.h"
#include "ui/browser/PresetBrowserSkin.h"
#include "ui/browser/PresetBrowserViewport.h"
#include "ui/shell/VelaSkinElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

/** The strip of pinned chips at the top of the tags panel; a tag chip dragged onto it from elsewhere is
    pinned with undo. */
class PinnedTagList : public juce::Component,
                      public VelaSkinElement<PresetBrowserSkin>,
                      public juce::DragAndDropTarget
{
public:
    explicit PinnedTagList (VelaPresetManager& presetManager);

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    void paint (juce::Graphics& g) override;

    bool dragHover = false;
    VelaPresetManager* manager;

private:
    JUCE_DECLARE_NON_COPYABLE (PinnedTagList)
};

/** The content of the browser's left panel: the "TAGS" label, the pinned strip (filter chips, pinned
    tags, the add-tag chip) and the other tags, in rows that wrap at the panel's width. Every chip is
    thrown away and built again on each filter notification. */
class PresetBrowserTagsList : public PresetBrowserViewportComponent,
                              public AddTagEditor::Listener
{
public:
    explicit PresetBrowserTagsList (VelaPresetManager& presetManager);
    ~PresetBrowserTagsList() override;

    int layoutForWidth (int width) override;
    void tagEntered (const std::string& tag) override;
    void skinChanged() override;
    void tagEditorResized() override;
    void paint (juce::Graphics& g) override;

    /** Replaces every chip from the filter's current counts and states, then lays them out. */
    void rebuild();
    /** Lays out again at the last width; a new height resizes the owning viewport. */
    void relayout();

    std::vector<std::unique_ptr<TagComponent>> pinnedChips;
    std::vector<std::unique_ptr<TagComponent>> otherChips;
    VelaPresetManager* manager;
    PresetListFilter* filter;
    PinnedTagList pinnedTagList;
    juce::Component otherTagsArea;
    juce::Label titleLabel;

private:
    void removeChips();
    void addChip (std::unique_ptr<TagComponent> chip, bool pinned);

    bool rebuilding = false;
    TypedListener<void> filterListener;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowserTagsList)
};
