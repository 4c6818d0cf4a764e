#include "DelayMemoryPool.h"

#include <new>
#include <utility>

bool DelayMemoryPool::Banks::allocate (int n) noexcept
{
    release();
    if (n <= 0)
        return false;

    bank[0].reset (new (std::nothrow) double[(size_t) n]);
    bank[1].reset (new (std::nothrow) double[(size_t) n]);

    if (bank[0] == nullptr || bank[1] == nullptr)
    {
        release();
        return false;
    }

    capacity = n;
    return true;
}

void DelayMemoryPool::Banks::release() noexcept
{
    bank[0].reset();
    bank[1].reset();
    capacity = 0;
}

int DelayMemoryPool::requiredCapacity (int voiceFactor, double sampleRate) noexcept
{
    const int perSecond = voiceFactor >= 3 ? 52 * voiceFactor : 128;
    return perSecond * (int) sampleRate;
}

void DelayMemoryPool::adopt (Banks& incoming) noexcept
{
    std::swap (owned.bank[0], incoming.bank[0]);
    std::swap (owned.bank[1], incoming.bank[1]);
    std::swap (owned.capacity, incoming.capacity);

    banks[0] = owned.bank[0].get();
    banks[1] = owned.bank[1].get();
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
    if (bank == nullptr || n <= 0 || n > capacity - used)
        return nullptr;

    double* start = bank + used;
    used += n;
    ++lineCount;
    return start;
}
