#pragma once

#include "dsp/filters/LookupTables.h"

#include <cmath>
#include <cstdint>
#include <cstring>

struct TransportInfo;

/** Small shared pieces of the tempo-synced delays: tempo and division terms, the phase wrap, the
    raised-cosine window's fast sine and the feedback knee limiter. */
namespace tempodelay
{
/** Whole notes per second; tempi of 30 bpm or less (and NaN) count as 30. */
inline double tempoTerm (double bpm) noexcept { return bpm > 30.0 ? bpm / 240.0 : 0.125; }

/** DIV slider -1..1 to the note-length factor: 1.5 (dotted) at -1, 1 at 0, 2/3 (triplet) at +1.
    The quadratic has no real root, so the factor never reaches zero. */
inline double divisionFactor (double div) noexcept
{
    return 1.0 - 0.41666666666666667 * div + 0.08333333333333333 * div * div;
}

/** What an unbound value pointer points at until the slot binds it: a zero, and a stopped transport
    at 120 bpm. */
const double* unboundValue() noexcept;
const TransportInfo* idleTransport() noexcept;

/** The same bits (so 0 and -0 differ, and a NaN matches only its own payload): the test under which the
    delays let one channel's state stand for the other's. */
inline bool sameBits (double a, double b) noexcept
{
    std::uint64_t x, y;
    std::memcpy (&x, &a, sizeof x);
    std::memcpy (&y, &b, sizeof y);
    return x == y;
}

/** Wraps into [-1, 1). */
inline double wrapPhase (double x) noexcept { return x - 2.0 * std::floor ((x + 1.0) * 0.5); }

/** Raised-cosine weight of head 1 for its phase in [-1, 1): 0 at the head's restart, 1 half-way. */
inline double headWindow (double phase1) noexcept { return 0.5 + 0.5 * fastSinPi (phase1 + 0.5); }

/** Unity below |0.75|, then a soft knee that keeps the magnitude below 1. */
inline double kneeLimit (double y) noexcept
{
    if (y > 0.75)
    {
        const double e = y - 0.75;
        return 0.75 + e * 0.25 / (std::abs (e) + 0.25);
    }
    if (y < -0.75)
    {
        const double e = y + 0.75;
        return -0.75 + e * 0.25 / (std::abs (e) + 0.25);
    }
    return y;
}

/** Feedback-path value that the delay memory may hold: anything non-finite becomes silence, so a NaN
    or infinity at the input cannot stay trapped in a line or a filter state. */
inline double finiteOrZero (double y) noexcept { return std::abs (y) <= 1.0e30 ? y : 0.0; }
} // namespace tempodelay
