#pragma once

#include <cstddef>
#include <vector>

/** Type-I Chebyshev prototype tables by ripple depth, generated once from the design rule.

    For order N there are 1001 rows; row i holds N + 2 values in this order:
    a1, b1, a2, b2, ..., a(N/2), b(N/2), gain, rho. Each pair (a, b) is a prototype section
    s^2 + b s + a; rho = 1 / (1 - x) with x = clamp (i, 1, 999) / 1000 the pass-band dip, and
    gain = (a1 a2 ... a(N/2)) / rho. Every value is rounded to ten decimals. */
class ChebyshevTables
{
public:
    static constexpr int numRows = 1001;

    /** The table set of one order (4, 6, 8, 10 or 12). Built on first use; call from a non-audio thread first. */
    static const ChebyshevTables& forOrder (int order);

    int getOrder() const noexcept { return order; }
    int getRowLength() const noexcept { return rowLength; }
    const double* row (int i) const noexcept { return data.data() + (std::size_t) i * (std::size_t) rowLength; }

    /** Writes the row for q in 0..1 (clamped; NaN reads as 0) into dest, interpolated linearly between rows. */
    void interpolate (double q, double* dest) const noexcept;

    /** The unrounded rule for one row, exposed for checks. */
    static void computeRow (int order, int rowIndex, double* dest);

private:
    explicit ChebyshevTables (int order);

    int order;
    int rowLength;
    std::vector<double> data;
};

/** One zero-delay two-pole section of a prototype pair (a, b) and its two integrator states. */
struct ChebyshevSection
{
    double a = 0.0, b = 0.0, D = 1.0, P = 0.0, Q = 0.0, inverseD = 1.0;
    double s1 = 0.0, s2 = 0.0;

    /** The solve hp = (x - Q s2 - P s1) / D at integrator gain g, for the low-pass (responseMode 1) or
        high-pass (0) image of s^2 + b s + a. D >= a > 0 for every table row. */
    void setGain (double g, int responseMode) noexcept
    {
        if (responseMode == 1)
        {
            D = 1.0 + b * g + a * g * g;
            P = b + a * g;
            Q = a;
        }
        else
        {
            D = a + b * g + g * g;
            P = b + g;
            Q = 1.0;
        }
        inverseD = 1.0 / D;
    }
};
