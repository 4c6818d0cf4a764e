#pragma once

#include "ui/controls/DragHandler.h"
#include "ui/filters/FilterInfoPane.h"
#include "ui/shell/ImageLayers.h"

#include <memory>
#include <utility>
#include <vector>

struct Params;
class FiltersUI;

/** A filter type's icon from its serialised path data, unplaced; empty when there is none. */
juce::Path loadFilterIcon (const unsigned char* data, std::int64_t size);
juce::Path loadFilterIcon (const FilterTypeRecord& record);

/** One filter type of the menu: name and icon in its category's colour. A click chooses the type for
    the slot under the selected tab and closes the menu; a drag carries it ("filterMenuBtn", the type id
    in the property "filterID") onto a filter tab. */
class FilterButton : public juce::Component
{
public:
    static constexpr const char* dragDescription = "filterMenuBtn";

    FilterButton (int typeId, int definitionIndex, int* hoveredIndex, const juce::String& name, juce::Colour categoryColour,
                  const unsigned char* iconData, std::int64_t iconSize);
    ~FilterButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    const int typeId;
    const int definitionIndex;
    int* const hoveredIndex;
    const juce::String name;
    const juce::Colour categoryColour;
    const unsigned char* const iconData;
    const std::int64_t iconSize;
    bool selected = false;
    bool hovered = false;
    juce::Colour textColour { 0xbff2f2f2 };
    juce::Colour selectedTextColour { 0xffffffff };
    juce::Colour outlineColour { 0xffbfbfbf };
    juce::Colour baseFill;
    juce::Colour hoverFill { 0x0cf2f2f2 };
    juce::Colour selectedFill { 0x0ff2f2f2 };
    juce::Path outlinePath, shapePath, iconPath;
    juce::Rectangle<float> textArea;
    DragHandler dragHandler { *this, 8 };

    JUCE_DECLARE_NON_COPYABLE (FilterButton)
};

/** The 7 x 5 grid of filter buttons, filled column by column in the catalogue's definition order.
    It follows the selected tab, the chain order and the slot's type, and marks that type's button. */
class FilterButtonGrid : public ParamComponent
{
public:
    FilterButtonGrid (const FilterCatalogue& catalogue, VelaParam* selectedTab, const FilterTypeParams& filterTypeParams,
                      const FilterOrderTable& orderTable, int* hoveredIndex);
    ~FilterButtonGrid() override;

    bool update (bool force) override;
    /** Moves the mark to the button of typeId; an id without a button leaves none marked. */
    void setSelectedFilter (int typeId);
    void resized() override;

    /** The button of a type id, or null. */
    FilterButton* buttonFor (int typeId) const noexcept;

    const int rows = 7;
    const int columns = 5;
    std::vector<std::unique_ptr<FilterButton>> buttons;
    const FilterCatalogue* const catalogue;
    VelaParam* const selectedTabParam;
    const FilterTypeParams filterTypeParams;
    int currentType = 0;
    const FilterOrderTable order; // a copy of the window's table
    int lastTab = 0;
    int slot = 0;
    int* const hoveredIndex;

    JUCE_DECLARE_NON_COPYABLE (FilterButtonGrid)
};

/** The overlay in which the type of the slot under the selected tab is chosen. Open, it covers the
    filter panel (which it hides); closed, it has empty bounds. The window makes it a listener of every
    press inside it: a press on anything that is not part of the menu or of the filter tabs (the
    property "filterMenu") closes it. */
class FilterMenu : public BaseColoredComponent
{
public:
    static constexpr const char* menuProperty = "filterMenu";

    FilterMenu (Params& params, const FilterCatalogue& catalogue, const FilterOrderTable& orderTable);
    ~FilterMenu() override;

    void setOpen (bool open);
    void close() { setOpen (false); }
    bool getIsOpen() const noexcept { return isOpen; }

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

    FiltersUI* filtersUI = nullptr;   // not owned; hidden while the menu is open
    juce::Rectangle<int> openBounds;  // set by the window's layout
    int hoveredIndex = -1;            // definition index of the button under the mouse

private:
    bool isOpen = false;

public:
    ImageBinary background;
    FilterButtonGrid grid;
    FilterInfoPane infoPane;

    JUCE_DECLARE_NON_COPYABLE (FilterMenu)
};
