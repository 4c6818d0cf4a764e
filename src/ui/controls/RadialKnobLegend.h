#pragma once

#include "params/VelaParam.h"
#include "ui/controls/ParamComponent.h"

#include <vector>

class FilterCatalogue;

/** The scale labels around a filter knob, taken from the slot's filter type. The label under the
    pointer lights up and a click on it sets the knob's value to that label's position; the label
    sitting exactly on the value shows in the accent gradient. Only the ring of labels takes the
    mouse, so presses in the middle reach the knob below. */
class MorrowgladeRadialKnobLegend : public ParamComponent
{
public:
    MorrowgladeRadialKnobLegend (VelaParam* knobParam, VelaParam* filterTypeParam, const FilterCatalogue* catalogue);

    /** Makes this the resonance knob's legend: its labels and scale follow the second knob. */
    void setResonance (bool shouldBeResonance);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;

    /** The label at a position (local coordinates) by its angle; -1 when it names none. */
    int labelIndexAt (juce::Point<float> position) const noexcept;

    VelaParam* const knobParam;
    VelaParam* const filterTypeParam;
    int currentTypeId = 0;
    const FilterCatalogue* const catalogue;
    bool isResonance = false;
    juce::Point<float> centre;
    int hoverIndex = -1;
    int valueIndex = -1;
    juce::Colour textColour, secondaryColour;
    juce::ColourGradient valueGradient, labelGradient;
    juce::Point<float> labelGradientCentre { 30.0f, 20.0f };
    juce::Path hitPath;
    double lastValue = 0.0;
    juce::StringArray labels;
    std::vector<juce::Rectangle<float>> labelBoxes;
    float outerRadius = 0.0f, innerRadius = 0.0f, labelRadius = 0.0f, startAngle = 0.0f, angleStep = 0.0f;
    juce::Justification labelJustification { juce::Justification::centred };
    bool labelsDirty = false;

private:
    void loadLabels();
    void recomputeValueIndex();
    /** The knob's position 0..1 (resonance over its own upper bound); not finite reads 0. */
    double knobPosition() const noexcept;
    /** Top of the scale in real units: the parameter's maximum, or the resonance's own upper bound. */
    double scaleTop() const noexcept;
};
