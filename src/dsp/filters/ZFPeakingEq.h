#pragma once

#include "dsp/filters/FilterBaseClass.h"

/** Linear peaking equaliser: gain P at the cutoff (boost or cut), damping from the bandwidth.
    Response (s^2 + W max(P,1) s + 1) / (s^2 + k s + 1) with k = W / min(P, 1). */
class ZFPeakingEq final : public FilterBaseClass
{
public:
    /** Gains below this are treated as this (about -100 dB) so a full cut never divides by zero. */
    static constexpr double minimumGain = 1.0e-5;

    ZFPeakingEq();

    double process() override { return *output = tick (*input); }
    void reset() override { s1 = s2 = 0.0; }
    void updateCoefficients() override { computeCoefficients (tanLookup (*cutoff), *gain, *bandwidth); }

    void computeCoefficients (double newG, double peakGain, double bandwidthValue) noexcept
    {
        g = newG;
        const double p = peakGain > minimumGain ? peakGain : minimumGain; // also catches NaN
        const double w = bandwidthValue > 0.0 ? bandwidthValue : 0.0;
        bandGain = (p > 1.0 ? p : 1.0) * w;
        const double k = w / (p < 1.0 ? p : 1.0);
        a1 = g + k;
        a0 = 1.0 / (g * g + 1.0 + k * g);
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
        return bp * bandGain + lp + hp;
    }

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    /** Linear gain at the cutoff. */
    const double* gain = nullptr;
    /** Damping of the peak (0 and above). */
    const double* bandwidth = nullptr;

    double g = 0.0, a0 = 1.0, a1 = 0.0, bandGain = 0.0;
    double s1 = 0.0, s2 = 0.0;
};
