#pragma once

#include "core/SimdIntrinsics.h"
#include "dsp/filters/DelayMemoryPool.h"

#include <limits>

namespace delayread
{
/** Smallest delay a read may ask for; below it the four taps would leave the newest slots. */
constexpr double minDelay = -0.999;

/** Tap indices and Lagrange weights of a fractional read at delay d (already clamped). */
struct Taps
{
    int i0, i1, i2, i3;
    double w0, w1, w2, w3;
};

/** The part of a fractional read that depends on the delay only: its whole samples and Lagrange weights.
    Computed once per host sample, it serves every sub-sample read at the same delay. */
struct Weights
{
    int whole;
    double w0, w1, w2, w3;
};

inline Weights weightsFor (double d, double sixth) noexcept
{
    const int i = (int) d;
    const double t = i + 1 - d;
    Weights w;
    w.whole = i;
    w.w0 = sixth * (t + 1.0) * t * (t - 1.0);
    w.w1 = -0.5 * t * (t + 1.0) * (t - 2.0);
    w.w2 = 0.5 * (t + 1.0) * (t - 1.0) * (t - 2.0);
    w.w3 = -sixth * t * (t - 1.0) * (t - 2.0);
    return w;
}

/** Tap indices of prepared weights at the current write position. */
inline Taps tapsAt (const Weights& w, int writeIndex, int length) noexcept
{
    const int base = writeIndex - w.whole;
    Taps taps;
    taps.i0 = base < 0 ? base + length : base;
    taps.i1 = base - 1 < 0 ? base - 1 + length : base - 1;
    taps.i2 = base - 2 < 0 ? base - 2 + length : base - 2;
    taps.i3 = base - 3 < 0 ? base - 3 + length : base - 3;
    taps.w0 = w.w0;
    taps.w1 = w.w1;
    taps.w2 = w.w2;
    taps.w3 = w.w3;
    return taps;
}

inline Taps compute (double d, int writeIndex, int length, double sixth) noexcept
{
    return tapsAt (weightsFor (d, sixth), writeIndex, length);
}

/** Clamps a requested delay into [minDelay, maxDelay]; NaN becomes 0. */
inline double clampDelay (double d, double maxDelay) noexcept
{
    if (! (d == d))
        return 0.0;
    if (d > maxDelay)
        d = maxDelay;
    return d < minDelay ? minDelay : d;
}
} // namespace delayread

/** A ring buffer of doubles carved from a DelayMemoryPool, read at fractional delays by four-point
    Lagrange interpolation. Every write also stores the sample in the next slot, so buffer[writeIndex]
    always holds the newest sample. Until the line has wrapped once, taps it has not written read as 0,
    which makes a pool bank switch plus takeMemory() a free clear. A line without memory writes nothing
    and reads 0. */
class DelayLine
{
public:
    /** Length in doubles of a line that holds `seconds` at the oversampled rate (plus interpolation room). */
    static int lengthFor (int factor, double sampleRate, double seconds) noexcept
    {
        return (int) (factor * sampleRate * seconds) + 5;
    }

    void setPool (DelayMemoryPool* newPool) noexcept { pool = newPool; }

    /** Sets the length (and maxDelay = length - 5) and takes fresh memory when the length changed. */
    void allocate (int newLength) noexcept;

    /** Takes `length` doubles from the pool's active bank and starts a first pass (silent reads). */
    void takeMemory() noexcept;

    inline void write (double x) noexcept
    {
        if (mode == Mode::steady)
        {
            buffer[writeIndex] = x;
            if (++writeIndex >= length)
                writeIndex = 0;
            buffer[writeIndex] = x;
        }
        else
        {
            writeFirstPass (x);
        }
    }

    /** write() of a line with memory whose write position the caller follows (a set of lines written in
        step), for any write but the one that ends the first pass: `index` is getWriteIndex(), `next` the
        position after it. */
    inline void writeSteady (int index, int next, double x) noexcept
    {
        buffer[index] = x;
        buffer[next] = x;
        writeIndex = next;
    }

