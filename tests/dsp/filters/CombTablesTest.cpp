/*
 * Compares the comb compensation table and the string model's all-pass and low-pass tables with
 * lists of expected values. Each table object comes from its get() accessor and is tested on two
 * levels: the entry functions read one cell by row and column, and the lookup functions take
 * continuous arguments and interpolate between cells. The cell tests walk the constant arrays
 * below. The lookup tests compare results with the phase-delay functions, then pass out-of-range,
 * NaN and infinite arguments. The tests share no mutable state, so they can run in any order.
 */
#include "dsp/filters/CombCompensationTable.h"
#include "dsp/filters/StringModelTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct Entry
{
    int row, column;
    // At column 1 the listed values lie close to p / (1 - p) with p = row / 100: 0.11111 for row
    // 10, 0.999987 for row 50, 8.99974 for row 90. Row 100, where that quotient would divide by
    // zero, is listed as 0.
    double expected;
};

// Rows printed for the comb compensation table. Columns 399 and 400 carry a tiny offset in the printed
// values (about 1e-5 samples); they are checked against an absolute tolerance instead.
constexpr Entry combRows[] = {
    { 0, 1, 0 },          { 0, 100, 0 },        { 0, 200, 0 },        { 0, 300, 0 },       { 0, 399, 0 },
    { 0, 400, 0 },        { 10, 1, 0.11111 },   { 10, 100, 0.110899 }, { 10, 200, 0.109432 }, { 10, 300, 0.100478 },
    { 10, 399, 0.00253044 }, { 10, 400, 0.0000034 }, { 50, 1, 0.999987 }, { 50, 100, 0.991702 }, { 50, 200, 0.937851 },
    { 50, 300, 0.705872 }, { 50, 399, 0.00928413 }, { 50, 400, 0.00001247 }, { 90, 1, 8.99974 }, { 90, 100, 7.32402 },
    { 90, 200, 4.07697 }, { 90, 300, 1.62644 },  { 90, 399, 0.0131963 }, { 90, 400, 0.00001772 }, { 99, 1, 98.8342 },
    { 99, 100, 15.4719 }, { 99, 200, 5.40711 },  { 99, 300, 1.83017 },  { 99, 399, 0.0138599 }, { 99, 400, 0.00001861 },
    { 100, 1, 0 },        { 100, 200, 0 },      { 100, 400, 0 },
};
} // namespace

TEST (CombCompensationTable, MatchesPrintedRows)
{
    const auto& table = CombCompensationTable::get();
    for (const auto& e : combRows)
    {
        SCOPED_TRACE (testing::Message() << "row " << e.row << " column " << e.column);
        const double v = table.entry (e.row, e.column);
        // The largest value listed for column 400 is 0.00001861, so an absolute 2e-5 also accepts
        // a table that holds plain 0 there. The other columns use a mostly relative tolerance:
        // 98.8342 may be off by about 0.002.
        if (e.column >= 399)
            EXPECT_NEAR (v, e.expected, 2e-5);
        else
            EXPECT_NEAR (v, e.expected, 1e-5 + 2e-5 * std::abs (e.expected));
    }
    // Column 0 must be an exact copy of column 1 in every row, hence the comparison without a
    // tolerance.
    for (int row = 0; row < CombCompensationTable::numRows; ++row)
        EXPECT_EQ (table.entry (row, 0), table.entry (row, 1));
}

TEST (CombCompensationTable, LookupInterpolatesAndClamps)
{
    const auto& table = CombCompensationTable::get();
    // On a grid point the lookup returns the entry.
    const double c = 100.0 / 400.0, fc = 0.09 * c / (1.0 - 0.91 * c);
    // The cutoff is warped before it selects a column. Column 100 is c = 0.25, which gives fc =
    // 0.0225 / 0.7725, about 0.0291; pole 0.5 selects row 50.
    EXPECT_NEAR (table.lookup (0.5, fc), table.entry (50, 100), 1e-9);
    // Between rows it follows the rule closely.
    EXPECT_NEAR (table.lookup (0.555, 0.1), CombCompensationTable::phaseDelay (0.555, 0.1), 0.01);

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Every bad pole meets every bad cutoff, because a NaN or infinity that passed through either
    // argument could end up in an index or an interpolation weight.
    for (double pole : { -5.0, 0.0, 1.0, 3.0, nan, inf })
        for (double cutoff : { -1.0, 0.0, 1.0, 7.0, nan, inf })
            EXPECT_TRUE (std::isfinite (table.lookup (pole, cutoff))) << pole << " " << cutoff;
    // Pole 1 lands on the all-zero row 100, and a pole of 7 must give the same exact 0, as a clamp
    // to that row does.
    EXPECT_EQ (table.lookup (1.0, 0.3), 0.0);
    EXPECT_EQ (table.lookup (7.0, 0.3), 0.0);
}

