/*
 * Hands out consecutive stretches of one block of doubles. Each successful take() moves `used`
 * forward, while adopt() and switchBank() set it back to 0, so later takes start again at the
 * front of the block.
 */
#include "DelayMemoryPool.h"

#include <algorithm>
#include <new>
#include <utility>

bool DelayMemoryPool::Block::allocate (int n) noexcept
{
    release();
    if (n <= 0)
        return false;

    data.reset (new (std::nothrow) double[(size_t) n]);
    if (data == nullptr)
        return false;

    capacity = n;
    return true;
}

void DelayMemoryPool::Block::release() noexcept
{
    data.reset();
    capacity = 0;
    touched = 0;
}

void DelayMemoryPool::Block::touch (int n) noexcept
{
    const int end = std::min (n, capacity);
    if (data == nullptr || end <= touched)
        return;

    std::fill (data.get() + touched, data.get() + end, 0.0);
    touched = end;
}

void DelayMemoryPool::adopt (Block& incoming) noexcept
{
    // After the swap `incoming` owns the old block, so pointers taken earlier stay valid only
    // until the caller frees it.
    std::swap (owned, incoming);

    banks[0] = banks[1] = owned.data.get();
    capacity = owned.capacity;
    activeBank = 0;
    otherBank = 1;
    used = 0;
    lineCount = 0;
    bankMarks[0] = bankMarks[1] = 0;
}

void DelayMemoryPool::switchBank() noexcept
{
    const int left = activeBank;
    activeBank = otherBank;
    otherBank = left;
    used = 0;
    lineCount = 0;
    bankMarks[left] = 0;
}

double* DelayMemoryPool::take (int n) noexcept
{
    double* bank = banks[activeBank];
    // With capacity 100 and 90 used, take (10) returns bank + 90; take (11) returns nullptr and
    // leaves the counters alone.
    if (bank == nullptr || n <= 0 || n > capacity - used)
        return nullptr;

    double* start = bank + used;
    used += n;
    ++lineCount;
    return start;
}
