#pragma once

#include "dsp/filters/ChebyshevTables.h"
#include "dsp/filters/FilterBaseClass.h"

#include <cmath>
#include <limits>

/** Saturating Chebyshev (type I) cascade of Order poles, low-pass or high-pass, whose resonance
    input (0..1) sets the depth of the pass-band ripple through the prototype tables. */
template <int Order>
class ZFChebyshevCascade : public FilterBaseClass
{
public:
    static constexpr int numSections = Order / 2;

    ZFChebyshevCascade()
        : tables (ChebyshevTables::forOrder (Order))
    {
        ZFChebyshevCascade::reset();
    }

    void reset() override
    {
        for (auto& s : sections)
            s.s1 = s.s2 = 0.0;
        responseMode = 1;
    }

    void updateCoefficients() override
    {
        const double x = *cutoff;
        g = tanLookup (x);

        double row[Order + 2];
        tables.interpolate (*resonance, row);

        for (int i = 0; i < numSections; ++i)
        {
            auto& s = sections[i];
            s.a = row[2 * i];
            s.b = row[2 * i + 1];
            s.setGain (g, responseMode);
        }

        const double gain = row[Order];
        const double rho = row[Order + 1];
        cascadeGain = (0.5 * rho + 0.5) * gain;
        passbandGain = (0.5 * rho + 0.5) / rho;

        // At cutoff 0 the integrators are linear (infinite limit, zero curvature).
        limit = x > 0.0 ? 1.0 / x : std::numeric_limits<double>::infinity();
        curvature = 0.25 * x;
    }

    double process() override
    {
        double y = *input * cascadeGain;
        for (auto& s : sections)
        {
            const double hp = (y - s.Q * s.s2 - s.P * s.s1) * s.inverseD;
            const double u = g * hp;
            const double e = clampToLimit (s.s1 + u);
            const double bp = e * (1.0 - curvature * std::abs (e));
            s.s1 = u + bp;
            const double w = g * bp;
            const double l = clampToLimit (s.s2 + w);
            const double lp = l * (1.0 - curvature * std::abs (l));
            s.s2 = w + lp;
            y = responseMode == 1 ? lp : hp;
        }
        *output = y;
        return y;
    }

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* resonance = nullptr;

    /** 1 low-pass (after reset), 0 high-pass; the owner sets it after each reset. */
    int responseMode = 1;
    double cascadeGain = 0.0;
    /** Pass-band level relative to the input, 0 until the first coefficient update. */
    double passbandGain = 0.0;
    double g = 0.0;

    ChebyshevSection sections[numSections];

private:
    double clampToLimit (double v) const noexcept { return v < -limit ? -limit : (v > limit ? limit : v); }

    const ChebyshevTables& tables;
    double limit = std::numeric_limits<double>::infinity();
    double curvature = 0.0;
};

class ZFChebyshev4 final : public ZFChebyshevCascade<4> {};
class ZFChebyshev6 final : public ZFChebyshevCascade<6> {};
class ZFChebyshev8 final : public ZFChebyshevCascade<8> {};
class ZFChebyshev10 final : public ZFChebyshevCascade<10> {};
class ZFChebyshev12 final : public ZFChebyshevCascade<12> {};
