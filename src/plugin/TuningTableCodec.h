#pragma once

#include "core/Microtuning.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <string>

/** The state blob's form of the 128-note ratio table: 128 records of {int32 0, int32 3, double ratio},
    little-endian, in JUCE's MemoryBlock base-64 text ("2048." then 2,731 characters). */
namespace TuningTableCodec
{
static constexpr int recordBytes = 16;
static constexpr int tableBytes = TuningScale::numNotes * recordBytes;

juce::String encode (const double* ratios);

/** The ratios of a table text. Missing bytes read as 0; a byte count that is negative or larger than
    the table is limited to the table. Returns nothing when a ratio is not finite or not above 0. */
std::optional<std::array<double, TuningScale::numNotes>> decode (const std::string& text);
} // namespace TuningTableCodec
