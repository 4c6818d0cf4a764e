#include "DelayLine.h"

void DelayLine::allocate (int newLength) noexcept
{
    if (newLength == length && buffer != nullptr)
        return;

    length = newLength;
    maxDelay = (double) (newLength - 5);
    lastDelay = std::numeric_limits<double>::quiet_NaN();
    takeMemory();
}

void DelayLine::takeMemory() noexcept
{
    buffer = (pool != nullptr && length > 5) ? pool->take (length) : nullptr;
    writeIndex = 0;
    wrapped = false;
    mode = buffer != nullptr ? Mode::firstPass : Mode::noMemory;
}

void DelayLine::writeFirstPass (double x) noexcept
{
    if (mode == Mode::noMemory)
        return;

    buffer[writeIndex] = x;
    if (++writeIndex >= length)
        writeIndex = 0;
    buffer[writeIndex] = x;

    if (writeIndex == 0)
    {
        wrapped = true;
        mode = Mode::steady;
    }
}

double DelayLine::readTapsGuarded (int i0, int i1, int i2, int i3, double w0, double w1, double w2, double w3) const noexcept
{
    // In the first pass slots 0..writeIndex hold written samples (the newest one twice) once anything
    // was written; everything past writeIndex is stale pool memory.
    if (writeIndex == 0)
        return 0.0;

    const auto tap = [this] (int index, double w) { return index <= writeIndex ? w * buffer[index] : 0.0; };
    return tap (i0, w0) + tap (i1, w1) + tap (i2, w2) + tap (i3, w3);
}
