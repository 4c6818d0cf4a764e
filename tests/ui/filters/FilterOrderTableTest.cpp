/*
 * Checks how a filter order value becomes a row of three slots and a label. An order is a row
 * index from 0 to 5, and a position within the row gives the slot standing there. Lookups read the
 * attached parameter at call time, so a test writes its value and asks again.
 */
#include "ui/filters/FilterOrderTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (FilterOrderTable, RowsAndLabelsOfTheSixOrders)
{
    struct Row
    {
        int slots[3];
        const char* label;
    };
    const Row rows[] = {
        { { 0, 1, 2 }, "123" }, { { 0, 2, 1 }, "132" }, { { 1, 0, 2 }, "213" },
        { { 1, 2, 0 }, "231" }, { { 2, 0, 1 }, "312" }, { { 2, 1, 0 }, "321" },
    };

    VelaParam order (" Filter Order", "", { 0.0, 5.0 }, {}, 0.0);
    FilterOrderTable table;
    table.orderParam = &order;

    for (int o = 0; o < 6; ++o)
    {
        order.value = (double) o;
        EXPECT_EQ (table.currentOrder(), o);
        EXPECT_EQ (table.labelFor (o), rows[o].label);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ (table.slotAtPosition (p), rows[o].slots[p]) << "order " << o << " position " << p;
    }
}

TEST (FilterOrderTable, OrderValueRoundsHalfUpAndStaysInsideTheTable)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        int order;
    };
    const Case cases[] = {
        { 1.49, 1 }, { 1.5, 2 }, { 3.999, 4 }, { -0.4, 0 }, { -7.0, 0 },
        { 5.49, 5 }, { 6.0, 5 }, { 1.0e12, 5 }, { inf, 5 }, { -inf, 0 }, { std::nan (""), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FilterOrderTable::orderFor (c.value), c.order) << c.value;

    VelaParam order (" Filter Order", "", { 0.0, 5.0 }, {}, 0.0);
    FilterOrderTable table;
    EXPECT_EQ (table.slotAtPosition (2), 2) << "no parameter attached reads as the first order";

    table.orderParam = &order;
    // 42 is held to row 5, { 2, 1, 0 }, so position 0 gives slot 2.
    order.value = 42.0;
    EXPECT_EQ (table.slotAtPosition (0), 2);
    // Row -3 becomes 0 and position 9 becomes 2, where row 0 holds slot 2.
    EXPECT_EQ (table.slotFor (-3, 9), 2) << "row and position are clamped";
    EXPECT_EQ (table.labelFor (17), "321");
}
