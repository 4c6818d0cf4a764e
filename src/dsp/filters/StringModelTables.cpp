/*
 * Tabulates the phase delay of a one-pole all-pass and low-pass over corner and frequency, then
 * reads it back by bilinear interpolation. The constructor evaluates the closed-form rules on a
 * warped grid, and read applies the inverse warp to find a fractional cell. A change to rowCorner
 * or columnFrequency therefore needs the matching change in read.
 */
#include "StringModelTables.h"

#include <cmath>
#include <complex>

namespace
{
constexpr double pi = 3.141592653589793;

// The negated test also catches NaN, such as the inf / inf that an infinite corner gives in read,
// so the cast to int gets a valid position.
inline double clampPosition (double p, double top) noexcept
{
    if (! (p > 0.0))
        return 0.0;
    return p < top ? p : top;
}

// Packs the rows towards low corners: row 250 has q = 0.5 and corner 0.005 / 0.505 = 0.0099, while
// row 500 reaches 1.
double rowCorner (int i)
{
    const double q = i / 500.0;
    return 0.01 * q / (1.0 - 0.99 * q);
}

double columnFrequency (int j)
{
    const double y = j / 200.0;
    return 0.01 * y / (1.0 - 0.99 * y);
}
} // namespace

double StringModelTables::allPassPhaseDelay (double corner, double frequency)
{
    // (z^-1 - a) / (1 - a z^-1), a = (1 - g) / (1 + g); its phase is -w - 2 atan2 (a sin w, 1 - a cos w).
    const double g = std::tan (pi * corner / 2.0);
    const double a = (1.0 - g) / (1.0 + g);
    const double w = pi * frequency;
    const double phase = -w - 2.0 * std::atan2 (a * std::sin (w), 1.0 - a * std::cos (w));
    return -phase / w;
}

double StringModelTables::lowPassPhaseDelay (double corner, double frequency)
{
    // g (1 + z^-1) / ((1 + g) - (1 - g) z^-1): the numerator contributes w / 2 of delay.
    const double g = std::tan (pi * corner / 2.0);
    const double w = pi * frequency;
    const std::complex<double> den ((1.0 + g) - (1.0 - g) * std::cos (w), (1.0 - g) * std::sin (w));
    return (0.5 * w + std::arg (den)) / w;
}

StringModelTables::StringModelTables()
    : allPass ((size_t) (numRows * numColumns), 0.0), lowPass ((size_t) (numRows * numColumns), 0.0)
{
    // Row 500 keeps its initial zeros, because its corner of 1 would need tan (pi / 2).
    for (int i = 0; i < numRows - 1; ++i)
    {
        const double t = rowCorner (i);
        for (int j = 1; j < numColumns; ++j)
        {
            const double f = columnFrequency (j);
            const auto k = (size_t) (i * numColumns + j);
            allPass[k] = allPassPhaseDelay (t, f);
            lowPass[k] = i == 0 ? 0.0 : lowPassPhaseDelay (t, f);
        }
        // At frequency 0 the phase delay is 0 / 0, so column 0 takes its neighbour's value.
        allPass[(size_t) (i * numColumns)] = allPass[(size_t) (i * numColumns + 1)];
        lowPass[(size_t) (i * numColumns)] = lowPass[(size_t) (i * numColumns + 1)];
    }
}

const StringModelTables& StringModelTables::get()
{
    static const StringModelTables tables;
    return tables;
}

double StringModelTables::read (const std::vector<double>& table, double corner, double frequency) noexcept
{
    const double t = corner > 0.0 ? corner : 0.0;
    const double f = frequency > 0.0 ? frequency : 0.0;
    const double rowPos = clampPosition (500.0 * t / (0.99 * t + 0.01), 500.0);
    const double colPos = clampPosition (200.0 * f / (0.99 * f + 0.01), 200.0);

    const int r0 = (int) rowPos;
    // At position 500 both r0 and r1 are 500, which keeps the index inside the table; o is then 0.
    const int r1 = (r0 < 499 ? r0 : 499) + 1;
    const double o = rowPos - r0;
    const int c0 = (int) colPos;
    const int c1 = (c0 < 199 ? c0 : 199) + 1;
    const double l = colPos - c0;

    const auto at = [&table] (int r, int c) { return table[(size_t) (r * numColumns + c)]; };
    const double lower = (1.0 - o) * at (r0, c0) + o * at (r1, c0);
    const double upper = (1.0 - o) * at (r0, c1) + o * at (r1, c1);
    return (1.0 - l) * lower + l * upper;
}
