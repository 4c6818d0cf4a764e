#pragma once

#include <cstddef>
#include <vector>

/** The two string-model tables: phase delay, in samples, of the zero-delay one-pole all-pass and low-pass
    with gain tan(pi t / 2) at the angular frequency pi f. 501 rows by corner t = 0.01 q / (1 - 0.99 q),
    q = i / 500; 201 columns by frequency f = 0.01 y / (1 - 0.99 y), y = j / 200. Column 0 repeats column 1;
    row 500 of both and row 0 of the low-pass are zero. Generated once on first use. */
class StringModelTables
{
public:
    static constexpr int numRows = 501;
    static constexpr int numColumns = 201;

    static const StringModelTables& get();

    double allPassEntry (int row, int column) const noexcept { return allPass[(std::size_t) (row * numColumns + column)]; }
    double lowPassEntry (int row, int column) const noexcept { return lowPass[(std::size_t) (row * numColumns + column)]; }

    /** Interpolated reads at corner t and frequency f (fractions of Nyquist), clamped into the table. */
    double allPassDelay (double corner, double frequency) const noexcept { return read (allPass, corner, frequency); }
    double lowPassDelay (double corner, double frequency) const noexcept { return read (lowPass, corner, frequency); }

    /** The rules the entries follow. */
    static double allPassPhaseDelay (double corner, double frequency);
    static double lowPassPhaseDelay (double corner, double frequency);

private:
    StringModelTables();
    static double read (const std::vector<double>& table, double corner, double frequency) noexcept;

    std::vector<double> allPass, lowPass;
};