    /** The sample `delay` samples back; whole delays are exact (0 = newest). NaN reads as 0 delay,
        delays above maxDelay read as maxDelay, delays at or below -1 read as just above -1. */
    inline double readFractional (double delay) const noexcept;

    /** readFractional that also asks the cache for the taps this read will want a few dozen writes from
        now: for networks of many long lines, each read every sample, whose reads otherwise wait on memory. */
    inline double readFractionalAhead (double delay) const noexcept;

    /** readFractional for a line read once per write at a delay that mostly holds: the weights of the
        previous call's delay are kept. Lines read at several delays should use readFractional. */
    inline double readHeld (double delay) const noexcept;

    /** write (x), then readHeld (delay): the same samples and sum, with a shorter path for a steady line
        read at its last delay whose taps do not wrap. */
    inline double writeThenReadHeld (double x, double delay) noexcept;

    /** The n readHeld (delay) results of n reads taken one write apart (read, write, read, ...), into
        taps, when none of them reaches the n writes or wraps around the buffer; false (nothing read)
        otherwise. Sums as readHeld does, so the taps are bit for bit the same. */
    inline bool readHeldRun (double delay, int n, double* taps) const noexcept;

    /** n writes in one go: the line ends as n write calls leave it. */
    inline void writeRun (const double* x, int n) noexcept;

    /** readFractional (delay) of two lines with memory in step (one length, write position and pass), the
        weights worked out once and the two sums in SIMD lanes, bit for bit as two readFractional calls;
        false (nothing read) when the lines are not in step. */
    static inline bool readFractionalPair (const DelayLine& a, const DelayLine& b, double delay, double& outA,
                                           double& outB) noexcept;

    /** The weights of one read delay, kept by the caller while the delay and the line's length hold. */
    struct HeldWeights
    {
        double delay = std::numeric_limits<double>::quiet_NaN();
        double maxDelay = 0.0;
        delayread::Weights weights {};
    };

    /** readFractional (delay) with the weights kept in `held` (for a line read at several delays that
        mostly hold). */
    inline double readHeldWith (HeldWeights& held, double delay) const noexcept;

    /** readFractionalPair with the weights kept in `held`, and the taps of steady lines that do not
        wrap read without the wrap checks; bit for bit as two readFractional calls. */
    static inline bool readHeldPair (const DelayLine& a, const DelayLine& b, double delay, HeldWeights& held,
                                     double& outA, double& outB) noexcept;

    /** readHeldPair at `count` delays (each with its own kept weights), the lines' step checked once. */
    static inline bool readHeldPairs (const DelayLine& a, const DelayLine& b, const double* delays, HeldWeights* held,
                                      int count, double* outA, double* outB) noexcept;

    /** True when both lines are steady and in step (one length, write position and pass), which the
        steady pair functions below take as given. Writes in step keep it true. */
    static bool steadyInStep (const DelayLine& a, const DelayLine& b) noexcept
    {
        return a.mode == Mode::steady && inStep (a, b);
    }

    /** The weights readFractional (delay) would use on this line, kept in `held` while delay and maxDelay hold. */
    inline const delayread::Weights& heldWeights (HeldWeights& held, double delay) const noexcept;

    /** readFractional of two lines that steadyInStep accepts, with weights from heldWeights; the two sums in
        SIMD lanes, bit for bit as two readFractional calls. */
    static inline void readSteadyPair (const DelayLine& a, const DelayLine& b, const delayread::Weights& w, double& outA,
                                       double& outB) noexcept;

    /** readFractionalAhead with weights the caller worked out for a delay clamped by clampDelay (the
        reverb's own, shorter form of the weights). */
    double readWeightsAhead (const delayread::Weights& w) const noexcept
    {
        return mode == Mode::noMemory ? 0.0 : readWeights<true> (w);
    }

