#pragma once

#include "core/ChangeMark.h"

#include <cstring>

/** Whole, relaxed stores and loads of the plain values the engine shares with the editor's timers
    (display values, meter levels, flags), so that a reader never sees a torn value. */
namespace display
{
/** Stores a value that differs from the stored one (bit for bit) and marks the editor's shared timer,
    so whatever shows it polls at the next frame. A repeated value costs one load and a compare:
    a silent engine marks nothing. No lock, no allocation: for the audio thread. */
template <typename T>
inline void store (T* destination, T value) noexcept
{
    T old;
    __atomic_load (destination, &old, __ATOMIC_RELAXED);
    if (std::memcmp (&old, &value, sizeof (T)) == 0)
        return;
    __atomic_store (destination, &value, __ATOMIC_RELAXED);
    ChangeMark::set(); // after the value: a tick that takes the mark sees it
}

template <typename T>
inline T load (const T* source) noexcept
{
    T value;
    __atomic_load (source, &value, __ATOMIC_RELAXED);
    return value;
}
} // namespace display
