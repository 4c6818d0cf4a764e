/*
 * Builds a tangent and a power-of-two table once each, on the first request, and hands out views
 * with the scale that turns an argument into a position.
 */
#include "LookupTables.h"

#include <cmath>

namespace
{
double roundTo10 (double v) { return std::round (v * 1e10) / 1e10; }

std::array<double, lookup::tableSize> makeTanTable()
{
    std::array<double, lookup::tableSize> t {};
    const double pi = 3.141592653589793;
    // The loop skips both ends because the angle there is plus or minus pi/2, where the tangent
    // has a pole.
    for (int i = 1; i < lookup::tableSize - 1; ++i)
        t[(size_t) i] = roundTo10 (std::tan (pi * (i - 2000) / 4000.0));
    t[0] = -6366.1976713121;
    t[lookup::tableSize - 1] = 6366.1976713121;
    t[2000] = 0.0;
    return t;
}

std::array<double, lookup::tableSize> makeExp2Table()
{
    std::array<double, lookup::tableSize> t {};
    for (int i = 0; i < lookup::tableSize; ++i)
        t[(size_t) i] = roundTo10 (std::exp2 ((i - 2000) / 200.0));
    return t;
}
} // namespace

namespace lookup
{
const std::array<double, tableSize>& tanTable() noexcept
{
    static const auto table = makeTanTable();
    return table;
}

const std::array<double, tableSize>& exp2Table() noexcept
{
    static const auto table = makeExp2Table();
    return table;
}

TableRef tanTableRef() noexcept { return { tanTable().data(), tableSize, 2000.0 }; }
// For v = 1, exp2Lookup reads position (1 + 10) * 200 = 2200, the entry holding 2^1.
TableRef exp2TableRef() noexcept { return { exp2Table().data(), tableSize, 200.0 }; }
} // namespace lookup
