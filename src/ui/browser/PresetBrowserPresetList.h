#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/PresetBrowserState.h"
#include "presets/VelaPresetManager.h"
#include "ui/browser/PresetBrowserSkin.h"
#include "ui/browser/PresetBrowserViewport.h"
#include "ui/browser/PresetBtn.h"
#include "ui/shell/VelaSkinElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The centre of the preset browser: every filtered preset as a cell, in rows that share the width,
    inside a vertically scrolling viewport that keeps the current preset in view. Rebuilt whenever
    the filtered list or the current preset changes. */
class PresetBrowserPresetList : public juce::Component,
                                public VelaSkinElement<PresetBrowserSkin>
{
public:
    struct CellSize
    {
        int width, height;
    };
    /** Nominal cell width and height of a cell size (0 small, 1 medium, 2 large; others small). */
    static CellSize cellSizeFor (int presetSize) noexcept;

    PresetBrowserPresetList (VelaPresetManager& presetManager, PresetBrowserState& browserState);
    ~PresetBrowserPresetList() override;

    /** Replaces every cell by one per visible preset and lays them out. */
    void rebuildPresetButtons();

    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void skinChanged() override;

    VelaPresetManager& manager;
    std::vector<std::unique_ptr<PresetBtn>> buttons;
    juce::Component content;
    ViewportNoKeys viewport;
    PresetBrowserState& state;
    int currentPresetY = 0;

private:
    TypedListener<void> currentPresetListener, filterListener;

    JUCE_DECLARE_NON_COPYABLE (PresetBrowserPresetList)
};

/** Opens the popup of actions on the selected presets through the popup layer of origin's window;
    clicked is the preset cell that was clicked, or null for the empty grid. */
void showSelectionPopup (juce::Component& origin, const juce::MouseEvent& e, VelaPresetManager& manager,
                         const VelaPreset* clicked);

/** Repaints the grid that holds a cell after the selection changed (the cell alone when it has no grid). */
void repaintGridOf (juce::Component& cell);
