#pragma once

/** A non-finite input sample (NaN or infinity from the host or an upstream slot) becomes 0, so that it can
    never settle in a filter's loop or delay memory. */
inline double finiteOrZero (double x) noexcept
{
    return x - x == 0.0 ? x : 0.0;
}

/** Clamp in which NaN goes to the lower bound, so a bad control value never reaches a filter. */
inline double clampOrLow (double v, double lo, double hi) noexcept
{
    return v > lo ? (v < hi ? v : hi) : lo;
}

inline double clamp01 (double v) noexcept
{
    return clampOrLow (v, 0.0, 1.0);
}