    double* getBuffer() const noexcept { return buffer; }
    int getLength() const noexcept { return length; }
    double getMaxDelay() const noexcept { return maxDelay; }
    int getWriteIndex() const noexcept { return writeIndex; }
    bool hasWrapped() const noexcept { return wrapped; }
    bool hasMemory() const noexcept { return buffer != nullptr; }
    /** Wrapped once with memory: reads and writes take the plain path. */
    bool isSteady() const noexcept { return mode == Mode::steady; }

private:
    enum class Mode
    {
        noMemory,
        firstPass,
        steady
    };

    void writeFirstPass (double x) noexcept;
    /** Both lines have memory in one mode, length, write position and reach. */
    static bool inStep (const DelayLine& a, const DelayLine& b) noexcept
    {
        return a.mode == b.mode && a.mode != Mode::noMemory && a.writeIndex == b.writeIndex && a.length == b.length
            && a.maxDelay == b.maxDelay && a.lagrangeSixth == b.lagrangeSixth;
    }
    /** Two lines' taps at t weighted and summed in lanes, ((t0 + t1) + t2) + t3, as readTaps sums one line's;
        `guarded`: taps past the write position read 0, as readTapsGuarded does. */
    static inline void pairTaps (const DelayLine& a, const DelayLine& b, const delayread::Taps& t, bool guarded,
                                 double& outA, double& outB) noexcept;
    /** pairTaps for taps that do not wrap: base, base - 1, base - 2, base - 3. */
    static inline void pairTapsBack (const DelayLine& a, const DelayLine& b, int base, const delayread::Weights& w,
                                     double& outA, double& outB) noexcept;
    template <bool prefetch = false>
    inline double readWeights (const delayread::Weights& w) const noexcept;
    double readTapsGuarded (int i0, int i1, int i2, int i3, double w0, double w1, double w2, double w3) const noexcept;
    double readTaps (int i0, int i1, int i2, int i3, double w0, double w1, double w2, double w3) const noexcept
    {
        return w0 * buffer[i0] + w1 * buffer[i1] + w2 * buffer[i2] + w3 * buffer[i3];
    }
    static double readTaps (int i0, int i1, int i2, int i3, double w0, double w1, double w2, double w3, const double* b) noexcept
    {
        return w0 * b[i0] + w1 * b[i1] + w2 * b[i2] + w3 * b[i3];
    }

    double* buffer = nullptr;
    int length = 0;
    double maxDelay = 0.0;
    int writeIndex = 0;
    bool wrapped = false;
    double lagrangeSixth = 1.0 / 6.0;
    DelayMemoryPool* pool = nullptr;
    Mode mode = Mode::noMemory;
    // readHeld's last delay and the weights it gave (NaN: none yet, or maxDelay changed).
    mutable double lastDelay = std::numeric_limits<double>::quiet_NaN();
    mutable delayread::Weights lastWeights {};
};

inline double DelayLine::readFractional (double delay) const noexcept
{
    if (mode == Mode::noMemory)
        return 0.0;
    return readWeights (delayread::weightsFor (delayread::clampDelay (delay, maxDelay), lagrangeSixth));
}

inline double DelayLine::readHeld (double delay) const noexcept
{
    if (mode == Mode::noMemory)
        return 0.0;
    if (! (delay == lastDelay))
    {
        lastWeights = delayread::weightsFor (delayread::clampDelay (delay, maxDelay), lagrangeSixth);
        lastDelay = delay;
    }
    return readWeights (lastWeights);
}

inline double DelayLine::writeThenReadHeld (double x, double delay) noexcept
{
    if (mode != Mode::steady || ! (delay == lastDelay))
    {
        write (x);
        return readHeld (delay);
    }
    buffer[writeIndex] = x;
    if (++writeIndex >= length)
        writeIndex = 0;
    buffer[writeIndex] = x;
    const auto& w = lastWeights;
    const int base = writeIndex - w.whole;
    if (base < 3)
        return readWeights (w);
    const double* b = buffer + base;
    return readTaps (0, -1, -2, -3, w.w0, w.w1, w.w2, w.w3, b);
}

