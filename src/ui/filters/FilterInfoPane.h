#pragma once

#include "ui/controls/ParameterButtons.h"
#include "ui/controls/ParamComponent.h"
#include "ui/filters/FilterOrderTable.h"

#include <array>

class FilterCatalogue;
struct FilterTypeRecord;

/** The three filter slots' " Selected Filter" parameters, indexed by slot (not owned). */
using FilterTypeParams = std::array<VelaParam*, FilterOrderTable::numPositions>;

/** What the filter menu follows on each poll: the selected tab, the slot under it and that slot's type. */
struct SelectedSlotReading
{
    int tab = 0;
    int slot = 0;
    int type = 0; // -1 when the parameter holds no finite value

    /** Reads the three values; tab and order are kept inside the table, whatever the parameters hold. */
    static SelectedSlotReading read (const VelaParam* selectedTab, const FilterOrderTable& table,
                                     const FilterTypeParams& typeParams) noexcept;
};

/** The right-hand part of the filter menu: icon, category, name, description, two feature rows and
    the linear / saturating and self-resonating badges of the hovered type, or of the selected slot's
    type when no button is hovered. Lays its texts out again only when what it shows changed. */
class FilterInfoPane : public ParamComponent, public juce::Button::Listener
{
public:
    FilterInfoPane (VelaParam* selectedTab, const FilterTypeParams& filterTypeParams, const FilterOrderTable* orderTable,
                    const int* hoveredIndex, const FilterCatalogue& catalogue);
    ~FilterInfoPane() override;

    bool update (bool force) override;
    void layoutInfoText();
    void resized() override;
    void paint (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override;

    /** The record shown: the hovered definition entry, else the selected slot's type (blank record
        for ids without a type). */
    const FilterTypeRecord& shownRecord() const noexcept;

    /** The badge drawings in their own coordinates, before stroking. */
    static juce::Path linearBadge();
    static juce::Path saturatingBadge();
    static juce::Path selfResonatingBadge();

    VelaParam* const selectedTabParam;
    const FilterTypeParams filterTypeParams;
    const FilterOrderTable* const orderTable;
    int lastTab = 0;
    int slot = 0;
    int shownType = 0;
    const int* const hoveredIndex;
    int lastHovered = -1;
    bool showsHovered = false;
    const FilterCatalogue* const catalogue;
    CloseButton closeButton;

    juce::Rectangle<float> iconArea, categoryArea, nameArea;
    int descriptionX = 0, descriptionBaseline = 0, descriptionWidth = 0;
    juce::Rectangle<float> feature1CaptionArea, feature2CaptionArea, feature1ValuesArea, feature2ValuesArea, badgeArea,
        selfResonatingArea;
    juce::Path iconPath, badgeIconPath, selfResonatingIconPath;
    juce::String categoryText, nameText, descriptionText, feature1Caption, feature2Caption, feature1Values,
        feature2Values, badgeText, selfResonatingText;
    bool showSelfResonating = false;

    JUCE_DECLARE_NON_COPYABLE (FilterInfoPane)
};
