#include "PrivateDelayLine.h"

#include <algorithm>

PrivateDelayLine::PrivateDelayLine()
{
    try
    {
        bank[0] = new double[bankSize]();
        bank[1] = new double[bankSize]();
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
    delete[] bank[0];
    delete[] bank[1];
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

    const int z = zeroedUpTo[lazyBank];
    if (z < bankSize)
    {
        const int n = std::min (zeroChunk, bankSize - z);
        std::fill (bank[lazyBank] + z, bank[lazyBank] + z + n, 0.0);
        zeroedUpTo[lazyBank] = z + n;
    }

    const double d = delayread::clampDelay (delay, (double) (length - 5));
    const auto t = delayread::compute (d, writeIndex, length, lagrangeSixth);
    return t.w0 * buffer[t.i0] + t.w1 * buffer[t.i1] + t.w2 * buffer[t.i2] + t.w3 * buffer[t.i3];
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
