/*
 * Shows one preset as a grid cell and turns clicks, drags and drops on it into calls on the preset
 * manager. The cell keeps only the preset's id and copies of its texts. Each access to the preset
 * map is made under the list's lock, and work on a whole record uses a private copy, so the lock
 * is not held while a preset is loaded or edited. Selection lives in the manager, so one click can
 * change how other cells look and the grid is repainted.
 */
#include "ui/browser/PresetBtn.h"

#include "ui/browser/PresetBrowserPresetList.h"
#include "ui/browser/RemovalCursor.h"
#include "ui/controls/ClickModifiers.h"

#include <ctime>

namespace
{
juce::String formatDate (std::tm date)
{
    char text[64] = {};
    // A return of 0 means the text did not fit and the buffer's content is unspecified, so it must
    // not be shown.
    if (std::strftime (text, sizeof (text), "%b %d '%y %H:%M", &date) == 0)
        return {};
    return juce::String::fromUTF8 (text);
}

juce::String fromUtf8 (const std::string& s)
{
    return juce::String::fromUTF8 (s.data(), (int) s.size());
}
} // namespace

PresetBtn::PresetBtn (const VelaPreset& record, VelaPresetManager& presetManager, int cellSize)
    : VelaSkinElement<PresetBrowserSkin> (this),
      manager (presetManager),
      presetId (record.id),
      presetSize (cellSize),
      editable (record.editable),
      favourite (&presetManager, record.id)
{
    // The texts are not read here: resized fetches them, so a new cell has none until it is given
    // a size.
    setComponentID (fromUtf8 (presetId));
    setRepaintsOnMouseActivity (true);
    addAndMakeVisible (favourite);
}

PresetBtn::~PresetBtn() = default;

// Returns a copy, so the caller can use the record after the lock is released, even if the list
// replaces or removes its own. The default preset is held apart from the map and is compared
// first.
std::unique_ptr<VelaPreset> PresetBtn::lookUpRecord() const
{
    auto& list = *manager.presetList;
    if (presetId == list.defaultPreset.id)
        return std::make_unique<VelaPreset> (list.defaultPreset);

    const juce::ScopedLock sl (list.presetsLock);
    const auto it = list.presets.find (presetId);
    if (it == list.presets.end() || it->second == nullptr)
        return nullptr;
    return std::make_unique<VelaPreset> (*it->second);
}

void PresetBtn::showTexts (const VelaPreset& record)
{
    nameText = fromUtf8 (record.name);
    authorText = fromUtf8 (record.author);
    dateText = formatDate (record.dateModified);
    descriptionText = fromUtf8 (record.description);
    editable = record.editable;
}

// Also refreshes the cell: it reads again whether the preset is the current one, and its texts. If
// the list no longer holds the preset, the old texts stay.
void PresetBtn::resized()
{
    isCurrent = manager.isCurrentPreset (presetId);

    // Only the texts are needed: copy them under the lock instead of the whole record.
    {
        auto& list = *manager.presetList;
        const juce::ScopedLock sl (list.presetsLock);
        const auto it = list.presets.find (presetId);
        if (it != list.presets.end() && it->second != nullptr)
            showTexts (*it->second);
        else if (presetId == list.defaultPreset.id)
            showTexts (list.defaultPreset);
    }
    favourite.presetId = presetId;
    favourite.repaint();
    setName (nameText);

    if (skin != nullptr)
        skin->layoutPresetButton (getLocalBounds(), presetSize, favourite, nameArea, authorArea, dateArea, descriptionArea);
}

bool PresetBtn::isHighlighted() const
{
    return isMouseOverOrDragging (false) || dropHover;
}

bool PresetBtn::isSelected() const
{
    return manager.selectedPresetIds.count (presetId) > 0;
}

void PresetBtn::paint (juce::Graphics& g)
{
    if (skin != nullptr)
        skin->drawPresetButton (g, getLocalBounds(), presetSize, isHighlighted(), isCurrent, isSelected(), nameText, nameArea,
                                authorText, authorArea, dateText, dateArea, descriptionText, descriptionArea);
}

//==============================================================================
void PresetBtn::mouseDrag (const juce::MouseEvent&)
{
    // The flag is cleared before the drag starts, so later drag events of the same gesture do not
    // start another.
    if (! dragHandler.dragStartPending)
        return;
    dragHandler.dragStartPending = false;
    startPresetDrag();
}

std::vector<std::string> PresetBtn::dragNames() const
{
    std::vector<std::string> names;
    auto& list = *manager.presetList;
    const juce::ScopedLock sl (list.presetsLock);

    // Reads the shared map, so it may run only while the lock above is held. An id the map lacks
    // gets the default preset's name.
    const auto nameOf = [&list] (const std::string& id)
    {
        const auto it = list.presets.find (id);
        return it != list.presets.end() && it->second != nullptr ? it->second->name : list.defaultPreset.name;
    };

    if (! isSelected())
        return { nameOf (presetId) };

    // Names follow selectionOrder and stop at the limit: with 14 presets selected, the first ten
    // are drawn.
    for (const auto& id : manager.selectionOrder)
    {
        if ((int) names.size() >= maxDragNames)
            break;
        names.push_back (nameOf (id));
    }
    return names;
}

