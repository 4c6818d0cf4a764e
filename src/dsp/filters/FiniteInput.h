#pragma once

/** A non-finite input sample (NaN or infinity from the host or an upstream slot) becomes 0, so that it can
    never settle in a filter's loop or delay memory. */
inline double finiteOrZero (double x) noexcept
{
    return x - x == 0.0 ? x : 0.0;
}
