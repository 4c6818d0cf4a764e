#pragma once

#include <juce_core/juce_core.h>

/** The definition of one type-specific slider of a filter type. Copies recompute the lengths and
    the float images from the source's start and end. */
struct FilterParamDefinition
{
    FilterParamDefinition() = default;
    FilterParamDefinition (const FilterParamDefinition& other) { *this = other; }

    FilterParamDefinition& operator= (const FilterParamDefinition& other)
    {
        if (this != &other)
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
        }
        return *this;
    }

    double start = 0.0, end = 1.0, length = 1.0;
    float startFloat = 0.0f, endFloat = 1.0f, lengthFloat = 1.0f;
    int steps = -1; // -1 unset, 0 or 1 continuous, N >= 2 choices
    juce::StringArray tickLabels;
    juce::StringArray secondLabels;
    juce::String name;
    int ownerId = -1;
};
