#pragma once

#include "core/SimdIntrinsics.h"
#include "dsp/filters/DelayLine.h"
#include "dsp/filters/StereoLanes.h"

#include <cstdint>
#include <limits>

/** Fractional reads of a left and a right line in the two SSE2 lanes, for the reverb's lines written in step
    (InterleavedLines). Each lane does the operations of InterleavedLines::readAhead. */
namespace delaylanes
{
/** delayread::weightsFor's Lagrange weights with 7 products instead of 12, for a double or a lane pair:
    with t = whole + 1 - d, its fraction u = 1 - t and m = t u, the weights are -m (t + 1) / 6, t (m / 2 + 1),
    u (m / 2 + 1) and -m (2 - t) / 6. They differ from weightsFor's by rounding only. */
template <typename T>
inline void lagrangeWeights (T t, T& w0, T& w1, T& w2, T& w3) noexcept
{
    const T u = 1.0 - t;
    const T m = t * u;
    const T g = m * (-1.0 / 6.0);
    const T h = m * 0.5 + 1.0;
    w0 = g * (t + 1.0);
    w1 = h * t;
    w2 = h * u;
    w3 = g * (2.0 - t);
}

/** The interpolation weights of one line pair, kept while the clamped delays hold. */
struct HeldWeights
{
    alignas (16) double delay[2] { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN() };
    alignas (16) double w[4][2] {};
    int whole[2] {};
};

/** A set of lines of one length written in step: they share the write position. `next` is the
    position after this sample's write (where the newest sample sits). */
struct InStep
{
    int next;
    int length;
    __m128d maxDelay;
};

/** How a read finds its weights: worked out and dropped, worked out and kept, the kept ones taken as they
    are (the caller knows the delays held), or the clamped delays compared with the kept ones first. */
enum class Weights
{
    compute,
    computeAndKeep,
    kept,
    compare,
    clamped // as compute, for a delay already clamped (clampDelays) with its whole samples
};

/** delayread::clampDelay per lane (NaN reads 0, then min (max delay), then max (min delay)), and the
    whole samples of the clamped delays. */
inline __m128d clampDelays (lanes::Pair delay, __m128d maxDelay, __m128i& whole) noexcept
{
    __m128d d = _mm_and_pd (_mm_cmpeq_pd (delay.v, delay.v), delay.v);
    d = _mm_min_pd (d, maxDelay);
    d = _mm_max_pd (d, _mm_set1_pd (delayread::minDelay));
    whole = _mm_cvttpd_epi32 (d);
    return d;
}

/** The read of a line of both channels written in step, `pairs` its samples side by side (left lane at even,
    right at odd indices): steady lines, or (firstPass) lines in their first pass, whose taps not written yet
    read as 0 (as the guarded read of one channel). */
template <Weights mode, bool firstPass = false>
inline lanes::Pair readInStep (const double* pairs, const InStep& set, lanes::Pair delay, HeldWeights& held,
                               __m128i clampedWhole = _mm_setzero_si128()) noexcept
{
    __m128d w0, w1, w2, w3;
    int wholeA, wholeB;
    const auto takeKept = [&]
    {
        w0 = _mm_load_pd (held.w[0]);
        w1 = _mm_load_pd (held.w[1]);
        w2 = _mm_load_pd (held.w[2]);
        w3 = _mm_load_pd (held.w[3]);
        wholeA = held.whole[0];
        wholeB = held.whole[1];
    };
    if constexpr (mode == Weights::kept)
    {
        takeKept();
    }
    else
    {
        __m128i whole = clampedWhole;
        const __m128d d = mode == Weights::clamped ? delay.v : clampDelays (delay, set.maxDelay, whole);

        bool fresh = true;
        if constexpr (mode == Weights::compare)
            fresh = _mm_movemask_pd (_mm_cmpeq_pd (d, _mm_load_pd (held.delay))) != 3;
        if (fresh)
        {
            const lanes::Pair t { _mm_sub_pd (_mm_cvtepi32_pd (_mm_add_epi32 (whole, _mm_set1_epi32 (1))), d) };
            lanes::Pair p0, p1, p2, p3;
            lagrangeWeights (t, p0, p1, p2, p3);
            w0 = p0.v;
            w1 = p1.v;
            w2 = p2.v;
            w3 = p3.v;
            wholeA = _mm_cvtsi128_si32 (whole);
            wholeB = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, 1));
            if constexpr (mode != Weights::compute && mode != Weights::clamped)
            {
                _mm_store_pd (held.w[0], w0);
                _mm_store_pd (held.w[1], w1);
                _mm_store_pd (held.w[2], w2);
                _mm_store_pd (held.w[3], w3);
                held.whole[0] = wholeA;
                held.whole[1] = wholeB;
                _mm_store_pd (held.delay, d);
            }
        }
        else
        {
            takeKept();
        }
    }

    // delayread::tapsAt per lane: the newest tap, then three older ones below it unless they wrap.
    const int baseA = set.next - wholeA, baseB = set.next - wholeB;
    const int ia = baseA < 0 ? baseA + set.length : baseA;
    const int ib = baseB < 0 ? baseB + set.length : baseB;
    // The single read's cache hint (an address past the line only warms memory nobody reads).
    constexpr int ahead = 64;
    const auto hint = [pairs] (int i) noexcept
    { __builtin_prefetch (reinterpret_cast<const void*> (reinterpret_cast<std::uintptr_t> (pairs + 2 * i) + 2 * ahead * sizeof (double))); };
    const auto pair = [] (const double* left, const double* right) noexcept { return _mm_loadh_pd (_mm_load_sd (left), right); };
    __m128d t0, t1, t2, t3;
    // In the first pass a tap that wraps was not written yet: those reads take the slower path.
    if (firstPass ? baseA >= 3 && baseB >= 3 : ia >= 3 && ib >= 3)
    {
        const double* pa = pairs + 2 * ia;
        hint (ia);
        if (ia == ib)
        {
            // Both channels at one whole delay (the usual case): each tap is one slot of both.
            t0 = _mm_loadu_pd (pa);
            t1 = _mm_loadu_pd (pa - 2);
            t2 = _mm_loadu_pd (pa - 4);
            t3 = _mm_loadu_pd (pa - 6);
        }
        else
        {
            hint (ib);
            const double* pb = pairs + 2 * ib + 1;
            t0 = pair (pa, pb);
            t1 = pair (pa - 2, pb - 2);
            t2 = pair (pa - 4, pb - 4);
            t3 = pair (pa - 6, pb - 6);
        }
    }
    else
    {
        hint (ia);
        hint (ib);
        const auto older = [&set] (int i, int k) noexcept { return i - k < 0 ? i - k + set.length : i - k; };
        const auto at = [pairs, &older] (int ia, int ib, int k) noexcept
        { return _mm_loadh_pd (_mm_load_sd (pairs + 2 * older (ia, k)), pairs + 2 * older (ib, k) + 1); };
        t0 = at (ia, ib, 0);
        t1 = at (ia, ib, 1);
        t2 = at (ia, ib, 2);
        t3 = at (ia, ib, 3);
    }
    lanes::Pair term0 { _mm_mul_pd (w0, t0) }, term1 { _mm_mul_pd (w1, t1) };
    lanes::Pair term2 { _mm_mul_pd (w2, t2) }, term3 { _mm_mul_pd (w3, t3) };
    if constexpr (firstPass)
    {
        // The first pass's guard: slots past the write position (a tap that wrapped) read as 0. Once the
        // write has wrapped (next is 0) the lines are steady.
        if (set.next != 0 && (baseA < 3 || baseB < 3))
        {
            const auto written = [baseA, baseB] (int k) noexcept
            { return _mm_castsi128_pd (_mm_set_epi64x (baseB - k >= 0 ? -1 : 0, baseA - k >= 0 ? -1 : 0)); };
            term0.v = _mm_and_pd (written (0), term0.v);
            term1.v = _mm_and_pd (written (1), term1.v);
            term2.v = _mm_and_pd (written (2), term2.v);
            term3.v = _mm_and_pd (written (3), term3.v);
        }
    }
    return term0 + term1 + term2 + term3;
}

} // namespace delaylanes
