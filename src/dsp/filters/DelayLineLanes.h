#pragma once

#include "dsp/filters/DelayLine.h"
#include "dsp/filters/StereoLanes.h"

#include <emmintrin.h>
#include <limits>

/** Fractional reads of a left and a right DelayLine in the two SSE2 lanes, for pairs whose lines have
    both wrapped once (DelayLine::isSteady). Each lane does the operations of readFractional. */
namespace delaylanes
{
/** The interpolation weights of one line pair, kept while the clamped delays hold. */
struct HeldWeights
{
    alignas (16) double delay[2] { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN() };
    alignas (16) double w[4][2] {};
    int whole[2] {};
};

/** readFractional (or, with Ahead, readFractionalAhead) of two steady lines at the lanes' delays. */
template <bool Ahead>
inline lanes::Pair read (const DelayLine& a, const DelayLine& b, lanes::Pair delay, HeldWeights& held) noexcept
{
    // delayread::clampDelay per lane: NaN reads 0, then min (max delay), then max (min delay).
    __m128d d = _mm_and_pd (_mm_cmpeq_pd (delay.v, delay.v), delay.v);
    d = _mm_min_pd (d, _mm_set_pd (b.getMaxDelay(), a.getMaxDelay()));
    d = _mm_max_pd (d, _mm_set1_pd (delayread::minDelay));

    if (_mm_movemask_pd (_mm_cmpeq_pd (d, _mm_load_pd (held.delay))) != 3)
    {
        // delayread::weightsFor in lanes.
        const __m128i whole = _mm_cvttpd_epi32 (d);
        const lanes::Pair t { _mm_sub_pd (_mm_cvtepi32_pd (_mm_add_epi32 (whole, _mm_set1_epi32 (1))), d) };
        constexpr double sixth = 1.0 / 6.0;
        _mm_store_pd (held.w[0], (sixth * (t + 1.0) * t * (t - 1.0)).v);
        _mm_store_pd (held.w[1], (-0.5 * t * (t + 1.0) * (t - 2.0)).v);
        _mm_store_pd (held.w[2], (0.5 * (t + 1.0) * (t - 1.0) * (t - 2.0)).v);
        _mm_store_pd (held.w[3], (-sixth * t * (t - 1.0) * (t - 2.0)).v);
        held.whole[0] = _mm_cvtsi128_si32 (whole);
        held.whole[1] = _mm_cvtsi128_si32 (_mm_shuffle_epi32 (whole, 1));
        _mm_store_pd (held.delay, d);
    }

    // delayread::tapsAt (and readFractionalAhead's cache hint) per line.
    struct Taps
    {
        int i[4];
    };
    const auto taps = [] (const DelayLine& line, int whole) noexcept
    {
        const int length = line.getLength();
        const int base = line.getWriteIndex() - whole;
        Taps r;
        for (int k = 0; k < 4; ++k)
            r.i[k] = base - k < 0 ? base - k + length : base - k;
        if constexpr (Ahead)
        {
            constexpr int ahead = 64;
            if (length > ahead)
                __builtin_prefetch (line.getBuffer() + (r.i[0] + ahead >= length ? r.i[0] + ahead - length : r.i[0] + ahead));
        }
        return r;
    };
    const Taps ta = taps (a, held.whole[0]), tb = taps (b, held.whole[1]);
    const double* bufferA = a.getBuffer();
    const double* bufferB = b.getBuffer();
    const auto term = [&] (int k) noexcept
    {
        return lanes::Pair { _mm_mul_pd (_mm_load_pd (held.w[k]), _mm_loadh_pd (_mm_load_sd (bufferA + ta.i[k]), bufferB + tb.i[k])) };
    };
    return term (0) + term (1) + term (2) + term (3);
}

/** Every line of a set has wrapped once. */
inline bool allSteady (const DelayLine* lines, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        if (! lines[i].isSteady())
            return false;
    return true;
}
} // namespace delaylanes
