#include "ParamMirror.h"

#include "params/VelaParam.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

const std::atomic<double> ParamMirror::nullSource { 0.0 };

ParamMirror::ParamMirror (int capacity)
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
    double c = v > hi ? hi : v;
    c = v < lo ? lo : c;
    return v == v ? c : fallback;
}
} // namespace

const double* ParamMirror::bind (const VelaParam* p, double lo, double hi)
{
    if (values.size() == values.capacity())
    {
        jassertfalse; // capacity too small for the wiring
        return &overflow;
    }
    double fallback = p != nullptr ? p->defaultValue : 0.0;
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

bool ParamMirror::refresh() noexcept
{
    // Two entries per register, each lane doing clampedOrFallback's comparisons and choices.
    const size_t n = values.size();
    const auto* source = sources.data();
    const double *lo = lows.data(), *hi = highs.data(), *fallback = fallbacks.data();
    double* out = values.data();
    __m128d changed = _mm_setzero_pd();
    size_t i = 0;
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
    bool moved = _mm_movemask_epi8 (_mm_cmpeq_epi8 (_mm_castpd_si128 (changed), _mm_setzero_si128())) != 0xffff;
    for (; i < n; ++i)
    {
        const double v = clampedOrFallback (source[i]->load (std::memory_order_relaxed), lo[i], hi[i], fallback[i]);
        moved = moved || std::memcmp (&v, out + i, sizeof v) != 0;
        out[i] = v;
    }
    return moved;
}
