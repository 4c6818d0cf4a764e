// The sequencer pattern table. Rows 0, 20, 30 and 50 are fixed data; the others are generated
// per family by the formulas below, so the table is the same on every run and platform.

#include "VelaParamModulators.h"

#include <cmath>

namespace
{
using Row = std::array<double, 17>;

constexpr double twoPi = 6.283185307179586;
// Kept in a row's 17th value, after its sixteen step levels.
constexpr double shapeA = 0.0, shapeB = 0.25, shapeC = 0.5, shapeD = 0.75;

// Calls f for steps 0 to 15 with the row number as variant. The clamp keeps a rounding overshoot
// in a formula from leaving the 0 to 1 range.
Row makeRow (double shape, double (*f) (int, int), int variant)
{
    Row row {};
    for (int i = 0; i < 16; ++i)
        row[(size_t) i] = juce::jlimit (0.0, 1.0, f (i, variant));
    row[16] = shape;
    return row;
}

/** Rows 1-9: smooth curves. */
double smooth (int i, int v)
{
    const double t = i / 16.0;
    switch (v)
    {
        case 1: return 0.5 + 0.5 * std::sin (twoPi * 2.0 * t);
        case 2: return 0.5 + 0.5 * std::cos (twoPi * t);
        // Rises to 1 at step 8 and falls to 1/8 at step 15, so the peak is a single step.
        case 3: return i <= 8 ? i / 8.0 : (16 - i) / 8.0;
        case 4: return 0.5 - 0.5 * std::sin (twoPi * t);
        case 5: return std::sin (3.141592653589793 * i / 15.0);
        case 6: return std::pow (std::sin (3.141592653589793 * t), 2.0);
        case 7: return std::exp (-std::pow ((i - 7.5) / 4.0, 2.0));
        // Four cycles over 16 steps sample the sine at quarter periods: 0.5, 1, 0.5, 0, repeated.
        case 8: return 0.5 + 0.5 * std::sin (twoPi * 4.0 * t);
        default: return 0.5 + 0.5 * std::cos (3.141592653589793 * i / 15.0);
    }
}

/** Rows 10-19: ramps. */
double ramp (int i, int v)
{
    switch (v)
    {
        case 10: return 1.0 - i / 15.0;
        case 11: return (i % 8) / 7.0;
        case 12: return 1.0 - (i % 8) / 7.0;
        case 13: return (i % 4) / 3.0;
        case 14: return 1.0 - (i % 4) / 3.0;
        case 15: return i < 8 ? i / 7.0 : (15 - i) / 7.0;
        case 16: return std::pow (i / 15.0, 2.0);
        case 17: return std::pow (1.0 - i / 15.0, 2.0);
        case 18: return std::sqrt (i / 15.0);
        // Row 19: steps 0 to 4 give 0, 0.25, 0.5, 0.75, 1; step 15 begins a fourth ramp at 0.
        default: return (i % 5) / 4.0;
    }
}

/** Rows 21-29: staircases of 2 to 10 levels, rising. */
double staircase (int i, int v)
{
    const int levels = v - 19;
    // Row 22 has 3 levels: steps 0 to 5 give 0, 6 to 10 give 0.5 and 11 to 15 give 1. The caller's
    // rows start at 21, so the divisor is at least 1.
    return std::floor (i * levels / 16.0) / (levels - 1);
}

/** Euclidean distribution of k pulses over 16 steps, rotated. */
bool pulse (int i, int k, int rotation)
{
    const int j = (i + rotation) % 16;
    // For k = 3 and no rotation, j = 0, 6 and 11 leave remainders 0, 2 and 1, which are below 3,
    // so three steps sound.
    return (j * k) % 16 < k;
}

/** Rows 31-49: gates. */
double gate (int i, int v)
{
    const int n = v - 31;
    // Rows 31 to 44 run k from 2 to 15; rows 45 to 49 start again at 2 with the pattern rotated by
    // 3.
    const int k = 2 + n % 14;
    const int rotation = n / 14 * 3;
    return pulse (i, k, rotation) ? 1.0 : 0.0;
}

/** Rows 51-79: accents on the pulses of a Euclidean rhythm. */
double accent (int i, int v)
{
    static const double levels[] = { 1.0, 0.5, 0.75, 0.25 };
    const int n = v - 51;
    const int k = 3 + n % 10;
    const int rotation = n / 10;
    if (! pulse (i, k, rotation))
        return 0.0;

    int index = 0; // which pulse this is
    for (int j = 0; j < i; ++j)
        if (pulse (j, k, rotation))
            ++index;
    // Adding n shifts where the accent cycle starts. Row 52 has pulses on steps 0, 4, 8 and 12
    // with levels 0.5, 0.75, 0.25 and 1.
    return levels[(size_t) ((index + n) % 4)];
}

/** Rows 80-99: fixed irregular patterns in eighths from a small linear congruential generator. */
double irregular (int i, int v)
{
    juce::uint32 state = 0x9e3779b9u * (juce::uint32) (v + 1);
    // Restarts from the row's seed for each step, so a value depends on row and step alone, not on
    // call order. Unsigned overflow wraps by definition, which keeps it identical across
    // platforms.
    for (int j = 0; j <= i; ++j)
        state = state * 1664525u + 1013904223u;
    return (double) ((state >> 24) % 9u) / 8.0;
}

ShapeSequencerPatternTable makeTable()
{
    ShapeSequencerPatternTable t {};

    t[0] = { 0.5, 0.6913415, 0.8535535, 0.96194, 1.0, 0.96194, 0.8535535, 0.6913415,
             0.5, 0.3086585, 0.1464465, 0.03806, 0.0, 0.0380605, 0.1464465, 0.3086585, shapeA };
    for (int r = 1; r <= 9; ++r)
        t[(size_t) r] = makeRow (shapeA, smooth, r);

    for (int r = 10; r <= 19; ++r)
        t[(size_t) r] = makeRow (shapeB, ramp, r);
    for (int i = 0; i < 16; ++i)
        t[20][(size_t) i] = i / 15.0;
    t[20][16] = shapeB;
    for (int r = 21; r <= 29; ++r)
        t[(size_t) r] = makeRow (shapeC, staircase, r);

    t[30] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, shapeC };
    for (int r = 31; r <= 49; ++r)
        t[(size_t) r] = makeRow (shapeC, gate, r);

    t[50] = { 1, 0, 0.75, 0, 0.5, 0, 0.25, 0.5, 1, 0, 0.75, 0, 0.5, 0, 0.25, 0.5, shapeC };
    for (int r = 51; r <= 79; ++r)
        t[(size_t) r] = makeRow (shapeC, accent, r);

    static const double irregularShapes[] = { shapeA, shapeB, shapeC, shapeD };
    for (int r = 80; r <= 99; ++r)
        t[(size_t) r] = makeRow (irregularShapes[r % 4], irregular, r);

    return t;
}
} // namespace

const ShapeSequencerPatternTable& shapeSequencerPatterns()
{
    // Built on the first call; the language makes this initialisation thread-safe, and later calls
    // return the same table.
    static const ShapeSequencerPatternTable table = makeTable();
    return table;
}
