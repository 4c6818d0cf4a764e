#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

/** The preset browser's colours, gradients and icon paths, and all of its custom drawing: components keep
    their state and hand it to one of these operations. One skin serves every browser of the process; it
    changes nothing while drawing. */
class PresetBrowserSkin
{
public:
    PresetBrowserSkin();
    virtual ~PresetBrowserSkin() = default;

    // Path builders (each clears its paths first)
    virtual void buildCellSizeIcons();
    virtual void buildSortArrows();
    virtual void buildHeartPath();
    virtual void buildMidiCCIcon();
    virtual void buildMidiNoteIcon();
    virtual void buildAddIcon();

    // Backgrounds
    virtual void drawFileDropOverlay (juce::Graphics& g, juce::Rectangle<int> bounds);
    /** Fills bounds with toolBarColour; the two field areas are for subclasses. */
    virtual void drawToolBar (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<int> nameArea,
                              juce::Rectangle<int> searchArea);
    virtual void drawTagsPanel (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<int> pinnedStrip);

    // Chips
    virtual void drawTagFilterChip (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<int> bounds,
                                    const juce::String& tag, juce::Rectangle<float> countBox, int count,
                                    const juce::String& countText, int hoverZone, bool included, bool excluded);
    virtual void drawInfoPanel (juce::Graphics& g, juce::Rectangle<int> bounds, bool dragHover,
                                juce::Rectangle<int> section);
    virtual void drawInfoTagChip (juce::Graphics& g, const juce::Path& cross, juce::Rectangle<int> bounds,
                                  const juce::String& tag, int hoverZone);
    virtual void drawMidiAssignIcon (juce::Graphics& g, const juce::Path& icon, bool highlighted, bool toggled);

    // Preset cells
    virtual void drawPresetListBackground (juce::Graphics& g, juce::Rectangle<int> bounds);
    /** Places the favourite heart and returns the text areas of a cell of the given size (0, 1 or 2). */
    virtual void layoutPresetButton (juce::Rectangle<int> bounds, int size, juce::Component& favourite,
                                     juce::Rectangle<int>& nameArea, juce::Rectangle<int>& authorArea,
                                     juce::Rectangle<int>& dateArea, juce::Rectangle<int>& descriptionArea);
    virtual void drawPresetButton (juce::Graphics& g, juce::Rectangle<int> bounds, int size, bool highlighted,
                                   bool current, bool selected, const juce::String& name,
                                   juce::Rectangle<int> nameArea, const juce::String& author,
                                   juce::Rectangle<int> authorArea, const juce::String& date,
                                   juce::Rectangle<int> dateArea, const juce::String& description,
                                   juce::Rectangle<int> descriptionArea);
    /** Names fading out down a 560-high image, 56 pixels each; the clip bounds give x and width. */
    virtual void drawPresetDragImage (juce::Graphics& g, const std::vector<std::string>& names);

    // Tool-bar controls
    virtual void drawToolbarIconButton (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::Path& icon,
                                        bool down, bool over, bool enabled);
    virtual void drawCellSizeChooser (juce::Graphics& g, int selected, int hoverZone);
    virtual void drawSorter (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption,
                             bool ascending, int hoverZone);
    virtual void drawFavouriteHeart (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::Path& heart,
                                     bool favourite, bool over);

    juce::Colour accentColour, accentOutlineColour, textColour, dateTextColour, secondaryTextColour;
    juce::Colour listBackgroundColour, toolBarColour, scrollThumbColour, activeColour;
    juce::Colour presetButtonColour, selectedPresetButtonColour, chipColour, chipHoverColour, highlightColour;
    juce::Colour drawerColour, drawerArrowColour;
    juce::ColourGradient panelGradient, sectionGradient;

    juce::Path smallCellsIcon, mediumCellsIcon, largeCellsIcon;
    juce::Path sortDescendingArrow, sortAscendingArrow;
    juce::Path heartPath, midiCCIconPath, midiNoteIconPath, addIconPath;

    /** Runs the six path builders in the order the main window uses. */
    void buildAllPaths();

private:
    JUCE_DECLARE_NON_COPYABLE (PresetBrowserSkin)
};

/** The product's browser skin: its tool bar draws two slanted tabs with a gradient, a glow and a shadow. */
class MyPresetBrowserSkin : public PresetBrowserSkin
{
public:
    MyPresetBrowserSkin();

    void drawToolBar (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Rectangle<int> nameArea,
                      juce::Rectangle<int> searchArea) override;

    juce::ColourGradient glowGradient, shadowGradient, tabGradient;
    juce::Path rightTabPath, leftTabPath; // built at the first drawing, at that height
};
