#pragma once

#include <array>
#include <cstddef>

/** Phase delay, in samples, of the damping one-pole y = (1 - E) q + E y' at the angular frequency pi fc.
    101 rows by pole (row i: E = i / 100), 401 columns by warped cutoff (column j: fc = 0.09 c / (1 - 0.91 c),
    c = j / 400). Column 0 repeats column 1; row 100 is zero. Generated once on first use. */
class CombCompensationTable
{
public:
    static constexpr int numRows = 101;
    static constexpr int numColumns = 401;

    static const CombCompensationTable& get();

    double entry (int row, int column) const noexcept { return values[(std::size_t) (row * numColumns + column)]; }

    /** Bilinear read at pole E (0..1) and normalised cutoff fc (0..1); both are clamped into the table. */
    double lookup (double pole, double cutoff) const noexcept;

    /** The rule one entry follows, for a pole and a normalised frequency. */
    static double phaseDelay (double pole, double cutoff);

private:
    CombCompensationTable();
    std::array<double, (std::size_t) (numRows * numColumns)> values {};
};