inline bool DelayLine::readHeldRun (double delay, int n, double* taps) const noexcept
{
    if (mode == Mode::noMemory)
        return false;
    if (! (delay == lastDelay))
    {
        lastWeights = delayread::weightsFor (delayread::clampDelay (delay, maxDelay), lagrangeSixth);
        lastDelay = delay;
    }
    // The taps of read j are base + j .. base + j - 3: below the run's first write and, in the first
    // pass, among the samples written (the guarded read then sums as the plain one).
    const auto& w = lastWeights;
    const int base = writeIndex - w.whole;
    if (w.whole < n || base < 3)
        return false;
    const double* b = buffer + base;
    int j = 0;
    const __m128d w0 = _mm_set1_pd (w.w0), w1 = _mm_set1_pd (w.w1), w2 = _mm_set1_pd (w.w2), w3 = _mm_set1_pd (w.w3);
    for (; j + 2 <= n; j += 2)
    {
        const __m128d sum = _mm_add_pd (_mm_add_pd (_mm_add_pd (_mm_mul_pd (w0, _mm_loadu_pd (b + j)), _mm_mul_pd (w1, _mm_loadu_pd (b + j - 1))),
                                                   _mm_mul_pd (w2, _mm_loadu_pd (b + j - 2))),
                                        _mm_mul_pd (w3, _mm_loadu_pd (b + j - 3)));
        _mm_storeu_pd (taps + j, sum);
    }
    for (; j < n; ++j)
        taps[j] = readTaps (base + j, base + j - 1, base + j - 2, base + j - 3, w.w0, w.w1, w.w2, w.w3);
    return true;
}

inline void DelayLine::writeRun (const double* x, int n) noexcept
{
    if (mode != Mode::noMemory && n > 0 && writeIndex + n < length)
    {
        for (int j = 0; j < n; ++j)
            buffer[writeIndex + j] = x[j];
        writeIndex += n;
        buffer[writeIndex] = x[n - 1];
        return;
    }
    for (int j = 0; j < n; ++j)
        write (x[j]);
}

inline bool DelayLine::readFractionalPair (const DelayLine& a, const DelayLine& b, double delay, double& outA,
                                           double& outB) noexcept
{
    if (! inStep (a, b))
        return false;
    if (a.mode == Mode::firstPass && a.writeIndex == 0)
    {
        outA = outB = 0.0;
        return true;
    }
    const auto t = delayread::compute (delayread::clampDelay (delay, a.maxDelay), a.writeIndex, a.length, a.lagrangeSixth);
    pairTaps (a, b, t, a.mode == Mode::firstPass, outA, outB);
    return true;
}

inline double DelayLine::readHeldWith (HeldWeights& held, double delay) const noexcept
{
    if (mode == Mode::noMemory)
        return 0.0;
    return readWeights (heldWeights (held, delay));
}

inline bool DelayLine::readHeldPair (const DelayLine& a, const DelayLine& b, double delay, HeldWeights& held,
                                     double& outA, double& outB) noexcept
{
    if (! inStep (a, b))
        return false;
    if (a.mode == Mode::firstPass && a.writeIndex == 0)
    {
        outA = outB = 0.0;
        return true;
    }
    const auto& w = a.heldWeights (held, delay);
    const int base = a.writeIndex - w.whole;
    if (a.mode == Mode::steady && base >= 3)
        pairTapsBack (a, b, base, w, outA, outB);
    else
        pairTaps (a, b, delayread::tapsAt (w, a.writeIndex, a.length), a.mode == Mode::firstPass, outA, outB);
    return true;
}

