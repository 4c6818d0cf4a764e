/*
 * Restarts a channel's delay lines on fresh or shared memory; the left set must take its memory
 * before the right one, which only copies the left's pointer and generation.
 */
#include "InterleavedLines.h"

#include <climits>

void InterleavedLines::release() noexcept
{
    memory = nullptr;
    length = 0;
    maxDelay = -5.0;
    writeIndex = 0;
    mode = Mode::noMemory;
}

bool InterleavedLines::start (double* newMemory) noexcept
{
    if (newMemory == nullptr)
    {
        release();
        return false;
    }
    memory = newMemory;
    maxDelay = (double) (length - 5);
    writeIndex = 0;
    mode = Mode::firstPass;
    return true;
}

bool InterleavedLines::allocate (int newLength) noexcept
{
    // The generation has to match too, because a fresh take by the left set may return the same
    // address.
    if (newLength == length && memory != nullptr && (owner == nullptr || (memory == owner->memory && generation == owner->generation)))
        return true;
    length = newLength;
    return takeMemory();
}

bool InterleavedLines::takeMemory() noexcept
{
    if (owner != nullptr)
    {
        // The right channel's lanes of the left channel's memory, fresh when that was.
        generation = owner->generation;
        return start (owner->memory != nullptr && owner->length == length ? owner->memory : nullptr);
    }
    ++generation;
    // The product is 64-bit so that it can be checked against INT_MAX before narrowing: 8 lines of
    // 1000 samples need 16000 doubles.
    const long long doubles = 2LL * count * length;
    const bool fits = pool != nullptr && length > 5 && doubles <= INT_MAX;
    return start (fits ? pool->take ((int) doubles) : nullptr);
}
