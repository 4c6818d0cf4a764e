#pragma once

/** Whole, relaxed stores and loads of the plain values the engine shares with the editor's timers
    (display values, meter levels, flags), so that a reader never sees a torn value. */
namespace display
{
template <typename T>
inline void store (T* destination, T value) noexcept
{
    __atomic_store (destination, &value, __ATOMIC_RELAXED);
}

template <typename T>
inline T load (const T* source) noexcept
{
    T value;
    __atomic_load (source, &value, __ATOMIC_RELAXED);
    return value;
}
} // namespace display
