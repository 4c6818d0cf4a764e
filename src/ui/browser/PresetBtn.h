#pragma once

#include "presets/VelaPresetManager.h"
#include "ui/browser/PresetBrowserSkin.h"
#include "ui/browser/PresetFavorite.h"
#include "ui/controls/DragHandler.h"
#include "ui/shell/VelaSkinElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

/** One cell of the preset grid: name, and at the larger sizes author, date and description, with the
    preset's favourite heart. A click selects and loads, a drag carries the selection to tags and
    favourites, tag and favourite chips dropped on it edit the preset or the selection.
    It holds its preset by id and looks the record up in the shared list whenever it needs it, so
    a record the list replaced or removed before the grid rebuilt is never touched. */
class PresetBtn : public juce::Component,
                  public VelaSkinElement<PresetBrowserSkin>,
                  public juce::DragAndDropTarget
{
public:
    static constexpr int dragThreshold = 8;
    static constexpr int maxDragNames = 10;

    /** Reads the record once; the caller holds the list's presets lock or owns the record. */
    PresetBtn (const VelaPreset& record, VelaPresetManager& presetManager, int cellSize);
    ~PresetBtn() override;

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void modifierKeysChanged (const juce::ModifierKeys& mods) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    /** The record as the shared list holds it now; null when the list no longer holds this preset. */
    std::unique_ptr<VelaPreset> lookUpRecord() const;

    /** Whether the pointer (not over the heart) or an accepted drag is over the cell. */
    bool isHighlighted() const;
    bool isSelected() const;

    /** Names drawn into the drag image: up to ten of the selection when this preset is selected. */
    std::vector<std::string> dragNames() const;

    VelaPresetManager& manager;
    const std::string presetId;
    const int presetSize;
    bool editable = true;
    bool isCurrent = false;
    bool dropHover = false;
    juce::Rectangle<int> nameArea, authorArea, dateArea, descriptionArea;
    juce::String nameText, authorText, dateText, descriptionText;
    PresetFavorite favourite;
    DragHandler dragHandler { *this, dragThreshold };

private:
    void showTexts (const VelaPreset& record);
    void openSelectionPopup (const juce::MouseEvent& e);
    void startPresetDrag();
    void applyDrop (const juce::String& description, const juce::String& tag);

    JUCE_DECLARE_NON_COPYABLE (PresetBtn)
};
