/*
 * Tabulates a one-pole's phase delay over pole and warped cutoff, so that lookup costs four table
 * reads and a blend instead of trigonometry. The constructor fills the grid through phaseDelay,
 * once, behind the function static in get; afterwards the table is only read.
 */
#include "CombCompensationTable.h"

#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;

inline double clampPosition (double p, double top) noexcept
{
    if (! (p > 0.0)) // NaN too
        return 0.0;
    return p < top ? p : top;
}
} // namespace

double CombCompensationTable::phaseDelay (double pole, double cutoff)
{
    const double w = pi * cutoff;
    return std::atan (pole * std::sin (w) / (1.0 - pole * std::cos (w))) / w;
}

CombCompensationTable::CombCompensationTable()
{
    for (int row = 0; row < numRows - 1; ++row)
    {
        const double pole = row / 100.0;
        for (int column = 1; column < numColumns; ++column)
        {
            const double c = column / 400.0;
            const double cutoff = 0.09 * c / (1.0 - 0.91 * c);
            values[(size_t) (row * numColumns + column)] = phaseDelay (pole, cutoff);
        }
        // Column 0 stands for cutoff 0, where phaseDelay would divide zero by zero, so it takes
        // its neighbour's value.
        values[(size_t) (row * numColumns)] = values[(size_t) (row * numColumns + 1)];
    }
    // Row 100 (E = 1) stays zero.
}

const CombCompensationTable& CombCompensationTable::get()
{
    static const CombCompensationTable table;
    return table;
}

double CombCompensationTable::lookup (double pole, double cutoff) const noexcept
{
    const double rowPos = clampPosition (pole * 100.0, 100.0);
    const double c = cutoff > 0.0 ? cutoff : 0.0;
    // Inverts the constructor's warp: cutoff 0.09 gives 36 / 0.1719, about column 209.4.
    const double colPos = clampPosition (400.0 * c / (0.91 * c + 0.09), 400.0);

    const int r0 = (int) rowPos;
    // At row 100 r1 stays 100 and o is 0, which keeps the read inside the table.
    const int r1 = (r0 < 99 ? r0 : 99) + 1;
    const double o = rowPos - r0;
    const int c0 = (int) colPos;
    const int c1 = (c0 < 399 ? c0 : 399) + 1;
    const double l = colPos - c0;

    return (1.0 - o) * (1.0 - l) * entry (r0, c0) + o * (1.0 - l) * entry (r1, c0)
         + (1.0 - o) * l * entry (r0, c1) + o * l * entry (r1, c1);
}
