#include "ui/browser/PresetTagComponent.h"

#include "presets/VelaPresetManager.h"

#include <cmath>

PresetTagComponent::PresetTagComponent (VelaPresetManager* presetManager, const VelaPreset* preset, std::string tagText)
    : manager (presetManager), shownPreset (preset), tag (std::move (tagText))
{
    crossPath.setUsingNonZeroWinding (true);
}

int PresetTagComponent::getPreferredWidth()
{
    return (int) std::ceil (juce::Font (14.0f).getStringWidthFloat (juce::String::fromUTF8 (tag.c_str()))) + 30;
}

bool PresetTagComponent::isOverCross (juce::Point<float> position) const
{
    return position.x > (float) (getWidth() - getHeight());
}

void PresetTagComponent::mouseEnter (const juce::MouseEvent& e)
{
    mouseMove (e);
}

void PresetTagComponent::mouseMove (const juce::MouseEvent& e)
{
    hoverZone = isOverCross (e.position) ? 1 : 0;
    repaint();
}

void PresetTagComponent::mouseExit (const juce::MouseEvent&)
{
    hoverZone = -1;
    repaint();
}

void PresetTagComponent::mouseDown (const juce::MouseEvent&)
{
    dragStarted = false;
}

void PresetTagComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (dragStarted || e.getDistanceFromDragStart() <= dragThreshold)
        return;

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging ("tag", this);
    dragStarted = true;
}

void PresetTagComponent::mouseUp (const juce::MouseEvent& e)
{
    // Pressed and released over the cross: a press that slides off (without becoming a drag) removes
    // nothing, as with any button.
    const bool overCross = isOverCross (e.mouseDownPosition) && isOverCross (e.position)
                           && getLocalBounds().toFloat().contains (e.position);
    if (dragStarted || ! overCross)
        return;
    if (manager == nullptr || shownPreset == nullptr)
        return;

    // From the list's record: the shown copy may hold another sound under the same id, which removing a
    // tag must not write to the file. A preset gone from the list gives the read-only default, which the
    // manager refuses. The panel rebuilds its chips (this one included) when the current-preset
    // broadcaster delivers, after this handler.
    const auto stored = manager->presetList->copyPresetOrDefault (shownPreset->id);
    if (stored->tags.count (tag) > 0)
        manager->removeTagFromPreset (*stored, tag);
}

void PresetTagComponent::paint (juce::Graphics& g)
{
    if (skin != nullptr)
        skin->drawInfoTagChip (g, crossPath, getLocalBounds(), juce::String::fromUTF8 (tag.c_str()), hoverZone);
}

void PresetTagComponent::resized()
{
    // The cross square (the right end, as wide as the chip is high) reduced by 4, then by 3.
    const float left = (float) (getWidth() - getHeight() + 7);
    const float top = 7.0f;
    const float side = (float) juce::jmax (0, getHeight() - 14);

    juce::Path cross;
    cross.addLineSegment ({ left, top, left + side, top + side }, 0.0f);
    cross.addLineSegment ({ left + side, top, left, top + side }, 0.0f);

    crossPath.clear();
    if (side > 0.0f)
        juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (crossPath, cross, {}, 1.0f);
    crossPath.setUsingNonZeroWinding (true);
}
