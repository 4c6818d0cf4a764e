#pragma once

#include "dsp/engine/SlotRouting.h"
#include "params/VelaParam.h"

#include <cmath>

/** Which filter slot stands at each tab position for each of the six chain orders. Tab positions
    0..2 are always the first, second and third filter of the chain. Built once by the main window;
    readers look the order up from " Filter Order" on their own poll. */
struct FilterOrderTable
{
    static constexpr int numOrders = routing::numOrders;
    static constexpr int numPositions = 3;

    VelaParam* orderParam = nullptr; // not owned

    int slotAt[numOrders][numPositions] {}; // the engine's order table: {0,1,2}, {0,2,1} .. {2,1,0}

    FilterOrderTable()
    {
        for (int o = 0; o < numOrders; ++o)
            for (int p = 0; p < numPositions; ++p)
                slotAt[o][p] = routing::slotsForOrder (o)[(size_t) p];
    }

    /** The row for a raw order value: floor (value + 0.5), kept inside the table (NaN gives row 0). */
    static int orderFor (double value) noexcept
    {
        if (! (value == value))
            return 0;
        const double row = std::floor (value + 0.5);
        return row < 0.0 ? 0 : (row > numOrders - 1 ? numOrders - 1 : (int) row);
    }

    /** The current order row; row 0 when no parameter is attached. */
    int currentOrder() const noexcept { return orderParam != nullptr ? orderFor (orderParam->get()) : 0; }

    /** Slot at a tab position for an order; both are kept inside the table. */
    int slotFor (int order, int position) const noexcept
    {
        order = order < 0 ? 0 : (order >= numOrders ? numOrders - 1 : order);
        position = position < 0 ? 0 : (position >= numPositions ? numPositions - 1 : position);
        return slotAt[order][position];
    }

    /** Slot at a tab position for the current order. */
    int slotAtPosition (int position) const noexcept { return slotFor (currentOrder(), position); }

    /** The order's label: the slot numbers plus one, in chain order ("123" .. "321"). */
    juce::String labelFor (int order) const
    {
        juce::String s;
        for (int p = 0; p < numPositions; ++p)
            s << juce::String (slotFor (order, p) + 1);
        return s;
    }
};
