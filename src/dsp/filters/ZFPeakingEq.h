#pragma once

#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/StereoLanes.h"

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

    double tick (double x) noexcept { return tick (lanes::OneChannel<ZFPeakingEq> { *this }, x); }

    /** One sample of one instance (plain doubles) or of two (lanes), same arithmetic. */
    template <typename Channels>
    static typename Channels::Value tick (const Channels& c, typename Channels::Value x) noexcept
    {
        using V = typename Channels::Value;
        const V g = c.get (&ZFPeakingEq::g), s1 = c.get (&ZFPeakingEq::s1), s2 = c.get (&ZFPeakingEq::s2);
        const V hp = (x - s2 - c.get (&ZFPeakingEq::a1) * s1) * c.get (&ZFPeakingEq::a0);
        const V v = g * hp;
        const V bp = s1 + v;
        c.set (&ZFPeakingEq::s1, bp + v);
        const V w = g * bp;
        const V lp = s2 + w;
        c.set (&ZFPeakingEq::s2, lp + w);
        return bp * c.get (&ZFPeakingEq::bandGain) + lp + hp;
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
