#pragma once

#include "catalogue/PublishedFilterType.h"

#include <juce_core/juce_core.h>

#include <cmath>

struct Params;

/** What the parameter model reads of the filter catalogue. */
namespace FilterTypeInfo
{
constexpr int numTypeIds = 64;

/** The type id a filter type selector value names: floor (value + 0.5), -1 when not finite. */
inline int typeIdOf (double value) noexcept
{
    return filterTypeIdOf (value);
}

/** One name per type id 0..63 (fewer while the catalogue is incomplete; callers pad with "--"). */
juce::StringArray typeNames (const Params& params);

/** The cutoff-knob modulation display range of a type id (120 for types whose first knob is
    "CUTOFF", else 1); ids outside 0..63 use the blank type. */
int cutoffModDisplayRange (const Params& params, int typeId);
} // namespace FilterTypeInfo
