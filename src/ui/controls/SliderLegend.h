#pragma once

#include "catalogue/FilterParamDefinition.h"
#include "ui/controls/ParamComponent.h"

#include <memory>
#include <vector>

/** One row of a slider legend. */
struct SliderLegendTick
{
    float value = 0.0f; // the parameter's real value at this label
    int index = 0;      // rank among the non-empty labels, lowest value first
    juce::Rectangle<float> bounds;
    juce::String text;
    bool onLeftSide = false;
    juce::Rectangle<float> textArea;
    juce::Path marker;
    juce::GlyphArrangement glyphs;
};

/** The scale beside a slider: its parameter's tick labels in rows, each with a triangle pointing at the
    slider. The label of the current value is lit; a click on a row sets the parameter to it. */
class MorrowgladeSliderLegend : public ParamComponent
{
public:
    MorrowgladeSliderLegend (VelaParam* param, bool onLeftSide);

    /** Re-reads the labels of the parameter's current definition. */
    void rebuildTicks();
    /** Whether the parameter's definition is another one than the rows were built from. */
    bool definitionChanged() const;
    void clearTicks() { ticks.clear(); }

    bool update (bool force) override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The row (by index) for a pointer at y: the nearest row centre, the upper of two equally near; -1 without rows. */
    int indexNearest (float y) const noexcept;
    /** The record with this index, or null. */
    const SliderLegendTick* tickWithIndex (int index) const noexcept;

    VelaParam* const param;
    float lastValue = 0.0f;
    int currentIndex = -1;
    int hoverIndex = -1;
    juce::StringArray labels;
    std::vector<std::unique_ptr<SliderLegendTick>> ticks; // top row (highest value) first
    const bool onLeftSide;
    /** The definition the rows were built from (null for a parameter without one). */
    std::shared_ptr<const FilterParamDefinition> shownDefinition;

private:
    int indexForValue (float v) const noexcept;
    void setHover (int index);
};
