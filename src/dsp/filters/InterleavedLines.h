#pragma once

#include "dsp/filters/DelayLineLanes.h"

#include <cstddef>
#include <cstdint>

/** Delay lines of one length for one channel of a stereo pair whose lines are written once per sample,
    all together. Each line holds the left and the right channel side by side, sample by sample (left 0,
    right 0, left 1, right 1, ...): one 16-byte store writes a line of both channels, and both channels'
    taps at one delay sit in one 16-byte slot. The left channel's set (lane 0) takes the memory of both from
    the pool; the right one's (lane 1) follows it and takes none. A set that follows no other takes memory
    for both lanes and uses its own.

    Each channel keeps its own write position and first pass, so a channel run alone reads and writes its
    lane as a DelayLine would: every write also stores the sample in the next slot, and until the lines
    have wrapped once, taps not written yet read as 0 (stale memory after a clear is never heard). A set
    without memory writes nothing and reads 0. */
class InterleavedLines
{
public:
    explicit InterleavedLines (int numLines) noexcept : count (numLines) {}
    InterleavedLines (const InterleavedLines&) = delete;
    InterleavedLines& operator= (const InterleavedLines&) = delete;

    /** This set becomes the right channel of `left`'s lines: it uses their memory and takes none. */
    void follow (InterleavedLines& left) noexcept
    {
        owner = &left;
        lane = 1;
        release();
    }

    void setPool (DelayMemoryPool* newPool) noexcept { pool = newPool; }

    /** Every line `newLength` samples per channel (maxDelay = newLength - 5). Fresh memory, with a first
        pass, only when the length changed or the set had none (for the right channel: when the left one
        took fresh memory). All lines or none. */
    bool allocate (int newLength) noexcept;

    /** Fresh memory at the current length (a clear: a first pass over stale memory), or none. */
    bool takeMemory() noexcept;

    /** The write position of the sample after this one's: where this sample's write leaves the newest
        sample, and where its reads count back from. */
    int nextIndex() const noexcept { return writeIndex + 1 >= length ? 0 : writeIndex + 1; }

    /** Line n of this sample in this lane: x at the write position and at `next` (nextIndex()). */
    void write (int n, int next, double x) noexcept
    {
        if (mode == Mode::noMemory)
            return;
        double* p = pairs (n) + lane;
        p[2 * writeIndex] = x;
        p[2 * next] = x;
    }

    /** The reverb's read of line n after this sample's write (`next` = nextIndex()): DelayLine's
        readFractionalAhead with delaylanes::lagrangeWeights, in this lane. */
    inline double readAhead (int n, int next, double delay) const noexcept;

    /** Ends the sample whose writes left the newest samples at `next`; the write that wraps ends the first
        pass. */
    void advance (int next) noexcept
    {
        if (mode == Mode::noMemory)
            return;
        writeIndex = next;
        if (next == 0)
            mode = Mode::steady;
    }

    /** Both channels' lines in lanes: `right` follows this set, and both have memory, one length, one write
        position and one pass. */
    bool inStepWith (const InterleavedLines& right) const noexcept
    {
        return memory != nullptr && right.memory == memory && lane == 0 && right.lane == 1 && right.length == length
            && right.writeIndex == writeIndex && right.mode == mode;
    }

    /** Line n, both lanes: sample i of the left channel at [2 i], of the right at [2 i + 1]. */
    double* pairs (int n) const noexcept { return memory + 2 * (std::ptrdiff_t) n * length; }

    int getLength() const noexcept { return length; }
    double getMaxDelay() const noexcept { return maxDelay; }
    int getWriteIndex() const noexcept { return writeIndex; }
    bool hasMemory() const noexcept { return memory != nullptr; }
    /** Wrapped once with memory: reads and writes take the plain path. */
    bool isSteady() const noexcept { return mode == Mode::steady; }

private:
    enum class Mode
    {
        noMemory,
        firstPass,
        steady
    };

    void release() noexcept;
    /** Starts a first pass over `newMemory` (nullptr: no memory, length 0, as a refused DelayLine). */
    bool start (double* newMemory) noexcept;

    const int count;
    double* memory = nullptr;
    int length = 0;
    double maxDelay = 0.0;
    int writeIndex = 0;
    Mode mode = Mode::noMemory;
    int lane = 0;
    InterleavedLines* owner = nullptr; // the left channel's set this one follows
    unsigned generation = 0;           // of the memory: counts the left channel's fresh takes
    DelayMemoryPool* pool = nullptr;
};

inline double InterleavedLines::readAhead (int n, int next, double delay) const noexcept
{
    if (mode == Mode::noMemory)
        return 0.0;
    const double d = delayread::clampDelay (delay, maxDelay);
    const int whole = (int) d;
    double w0, w1, w2, w3;
    delaylanes::lagrangeWeights ((double) (whole + 1) - d, w0, w1, w2, w3);

    const auto wrap = [this] (int i) noexcept { return i < 0 ? i + length : i; };
    const int base = next - whole;
    const int i0 = wrap (base), i1 = wrap (base - 1), i2 = wrap (base - 2), i3 = wrap (base - 3);
    const double* p = pairs (n) + lane;
    constexpr int ahead = 64;
    if (length > ahead)
        __builtin_prefetch (p + 2 * (i0 + ahead >= length ? i0 + ahead - length : i0 + ahead));
    if (mode == Mode::steady || next == 0)
        return w0 * p[2 * i0] + w1 * p[2 * i1] + w2 * p[2 * i2] + w3 * p[2 * i3];

    // First pass: slots past the newest sample were not written since the memory was taken.
    const auto tap = [p, next] (int i, double w) noexcept { return i <= next ? w * p[2 * i] : 0.0; };
    return tap (i0, w0) + tap (i1, w1) + tap (i2, w2) + tap (i3, w3);
}
