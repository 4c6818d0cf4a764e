/*
 * Runs a sample, or a left and right sample side by side, through second-order sections and then
 * one resonant section at the same cutoff. updateCoefficients turns the bound cutoff and resonance
 * into gains; run and runPair read those gains and advance the stored states. Bind the pointers,
 * set responseMode and outputSign after a reset, then call updateCoefficients before processing.
 * run and runPair hold the same arithmetic twice, so a change to one has to be made in the other.
 */
#pragma once

#include "dsp/filters/ChebyshevTables.h"
#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/StereoLanes.h"

#include <typeinfo>

/** Linear Chebyshev cascade with a fixed shallow ripple (1 % dip) followed by a resonant
    section that peaks by 1 / (1 - resonance) at the cutoff and passes the far pass band at +1.
    Low-pass after reset; an owner makes it high-pass with responseMode 0 and outputSign +1. */
template <int Order>
class ZFChebyshevResonant : public FilterBaseClass
{
public:
    static constexpr int numSections = Order / 2;

    // Restores the low-pass set-up as well as clearing the states, so an owner that wants
    // high-pass has to set responseMode and outputSign again after each call. The derived
    // constructors call it once the base has filled the prototypes.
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
        // responseMode belongs in the key because setGain takes it; outputSign does not, since run
        // multiplies by it directly.
        if (! coefficientInputs.changed ({ *cutoff, *resonance, (double) responseMode }))
            return;
        g = tanLookup (*cutoff);
        for (auto& s : sections)
            s.setGain (g, responseMode);

