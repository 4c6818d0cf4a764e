/*
 * Builds the constant table behind the sequencer's presets and hands out single rows of it. Five
 * fill functions each write their own range of rows, and buildPatterns runs them once while the
 * program initialises its globals. Formulas and bit masks go through generate, which evaluates a
 * function of the step index 0 to 15. Curves using the maths library go through generateCurve,
 * which also rounds and bounds them, and literal rows go straight to fromSteps. Afterwards the
 * table is constant, so shapeSequencerPattern only bounds an index and returns a reference into
 * it.
 */
#include "ShapeSequencerPatterns.h"

#include <cmath>
#include <cstdint>

namespace
{
using shapeseq::numSteps;
using shapeseq::Pattern;
using shapeseq::PatternTable;

// Values for the last column of a row, one per family. The gate and accent shapes are equal but
// separate, so one family can change without the other.
constexpr double smoothShape = 0.0;
constexpr double rampShape = 0.25;
constexpr double gateShape = 0.5;
constexpr double accentShape = 0.5;

// Keeps generated curves identical whatever libm rounds in the last bits.
double tidy (double v)
{
    // Seven decimals absorb tiny errors: the sine of pi comes out near 1.2e-16 and is stored as 0.
    v = std::round (v * 1.0e7) / 1.0e7;
    // Bounding comes after rounding, so a curve that strays just past an end still gives a value
    // within 0 to 1.
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

Pattern fromSteps (const std::array<double, numSteps>& steps, double shape)
{
    Pattern p {};
    for (int i = 0; i < numSteps; ++i)
        p[(size_t) i] = steps[(size_t) i];
    // Index 16, just after the sixteen steps, holds the shape.
    p[(size_t) numSteps] = shape;
    return p;
}

/** Rows from exact arithmetic. */
template <typename Fn>
Pattern generate (Fn&& stepValue, double shape)
{
    std::array<double, numSteps> steps {};
    for (int i = 0; i < numSteps; ++i)
        steps[(size_t) i] = stepValue (i);
    return fromSteps (steps, shape);
}

/** Rows from library curves, rounded to seven decimals. */
template <typename Fn>
Pattern generateCurve (Fn&& stepValue, double shape)
{
    // Capturing by reference is enough because generate calls the lambda for all steps before it
    // returns.
    return generate ([&stepValue] (int i) { return tidy (stepValue (i)); }, shape);
}

constexpr double twoPi = 6.283185307179586;

void smoothRows (PatternTable& t)
{
    // Row 0: one sine period starting at the centre.
    t[0] = fromSteps ({ 0.5, 0.6913415, 0.8535535, 0.96194, 1.0, 0.96194, 0.8535535, 0.6913415,
                        0.5, 0.3086585, 0.1464465, 0.03806, 0.0, 0.0380605, 0.1464465, 0.3086585 },
                      smoothShape);

    // Phase is a fraction of a period and sign -1 flips the wave. Dividing by 16 rather than 15
    // makes the cycle loop: the value after step 16 would be step 1 again. With one period and
    // phase 0.25, step 1 gives 1.0 and step 9 gives 0.0. Row 0 stays literal because this formula
    // would give 0.9619398 at step 4, not the stored 0.96194.
    auto sine = [] (double periods, double phase, double sign)
    { return [=] (int i) { return 0.5 + 0.5 * sign * std::sin (twoPi * (periods * i / numSteps + phase)); }; };

    t[1] = generateCurve (sine (1.0, 0.25, 1.0), smoothShape);  // cosine: starts at the top
    t[2] = generateCurve (sine (1.0, 0.0, -1.0), smoothShape);  // inverted sine
    t[3] = generateCurve (sine (2.0, 0.0, 1.0), smoothShape);   // two periods
    t[4] = generateCurve (sine (2.0, 0.25, 1.0), smoothShape);  // two cosine periods
    t[5] = generateCurve (sine (4.0, 0.0, 1.0), smoothShape);   // four periods
    // Here the divisor is 15, so the arch spans both ends: steps 1 and 16 are 0, and the middle
    // steps 8 and 9 share the highest value, about 0.9945.
    t[6] = generateCurve ([] (int i) { return std::sin (0.5 * twoPi * i / (numSteps - 1)); }, smoothShape);        // half-sine arch
    t[7] = generateCurve ([] (int i) { return 1.0 - std::sin (0.5 * twoPi * i / (numSteps - 1)); }, smoothShape);  // valley
    t[8] = generateCurve ([] (int i) { return 0.5 - 0.5 * std::cos (0.5 * twoPi * i / (numSteps - 1)); }, smoothShape); // eased rise
    t[9] = generateCurve ([] (int i) { return 0.5 + 0.5 * std::cos (0.5 * twoPi * i / (numSteps - 1)); }, smoothShape); // eased fall
}

void rampRows (PatternTable& t)
{
    const double last = numSteps - 1;

    auto ramp = [] (int repeats, bool up)
    {
        return [=] (int i)
        {
            // The repeat count must divide 16 and be at most 8, or the ramps come out uneven or
            // len - 1 becomes zero. Four repeats give len 4 and the values 0, 1/3, 2/3, 1, so each
            // ramp reaches both ends.
            const int len = numSteps / repeats;
            const double v = (i % len) / (double) (len - 1);
            return up ? v : 1.0 - v;
        };
    };

    auto stairs = [] (int levels, bool up)
    {
        return [=] (int i)
        {
            // The inner division is deliberately on integers and picks the stair; at least two
            // levels are needed for the divisor. With 4 levels, i = 5 gives 20 / 16 = 1 and so
            // 1/3. With 3 levels the stairs last 6, 5 and 5 steps.
            const double v = ((i * levels) / numSteps) / (double) (levels - 1);
            return up ? v : 1.0 - v;
        };
    };

    t[10] = generate (ramp (1, false), rampShape);
    t[11] = generate (ramp (2, true), rampShape);
    t[12] = generate (ramp (2, false), rampShape);
    t[13] = generate (ramp (4, true), rampShape);
    t[14] = generate (ramp (4, false), rampShape);
    t[15] = generate (stairs (2, true), rampShape);
    t[16] = generate (stairs (4, true), rampShape);
    t[17] = generate (stairs (4, false), rampShape);
    t[18] = generate (stairs (8, true), rampShape);
    t[19] = generate (stairs (8, false), rampShape);
    t[20] = generate ([last] (int i) { return i / last; }, rampShape); // 0 to 1 in equal steps
    // Both halves meet at 1.0 on steps 8 and 9, so the peak lasts two steps.
    t[21] = generate ([] (int i) { return i < 8 ? i / 7.0 : (15 - i) / 7.0; }, rampShape);            // up then down
    t[22] = generate ([] (int i) { return i < 8 ? 1.0 - i / 7.0 : 1.0 - (15 - i) / 7.0; }, rampShape); // down then up
    // The integer i / 8 lifts the second half by 0.5: i = 5 gives about 0.167 and i = 13 about
    // 0.667, with a top of exactly 1.0.
    t[23] = generate ([] (int i) { return (i % 4) / 3.0 * 0.5 + (i / 8) * 0.5; }, rampShape);         // rising saw pairs
    t[24] = generateCurve ([] (int i) { return std::pow (i / 15.0, 2.0); }, rampShape);                    // curved rise
    t[25] = generateCurve ([] (int i) { return 1.0 - std::pow (i / 15.0, 2.0); }, rampShape);              // curved fall
    t[26] = generateCurve ([] (int i) { return std::sqrt (i / 15.0); }, rampShape);
    t[27] = generateCurve ([] (int i) { return 1.0 - std::sqrt (i / 15.0); }, rampShape);
    t[28] = generate (stairs (3, true), rampShape);
    // Halving i as an integer holds each level for two steps: 0, 0, 1/3, 1/3, 2/3, 2/3, 1, 1, then
    // the same again.
    t[29] = generate ([] (int i) { return ((i / 2) % 4) / 3.0; }, rampShape); // short staircases of four
}

void gateRows (PatternTable& t)
{
    // Each gate row is a 16-bit mask, step 1 in the highest bit.
    static constexpr std::uint16_t masks[20] = {
        0xfffc, // fourteen on, two off
        0xaaaa, 0x5555, 0xcccc, 0x3333, 0xf0f0, 0x0f0f, 0xff00, 0x00ff, 0x8888,
        0x8080, 0xeeee, 0xb6b6, 0x9249, 0xdb6d, 0xfefe, 0xe0e0, 0xa8a8, 0x9999, 0xf6f6
    };
    for (int r = 0; r < 20; ++r)
    {
        const auto mask = masks[r];
        // Shifting by 15 - i brings the bit of step i + 1 to the bottom. Mask 0x8888 therefore
        // opens steps 1, 5, 9 and 13.
        t[(size_t) (30 + r)] = generate ([mask] (int i) { return (mask >> (15 - i)) & 1u ? 1.0 : 0.0; }, gateShape);
    }
}

void accentRows (PatternTable& t)
{
    // Eight-step accent figures (levels in quarters), each played twice.
    static constexpr std::uint8_t figures[30][8] = {
        { 4, 0, 3, 0, 2, 0, 1, 2 }, // row 50
        { 4, 1, 1, 1, 4, 1, 1, 1 }, { 4, 0, 0, 2, 0, 0, 2, 0 }, { 4, 2, 3, 2, 4, 2, 3, 2 }, { 1, 2, 3, 4, 1, 2, 3, 4 },
        { 4, 3, 2, 1, 4, 3, 2, 1 }, { 4, 0, 2, 0, 3, 0, 2, 0 }, { 2, 0, 4, 0, 2, 0, 4, 0 }, { 4, 1, 2, 4, 1, 2, 4, 1 },
        { 4, 0, 0, 3, 0, 0, 2, 0 }, { 3, 1, 4, 1, 3, 1, 4, 2 }, { 4, 4, 0, 2, 4, 4, 0, 2 }, { 4, 2, 0, 2, 4, 2, 0, 2 },
        { 0, 4, 0, 2, 0, 4, 0, 2 }, { 4, 0, 1, 0, 2, 0, 3, 0 }, { 4, 1, 3, 1, 2, 1, 3, 1 }, { 4, 3, 0, 3, 4, 3, 0, 1 },
        { 2, 4, 2, 1, 2, 4, 2, 1 }, { 4, 0, 4, 0, 0, 4, 0, 4 }, { 4, 2, 2, 4, 2, 2, 4, 2 }, { 3, 0, 3, 0, 4, 0, 1, 0 },
        { 4, 1, 0, 1, 3, 1, 0, 1 }, { 1, 1, 4, 1, 1, 4, 1, 1 }, { 4, 3, 3, 0, 4, 3, 3, 0 }, { 2, 2, 4, 0, 2, 2, 4, 0 },
        { 4, 0, 2, 3, 0, 2, 3, 0 }, { 0, 2, 4, 2, 0, 2, 4, 2 }, { 4, 2, 1, 0, 4, 2, 1, 0 }, { 3, 4, 3, 0, 3, 4, 3, 0 },
        { 4, 1, 2, 1, 4, 1, 2, 3 }
    };
    for (int r = 0; r < 30; ++r)
    {
        const auto* fig = figures[r];
        // Levels 0 to 4 become 0 to 1 in exact quarters, so no rounding is needed; i % 8 replays
        // the figure for steps 9 to 16.
        t[(size_t) (50 + r)] = generate ([fig] (int i) { return fig[i % 8] * 0.25; }, accentShape);
    }
}

void irregularRows (PatternTable& t)
{
    // A fixed 32-bit LCG: the same eighths and shapes on every build and platform.
    std::uint32_t state = 0x4d6f7272u;
    // Unsigned arithmetic wraps at 32 bits by definition. The upper half is returned because the
    // low bits of such a generator repeat after short periods.
    auto next = [&state] { state = state * 1664525u + 1013904223u; return state >> 16; };

    for (int r = 80; r < 100; ++r)
    {
        std::array<double, numSteps> steps {};
        for (auto& s : steps)
            s = (double) (next() % 9u) * 0.125;
        // The shape is the row's seventeenth draw, taken after its steps. One state runs through
        // all twenty rows, so adding, removing or reordering a draw changes every value after it.
        // Steps are eighths from 0 to 1, shapes 0 to 0.75 in quarters.
        t[(size_t) r] = fromSteps (steps, (double) (next() % 4u) * 0.25);
    }
}

PatternTable buildPatterns()
{
    // The fills cover separate row ranges and together all 100 rows, so none overwrites another.
    PatternTable t {};
    smoothRows (t);
    rampRows (t);
    gateRows (t);
    accentRows (t);
    irregularRows (t);
    return t;
}
} // namespace

// Initialised at run time, so an initialiser of a global in another source file may still see
// zeros here.
const shapeseq::PatternTable shapeSequencerPatterns = buildPatterns();

const shapeseq::Pattern& shapeSequencerPattern (int p) noexcept
{
    // An index of -1 gives row 0, and 100, the random pattern without a row, gives row 99 instead
    // of reading past the end.
    p = p < 0 ? 0 : (p >= shapeseq::numPatterns ? shapeseq::numPatterns - 1 : p);
    return shapeSequencerPatterns[(size_t) p];
}
