#pragma once

#include <array>

/** How the three filter slots are ordered and connected. Positions are 0..2; sources name what feeds a
    slot input: the voice input, the silent buffer, or the output of the slot at another position. */
namespace routing
{
constexpr int numOrders = 6;
constexpr int numRoutings = 5;

enum Source
{
    voiceInput = -1,
    silent = -2
    // 0..2: output of the slot at that position
};

struct Wiring
{
    std::array<int, 3> inputA;
    std::array<int, 3> inputB;
    std::array<bool, 3> isOutput;
};

/** Slot index (0..2) standing at each position for an order. */
const std::array<int, 3>& slotsForOrder (int order) noexcept;

/** Integer part of the order value, kept inside the table. */
int orderIndex (double value) noexcept;

/** Nearest integer of the routing value (halves up); values outside 1..4 (NaN included) mean serial. */
int routingIndex (double value) noexcept;

/** Inputs and output flags of each position for a routing. */
const Wiring& wiringFor (int routingIndex) noexcept;

/** Whether a switched-off slot at each position passes its inputs on (true) or stays silent. */
std::array<bool, 3> passThroughMap (int routingIndex, const std::array<bool, 3>& offAtPosition) noexcept;
} // namespace routing
