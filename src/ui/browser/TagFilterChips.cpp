/*
 * Implements the browser's filter chips: one per tag, and three that switch the controller, note
 * and favourite filters. A chip copies its filter state when it is built, and clicks change the
 * shared preset filter or the preset list, not that copy. Presets dropped on a tag or favourite
 * chip gain the tag or become favourites, or lose it with alt held. getPreferredWidth has to run
 * before the chip is laid out, because it measures the count text that placeCountBox uses. The
 * state chips share one click rule and differ in the filter field they write.
 */
#include "ui/browser/TagFilterChips.h"

#include "presets/PresetUndoActions.h"
#include "presets/VelaPresetManager.h"
#include "ui/browser/RemovalCursor.h"
#include "ui/browser/TagButtonPopup.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/shell/PopupDisplay.h"

#include <cmath>

namespace
{
constexpr float chipFontHeight = 14.0f;
constexpr int countBoxPadding = 16;
constexpr float unpinInset = 7.0f;
} // namespace

TagFilterBtn::TagFilterBtn (juce::String tagText, int tagCount, VelaPresetManager& presetManager)
    : manager (presetManager),
      filter (presetManager.presetFilter),
      tag (std::move (tagText)),
      countText (tagCount),
      count ((float) tagCount)
{
    unpinGlyph.setUsingNonZeroWinding (true);
    setRepaintsOnMouseActivity (true);
    setName (tag);

    const auto utf8 = tag.toStdString();
    // These flags are read once; the mouse handlers below don't update them.
    included = filter.isTagIncluded (utf8);
    excluded = filter.isTagExcluded (utf8);
    pinned = manager.presetList->isTagPinned (utf8);
}

int TagFilterBtn::textWidth (const juce::String& text)
{
    // Rounded up so that the text is not cut: 40.2 pixels become 41.
    return (int) std::ceil (juce::Font (chipFontHeight).getStringWidthFloat (text));
}

int TagFilterBtn::getPreferredWidth()
{
    // Kept for placeCountBox. A count 20 wide and a tag 41 wide ask for 91 pixels.
    countTextWidth = textWidth (countText);
    return countTextWidth + textWidth (tag) + 30;
}

void TagFilterBtn::placeCountBox()
{
    // The box sits at the right end: in a chip 91 wide with a count 20 wide it starts at 55 and is
    // 36 wide.
    const auto w = (float) getWidth(), h = (float) getHeight();
    countBox = { w - (float) countTextWidth - (float) countBoxPadding, 0.0f,
                 (float) juce::jmax (0, countTextWidth + countBoxPadding), h };
}

void TagFilterBtn::resized()
{
    placeCountBox();

    // The unpin cross: a square of the chip's height centred in the count box, inset 7 pixels.
    const auto h = (float) getHeight();
    // With that box and a height of 24, x0 is 55 + 6 + 7 = 68 and d is 10, so the cross spans 68
    // to 78 across and 7 to 17 down.
    const float x0 = countBox.getX() + (countBox.getWidth() - h) / 2.0f + unpinInset;
    const float d = juce::jmax (0.0f, h - 2.0f * unpinInset);
    juce::Path cross;
    cross.addLineSegment ({ x0, unpinInset, x0 + d, unpinInset + d }, 0.0f);
    cross.addLineSegment ({ x0 + d, unpinInset, x0, unpinInset + d }, 0.0f);

    unpinGlyph.clear();
    juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (unpinGlyph, cross, {}, 1.0f);
    // Non-zero winding keeps the centre filled where the two strokes overlap; even-odd filling
    // could leave a hole.
    unpinGlyph.setUsingNonZeroWinding (true);
}

void TagFilterBtn::paintChip (juce::Graphics& g, int hoverZone)
{
    if (skin != nullptr)
        skin->drawTagFilterChip (g, unpinGlyph, getLocalBounds(), tag, countBox, (int) count, countText, hoverZone,
                                 included, excluded);
}

void TagFilterBtn::paint (juce::Graphics& g)
{
    paintChip (g, hoverState);
}

//==============================================================================
void TagFilterBtn::mouseEnter (const juce::MouseEvent& e)
{
    mouseMove (e);
}

void TagFilterBtn::mouseMove (const juce::MouseEvent& e)
{
    // 1 is the unpin zone, which only a pinned chip has, 0 is the rest of the chip and -1 means no
    // hover. mouseUp reads this to choose between unpinning and filtering.
    hoverState = pinned && countBox.contains (e.getPosition().toFloat()) ? 1 : 0;
    repaint();
}

void TagFilterBtn::mouseExit (const juce::MouseEvent&)
{
    hoverState = -1;
    repaint();
}

void TagFilterBtn::mouseDown (const juce::MouseEvent&)
{
    dragStarted = false;
}

void TagFilterBtn::dragChip (const juce::MouseEvent& e, const char* description)
{
    if (dragStarted || e.getDistanceFromDragStart() <= dragThreshold)
        return;

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging (description, this);
    // Set even when no container was found, so that a long pull is not taken for a click on
    // release.
    dragStarted = true;
}

