#pragma once

#include "dsp/filters/DelayLine.h"

/** All-or-nothing memory for a filter's group of pool lines: when the pool's active bank cannot hold what
    the group needs, no line of it gets memory (every read is silence) rather than some lines working. */
namespace delaylineset
{
/** Gives every line the length, taking fresh memory only for lines whose length changed. */
inline bool allocate (DelayLine* lines, int count, int length, const DelayMemoryPool* pool) noexcept
{
    long long needed = 0;
    for (int i = 0; i < count; ++i)
        if (lines[i].getLength() != length || ! lines[i].hasMemory())
            needed += length;

    if (needed > 0 && (pool == nullptr || needed > (long long) pool->capacity - pool->used))
    {
        for (int i = 0; i < count; ++i)
            lines[i].allocate (0); // refused: no memory, silent reads, writes go nowhere
        return false;
    }
    for (int i = 0; i < count; ++i)
        lines[i].allocate (length);
    return true;
}

/** Every line takes fresh memory at its current length (a clear), or none does. */
inline bool takeMemory (DelayLine* lines, int count, const DelayMemoryPool* pool) noexcept
{
    long long needed = 0;
    for (int i = 0; i < count; ++i)
        needed += lines[i].getLength();

    if (pool == nullptr || needed > (long long) pool->capacity - pool->used)
    {
        for (int i = 0; i < count; ++i)
            lines[i].allocate (0);
        return false;
    }
    for (int i = 0; i < count; ++i)
        lines[i].takeMemory();
    return true;
}
} // namespace delaylineset
