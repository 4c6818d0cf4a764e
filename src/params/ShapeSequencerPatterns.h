#pragma once

#include <array>

/** The sequencer's preset patterns: per row the normalised values of steps 1 to 16, then the
    normalised step shape. Rows 0-9 smooth curves, 10-29 ramps and staircases, 30-49 gates,
    50-79 accent rhythms, 80-99 fixed irregular patterns. Pattern 100 (random) has no row. */
namespace shapeseq
{
constexpr int numPatterns = 100;
constexpr int numSteps = 16;
constexpr int rowLength = numSteps + 1;
constexpr int shapeColumn = numSteps;

using Pattern = std::array<double, rowLength>;
using PatternTable = std::array<Pattern, numPatterns>;
} // namespace shapeseq

/** The whole table, built once at start-up from fixed data and formulas (no run-time randomness). */
extern const shapeseq::PatternTable shapeSequencerPatterns;

/** Row p with p bounded to 0..99, for callers holding an unchecked pattern index. */
const shapeseq::Pattern& shapeSequencerPattern (int p) noexcept;
