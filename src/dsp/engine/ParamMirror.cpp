#include "ParamMirror.h"

#include "params/VelaParam.h"

#include <cstdint>
#include <cstring>

const std::atomic<double> ParamMirror::nullSource { 0.0 };

ParamMirror::ParamMirror (int capacity)
{
    entries.reserve ((size_t) capacity);
    values.reserve ((size_t) capacity);
}

const double* ParamMirror::bind (const VelaParam* p)
{
    if (p == nullptr)
        return bind (nullptr, 0.0, 0.0);
    return bind (p, p->minimum, p->maximum);
}

const double* ParamMirror::bind (const VelaParam* p, double lo, double hi)
{
    if (values.size() == values.capacity())
    {
        jassertfalse; // capacity too small for the wiring
        return &overflow;
    }
    Entry e { p != nullptr ? &p->value : &nullSource, lo, hi, p != nullptr ? p->defaultValue : 0.0 };
    if (e.fallback < lo || e.fallback > hi || e.fallback != e.fallback)
        e.fallback = lo;
    if (p == nullptr)
        e.lo = e.hi = e.fallback; // the source reads 0, clamped to the fallback
    entries.push_back (e);
    values.push_back (read (e));
    return &values.back();
}

double ParamMirror::read (const Entry& e) noexcept
{
    // Without branches: v inside the range, else the bound it passed, a NaN the fallback.
    const double v = e.source->load (std::memory_order_relaxed);
    double c = v > e.hi ? e.hi : v;
    c = v < e.lo ? e.lo : c;
    return v == v ? c : e.fallback;
}

bool ParamMirror::refresh() noexcept
{
    const size_t n = entries.size();
    std::uint64_t changed = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const double v = read (entries[i]);
        std::uint64_t now, before;
        std::memcpy (&now, &v, sizeof now);
        std::memcpy (&before, &values[i], sizeof before);
        changed |= now ^ before;
        values[i] = v;
    }
    return changed != 0;
}
