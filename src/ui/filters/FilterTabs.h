#pragma once

#include "ui/controls/DragHandler.h"
#include "ui/controls/ParamComponent.h"
#include "ui/filters/FilterOrderTable.h"
#include "ui/filters/TabModulationDots.h"
#include "ui/shell/ImageLayers.h"

#include <array>
#include <memory>

class FilterCatalogue;
class FilterMenu;
struct Params;

/** The circular power switch of a tab, carrying the number of the slot the tab shows. */
class FilterPowerButton : public ParamComponent
{
public:
    using SlotParams = std::array<VelaParam*, 3>;

    FilterPowerButton (const SlotParams& powerParams, const FilterOrderTable* orderTable, int tabIndex);

    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;

    juce::Path discPath, ringPath;
    SlotParams powerParams;
    const FilterOrderTable* orderTable;
    int slot, tabIndex;
    bool powerOn = false;
};

/** One filter tab: shows the type, icon, power and modulation dots of the slot at its chain position.
    A click selects it (or opens and closes the menu when selected), its arrows step through the types,
    a drag onto another tab swaps the two chain positions (with Alt: copies the slot), and a type
    dragged out of the filter menu sets its slot. */
class FilterTab : public ParamComponent, public juce::DragAndDropTarget
{
public:
    struct TabArrow
    {
        juce::Path path;
        juce::Colour colour;
        juce::Rectangle<float> area;
        bool pointsRight = false;
    };

    using SlotParams = FilterPowerButton::SlotParams;

    FilterTab (VelaParam* selectedTab, int tabIndex, const FilterCatalogue& catalogue, const SlotParams& powerParams,
               const SlotParams& filterTypeParams, const FilterOrderTable* orderTable, FilterMenu* filterMenu,
               const juce::Image& litTab, Params& params);
    ~FilterTab() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent& e) override { mouseMove (e); }
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void resized() override;
    bool update (bool force) override;

    void itemDropped (const SourceDetails&) override;
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;

    void layoutContent();
    /** Ends a drag this tab started or hovered (the window calls it when any drag ends). */
    void dragEnded();

    /** The chain order after exchanging tab positions a and b of order o; -1 for an order outside the table. */
    static int exchangedOrder (const FilterOrderTable& table, int o, int a, int b) noexcept;

    bool dragHover = false;
    DragHandler dragHandler { *this, 8 };
    const FilterCatalogue* catalogue;
    VelaParam* selectedTabParam;
    SlotParams powerParams;
    SlotParams filterTypeParams;
    const FilterOrderTable* orderTable;
    FilterMenu* filterMenu;
    Params& params;
    int typeId;
    const int tabIndex;
    int slot;
    bool powerOn = false, isSelected = false, hovered = false;
    juce::Rectangle<int> pillArea;
    ImageBinary pillImage, tabImage;
    int originX = 16;
    FilterPowerButton powerButton;
    TabArrow previousArrow, nextArrow;
    FilterTabModIndicator modIndicator;
    int hoverZone = 0; // 0 none, 1 body, 2 next arrow, 3 previous arrow
    juce::Rectangle<float> powerArea, textArea;
    juce::Colour iconColour, textColour;
    juce::GlyphArrangement nameGlyphs;
    juce::Path iconPath, outlinePath;
    bool dragSource = false;

private:
    void buildArrowPath (TabArrow& arrow);
    void setZone (int zone, bool hover);
    void stepType (bool forward);
    void dropTab (int source);
    juce::Path outlineRing;
};

/** The strip of the three filter tabs with its background; only the tab area takes the mouse. */
class FilterTabs : public ParamComponent
{
public:
    explicit FilterTabs (VelaParam* selectedTab);

    /** Adds the three strip pictures and the three tabs on an instance's parameters, registers each
        tab's modulation dots and forces the first poll. */
    void build (Params& params, const FilterOrderTable* orderTable, FilterMenu* filterMenu);
    /** Ends every tab's drag state: the window calls this whenever a drag ends, dropped or not. */
    void dragOperationEnded();

    bool hitTest (int x, int y) override;
    void resized() override;
    bool update (bool force) override;

    VelaParam* selectedTabParam;
    std::array<std::unique_ptr<FilterTab>, 3> tabs;
    int lastSelectedTab = 0;
    ImageSwitcher background;
};

/** The tab ring, a closed 2-unit ring in a 394 x 48 box, filled non-zero. */
juce::Path filterTabOutlineRing();
