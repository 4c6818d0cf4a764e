#pragma once

#include <juce_core/juce_core.h>

struct Params;

/** What the parameter model reads of the filter catalogue. */
namespace FilterTypeInfo
{
constexpr int numTypeIds = 64;

/** One name per type id 0..63 (fewer while the catalogue is incomplete; callers pad with "--"). */
juce::StringArray typeNames (const Params& params);

/** The cutoff-knob modulation display range of a type id (120 for types whose first knob is
    "CUTOFF", else 1); ids outside 0..63 use the blank type. */
int cutoffModDisplayRange (const Params& params, int typeId);
} // namespace FilterTypeInfo
