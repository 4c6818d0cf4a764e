#include "PrivateDelayLine.h"

#include <algorithm>
#include <atomic>

namespace
{
/** Each new line starts its banks a different number of cache lines into their blocks. Large blocks
    all begin at the same offset into a page, so without this the sixteen lines of a type, written at
    the same index every sample, would all land in the same cache sets. */
int nextStagger() noexcept
{
    static std::atomic<int> counter { 0 };
    return 8 * (counter.fetch_add (1, std::memory_order_relaxed) % 61);
}
} // namespace

PrivateDelayLine::PrivateDelayLine()
{
    try
    {
        stagger = nextStagger();
        block[0] = new double[bankSize + stagger]();
        block[1] = new double[bankSize + stagger]();
        bank[0] = block[0] + stagger;
        bank[1] = block[1] + stagger;
    }
    catch (...)
    {
        releaseMemory();
        throw;
    }

    buffer = bank[0];
}

PrivateDelayLine::~PrivateDelayLine()
{
    releaseMemory();
}

void PrivateDelayLine::releaseMemory() noexcept
{
    delete[] block[0];
    delete[] block[1];
    block[0] = block[1] = nullptr;
    bank[0] = bank[1] = nullptr;
    buffer = nullptr;
    activeBank = 0;
    lazyBank = 1;
    zeroedUpTo[0] = zeroedUpTo[1] = 0;
}

double PrivateDelayLine::readFractionalCubic (double delay) noexcept
{
    if (buffer == nullptr)
        return 0.0;

    return readPrepared (prepareRead (delay));
}

void PrivateDelayLine::zeroNextChunk() noexcept
{
    const int z = zeroedUpTo[lazyBank];
    const int n = std::min (zeroChunk, bankSize - z);
    std::fill (bank[lazyBank] + z, bank[lazyBank] + z + n, 0.0);
    zeroedUpTo[lazyBank] = z + n;
}

void PrivateDelayLine::clear() noexcept
{
    if (bank[0] == nullptr)
        return;

    if (! written && zeroedUpTo[activeBank] == bankSize && zeroedUpTo[lazyBank] == 0)
    {
        buffer = bank[activeBank];
    }
    else
    {
        const int z = zeroedUpTo[lazyBank];
        if (z < bankSize)
            std::fill (bank[lazyBank] + z, bank[lazyBank] + bankSize, 0.0);

        buffer = bank[lazyBank];
        std::swap (lazyBank, activeBank);
        zeroedUpTo[lazyBank] = 0;
        zeroedUpTo[activeBank] = bankSize;
    }

    written = false;
}