void TagFilterBtn::mouseDrag (const juce::MouseEvent& e)
{
    dragChip (e, "tag");
}

void TagFilterBtn::mouseUp (const juce::MouseEvent& e)
{
    if (! dragStarted)
    {
        // The popup click is tested first, so it opens the menu over the unpin zone too. A plain
        // click elsewhere passes true to toggleTag; shift or command passes false.
        if (clicks::isLearnClick (e))
        {
            openTagPopup (e);
        }
        else if (hoverState >= 1)
        {
            if (auto* undo = manager.undoManager)
            {
                // A transaction of its own makes the unpinning a separate undo step. The undo
                // manager takes ownership of the action; without an undo manager the tag stays
                // pinned.
                undo->beginNewTransaction ("Unpin Tag");
                undo->perform (new UnpinTagUndoAction (*manager.presetList, tag.toStdString()));
            }
        }
        else
        {
            filter.toggleTag (tag.toStdString(), ! e.mods.isShiftDown() && ! clicks::isCommandClick (e));
        }
    }
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void TagFilterBtn::openTagPopup (const juce::MouseEvent& e)
{
    // Every other filter setting goes, so the grid lists exactly the tag's presets.
    filter.favouriteFilter = filter.ccFilter = filter.noteFilter = 0;
    filter.searchText.clear();
    // Both sets are emptied before the toggle, so it starts with the tag neither included nor
    // excluded and can't switch an active tag off.
    filter.includedTags.clear();
    filter.excludedTags.clear();
    const auto utf8 = tag.toStdString();
    filter.toggleTag (utf8, true);

    auto* launcher = PopupDisplayLauncher::findFor (this);
    auto* target = e.eventComponent;
    // The filter change above stands even if no popup can be shown.
    if (launcher == nullptr || target == nullptr)
        return;

    std::unique_ptr<juce::Component> popup = std::make_unique<TagButtonPopup> (manager, utf8, launcher);
    popup->setSize (TagButtonPopup::popupWidth, TagButtonPopup::popupHeight);
    launcher->popupDisplay.launch ("tag " + tag, popup, e.getPosition(), target);
}

void TagFilterBtn::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    setMouseCursor (dropTargetCursor (mods));
}

//==============================================================================
bool TagFilterBtn::isInterestedInDragSource (const SourceDetails& details)
{
    // Drags of other chips, described as "tag" or "fav", are turned away.
    return details.description.toString() == "preset";
}

void TagFilterBtn::itemDragEnter (const SourceDetails&)
{
    hoverState = 0;
    repaint();
}

void TagFilterBtn::itemDragMove (const SourceDetails&) {}

void TagFilterBtn::itemDragExit (const SourceDetails&)
{
    hoverState = -1;
    repaint();
}

std::unique_ptr<VelaPreset> TagFilterBtn::editableDroppedPreset (const SourceDetails& details) const
{
    // The dragged component's ID is the preset's id. Null tells the drop handlers to change
    // nothing, and an unknown id ends there too, through the default that is not editable.
    if (details.description.toString() != "preset" || details.sourceComponent == nullptr)
        return nullptr;

    // copyPresetOrDefault looks up under the list's presets lock; an unknown id gives the read-only default.
    auto preset = manager.presetList->copyPresetOrDefault (details.sourceComponent->getComponentID().toStdString());
    if (preset == nullptr || ! preset->editable)
        return nullptr;
    return preset;
}

bool TagFilterBtn::isSelected (const std::string& id) const
{
    return manager.selectedPresetIds.count (id) > 0;
}

