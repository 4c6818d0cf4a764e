/*
 * Builds the records of the filter catalogue. The constructor ties a type id to its category's
 * colour and its icon, and the three setters then fill in texts and knob labelling, each raising
 * its own flag so that a filled part can be told from a default one.
 */
#include "FilterTypeRecord.h"

#include "catalogue/FilterIcons.h"

FilterParamDefinition makeParamDefinition (const juce::String& name, double start, double end, int steps,
                                           const juce::StringArray& tickLabels)
{
    FilterParamDefinition d;
    d.start = start;
    d.end = end;
    d.length = end - start;
    d.startFloat = (float) start;
    d.endFloat = (float) end;
    // The difference of the two rounded ends, as the copy assignment computes it, so a copy
    // matches its source exactly.
    d.lengthFloat = d.endFloat - d.startFloat;
    d.steps = steps;
    d.tickLabels = tickLabels;
    d.secondLabels = tickLabels;
    d.name = name;
    return d;
}

FilterTypeRecord::FilterTypeRecord (const juce::String& n, const FilterCategory* c, int typeId)
    : name (n), category (c), id (typeId)
{
    // A definition assigned to a slider later brings its own ownerId and replaces this one.
    for (auto& s : sliders)
        s.ownerId = typeId;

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

void FilterTypeRecord::setSecondKnob (const juce::String& label, const juce::StringArray& ticks, bool isSelfResonating)
{
    secondKnobLabel = label;
    secondKnobTicks = ticks;
    // Spread evenly over 0..1.2, 37 ticks lie 1/30 apart and seven of them fall at 1.0 or above,
    // the number marked. Over 0..1.0, 41 ticks lie 1/40 apart.
    secondKnobTickCount = isSelfResonating ? 37 : 41;
    secondKnobMarkedTicks = isSelfResonating ? 7 : 0;
    selfResonating = isSelfResonating;
    secondKnobLabelSet = true;
}
