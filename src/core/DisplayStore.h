#pragma once

#include "core/ChangeMark.h"

#include <cmath>
#include <cstring>
#include <type_traits>

/** Whole, relaxed stores and loads of the plain values the engine shares with the editor's timers
    (display values, meter levels, flags), so that a reader never sees a torn value. */
namespace display
{
/** Stores a value that differs from the stored one (bit for bit) and marks the editor's shared timer,
    so whatever shows it polls at the next frame. A repeated value costs one load and a compare:
    a silent engine marks nothing. No lock, no allocation: for the audio thread.
    A floating zero is stored as +0: a value swinging around 0 rounds to -0 and +0 in turn, which draw
    alike and must not mark. NaN compares unequal to 0 and is stored as it comes. */
template <typename T>
inline void store (T* destination, T value) noexcept
{
    if constexpr (std::is_floating_point_v<T>)
        if (value == T (0))
            value = T (0);

    T old;
    __atomic_load (destination, &old, __ATOMIC_RELAXED);
    if (std::memcmp (&old, &value, sizeof (T)) == 0)
        return;
    __atomic_store (destination, &value, __ATOMIC_RELAXED);
    ChangeMark::set(); // after the value: a tick that takes the mark sees it
}

/** A live value (a modulated knob position, a modulator's output) on the finest grid any ring, line or
    picture of the editor can draw: 2^-19 of a unit. The longest sweep drawn for one unit is under 1024 px
    at 200 %, so a step is under 1/512 px, below the 1/256 px an edge is rasterised at. A modulator nearing
    its rest value geometrically stops changing the stored value once no pixel can follow it. */
inline double drawable (double value) noexcept
{
    constexpr double steps = 524288.0;
    return std::nearbyint (value * steps) / steps;
}

/** store() of a live value at the resolution drawn. */
template <typename T>
inline void storeDrawn (T* destination, double value) noexcept
{
    store (destination, (T) drawable (value));
}

template <typename T>
inline T load (const T* source) noexcept
{
    T value;
    __atomic_load (source, &value, __ATOMIC_RELAXED);
    return value;
}
} // namespace display