void TagFilterBtn::clearHover()
{
    hoverState = -1;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void TagFilterBtn::itemDropped (const SourceDetails& details)
{
    if (const auto preset = editableDroppedPreset (details))
    {
        // Alt counts at the moment of the drop, not at the start of the drag. Dropping one preset
        // of a selection acts on the whole selection; dropping an unselected one leaves the
        // selection alone.
        const bool remove = juce::ModifierKeys::getCurrentModifiers().isAltDown();
        const auto utf8 = tag.toStdString();
        if (isSelected (preset->id))
            remove ? manager.removeTagFromSelectedPresets (utf8) : manager.addTagToSelectedPresets (utf8);
        else
            remove ? manager.removeTagFromPreset (*preset, utf8) : manager.addTagToPreset (*preset, utf8);
    }
    // Also runs after a refused drop, so the highlight and the removal cursor don't linger.
    clearHover();
}

//==============================================================================
MIDICCFilterBtn::MIDICCFilterBtn (int chipCount, int state, VelaPresetManager& presetManager)
    : TagFilterBtn ({}, chipCount, presetManager)
{
    icon.setUsingNonZeroWinding (true);
    // The base constructor looked up an empty tag; the state passed in replaces what it found: 1
    // includes, -1 excludes, 0 does neither.
    included = state == 1;
    excluded = state == -1;
    pinned = false;
}

std::int32_t& MIDICCFilterBtn::stateField()
{
    return filter.ccFilter;
}

int MIDICCFilterBtn::nextState (bool isIncluded, bool isExcluded, bool popupClick)
{
    // A popup click goes from 0 or 1 to -1, and from -1 to 0. A plain click goes from 0 or -1 to
    // 1, and from 1 to 0.
    if (popupClick)
        return isExcluded ? 0 : -1;
    return isIncluded ? 0 : 1;
}

void MIDICCFilterBtn::applyClick (const juce::MouseEvent& e)
{
    // The step starts from the state the chip was built with. The field is written directly, so
    // the filter has to be updated afterwards.
    stateField() = nextState (included, excluded, clicks::isLearnClick (e));
    filter.update();
}

void MIDICCFilterBtn::showIcon (const juce::Path& path, juce::Point<float> offset)
{
    // Starting from a fresh copy keeps the offset from adding up when the skin changes again. The
    // callers check skin for null.
    icon = path;
    icon.applyTransform (juce::AffineTransform::translation (offset));
    iconColour = skin->textColour;
}

void MIDICCFilterBtn::skinChanged()
{
    if (skin != nullptr)
        showIcon (skin->midiCCIconPath, { 5.0f, 5.0f });
}

int MIDICCFilterBtn::getPreferredWidth()
{
    countTextWidth = textWidth (countText);
    // The count box takes 16 of the 36, which leaves 20 pixels for the icon.
    return countTextWidth + 36;
}

bool MIDICCFilterBtn::isInterestedInDragSource (const SourceDetails&)
{
    return false;
}

// No drag can start here, so mouseUp needs no dragStarted test.
void MIDICCFilterBtn::mouseDrag (const juce::MouseEvent&) {}

void MIDICCFilterBtn::mouseUp (const juce::MouseEvent& e)
{
    applyClick (e);
}

void MIDICCFilterBtn::paint (juce::Graphics& g)
{
    // Never pinned, so the count always shows.
    paintChip (g, juce::jmin (hoverState, 0));
    if (! icon.isEmpty())
    {
        g.setColour (iconColour);
        g.fillPath (icon);
    }
}

void MIDICCFilterBtn::resized()
{
    // The unpin cross is not built, since these chips are never pinned.
    placeCountBox();
}

//==============================================================================
MIDINoteFilterBtn::MIDINoteFilterBtn (int chipCount, int state, VelaPresetManager& presetManager)
    : MIDICCFilterBtn (chipCount, state, presetManager)
{
}

std::int32_t& MIDINoteFilterBtn::stateField()
{
    return filter.noteFilter;
}

void MIDINoteFilterBtn::skinChanged()
{
    if (skin != nullptr)
        showIcon (skin->midiNoteIconPath, { 6.0f, 7.0f });
}

//==============================================================================
FavFilterBtn::FavFilterBtn (int chipCount, int state, VelaPresetManager& presetManager)
    : MIDICCFilterBtn (chipCount, state, presetManager)
{
}

std::int32_t& FavFilterBtn::stateField()
{
    return filter.favouriteFilter;
}

void FavFilterBtn::fitIcon()
{
    const auto h = (float) getHeight();
    const juce::Rectangle<float> square (iconMargin, iconMargin, h - 2.0f * iconMargin, h - 2.0f * iconMargin);
    const auto bounds = icon.getBounds();
    // The skin and the size may arrive in either order: the first call finds no height or no path
    // and leaves the icon alone, and the second fits it.
    if (square.isEmpty() || bounds.isEmpty())
        return;
    // Measured from the path as it stands, so an icon that was already fitted can be fitted again
    // after a resize.
    icon.applyTransform (icon.getTransformToScaleToFit (square, true, juce::Justification::centred));
}

void FavFilterBtn::skinChanged()
{
    if (skin == nullptr)
        return;
    icon = skin->heartPath;
    iconColour = skin->accentColour;
    fitIcon();
}

void FavFilterBtn::resized()
{
    placeCountBox();
    fitIcon();
}

void FavFilterBtn::mouseDrag (const juce::MouseEvent& e)
{
    dragChip (e, "fav");
}

void FavFilterBtn::mouseUp (const juce::MouseEvent& e)
{
    // After a drag the release only clears the hover and leaves the filter as it was.
    if (! dragStarted)
        applyClick (e);
    clearHover();
}

bool FavFilterBtn::isInterestedInDragSource (const SourceDetails& details)
{
    // Accepts presets again, which the parent class refuses.
    return details.description.toString() == "preset";
}

void FavFilterBtn::itemDropped (const SourceDetails& details)
{
    if (const auto preset = editableDroppedPreset (details))
    {
        const bool remove = juce::ModifierKeys::getCurrentModifiers().isAltDown();
        if (isSelected (preset->id))
            remove ? manager.removeSelectedFromFavourites() : manager.addSelectedToFavourites();
        else
            remove ? manager.removeFavourite (preset->id) : manager.addFavourite (preset->id);
        // The listing may depend on favourites, so the filter is rerun after the change.
        filter.update();
    }
    clearHover();
}
