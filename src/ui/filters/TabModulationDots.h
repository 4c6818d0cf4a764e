#pragma once

#include "ui/controls/ParamComponent.h"
#include "ui/filters/FilterOrderTable.h"

#include <vector>

struct ModulationSlotColours;
struct Params;
class VelaParamFilther;

/** The row of dots on a filter tab, one per modulation slot: lit in the slot's colour while that
    modulation slot is on and reaches the filter slot the tab stands for. Built empty; the owner
    registers every (filter slot, modulation slot, destination) so the row follows any reordering. */
class FilterTabModIndicator : public ParamComponent
{
public:
    FilterTabModIndicator();

    /** A destination of filter slot row reached by modulation slot column. Without a right amount
        or a stereo mode only the left amount counts. */
    void addDestination (int row, int column, VelaParam* amount, VelaParam* rightAmount, VelaParam* stereoMode);
    /** A destination on one of the slot's type sliders: it counts only while the type uses it. */
    void addSliderDestination (int row, int column, VelaParam* amount, VelaParam* rightAmount, VelaParam* stereoMode,
                               VelaParam* slider);
    /** Registers every destination of every filter slot for the instance's modulation slots. */
    void registerAll (Params& params, const FilterOrderTable* table, int tab);

    bool update (bool force) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    bool isLit (int column) const noexcept { return column >= 0 && column < (int) lit.size() && lit[(size_t) column]; }
    int getDotCount() const noexcept { return dotCount; }

    struct Entry
    {
        const std::atomic<double>* amount;
        const std::atomic<double>* rightAmount;
        const std::atomic<double>* stereoMode;
        VelaParamFilther* slider = nullptr;

        bool isActive() const noexcept;
    };

    std::vector<std::vector<std::vector<Entry>>> destinations, sliderDestinations;
    std::vector<const std::atomic<double>*> modulationPowers;
    std::atomic<double> zero { 0.0 };
    std::vector<bool> lit;
    int dotCount = 0;
    std::vector<juce::Path> dots;
    std::vector<juce::Colour> dotColours;
    juce::Colour offColour;
    const ModulationSlotColours* slotColours = nullptr;
    const FilterOrderTable* orderTable = nullptr;
    int tabIndex = 0;

private:
    static std::vector<Entry>& cell (std::vector<std::vector<std::vector<Entry>>>& grid, int row, int column, bool& newColumn);
};
