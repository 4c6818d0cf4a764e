#pragma once

#include "dsp/filters/StereoLanes.h"

#include <cstdint>

/** Small pieces shared by the Evil type's blocks and models: the cutoff multiplier, the stage limiters,
    the damage shape rows, the noise generator and the three-way TYPE morph. */
namespace evil
{
/** 1 at t = 0, unbounded above, towards 0 below; always positive. */
inline double cutoffMultiplier (double t) noexcept
{
    return t > 0.0 ? (t + 1.0) * (0.5 * t) + 1.0 : 1.0 / (1.0 - t);
}

/** t < limit ? t : limit, then t > -limit ? t : -limit; also per lane. */
template <typename V, typename L>
inline V clampTo (V t, L limit) noexcept
{
    return lanes::maxOf (lanes::minOf (t, limit), -limit);
}

/** clampTo for values almost always inside the limits: a branch the predictor learns, so that the
    comparisons stay off the dependency chain. Gives what clampTo gives. */
inline double clampRarely (double t, double limit) noexcept
{
    if (__builtin_expect (t < limit && t > -limit, 1))
        return t;
    return clampTo (t, limit);
}

inline lanes::Pair clampRarely (lanes::Pair t, lanes::Pair limit) noexcept
{
    const __m128d inside = _mm_and_pd (_mm_cmplt_pd (t.v, limit.v), _mm_cmpgt_pd (t.v, (-limit).v));
    if (__builtin_expect (_mm_movemask_pd (inside) == 3, 1))
        return t;
    return clampTo (t, limit);
}

/** Clamp +-limit, then t (1 - 0.08192000838 K t^4); also per lane. */
template <typename V, typename C>
inline V quinticStage (V t, C curvature, C limit) noexcept
{
    t = clampRarely (t, limit);
    const V t2 = t * t;
    return t * (1.0 + (-0.08192000838 * curvature) * t2 * t2);
}

/** Clamp +-limit, then (1 - 0.148148148148 K t^2) t: softClipCubicScaled's curve; also per lane. */
template <typename V, typename C>
inline V cubicStage (V t, C curvature, C limit) noexcept
{
    const V v = clampRarely (t, limit);
    return ((-0.148148148148 * curvature) * v * v + 1.0) * v;
}

/** Clamp +-limit, then t (1 - K |t| / 4). */
inline double quadraticStage (double t, double curvature, double limit) noexcept
{
    t = clampTo (t, limit);
    return t * (1.0 + (-0.25 * curvature) * (t < 0.0 ? -t : t));
}

/** Rows of the damage shape table that the cores read (entries 0..30; entry 31 repeats entry 0). */
extern const double damageRow4[32];
extern const double damageRow7[32];
extern const double damageRow16[32];
extern const double damageRow23[32];
extern const double damageRow26[32];

/** Interpolated row value at the phase of x (the fractional part of x + 0.5, scaled to 30 steps).
    Zero reads entry 15, which is 0. The position is kept inside the row for any argument. */
double damageShape (const double* row, double x) noexcept;

/** Multiplicative noise: seed x 16807 with 32-bit wrap-around, scaled to -1..1. */
inline double nextNoise (std::int32_t& seed) noexcept
{
    seed = (std::int32_t) ((std::uint32_t) seed * 16807u);
    return seed * 4.6566129e-10;
}

/** Morph position of a TYPE slider over three values: index and fraction of span x value, clamped. */
inline void morphPosition (double value, double span, int& index, double& fraction) noexcept
{
    double t = span * value;
    t = t > 0.0 ? (t < span ? t : span) : 0.0;
    index = (int) t;
    fraction = t - index;
}

/** (1 - f) v[i] + f v[i + 1] over a list whose last entry repeats the one before; also per lane (one
    index for both). */
template <typename V, typename F>
inline V morph (const V* values, int index, F fraction) noexcept
{
    return (1.0 - fraction) * values[index] + fraction * values[index + 1];
}
} // namespace evil
