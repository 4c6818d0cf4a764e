/*
 * Turns the order and routing values into lookups that say which slot stands where, what feeds it
 * and what is heard. orderIndex() and routingIndex() make the indices that the other functions
 * take. Bad indices fall back to a valid row or the serial case, and no state is kept.
 */
#include "SlotRouting.h"

#include <cmath>

namespace routing
{
namespace
{
constexpr std::array<std::array<int, 3>, numOrders> orders { {
    { 0, 1, 2 },
    { 0, 2, 1 },
    { 1, 0, 2 },
    { 1, 2, 0 },
    { 2, 0, 1 },
    { 2, 1, 0 },
} };

// Each row lists both inputs and the output flags. A position reads only from earlier ones, so
// running them in order 0, 1, 2 has every source ready.
constexpr std::array<Wiring, numRoutings> wirings { {
    // 0: serial P0 -> P1 -> P2
    { { voiceInput, 0, 1 }, { silent, silent, silent }, { false, false, true } },
    // 1: all three in parallel
    { { voiceInput, voiceInput, voiceInput }, { silent, silent, silent }, { true, true, true } },
    // 2: P0 into P1 and P2 in parallel
    { { voiceInput, 0, 0 }, { silent, silent, silent }, { false, true, true } },
    // 3: P0 and P1 in parallel, mixed into P2
    { { voiceInput, voiceInput, 0 }, { silent, silent, 1 }, { false, false, true } },
    // 4: the chain P0 -> P1 in parallel with P2
    { { voiceInput, 0, voiceInput }, { silent, silent, silent }, { false, true, true } },
} };
} // namespace

const std::array<int, 3>& slotsForOrder (int order) noexcept
{
    return orders[(size_t) (order < 0 ? 0 : (order >= numOrders ? numOrders - 1 : order))];
}

int orderIndex (double value) noexcept
{
    // Written as a negated test so that NaN also ends here, before the cast to int.
    if (! (value > 0.0))
        return 0;
    return value >= numOrders - 1 ? numOrders - 1 : (int) value;
}

int routingIndex (double value) noexcept
{
    if (! std::isfinite (value))
        return 0;
    // 3.5 becomes 4, but 4.5 becomes 5 and falls back to serial.
    const double r = std::floor (value + 0.5);
    return r >= 1.0 && r <= 4.0 ? (int) r : 0;
}

const Wiring& wiringFor (int routingIndex) noexcept
{
    return wirings[(size_t) (routingIndex >= 1 && routingIndex < numRoutings ? routingIndex : 0)];
}

std::array<bool, 3> passThroughMap (int routingIndex, const std::array<bool, 3>& off) noexcept
{
    switch (routingIndex)
    {
        // With all three off, just one position passes the input, so it is heard once and not
        // three times. While one is on, the others stay silent.
        case 1: return { off[0] && off[1] && off[2], false, false };
        case 2: return { true, off[1] && off[2], false };
        case 3: return { false, off[0] && off[1], true };
        case 4:
        {
            // An off slot in the chain must pass the signal to or from its working partner. With
            // both off, the chain passes the input only if P2 is off too.
            const bool firstPair = off[0] && off[1] ? off[2] : true;
            return { firstPair, firstPair, false };
        }
        default: return { true, true, true };
    }
}
} // namespace routing
