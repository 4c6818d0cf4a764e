#pragma once

#include "ui/browser/TagFilterChips.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

class VelaPreset;
class VelaPresetManager;

/** One tag of the current preset in the info panel: a pill with the tag and a cross at its right end.
    A click on the cross removes the tag from the preset (undoable); dragging the chip carries the tag
    ("tag", read from the chip's name) to the browser's drop targets. The info panel builds the chips
    afresh on every update, so the shown preset outlives each chip. */
class PresetTagComponent : public TagComponent
{
public:
    /** A press becomes a drag once the pointer is more than this many pixels (rounded) away. */
    static constexpr int dragThreshold = 5;

    /** shownPreset stays owned by the caller and must outlive the chip. */
    PresetTagComponent (VelaPresetManager* manager, const VelaPreset* shownPreset, std::string tag);

    /** The tag's width at height 14, rounded up, plus 30. */
    int getPreferredWidth() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Whether a point lies over the cross: the square at the right end, as wide as the chip is high. */
    bool isOverCross (juce::Point<float> position) const;

    VelaPresetManager* manager;
    const VelaPreset* shownPreset;
    std::string tag;
    juce::Path crossPath;
    int hoverZone = -1;
    bool dragStarted = false;

private:
    JUCE_DECLARE_NON_COPYABLE (PresetTagComponent)
};
