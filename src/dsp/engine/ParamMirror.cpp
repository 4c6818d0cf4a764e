#include "ParamMirror.h"

#include "params/VelaParam.h"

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
    Entry e { p != nullptr ? &p->value : nullptr, lo, hi, p != nullptr ? p->defaultValue : 0.0 };
    if (e.fallback < lo || e.fallback > hi || e.fallback != e.fallback)
        e.fallback = lo;
    entries.push_back (e);
    values.push_back (read (e));
    return &values.back();
}

double ParamMirror::read (const Entry& e) noexcept
{
    if (e.source == nullptr)
        return e.fallback;
    const double v = e.source->load (std::memory_order_relaxed);
    if (v >= e.lo && v <= e.hi)
        return v;
    if (v < e.lo)
        return e.lo;
    if (v > e.hi)
        return e.hi;
    return e.fallback; // NaN
}

void ParamMirror::refresh() noexcept
{
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i)
        values[i] = read (entries[i]);
}
