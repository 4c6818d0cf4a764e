/*
 * Keeps clamped plain-double copies of atomic parameter values for readers that hold a pointer to
 * a copy. bind appends one entry across five parallel vectors and fills its copy at once, so the
 * pointer can be read before the first refresh. refresh then reloads a run of entries in fours,
 * pairs and singles. These widths must make the same comparisons in the same order, or a value
 * would depend on its entry's position.
 */
#include "ParamMirror.h"

#include "core/CpuFeatures.h"
#include "core/SimdIntrinsics.h"
#include "params/VelaParam.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

const std::atomic<double> ParamMirror::nullSource { 0.0 };

ParamMirror::ParamMirror (int capacity)
    : avxLanes (cpuHasAvx())
{
    for (auto* v : { &lows, &highs, &fallbacks, &values })
        v->reserve ((size_t) capacity);
    sources.reserve ((size_t) capacity);
}

const double* ParamMirror::bind (const VelaParam* p)
{
    if (p == nullptr)
        return bind (nullptr, 0.0, 0.0);
    return bind (p, p->minimum, p->maximum);
}

namespace
{
// v inside [lo, hi], else the bound it passed (lo first), a NaN the fallback.
double clampedOrFallback (double v, double lo, double hi, double fallback) noexcept
{
    // Both comparisons are false for a NaN, so c stays NaN until the last line, where v == v
    // fails.
    double c = v > hi ? hi : v;
    c = v < lo ? lo : c;
    return v == v ? c : fallback;
}
} // namespace

const double* ParamMirror::bind (const VelaParam* p, double lo, double hi)
{
    // A full vector would reallocate on the next push_back and leave the pointers handed out so
    // far dangling. The entry is refused instead, and the caller gets a member that refresh does
    // not write.
    if (values.size() == values.capacity())
    {
        jassertfalse; // capacity too small for the wiring
        return &overflow;
    }
    double fallback = p != nullptr ? p->defaultValue : 0.0;
    // With a default of 0.5 and bounds 1 to 4 the fallback becomes 1. The last test catches a NaN
    // default, which the first two comparisons let through.
    if (fallback < lo || fallback > hi || fallback != fallback)
        fallback = lo;
    if (p == nullptr)
        lo = hi = fallback; // the source reads 0, clamped to the fallback
    sources.push_back (p != nullptr ? &p->value : &nullSource);
    lows.push_back (lo);
    highs.push_back (hi);
    fallbacks.push_back (fallback);
    values.push_back (clampedOrFallback (sources.back()->load (std::memory_order_relaxed), lo, hi, fallback));
    return &values.back();
}

namespace
{
/** Entries from i on in fours, as refresh's pairs do; returns where it stopped and ors the bits that changed
    into moved. */
MORROWGLADE_TARGET_AVX size_t refreshFours (const std::atomic<double>* const* source, const double* lo, const double* hi,
                                                     const double* fallback, double* out, size_t n, bool& moved) noexcept
{
    __m256d changed = _mm256_setzero_pd();
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m256d v = _mm256_set_pd (source[i + 3]->load (std::memory_order_relaxed), source[i + 2]->load (std::memory_order_relaxed),
                                         source[i + 1]->load (std::memory_order_relaxed), source[i]->load (std::memory_order_relaxed));
        const __m256d low = _mm256_loadu_pd (lo + i), high = _mm256_loadu_pd (hi + i);
        // Masks and / or rather than blends, which the compiler may turn into branches per lane.
        const __m256d above = _mm256_cmp_pd (v, high, _CMP_GT_OQ), below = _mm256_cmp_pd (v, low, _CMP_LT_OQ);
        const __m256d number = _mm256_cmp_pd (v, v, _CMP_ORD_Q);
        __m256d c = _mm256_or_pd (_mm256_and_pd (above, high), _mm256_andnot_pd (above, v));
        c = _mm256_or_pd (_mm256_and_pd (below, low), _mm256_andnot_pd (below, c));
        c = _mm256_or_pd (_mm256_and_pd (number, c), _mm256_andnot_pd (number, _mm256_loadu_pd (fallback + i)));
        // XOR leaves the bits that differ from the old copy, so this must come before the store.
        changed = _mm256_or_pd (changed, _mm256_xor_pd (c, _mm256_loadu_pd (out + i)));
        _mm256_storeu_pd (out + i, c);
    }
    moved = moved || ! _mm256_testz_si256 (_mm256_castpd_si256 (changed), _mm256_castpd_si256 (changed));
    return i;
}
} // namespace

bool ParamMirror::refresh (int begin, int end) noexcept
{
    // Each lane does clampedOrFallback's comparisons and choices.
    const size_t first = (size_t) std::max (begin, 0);
    // end is cut to size, and an end before begin gives an empty run: with 10 entries, 8 to 20
    // gives n = 2 and 4 to 2 gives n = 0.
    const size_t n = (size_t) std::max (std::min (end, size()), begin) - first;
    const auto* source = sources.data() + first;
    const double *lo = lows.data() + first, *hi = highs.data() + first, *fallback = fallbacks.data() + first;
    double* out = values.data() + first;
    bool moved = false;
    // Eleven entries go as 8 here, 2 in the pair loop and 1 in the last loop; without AVX, as 10
    // and 1.
    size_t i = avxLanes ? refreshFours (source, lo, hi, fallback, out, n, moved) : 0;
    __m128d changed = _mm_setzero_pd();
    for (; i + 2 <= n; i += 2)
    {
        const __m128d v = _mm_set_pd (source[i + 1]->load (std::memory_order_relaxed), source[i]->load (std::memory_order_relaxed));
        const __m128d low = _mm_loadu_pd (lo + i), high = _mm_loadu_pd (hi + i);
        const __m128d above = _mm_cmpgt_pd (v, high), below = _mm_cmplt_pd (v, low), number = _mm_cmpord_pd (v, v);
        __m128d c = _mm_or_pd (_mm_and_pd (above, high), _mm_andnot_pd (above, v));
        c = _mm_or_pd (_mm_and_pd (below, low), _mm_andnot_pd (below, c));
        c = _mm_or_pd (_mm_and_pd (number, c), _mm_andnot_pd (number, _mm_loadu_pd (fallback + i)));
        changed = _mm_or_pd (changed, _mm_xor_pd (c, _mm_loadu_pd (out + i)));
        _mm_storeu_pd (out + i, c);
    }
    moved = moved || _mm_movemask_epi8 (_mm_cmpeq_epi8 (_mm_castpd_si128 (changed), _mm_setzero_si128())) != 0xffff;
    for (; i < n; ++i)
    {
        const double v = clampedOrFallback (source[i]->load (std::memory_order_relaxed), lo[i], hi[i], fallback[i]);
        // Compares bits as the vector loops do, so 0.0 turning into -0.0 counts as a change, which
        // != would miss.
        moved = moved || std::memcmp (&v, out + i, sizeof v) != 0;
        out[i] = v;
    }
    return moved;
}
