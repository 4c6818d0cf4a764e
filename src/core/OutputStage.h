#pragma once

/** Laws shared by the output stage and the filter slots. */
namespace outputstage
{
/** Gain of an output position x in 0..1: 8x^2 / (9 - 8x^2); 0.75 is unity, 1 is x8 (+18.06 dB). */
inline double gainLaw (double x) noexcept
{
    const double x2 = 8.0 * x * x;
    return x2 / (9.0 - x2);
}

/** Modulation depth curve: 16 v^3 near zero (|v| < 0.25), linear beyond. */
inline double depthCurve (double v) noexcept
{
    return v > -0.25 && v < 0.25 ? 16.0 * v * v * v : v;
}

enum ClippingStyle
{
    noClipping = 0,
    hardClip = 1,
    softClip = 2
};

/** Clipping of one output sample; NaN becomes 0 for the clipping styles so it cannot reach the host. */
inline double clip (double y, int style) noexcept
{
    if (style == hardClip)
    {
        if (! (y == y))
            return 0.0;
        return y < -1.0 ? -1.0 : (y > 1.0 ? 1.0 : y);
    }
    if (style == softClip)
    {
        if (! (y == y))
            return 0.0;
        constexpr double limit = 1.16666666666;
        y = y < -limit ? -limit : (y > limit ? limit : y);
        const double y2 = y * y;
        return y - 0.05665279428 * y2 * y2 * y2 * y;
    }
    return y;
}

/** Nearest clipping style, kept inside 0..2. */
inline int clippingStyleIndex (double value) noexcept
{
    if (! (value > 0.5))
        return noClipping;
    return value >= 1.5 ? softClip : hardClip;
}
} // namespace outputstage
