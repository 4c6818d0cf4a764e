#pragma once

#include "dsp/filters/DelayLine.h"

/** A delay line that owns two banks of 65,541 doubles. The bank not in use is zeroed a little on every
    read, so that a clear is a bank swap instead of a loop over the whole line. */
class PrivateDelayLine
{
public:
    static constexpr int bankSize = 65541;
    static constexpr int zeroChunk = 21;

    /** Allocates and zeroes both banks; on failure frees what it took and rethrows. */
    PrivateDelayLine();
    ~PrivateDelayLine();

    PrivateDelayLine (const PrivateDelayLine&) = delete;
    PrivateDelayLine& operator= (const PrivateDelayLine&) = delete;

    inline void write (double x) noexcept
    {
        written = true;
        buffer[writeIndex] = x;
        if (++writeIndex >= length)
            writeIndex = 0;
        buffer[writeIndex] = x;
    }

    /** Zeroes the next stretch of the idle bank, then reads `delay` samples back (cubic Lagrange). */
    double readFractionalCubic (double delay) noexcept;

    /** The weights of a read `delay` samples back, for readPrepared at any later write position. */
    delayread::Weights prepareRead (double delay) const noexcept
    {
        return delayread::weightsFor (delayread::clampDelay (delay, (double) (length - 5)), lagrangeSixth);
    }

    /** readFractionalCubic with weights from prepareRead. */
    inline double readPrepared (const delayread::Weights& w) noexcept
    {
        if (buffer == nullptr)
            return 0.0;
        if (zeroedUpTo[lazyBank] < bankSize)
            zeroNextChunk();
        const auto t = delayread::tapsAt (w, writeIndex, length);
        return t.w0 * buffer[t.i0] + t.w1 * buffer[t.i1] + t.w2 * buffer[t.i2] + t.w3 * buffer[t.i3];
    }

    /** Continues on the zeroed idle bank; keeps the bank when nothing was written since the last clear. */
    void clear() noexcept;

    /** Frees both banks and zeroes the bank record. */
    void releaseMemory() noexcept;

    int getActiveBank() const noexcept { return activeBank; }
    int getZeroedUpTo (int b) const noexcept { return zeroedUpTo[b]; }
    int getWriteIndex() const noexcept { return writeIndex; }

private:
    void zeroNextChunk() noexcept;

    double* buffer = nullptr;
    int length = bankSize;
    int writeIndex = 0;
    double lagrangeSixth = 1.0 / 6.0;
    bool written = false;
    double* bank[2] = { nullptr, nullptr };
    double* block[2] = { nullptr, nullptr }; // the allocations; the banks start `stagger` doubles in
    int stagger = 0;
    int zeroedUpTo[2] = { bankSize, 0 };
    int lazyBank = 1;
    int activeBank = 0;
};
