#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

/** A shared read-only table with its entry count and the scale that maps the argument to a position. */
struct TableRef
{
    const double* data = nullptr;
    int size = 0;
    double scale = 0.0;
};

namespace lookup
{
constexpr int tableSize = 4001;

/** tan(pi (i - 2000) / 4000) rounded to ten decimals, finite end entries. */
const std::array<double, tableSize>& tanTable() noexcept;
/** 2^((i - 2000) / 200) rounded to ten decimals. */
const std::array<double, tableSize>& exp2Table() noexcept;

TableRef tanTableRef() noexcept;
TableRef exp2TableRef() noexcept;

/** Linear interpolation at position p of a table; the position is clamped into the table. */
inline double interpolate (const TableRef& t, double p) noexcept
{
    if (! (p > 0.0)) // also catches NaN
        return t.data[0];
    const int last = t.size - 1;
    if (p >= (double) last)
        return t.data[last];
    const int i = (int) p;
    const double f = p - i;
    return (1.0 - f) * t.data[i] + f * t.data[i + 1];
}

/** tan(pi x / 2) for a normalised frequency x in -1..1 (the zero-delay integrator gain). */
inline double tanLookup (const TableRef& t, double x) noexcept { return interpolate (t, (x + 1.0) * t.scale); }

/** 2^v for v in -10..10 (clamped). */
inline double exp2Lookup (const TableRef& t, double v) noexcept
{
    v = v < -10.0 ? -10.0 : (v > 10.0 ? 10.0 : v);
    return interpolate (t, (v + 10.0) * t.scale);
}
} // namespace lookup

/** -2 pi / ln 2: fastExp2 (f x nyquistScale x this) = e^(-2 pi (2 f) / F), the pole of a one-pole at 2f Hz. */
constexpr double minusTwoPiOverLn2 = -9.064720283654388;

/** 2^v from the exponent field and a sixth-order series of the fraction; no library call. */
inline double fastExp2 (double v) noexcept
{
    if (! (v > -1000.0))
        return 0.0;
    if (v > 1000.0)
        v = 1000.0;
    const int n = (int) v; // truncation toward zero
    const double r = (v - n) * 0.6931471805599453;
    const double series = 1.0 + r * (1.0 + r * (0.5 + r * (1.0 / 6.0 + r * (1.0 / 24.0 + r * (1.0 / 120.0 + r * (1.0 / 720.0))))));
    const std::uint64_t bits = (std::uint64_t) (n + 1023) << 52;
    double scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return scale * series;
}

/** sin (pi m) by a parabola with one correction term; good to about 0.1 %. */
inline double fastSinPi (double m) noexcept
{
    double a = std::abs (m);
    a -= 2.0 * (double) (int) (a * 0.5 + 0.5);
    double y = 4.0 * a * (1.0 - std::abs (a));
    y += 0.224008178776 * y * (std::abs (y) - 1.0);
    return m < 0.0 ? -y : y;
}
