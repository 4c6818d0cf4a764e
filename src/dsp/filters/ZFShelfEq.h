/*
 * Raises or lowers the spectrum on one side of a cutoff with one second-order section per class,
 * leaving the other side at unity. computeCoefficients splits the factor F: a boost goes into the
 * divisor terms and a cut into the output weights. tick forms hp from the states, steps both
 * integrators and sums the weighted outputs. The states carry on across a coefficient update.
 */
#pragma once

#include "dsp/filters/FilterBaseClass.h"

namespace shelf
{
/** Shelf factor 2^((2 gain - 1) x 1.585) for gain in 0..1: 1/3 to 3. */
inline double factor (double gain) noexcept { return fastExp2 ((2.0 * gain - 1.0) * 1.585); }

/** Damping (1 - shape) sqrt 2, kept at 0 or above so the coefficient divisor stays positive. */
inline double damping (double shape) noexcept
{
    // Shape 0 gives sqrt 2 and shape 1 gives 0; beyond 1 the product turns negative and is
    // clamped, as is NaN.
    const double k = (1.0 - shape) * 1.4142135623730951;
    return k > 0.0 ? k : 0.0;
}
} // namespace shelf

/** Linear high shelf: the level above the cutoff is F^2 relative to the level below it. */
class ZFHighShelfEq final : public FilterBaseClass
{
public:
    ZFHighShelfEq() { reset(); }

    double process() override { return *output = tick (*input); }
    void reset() override { s1 = s2 = 0.0; }
    void updateCoefficients() override { computeCoefficients (tanLookup (*cutoff), *gain, *shape); }

    void computeCoefficients (double newG, double gainValue, double shapeValue) noexcept
    {
        g = newG;
        const double f = shelf::factor (gainValue);
        // Gain 1 makes F about 3: d = 1/3, f1 = 1, and the top level is f1^2 / d^2 = 9. Gain 0
        // gives d = 1 and f1 = 1/3, hence 1/9, so equal boost and cut mirror each other.
        const double d = f < 1.0 ? 1.0 : 1.0 / f;
        const double k = shelf::damping (shapeValue);
        a1 = d * k + g;
        a0 = 1.0 / (d * k * g + g * g + d * d);
        const double f1 = f < 1.0 ? f : 1.0;
        bandWeight = k * f1;
        highWeight = f1 * f1;
    }

    double tick (double x) noexcept
    {
        const double hp = (x - s2 - a1 * s1) * a0;
        const double v = g * hp;
        const double bp = s1 + v;
        s1 = bp + v;
        const double w = g * bp;
        const double lp = s2 + w;
        s2 = lp + w;
        return hp * highWeight + bp * bandWeight + lp;
    }

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* shape = nullptr;
    const double* gain = nullptr;

    // With these defaults tick returns its input unchanged until the first computeCoefficients.
    double g = 0.0, a0 = 1.0, a1 = 0.0, bandWeight = 0.0, highWeight = 1.0;
    double s1 = 0.0, s2 = 0.0;
};

/** Linear low shelf: the level below the cutoff is F^2 relative to the level above it. */
class ZFLowShelfEq final : public FilterBaseClass
{
public:
    ZFLowShelfEq() { reset(); }

    double process() override { return *output = tick (*input); }
    void reset() override { s1 = s2 = 0.0; }
    void updateCoefficients() override { computeCoefficients (tanLookup (*cutoff), *gain, *shape); }

    void computeCoefficients (double newG, double gainValue, double shapeValue) noexcept
    {
        g = newG;
        const double f = shelf::factor (gainValue);
        const double k = shelf::damping (shapeValue);
        // Makes the same split on the low side: lp is weighted by f1^2 and divided by e^2, so the
        // level at zero frequency is F^2 and the level far above the cutoff stays 1.
        const double e = f < 1.0 ? 1.0 : 1.0 / f;
        b2 = e * e;
        b1 = e * k + e * e * g;
        a0 = 1.0 / (e * g * k + e * e * g * g + 1.0);
        const double f1 = f < 1.0 ? f : 1.0;
        lowWeight = f1 * f1;
        bandWeight = k * f1;
    }

    double tick (double x) noexcept
    {
        // Follows from hp = x - e k bp - e^2 lp, which is why s2 is scaled here and enters the
        // high shelf unscaled.
        const double hp = (x - b2 * s2 - b1 * s1) * a0;
        const double v = g * hp;
        const double bp = s1 + v;
        s1 = bp + v;
        const double w = g * bp;
        const double lp = s2 + w;
        s2 = lp + w;
        return lp * lowWeight + bp * bandWeight + hp;
    }

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* gain = nullptr;
    const double* shape = nullptr;

    double g = 0.0, a0 = 1.0, b1 = 0.0, b2 = 1.0, lowWeight = 1.0, bandWeight = 0.0;
    double s1 = 0.0, s2 = 0.0;
};