void PresetBtn::startPresetDrag()
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;

    // Drawn at twice the size for sharp display: at a scale of 2.0 the 300 by 560 pixels cover 150
    // by 280. Without a skin the drag still starts, with a transparent image.
    juce::Image image (juce::Image::ARGB, 300, 560, true);
    if (skin != nullptr)
    {
        juce::Graphics g (image);
        skin->drawPresetDragImage (g, dragNames());
    }
    const juce::Point<int> offset (150, 280);
    container->startDragging ("preset", this, juce::ScaledImage (image, 2.0), false, &offset);
}

void PresetBtn::mouseUp (const juce::MouseEvent& e)
{
    // The release that ends a drag also arrives here and must not select or load the preset.
    if (dragHandler.dragDetected)
        return;

    const bool shift = e.mods.isShiftDown(), command = clicks::isCommandClick (e);

    // Tested before the plain modifier clicks, so that shift or command held with this click
    // chooses how the selection grows instead of toggling the cell.
    if (clicks::isLearnClick (e))
    {
        if (! editable)
            return;
        // A cell that is already selected leaves the selection as it is, so the popup opens on all
        // of it. Otherwise a plain click replaces the selection, shift extends it to this cell and
        // command adds the cell.
        if (! isSelected())
        {
            if (! shift && ! command)
                manager.clearSelection();
            if (shift)
                manager.selectRangeTo (presetId);
            else
                manager.selectPreset (presetId);
            repaintGridOf (*this);
        }
        openSelectionPopup (e);
        return;
    }

    if (shift || command)
    {
        // Either key takes a selected cell out again; shift selects a range only from an
        // unselected one.
        if (isSelected())
            manager.deselectPreset (presetId);
        else if (shift)
            manager.selectRangeTo (presetId);
        else
            manager.selectPreset (presetId);
        repaintGridOf (*this);
        return;
    }

    // Looked up before the selection is touched, so a click on a preset that has left the list
    // changes nothing.
    const auto record = lookUpRecord();
    if (record == nullptr)
        return;
    manager.clearSelection();
    manager.selectPreset (presetId);
    manager.loadPresetWithUndo (*record);
}

void PresetBtn::openSelectionPopup (const juce::MouseEvent& e)
{
    const auto record = lookUpRecord();
    if (record != nullptr)
        showSelectionPopup (*this, e, manager, record.get());
}

void PresetBtn::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    setMouseCursor (dropTargetCursor (mods));
}

//==============================================================================
bool PresetBtn::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();
    // Read-only presets take no drops, and a dragged "preset" is refused by every cell.
    return (description == "tag" || description == "fav") && editable;
}

void PresetBtn::itemDragEnter (const SourceDetails&)
{
    dropHover = true;
    repaint();
}

void PresetBtn::itemDragExit (const SourceDetails&)
{
    dropHover = false;
    repaint();
}

void PresetBtn::itemDropped (const SourceDetails& details)
{
    // The tag travels as the dragged chip's component name. The source is held weakly and may be
    // gone by the time of the drop.
    const auto tag = details.sourceComponent != nullptr ? details.sourceComponent->getName() : juce::String();
    applyDrop (details.description.toString(), tag);

    setMouseCursor (juce::MouseCursor::NormalCursor);
    dropHover = false;
    repaint();
}

void PresetBtn::applyDrop (const juce::String& description, const juce::String& tagText)
{
    // Alt is read at the moment of the drop, so the user can still switch between adding and
    // removing during the drag.
    const bool remove = juce::ModifierKeys::getCurrentModifiers().isAltDown();
    const bool selected = isSelected();

    if (description == "fav")
    {
        // A drop on a selected cell applies to the whole selection, on any other cell to that
        // preset alone.
        if (selected)
            remove ? manager.removeSelectedFromFavourites() : manager.addSelectedToFavourites();
        else
            remove ? manager.removeFavourite (presetId) : manager.addFavourite (presetId);
        return;
    }

    if (description != "tag")
        return;

    const auto tag = tagText.toStdString();
    if (selected)
    {
        remove ? manager.removeTagFromSelectedPresets (tag) : manager.addTagToSelectedPresets (tag);
        return;
    }

    // The tag calls take the record, not just the id. It is fetched and its editable flag checked
    // anew, since the list may have changed after the cell last read it.
    const auto record = lookUpRecord();
    if (record == nullptr || ! record->editable)
        return;
    remove ? manager.removeTagFromPreset (*record, tag) : manager.addTagToPreset (*record, tag);
}
