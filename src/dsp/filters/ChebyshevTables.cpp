/*
 * Builds Chebyshev prototype rows from the design formula and reads them back by linear
 * interpolation. The constructor runs computeRow for each row of one order and rounds the result.
 * forOrder keeps the sets as function statics, so its first call builds all five of them,
 * whichever order it was asked for.
 */
#include "ChebyshevTables.h"

#include <cassert>
#include <cmath>

namespace
{
double roundTo10 (double v) { return std::round (v * 1.0e10) / 1.0e10; }
} // namespace

void ChebyshevTables::computeRow (int order, int rowIndex, double* dest)
{
    // Rows 0 and 1000 repeat rows 1 and 999: x = 0 would make epsilon zero and x = 1 would make
    // rho infinite.
    const int clampedIndex = rowIndex < 1 ? 1 : (rowIndex > 999 ? 999 : rowIndex);
    const double x = clampedIndex / 1000.0;
    const double rho = 1.0 / (1.0 - x);
    const double epsilon = std::sqrt (rho * rho - 1.0);
    const double v = std::asinh (1.0 / epsilon) / order;
    const double sinhV = std::sinh (v), coshV = std::cosh (v);
    const double pi = 3.14159265358979323846;

    double product = 1.0;
    for (int k = 1; k <= order / 2; ++k)
    {
        const double theta = (2 * k - 1) * pi / (2.0 * order);
        const double s = std::sin (theta), c = std::cos (theta);
        const double a = sinhV * sinhV * s * s + coshV * coshV * c * c;
        const double b = 2.0 * sinhV * s;
        dest[2 * (k - 1)] = a;
        dest[2 * (k - 1) + 1] = b;
        product *= a;
    }
    dest[order] = product / rho;
    dest[order + 1] = rho;
}

ChebyshevTables::ChebyshevTables (int n)
    : order (n), rowLength (n + 2), data ((size_t) numRows * (size_t) (n + 2))
{
    for (int i = 0; i < numRows; ++i)
    {
        double* dest = data.data() + (size_t) i * (size_t) rowLength;
        computeRow (order, i, dest);
        for (int k = 0; k < rowLength; ++k)
            dest[k] = roundTo10 (dest[k]);
    }
}

const ChebyshevTables& ChebyshevTables::forOrder (int order)
{
    static const ChebyshevTables t4 (4), t6 (6), t8 (8), t10 (10), t12 (12);
    switch (order)
    {
        case 4: return t4;
        case 6: return t6;
        case 8: return t8;
        case 10: return t10;
        default: assert (order == 12); return t12;
    }
}

void ChebyshevTables::interpolate (double q, double* dest) const noexcept
{
    q = q > 0.0 ? (q < 1.0 ? q : 1.0) : 0.0; // NaN falls to 0
    const double pos = q * 1000.0;
    int i = (int) pos;
    if (i > numRows - 1)
        i = numRows - 1;
    // At q = 1 both i and j are 1000 and f is 0, so no read passes the end. For q = 0.2504, pos is
    // 250.4: 0.6 of row 250 plus 0.4 of row 251.
    const int j = i < numRows - 1 ? i + 1 : i;
    const double f = pos - i;
    const double* r0 = row (i);
    const double* r1 = row (j);
    for (int k = 0; k < rowLength; ++k)
        dest[k] = (1.0 - f) * r0[k] + f * r1[k];
}