inline bool DelayLine::readHeldPairs (const DelayLine& a, const DelayLine& b, const double* delays, HeldWeights* held,
                                      int count, double* outA, double* outB) noexcept
{
    if (! steadyInStep (a, b))
    {
        for (int k = 0; k < count; ++k)
            if (! readHeldPair (a, b, delays[k], held[k], outA[k], outB[k]))
                return false;
        return true;
    }
    for (int k = 0; k < count; ++k)
    {
        const auto& w = a.heldWeights (held[k], delays[k]);
        const int base = a.writeIndex - w.whole;
        if (base >= 3)
            pairTapsBack (a, b, base, w, outA[k], outB[k]);
        else
            pairTaps (a, b, delayread::tapsAt (w, a.writeIndex, a.length), false, outA[k], outB[k]);
    }
    return true;
}

inline const delayread::Weights& DelayLine::heldWeights (HeldWeights& held, double delay) const noexcept
{
    if (! (delay == held.delay && maxDelay == held.maxDelay))
    {
        held.weights = delayread::weightsFor (delayread::clampDelay (delay, maxDelay), lagrangeSixth);
        held.delay = delay;
        held.maxDelay = maxDelay;
    }
    return held.weights;
}

inline void DelayLine::readSteadyPair (const DelayLine& a, const DelayLine& b, const delayread::Weights& w, double& outA,
                                       double& outB) noexcept
{
    const int base = a.writeIndex - w.whole;
    if (base >= 3)
        pairTapsBack (a, b, base, w, outA, outB);
    else
        pairTaps (a, b, delayread::tapsAt (w, a.writeIndex, a.length), false, outA, outB);
}

inline void DelayLine::pairTaps (const DelayLine& a, const DelayLine& b, const delayread::Taps& t, bool guarded,
                                 double& outA, double& outB) noexcept
{
    const auto tap = [&] (int i, double w)
    {
        return guarded && i > a.writeIndex ? _mm_setzero_pd()
                                           : _mm_mul_pd (_mm_set1_pd (w), _mm_setr_pd (a.buffer[i], b.buffer[i]));
    };
    const __m128d sum = _mm_add_pd (_mm_add_pd (_mm_add_pd (tap (t.i0, t.w0), tap (t.i1, t.w1)), tap (t.i2, t.w2)), tap (t.i3, t.w3));
    outA = _mm_cvtsd_f64 (sum);
    outB = _mm_cvtsd_f64 (_mm_unpackhi_pd (sum, sum));
}

inline void DelayLine::pairTapsBack (const DelayLine& a, const DelayLine& b, int base, const delayread::Weights& w,
                                     double& outA, double& outB) noexcept
{
    const double* pa = a.buffer + base;
    const double* pb = b.buffer + base;
    const auto tap = [&] (int i, double wi) { return _mm_mul_pd (_mm_set1_pd (wi), _mm_setr_pd (pa[-i], pb[-i])); };
    const __m128d sum = _mm_add_pd (_mm_add_pd (_mm_add_pd (tap (0, w.w0), tap (1, w.w1)), tap (2, w.w2)), tap (3, w.w3));
    outA = _mm_cvtsd_f64 (sum);
    outB = _mm_cvtsd_f64 (_mm_unpackhi_pd (sum, sum));
}

inline double DelayLine::readFractionalAhead (double delay) const noexcept
{
    if (mode == Mode::noMemory)
        return 0.0;
    return readWeights<true> (delayread::weightsFor (delayread::clampDelay (delay, maxDelay), lagrangeSixth));
}

template <bool prefetch>
inline double DelayLine::readWeights (const delayread::Weights& w) const noexcept
{
    const auto t = delayread::tapsAt (w, writeIndex, length);
    if constexpr (prefetch)
    {
        constexpr int ahead = 64;
        if (length > ahead)
            __builtin_prefetch (buffer + (t.i0 + ahead >= length ? t.i0 + ahead - length : t.i0 + ahead));
    }
    if (mode == Mode::steady)
        return readTaps (t.i0, t.i1, t.i2, t.i3, t.w0, t.w1, t.w2, t.w3);
    return readTapsGuarded (t.i0, t.i1, t.i2, t.i3, t.w0, t.w1, t.w2, t.w3);
}