        double q = *resonance;
        // The lower branch also turns NaN into 0, because a comparison with NaN is false. The
        // upper bound keeps resonantK at 0.0002 or more, which limits the peak to 2 / 0.0002 =
        // 10000.
        q = q > 0.0 ? (q < 0.9999 ? q : 0.9999) : 0.0;
        // This is the damping k: resonance 0.5 gives k = 1 and a peak of 2 / k = 2 at the cutoff.
        // At resonance 0 the section reduces to (s - 1) / (s + 1) times the sign, which has unit
        // magnitude at each frequency.
        resonantK = 2.0 * (1.0 - q);
        // Solves the section's zero-delay loop in closed form: from hp = x - k bp - lp, bp = s1 +
        // g hp and lp = s2 + g bp follows hp = (x - s2 - (k + g) s1) / (1 + k g + g^2).
        resonantD = 1.0 + resonantK * g + g * g;
        resonantP = resonantK + g;
        resonantInverseD = 1.0 / resonantD;
    }

    double process() override { return run (lanes::OneChannel<ZFChebyshevResonant> { *this }); }

    /** Both channels in lanes when `right` is a cascade of this class in the same response mode. */
    void processStereo (FilterBaseClass& right) override
    {
        // The type test comes first because the cast is valid only once both objects are known to
        // be the same class. The mode must match too, as run takes the low-pass or high-pass
        // choice from one channel for both lanes.
        if (typeid (right) != typeid (*this) || static_cast<ZFChebyshevResonant&> (right).responseMode != responseMode)
        {
            FilterBaseClass::processStereo (right);
            return;
        }
        run (lanes::TwoChannels<ZFChebyshevResonant> { *this, static_cast<ZFChebyshevResonant&> (right) });
    }

    /** n sub-samples (n <= maxRun) of `left` and `right` (one response mode) in the lanes, section by
        section: y[j] the input in, the output out. Per lane the arithmetic of run, so bit for bit what n
        calls of processStereo give (without writing the output cells). */
    static constexpr int maxRun = 8;
    static void runPair (ZFChebyshevResonant& left, ZFChebyshevResonant& right, lanes::Pair (&y)[maxRun], int n) noexcept
    {
        using lanes::Pair;
        const auto both = [&] (auto member) { return lanes::make (left.*member, right.*member); };
        const Pair gain = both (&ZFChebyshevResonant::g), perSection = both (&ZFChebyshevResonant::sectionGain);
        const bool lowPass = left.responseMode == 1;
        for (int j = 0; j < n; ++j)
            y[j] = y[j] * 1.1 * perSection;
        // The loops are swapped against run: all n values pass one section before the next starts.
        // The result is the same because a section depends only on its own states and its input
        // sequence, and the gains stay fixed for the whole run.
        for (int i = 0; i < numSections; ++i)
        {
            const auto& l = left.sections[i];
            const auto& r = right.sections[i];
            Pair s1 = lanes::make (l.s1, r.s1), s2 = lanes::make (l.s2, r.s2);
            const Pair Q = lanes::make (l.Q, r.Q), P = lanes::make (l.P, r.P), inverseD = lanes::make (l.inverseD, r.inverseD);
            for (int j = 0; j < n; ++j)
            {
                const Pair hp = (y[j] - Q * s2 - P * s1) * inverseD;
                const Pair u = gain * hp;
                const Pair bp = s1 + u;
                s1 = u + bp;
                const Pair w = gain * bp;
                const Pair lp = s2 + w;
                s2 = w + lp;
                y[j] = lowPass ? lp : hp;
                // One factor went in before the first section, so skipping it after the last
                // leaves numSections factors in total: 0.6030494042^3, about 0.219, for the
                // six-pole filter.
                if (i < numSections - 1)
                    y[j] = y[j] * perSection;
            }
            // The low lane belongs to left and the high lane to right, matching the argument order
            // of lanes::make.
            _mm_storel_pd (&left.sections[i].s1, s1.v);
            _mm_storeh_pd (&right.sections[i].s1, s1.v);
            _mm_storel_pd (&left.sections[i].s2, s2.v);
            _mm_storeh_pd (&right.sections[i].s2, s2.v);
        }

        Pair r1 = both (&ZFChebyshevResonant::resonantS1), r2 = both (&ZFChebyshevResonant::resonantS2);
        const Pair resonantP = both (&ZFChebyshevResonant::resonantP);
        const Pair resonantInverseD = both (&ZFChebyshevResonant::resonantInverseD);
        const Pair sign = both (&ZFChebyshevResonant::outputSign);
        for (int j = 0; j < n; ++j)
        {
            const Pair hp = (y[j] - r2 - resonantP * r1) * resonantInverseD;
            const Pair u = gain * hp;
            const Pair bp = r1 + u;
            r1 = u + bp;
            const Pair w = gain * bp;
            const Pair lp = r2 + w;
            r2 = w + lp;
            // hp - lp is -1 far below the cutoff and +1 far above it, so a sign of -1 gives the
            // low-pass case a pass band of +1.
            y[j] = (hp - lp) * sign;
        }
        _mm_storel_pd (&left.resonantS1, r1.v);
        _mm_storeh_pd (&right.resonantS1, r1.v);
        _mm_storel_pd (&left.resonantS2, r2.v);
        _mm_storeh_pd (&right.resonantS2, r2.v);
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
    template <typename Channels>
    typename Channels::Value run (const Channels& c) noexcept
    {
        using V = typename Channels::Value;
        using C = ZFChebyshevResonant;
        const V gain = c.get (&C::g), perSection = c.get (&C::sectionGain);
        const bool lowPass = c.lead().responseMode == 1;
        V y = c.read ([] (C& f) { return *f.input; }) * 1.1 * perSection;
        for (int i = 0; i < numSections; ++i)
        {
            V s1 = c.read ([i] (C& f) { return f.sections[i].s1; });
            V s2 = c.read ([i] (C& f) { return f.sections[i].s2; });
            const V hp = (y - c.read ([i] (C& f) { return f.sections[i].Q; }) * s2 - c.read ([i] (C& f) { return f.sections[i].P; }) * s1)
                         * c.read ([i] (C& f) { return f.sections[i].inverseD; });
            const V u = gain * hp;
            const V bp = s1 + u;
            s1 = u + bp;
            const V w = gain * bp;
            const V lp = s2 + w;
            s2 = w + lp;
            c.write ([i] (C& f) -> double& { return f.sections[i].s1; }, s1);
            c.write ([i] (C& f) -> double& { return f.sections[i].s2; }, s2);
            y = lowPass ? lp : hp;
            if (i < numSections - 1)
                y = y * perSection;
        }

        V r1 = c.get (&C::resonantS1), r2 = c.get (&C::resonantS2);
        const V hp = (y - r2 - c.get (&C::resonantP) * r1) * c.get (&C::resonantInverseD);
        const V u = gain * hp;
        const V bp = r1 + u;
        r1 = u + bp;
        const V w = gain * bp;
        const V lp = r2 + w;
        r2 = w + lp;
        c.set (&C::resonantS1, r1);
        c.set (&C::resonantS2, r2);

        const V out = (hp - lp) * c.get (&C::outputSign);
        c.output (out);
        return out;
    }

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
