/*
 * Builds the records that describe filter types: texts, knob labels, icon, colour and four slider
 * definitions. The constructor fills what follows from the id and category, and the setters add
 * the rest, each raising a flag that tells a set text or label from an untouched one.
 */
#include "FilterTypeRecord.h"

#include "dsp/slots/FilterIcons.h"

FilterParamDefinition::FilterParamDefinition (const juce::String& n, double s, double e, int st, const juce::StringArray& ticks)
    : start (s), end (e), length (e - s),
      startFloat ((float) s), endFloat ((float) e), lengthFloat ((float) e - (float) s),
      steps (st), tickLabels (ticks), secondLabels (ticks), name (n)
{
}

FilterParamDefinition::FilterParamDefinition (const FilterParamDefinition& other)
{
    *this = other;
}

// Recomputes the length and the float copies instead of copying them, so a source whose start or
// end was edited directly still yields a consistent copy. The copy constructor relies on this too.
FilterParamDefinition& FilterParamDefinition::operator= (const FilterParamDefinition& other)
{
    start = other.start;
    end = other.end;
    length = end - start;
    startFloat = (float) start;
    endFloat = (float) end;
    lengthFloat = endFloat - startFloat;
    steps = other.steps;
    tickLabels = other.tickLabels;
    secondLabels = other.secondLabels;
    name = other.name;
    ownerId = other.ownerId;
    return *this;
}

FilterParamDefinition FilterParamDefinition::withSecondLabels (const juce::StringArray& labels) const
{
    FilterParamDefinition d (*this);
    d.secondLabels = labels;
    return d;
}

FilterTypeRecord::FilterTypeRecord (const juce::String& n, const FilterCategory* c, int typeId)
    : name (n), category (c), id (typeId)
{
    // Assigning a whole definition to a slider later also copies that definition's ownerId over
    // this one.
    for (auto& s : sliders)
        s.ownerId = typeId;

    // Without a category the colour keeps its default.
    if (c != nullptr)
        colour = c->colour;

    const auto icon = filtericons::iconForId (typeId);
    iconData = icon.data;
    iconSize = icon.size;
}

void FilterTypeRecord::setTexts (const juce::String& desc, const juce::String& firstCaption, const juce::StringArray& firstValues,
                                 const juce::String& secondCaption, const juce::StringArray& secondValues)
{
    description = desc;
    firstFeatureCaption = firstCaption;
    firstFeatureValues = firstValues;
    secondFeatureCaption = secondCaption;
    secondFeatureValues = secondValues;
    textsSet = true;
}

void FilterTypeRecord::setFirstKnob (const juce::String& label, const juce::StringArray& ticks)
{
    firstKnobLabel = label;
    firstKnobTicks = ticks;
    firstKnobTickCount = 41;
    firstKnobModRange = 120;
    firstKnobLabelSet = true;
}

// The flag sets three fields that belong together: true gives 37 ticks with 7 marked, false gives
// 41 with none marked. SlotTypeSettings reads selfResonating to choose the resonance range.
void FilterTypeRecord::setSecondKnob (const juce::String& label, const juce::StringArray& ticks, bool isSelfResonating)
{
    secondKnobLabel = label;
    secondKnobTicks = ticks;
    secondKnobTickCount = isSelfResonating ? 37 : 41;
    secondKnobMarkedTicks = isSelfResonating ? 7 : 0;
    selfResonating = isSelfResonating;
    secondKnobLabelSet = true;
}
