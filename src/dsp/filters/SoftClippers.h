#pragma once

#include "dsp/filters/StereoLanes.h"

/** Fixed saturation curves shared by the filters. Each clamps its argument first (except the rational
    curve), then bends it with a single odd power term. The coefficients are exact decimal literals; the
    curves differ in their digits on purpose. No library calls, no branches beyond the clamps. */

namespace softclip_detail
{
/** x < limit ? x : limit, then v > -limit ? v : -limit; also per lane. */
template <typename V, typename L>
inline V clampSymmetric (V x, L limit) noexcept
{
    return lanes::maxOf (lanes::minOf (x, limit), -limit);
}

template <typename V>
inline V cubic (V x) noexcept
{
    const V v = clampSymmetric (x, 1.5);
    return v + -0.14814814814 * (v * v * v);
}

template <typename V>
inline V quintic (V x) noexcept
{
    const V v = clampSymmetric (x, 1.25);
    const V v2 = v * v;
    return v + -0.08192000838 * ((v2 * v2) * v);
}

template <typename V>
inline V septic (V x) noexcept
{
    const V v = clampSymmetric (x, 1.16666666666);
    const V v2 = v * v;
    return v + -0.05665279428 * (((v2 * v2) * v2) * v);
}

template <typename V>
inline V ladder (V x) noexcept
{
    const V v = clampSymmetric (x, 2.5);
    const V v2 = v * v;
    return v + -0.00512 * ((v2 * v2) * v);
}

template <typename V>
inline V rational (V x) noexcept
{
    return x / (1.0 + lanes::absOf (x));
}

template <typename V>
inline V asymmetric (V x) noexcept
{
    return lanes::ifNonNegative (x, [] (auto p) { return cubic (p); },
                                 [] (auto n)
                                 {
                                     const auto v = clampSymmetric (n, 1.125);
                                     const auto v2 = v * v;
                                     const auto v4 = v2 * v2;
                                     return v + -0.04330493 * ((v4 * v4) * v);
                                 });
}

template <typename V>
inline V rational2 (V x) noexcept
{
    const V v = clampSymmetric (x, 2.0);
    return v / (1.0 + 0.25 * (v * v));
}

template <typename V, typename S>
inline V cubicScaled (V x, S scale, S limit) noexcept
{
    const V v = clampSymmetric (x, limit);
    return ((-0.148148148148 * scale) * v * v + 1.0) * v;
}
} // namespace softclip_detail

/** x / (1 + |x|): never clamped, tends to +-1. */
inline double softClipRational (double x) noexcept { return softclip_detail::rational (x); }

/** Clamp +-1.5, v - 0.14814814814 v^3: peaks at about 1. */
inline double softClipCubic (double x) noexcept { return softclip_detail::cubic (x); }
inline lanes::Pair softClipCubic (lanes::Pair x) noexcept { return softclip_detail::cubic (x); }

/** Clamp +-1.25, v - 0.08192000838 v^5. */
inline double softClipQuintic (double x) noexcept { return softclip_detail::quintic (x); }
inline lanes::Pair softClipQuintic (lanes::Pair x) noexcept { return softclip_detail::quintic (x); }

/** Clamp +-2, v / (1 + v^2 / 4): exactly 1 at the clamp. */
inline double softClipRational2 (double x) noexcept { return softclip_detail::rational2 (x); }

/** Cubic for x >= 0; clamp +-1.125 and v - 0.04330493 v^9 below zero. */
inline double softClipAsymmetric (double x) noexcept { return softclip_detail::asymmetric (x); }

/** Clamp +-1.16666666666, v - 0.05665279428 v^7. */
inline double softClipSeptic (double x) noexcept { return softclip_detail::septic (x); }
inline lanes::Pair softClipSeptic (lanes::Pair x) noexcept { return softclip_detail::septic (x); }

/** Clamp +-2.5, v - 0.00512 v^5: peaks at 2, not 1. */
inline double softClipLadder (double x) noexcept { return softclip_detail::ladder (x); }
inline lanes::Pair softClipLadder (lanes::Pair x) noexcept { return softclip_detail::ladder (x); }

/** Integrator limiter: clamp +-limit, then v (1 - 0.148148148148 s v^2). With
    limit = sqrt (1 / (0.444444444444 s)) the clamp sits on the curve's maximum (about 1/sqrt (s));
    s = 0 with an infinite limit is the identity. */
inline double softClipCubicScaled (double x, double scale, double limit) noexcept
{
    return softclip_detail::cubicScaled (x, scale, limit);
}
inline lanes::Pair softClipCubicScaled (lanes::Pair x, lanes::Pair scale, lanes::Pair limit) noexcept
{
    return softclip_detail::cubicScaled (x, scale, limit);
}

/** The five stand-alone curves in their table order (rational, cubic, quintic, asymmetric, rational2). */
using SoftClipFunction = double (*) (double);
inline constexpr SoftClipFunction softClipCurves[5] = { softClipRational, softClipCubic, softClipQuintic,
                                                         softClipAsymmetric, softClipRational2 };
