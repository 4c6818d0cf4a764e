#pragma once

#include "catalogue/FilterParamDefinition.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

/** One of the catalogue's categories. */
struct FilterCategory
{
    juce::String name;
    juce::Colour colour;
    const unsigned char* iconData = nullptr; // serialised juce::Path
    std::int64_t iconSize = 0;
};

/** A slider definition built on the spot for a catalogue entry (second labels = tick labels, owner id -1). */
FilterParamDefinition makeParamDefinition (const juce::String& name, double start, double end, int steps,
                                           const juce::StringArray& tickLabels);

/** Top of the resonance range: 1.2 for self-resonating types, else 1.0. */
constexpr double resonanceCeilingFor (bool selfResonating) noexcept
{
    return selfResonating ? 1.2 : 1.0;
}

/** Everything the slot, the parameters and the editor need to know about one filter type. */
struct FilterTypeRecord
{
    FilterTypeRecord (const juce::String& name, const FilterCategory* category, int id);
    FilterTypeRecord (const FilterTypeRecord&) = default;
    FilterTypeRecord& operator= (const FilterTypeRecord&) = default;

    void setTexts (const juce::String& description, const juce::String& firstCaption, const juce::StringArray& firstValues,
                   const juce::String& secondCaption, const juce::StringArray& secondValues);
    void setFirstKnob (const juce::String& label, const juce::StringArray& ticks);
    void setSecondKnob (const juce::String& label, const juce::StringArray& ticks, bool isSelfResonating);

    juce::String name;
    const FilterCategory* category = nullptr;
    juce::String description;
    juce::String firstFeatureCaption;
    juce::String secondFeatureCaption;
    juce::StringArray firstFeatureValues;
    juce::StringArray secondFeatureValues;
    juce::String firstKnobLabel;
    juce::StringArray firstKnobTicks;
    int firstKnobTickCount = 41;
    int firstKnobModRange = 1;
    juce::String secondKnobLabel;
    juce::StringArray secondKnobTicks;
    int secondKnobTickCount = 41;
    int secondKnobMarkedTicks = 0;
    bool selfResonating = false;
    bool saturating = false;
    std::array<FilterParamDefinition, 4> sliders;
    bool textsSet = false;
    bool firstKnobLabelSet = false;
    bool secondKnobLabelSet = false;
    int id = 63;
    juce::Colour colour;
    const unsigned char* iconData = nullptr;
    std::int64_t iconSize = 0;
};