namespace
{
// The flag picks the table. In rows 100 and 400 the low-pass values are half the all-pass ones up
// to rounding: 255.241 against 127.621 at row 100, column 1.
struct StringEntry
{
    bool allPass;
    int row, column;
    double expected;
    double relTol;
};

// Printed entries; the low-pass corners (row 1, columns 199 and 200) are where the phase at Nyquist is
// undefined and are chosen by the rule's limit instead.
constexpr StringEntry stringRows[] = {
    { true, 0, 1, 19901, 0.002 },        { true, 0, 10, 1901, 0.002 },        { true, 0, 100, 101, 0.002 },
    { true, 0, 199, 1.50251, 0.002 },    { true, 0, 200, 1, 0.002 },          { true, 100, 1, 255.241, 0.002 },
    { true, 100, 10, 251.566, 0.002 },   { true, 100, 100, 85.1358, 0.002 },  { true, 100, 199, 1.50034, 0.002 },
    { true, 100, 200, 1, 0.002 },        { true, 400, 1, 16.5315, 0.002 },    { true, 400, 10, 16.5305, 0.002 },
    { true, 400, 100, 16.1823, 0.002 },  { true, 400, 199, 1.46898, 0.002 },  { true, 400, 200, 0.999995, 0.002 },
    { true, 499, 1, 0.268411, 0.002 },   { true, 499, 10, 0.268411, 0.002 },  { true, 499, 100, 0.268431, 0.002 },
    { true, 499, 199, 0.414771, 0.002 }, { true, 499, 200, 0.999722, 0.002 }, { false, 1, 1, 7536.53, 0.002 },
    { false, 1, 10, 927.451, 0.002 },    { false, 1, 100, 50.4782, 0.002 },   { false, 100, 1, 127.621, 0.002 },
    { false, 100, 10, 125.783, 0.002 },  { false, 100, 100, 42.5679, 0.002 }, { false, 100, 199, 0.75017, 0.002 },
    { false, 100, 200, 0.5, 0.002 },     { false, 400, 1, 8.26577, 0.002 },   { false, 400, 10, 8.26526, 0.002 },
    { false, 400, 100, 8.09117, 0.002 }, { false, 400, 199, 0.734492, 0.002 }, { false, 400, 200, 0.499998, 0.002 },
};
} // namespace

TEST (StringModelTables, MatchPrintedEntries)
{
    const auto& t = StringModelTables::get();
    for (const auto& e : stringRows)
    {
        SCOPED_TRACE (testing::Message() << (e.allPass ? "all-pass" : "low-pass") << " row " << e.row << " column "
                                         << e.column);
        const double v = e.allPass ? t.allPassEntry (e.row, e.column) : t.lowPassEntry (e.row, e.column);
        // The relative part dominates: 19901 may be off by about 39.8, and 0.268411 by about
        // 0.0005.
        EXPECT_NEAR (v, e.expected, e.relTol * std::abs (e.expected) + 1e-6);
    }
}

TEST (StringModelTables, ZeroRowsRepeatedColumnAndClampedLookup)
{
    const auto& t = StringModelTables::get();
    for (int j = 0; j < StringModelTables::numColumns; ++j)
    {
        EXPECT_EQ (t.allPassEntry (500, j), 0.0);
        EXPECT_EQ (t.lowPassEntry (500, j), 0.0);
        // Row 0 is zero in the low-pass table alone; the all-pass table holds real delays there,
        // such as 19901 at column 1, so it is left out of this check.
        EXPECT_EQ (t.lowPassEntry (0, j), 0.0);
    }
    for (int i = 0; i < StringModelTables::numRows; ++i)
    {
        EXPECT_EQ (t.allPassEntry (i, 0), t.allPassEntry (i, 1));
        EXPECT_EQ (t.lowPassEntry (i, 0), t.lowPassEntry (i, 1));
    }

    // Between grid points the lookup stays close to the rule.
    EXPECT_NEAR (t.allPassDelay (0.3, 0.1), StringModelTables::allPassPhaseDelay (0.3, 0.1), 0.01);
    EXPECT_NEAR (t.lowPassDelay (0.3, 0.1), StringModelTables::lowPassPhaseDelay (0.3, 0.1), 0.01);

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Corner and frequency are each taken below, inside and above their range, and as NaN and
    // infinity, in every combination.
    for (double corner : { -1.0, 0.0, 0.99, 1.0, 5.0, nan, inf })
        for (double f : { -1.0, 0.0, 1.0, 5.0, nan, inf })
        {
            EXPECT_TRUE (std::isfinite (t.allPassDelay (corner, f)));
            EXPECT_TRUE (std::isfinite (t.lowPassDelay (corner, f)));
        }
}
