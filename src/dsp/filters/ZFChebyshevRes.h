#pragma once

#include "dsp/filters/ChebyshevTables.h"
#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/FilterBaseClass.h"

/** Linear Chebyshev cascade with a fixed shallow ripple (1 % dip) followed by a resonant
    section that peaks by 1 / (1 - resonance) at the cutoff and passes the far pass band at +1.
    Low-pass after reset; an owner makes it high-pass with responseMode 0 and outputSign +1. */
template <int Order>
class ZFChebyshevResonant : public FilterBaseClass
{
public:
    static constexpr int numSections = Order / 2;

    void reset() override
    {
        for (int i = 0; i < numSections; ++i)
        {
            sections[i].a = prototypeA[i];
            sections[i].b = prototypeB[i];
            sections[i].s1 = sections[i].s2 = 0.0;
        }
        resonantS1 = resonantS2 = 0.0;
        responseMode = 1;
        outputSign = -1.0;
        coefficientInputs.invalidate();
    }

    void updateCoefficients() override
    {
        if (! coefficientInputs.changed ({ *cutoff, *resonance, (double) responseMode }))
            return;
        g = tanLookup (*cutoff);
        for (auto& s : sections)
            s.setGain (g, responseMode);

        double q = *resonance;
        q = q > 0.0 ? (q < 0.9999 ? q : 0.9999) : 0.0;
        resonantK = 2.0 * (1.0 - q);
        resonantD = 1.0 + resonantK * g + g * g;
        resonantP = resonantK + g;
        resonantInverseD = 1.0 / resonantD;
    }

    double process() override
    {
        double y = *input * 1.1 * sectionGain;
        for (int i = 0; i < numSections; ++i)
        {
            auto& s = sections[i];
            const double hp = (y - s.Q * s.s2 - s.P * s.s1) * s.inverseD;
            const double u = g * hp;
            const double bp = s.s1 + u;
            s.s1 = u + bp;
            const double w = g * bp;
            const double lp = s.s2 + w;
            s.s2 = w + lp;
            y = responseMode == 1 ? lp : hp;
            if (i < numSections - 1)
                y *= sectionGain;
        }

        const double hp = (y - resonantS2 - resonantP * resonantS1) * resonantInverseD;
        const double u = g * hp;
        const double bp = resonantS1 + u;
        resonantS1 = u + bp;
        const double w = g * bp;
        const double lp = resonantS2 + w;
        resonantS2 = w + lp;

        const double out = (hp - lp) * outputSign;
        *output = out;
        return out;
    }

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* resonance = nullptr;

    int responseMode = 1;
    double outputSign = -1.0;
    double g = 0.0;
    double resonantK = 2.0, resonantD = 1.0, resonantP = 2.0;

    ChebyshevSection sections[numSections];
    double resonantS1 = 0.0, resonantS2 = 0.0;

protected:
    ZFChebyshevResonant (const double (&a)[numSections], const double (&b)[numSections], double gainPerSection)
        : sectionGain (gainPerSection)
    {
        for (int i = 0; i < numSections; ++i)
        {
            prototypeA[i] = a[i];
            prototypeB[i] = b[i];
        }
    }

private:
    double prototypeA[numSections] {}, prototypeB[numSections] {};
    double sectionGain;
    double resonantInverseD = 1.0;
    CoefficientInputs<3> coefficientInputs; // cutoff, resonance, response mode
};

/** Six Chebyshev poles plus the resonant section. */
class ZFChebyshev6res final : public ZFChebyshevResonant<6>
{
public:
    ZFChebyshev6res();
};

/** Twelve Chebyshev poles plus the resonant section. */
class ZFChebyshev12res final : public ZFChebyshevResonant<12>
{
public:
    ZFChebyshev12res();
};
