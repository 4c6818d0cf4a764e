#pragma once

#include "ui/controls/FilterCaptions.h"
#include "ui/controls/FilterKnob.h"
#include "ui/controls/FilterParamSlider.h"
#include "ui/controls/Labels.h"
#include "ui/controls/LevelMeters.h"
#include "ui/controls/PanelButtons.h"
#include "ui/controls/PanelTextSliders.h"
#include "ui/controls/PhaseButton.h"
#include "ui/controls/RadialKnobLegend.h"
#include "ui/controls/SimpleKnob.h"
#include "ui/controls/SliderLegend.h"
#include "ui/filters/FilterOrderTable.h"
#include "ui/filters/FilterVisualPainter.h"
#include "ui/filters/ResonanceVisual.h"

#include <memory>

struct Params;
class FilterSynth;
class Microtuning;
class ModSlotSkin;
class ModulationHighlighter;

/** What every slot panel is built from: shared by the window, handed unchanged to each panel. */
struct FilterPanelDeps
{
    Params& params;
    ModulationHighlighter& highlighter;
    Microtuning& tuning;
    FilterSynth& synth; // its MIDI events light the panel's indicator
    ModSlotSkin* skin;  // may be null: the modulation buttons then go unskinned
};

/** The knob panel of one filter slot: every control bound to that slot's parameters and display
    values once, at construction. A type change relabels the controls through their own polls; a
    different slot means a new panel. */
class FilterContainer : public juce::Component
{
public:
    FilterContainer (int slot, const FilterPanelDeps& deps);
    ~FilterContainer() override;

    void resized() override;

    const int slot;

private:
    ModulationHighlighter& highlighter;

public:
    MorrowgladeKnob cutoffKnob;
    MorrowgladeCoarseTextSlider cutoffCoarseText;
    MorrowgladeFineTextSlider cutoffFineText;
    MorrowgladeVisuals visuals;
    MorrowgladeKnob resonanceKnob;
    ResonanceVisual resonanceGlow;
    MorrowgladeRadialKnobLegend cutoffLegend;
    MorrowgladeRadialKnobLegend resonanceLegend;
    MorrowgladeFilterParameterSlider sliderA, sliderB, sliderC, sliderD;
    MorrowgladeSlider inputSlider;
    MorrowgladeSliderLegend inputLegend;
    MorrowgladeSlider outputSlider;
    MorrowgladeSliderLegend outputLegend;
    MorrowgladeLevelMeter inputMeter;
    MidiIndicator midiIndicator;
    MiniCVMeter sideChainMeter;
    MorrowgladeLevelMeter outputMeter;
    MorrowgladeSimpleKnob panKnob;
    MorrowgladeSimpleKnob wetKnob;
    MorrowgladePhaseButton phaseButton;
    MidSideToggleButton midSideButton;
    MorrowgladeFrequencyLabel frequencyLabel;
    MorrowgladeResonanceLabel resonanceLabel;
    DefaultSizeLabel filterInLabel { "FILTER IN" };
    DefaultSizeLabel filterOutLabel { "FILTER OUT" };
    DefaultSizeLabel panLabel { "PAN" };
    DefaultSizeLabel dryWetLabel { "DRY/WET" };
    ModulationButton cutoffModButton, resonanceModButton, panModButton, inputModButton, outputModButton, wetModButton;

    /** The four type-specific sliders and the six modulation buttons of the panel, in panel order. */
    std::array<MorrowgladeFilterParameterSlider*, 4> parameterSliders() noexcept { return { &sliderA, &sliderB, &sliderC, &sliderD }; }
    std::array<ModulationButton*, 6> modulationButtons() noexcept
    {
        return { &cutoffModButton, &resonanceModButton, &panModButton, &inputModButton, &outputModButton, &wetModButton };
    }

    JUCE_DECLARE_NON_COPYABLE (FilterContainer)
};

/** The filter panel frame: shows the panel of the slot under the selected tab, and builds a new one
    whenever the tab or the chain order makes that another slot. */
class FiltersUI : public ParamComponent
{
public:
    FiltersUI (const FilterPanelDeps& deps, VelaParam* selectedTab, const FilterOrderTable* orderTable);
    ~FiltersUI() override;

    /** Rebuilds the panel when the slot shown should change (always when forced); true when it rebuilt. */
    bool update (bool force) override;
    void resized() override;

    /** The slot under the selected tab now, from the order table (tab and order kept inside the table). */
    int slotToShow() const noexcept;

    int getCurrentSlot() const noexcept { return currentSlot; }
    FilterContainer* getContainer() const noexcept { return container.get(); }

private:
    const FilterPanelDeps deps;
    int currentSlot = -1;
    std::unique_ptr<FilterContainer> container;
    VelaParam* const selectedTab;
    const FilterOrderTable* const orderTable;

    JUCE_DECLARE_NON_COPYABLE (FiltersUI)
};
