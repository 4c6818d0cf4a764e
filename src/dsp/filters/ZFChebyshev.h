/*
 * Runs a signal through a chain of two-integrator sections, each solved for its high-pass value
 * first and then saturated at both integrators. updateCoefficients fills the sections and gains
 * from the tables when cutoff, resonance or response mode changes; the processing paths read those
 * values and carry s1 and s2 from sample to sample. run handles one sample for one channel or two
 * lanes, while runPairs handles short blocks of one or two stereo pairs. Both hold the same
 * arithmetic, so a change to one has to be made in the other.
 */
#pragma once

#include "dsp/filters/ChebyshevTables.h"
#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/StereoLanes.h"

#include <cmath>
#include <limits>
#include <typeinfo>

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
        // Named with its class because virtual dispatch cannot reach a derived override during
        // construction.
        ZFChebyshevCascade::reset();
    }

    // Clears the signal state but keeps the coefficients. A high-pass owner must set responseMode
    // again and then call updateCoefficients, since setGain depends on the mode.
    void reset() override
    {
        for (auto& s : sections)
            s.s1 = s.s2 = 0.0;
        responseMode = 1;
    }

    void updateCoefficients() override
    {
        const double x = *cutoff;
        // The mode is part of the key, so switching between low-pass and high-pass recomputes the
        // sections even with both controls still.
        if (! coefficientInputs.changed ({ x, *resonance, (double) responseMode }))
            return;
        g = tanLookup (x);

        // Holds an a, b pair for each section, then the gain, then rho. For Order 4 the pairs fill
        // 0 to 3, the gain is at 4 and rho at 5.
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
        // With rho = 1 the cascade gain is the table gain and the pass-band gain 1; with rho = 0.5
        // they are 0.75 times the table gain and 1.5. rho must not be 0.
        cascadeGain = (0.5 * rho + 0.5) * gain;
        passbandGain = (0.5 * rho + 0.5) / rho;

        // At cutoff 0 the integrators are linear (infinite limit, zero curvature).
        limit = x > 0.0 ? 1.0 / x : std::numeric_limits<double>::infinity();
        // At the limit the curve gives 0.75 / x with slope 0.5, so it is still rising where the
        // clamp takes over. Cutoff 0.5 gives limit 2, curvature 0.125 and a largest output of 1.5.
        curvature = 0.25 * x;
    }

    double process() override { return run (lanes::OneChannel<ZFChebyshevCascade> { *this }); }

    /** Both channels in lanes when `right` is a cascade of this class in the same response mode. */
    void processStereo (FilterBaseClass& right) override
    {
        // The type test must come first, because the cast is valid only once the types match. The
        // modes must agree because run takes the mode of the lead channel for both lanes.
        if (typeid (right) != typeid (*this) || static_cast<ZFChebyshevCascade&> (right).responseMode != responseMode)
        {
            FilterBaseClass::processStereo (right);
            return;
        }
        run (lanes::TwoChannels<ZFChebyshevCascade> { *this, static_cast<ZFChebyshevCascade&> (right) });
    }

    /** n sub-samples (n <= maxRun) of two pairs of cascades of this order in the lanes, section by section:
        pair k is left[k] / right[k] (one response mode each), y[k][j] its input before cascadeGain in, its
        output out. Per lane the arithmetic of run, so bit for bit what n calls of processStereo give
        (without writing the output cells). */
    static constexpr int maxRun = 8;
    // Stepping two independent pairs in one loop lets the processor overlap their dependency
    // chains.
    static void runPairsTogether (ZFChebyshevCascade* const* left, ZFChebyshevCascade* const* right, lanes::Pair (*y)[maxRun],
                                  int n) noexcept
    {
        runPairs<2> (left, right, y, n);
    }

    /** The same for one pair of cascades. */
    static void runPair (ZFChebyshevCascade& left, ZFChebyshevCascade& right, lanes::Pair (&y)[maxRun], int n) noexcept
    {
        ZFChebyshevCascade* const l[1] { &left };
        ZFChebyshevCascade* const r[1] { &right };
        runPairs<1> (l, r, &y, n);
    }

    // These four are not owned and must be bound before use: the update reads cutoff and
    // resonance, and process reads input and writes output. The block functions use neither input
    // nor output.
    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* resonance = nullptr;

    /** 1 low-pass (after reset), 0 high-pass; the owner sets it after each reset. */
    int responseMode = 1;
    // Zero until the first update, so sections with cleared states stay silent until then.
    double cascadeGain = 0.0;
    /** Pass-band level relative to the input, 0 until the first coefficient update. */
    double passbandGain = 0.0;
    double g = 0.0;

    ChebyshevSection sections[numSections];

private:
    // Takes all n samples through one section before the next. That gives the sample-by-sample
    // result, because a section depends on just its own state and the output of the section before
    // it.
    template <int pairs>
    static void runPairs (ZFChebyshevCascade* const* left, ZFChebyshevCascade* const* right, lanes::Pair (*y)[maxRun],
                          int n) noexcept
    {
        using lanes::Pair;
        // Puts the left cascade's member in the low lane and the right one's in the high lane, the
        // order the stores at the end rely on.
        const auto both = [&] (int k, auto member) { return lanes::make (left[k]->*member, right[k]->*member); };
        bool lowPass[pairs];
        Pair gain[pairs], lim[pairs], k[pairs];
        for (int p = 0; p < pairs; ++p)
        {
            const Pair cascadeGain = both (p, &ZFChebyshevCascade::cascadeGain);
            for (int j = 0; j < n; ++j)
                y[p][j] = y[p][j] * cascadeGain;
            gain[p] = both (p, &ZFChebyshevCascade::g);
            lim[p] = both (p, &ZFChebyshevCascade::limit);
            k[p] = both (p, &ZFChebyshevCascade::curvature);
            // Taken from the left cascade alone, so a right cascade in another mode would get the
            // wrong output tap.
            lowPass[p] = left[p]->responseMode == 1;
        }
        // The clamp as a branch that is almost never taken, so the comparison stays off the chain.
        const auto clamp = [] (Pair v, Pair limit)
        {
            // Either lane being outside sends both through clampToLimit, which leaves the lane
            // inside its limit unchanged. NaN compares false and passes through on both routes.
            const __m128d outside = _mm_or_pd (_mm_cmpgt_pd (v.v, limit.v), _mm_cmplt_pd (v.v, (-limit).v));
            return _mm_movemask_pd (outside) == 0 ? v : clampToLimit (v, limit);
        };
        for (int i = 0; i < numSections; ++i)
        {
            // The states stay in locals for the whole block and are written back once, after the
            // last sample.
            Pair s1[pairs], s2[pairs], Q[pairs], P[pairs], inverseD[pairs];
            for (int p = 0; p < pairs; ++p)
            {
                const auto& l = left[p]->sections[i];
                const auto& r = right[p]->sections[i];
                s1[p] = lanes::make (l.s1, r.s1);
                s2[p] = lanes::make (l.s2, r.s2);
                Q[p] = lanes::make (l.Q, r.Q);
                P[p] = lanes::make (l.P, r.P);
                inverseD[p] = lanes::make (l.inverseD, r.inverseD);
            }
            for (int j = 0; j < n; ++j)
                for (int p = 0; p < pairs; ++p)
                {
                    // Solves the section's feedback loop directly from the two stored states, so
                    // no extra sample of delay enters the loop.
                    const Pair hp = (y[p][j] - Q[p] * s2[p] - P[p] * s1[p]) * inverseD[p];
                    const Pair u = gain[p] * hp;
                    const Pair e = clamp (s1[p] + u, lim[p]);
                    const Pair bp = e * (1.0 - k[p] * magnitude (e));
                    // Without saturation this equals s1 + 2u, the trapezoidal integrator step.
                    // With limit 2 and curvature 0.125, s1 = 1.5 and u = 1 clamp to 2, bp becomes
                    // 1.5 and the new state 2.5.
                    s1[p] = u + bp;
                    const Pair w = gain[p] * bp;
                    const Pair l = clamp (s2[p] + w, lim[p]);
                    const Pair lp = l * (1.0 - k[p] * magnitude (l));
                    s2[p] = w + lp;
                    // The chosen tap overwrites the sample and becomes the next section's input.
                    y[p][j] = lowPass[p] ? lp : hp;
                }
            for (int p = 0; p < pairs; ++p)
            {
                _mm_storel_pd (&left[p]->sections[i].s1, s1[p].v);
                _mm_storeh_pd (&right[p]->sections[i].s1, s1[p].v);
                _mm_storel_pd (&left[p]->sections[i].s2, s2[p].v);
                _mm_storeh_pd (&right[p]->sections[i].s2, s2[p].v);
            }
        }
    }

    // Same steps as runPairs for a single sample, but it fetches the input through the bound
    // pointer and writes the output cell.
    template <typename Channels>
    typename Channels::Value run (const Channels& c) noexcept
    {
        using V = typename Channels::Value;
        using C = ZFChebyshevCascade;
        V y = c.read ([] (C& f) { return *f.input; }) * c.get (&C::cascadeGain);
        const V gain = c.get (&C::g), lim = c.get (&C::limit), k = c.get (&C::curvature);
        const bool lowPass = c.lead().responseMode == 1;
        for (int i = 0; i < numSections; ++i)
        {
            V s1 = c.read ([i] (C& f) { return f.sections[i].s1; });
            V s2 = c.read ([i] (C& f) { return f.sections[i].s2; });
            const V hp = (y - c.read ([i] (C& f) { return f.sections[i].Q; }) * s2 - c.read ([i] (C& f) { return f.sections[i].P; }) * s1)
                         * c.read ([i] (C& f) { return f.sections[i].inverseD; });
            const V u = gain * hp;
            const V e = clampToLimit (s1 + u, lim);
            const V bp = e * (1.0 - k * magnitude (e));
            s1 = u + bp;
            const V w = gain * bp;
            const V l = clampToLimit (s2 + w, lim);
            const V lp = l * (1.0 - k * magnitude (l));
            s2 = w + lp;
            c.write ([i] (C& f) -> double& { return f.sections[i].s1; }, s1);
            c.write ([i] (C& f) -> double& { return f.sections[i].s2; }, s2);
            y = lowPass ? lp : hp;
        }
        c.output (y);
        return y;
    }

    static double clampToLimit (double v, double lim) noexcept { return v < -lim ? -lim : (v > lim ? lim : v); }
    // Applies the upper bound and then the lower one, lane by lane, to match the scalar version.
    static lanes::Pair clampToLimit (lanes::Pair v, lanes::Pair lim) noexcept
    {
        const lanes::Pair low = -lim;
        const lanes::Pair upper = lanes::choose (lanes::Mask { _mm_cmpgt_pd (v.v, lim.v) }, lim, v);
        return lanes::choose (lanes::Mask { _mm_cmplt_pd (v.v, low.v) }, low, upper);
    }
    static double magnitude (double v) noexcept { return std::abs (v); }
    // Clears the sign bit of each lane, which is the absolute value.
    static lanes::Pair magnitude (lanes::Pair v) noexcept { return { _mm_andnot_pd (_mm_set1_pd (-0.0), v.v) }; }

    // Held by reference, so the object returned by forOrder has to outlive the cascade.
    const ChebyshevTables& tables;
    CoefficientInputs<3> coefficientInputs; // cutoff, resonance, response mode
    // An infinite limit with zero curvature leaves the integrators linear until the first update.
    double limit = std::numeric_limits<double>::infinity();
    double curvature = 0.0;
};

// Each order is a distinct final type, which is what the typeid test in processStereo compares.
class ZFChebyshev4 final : public ZFChebyshevCascade<4> {};
class ZFChebyshev6 final : public ZFChebyshevCascade<6> {};
class ZFChebyshev8 final : public ZFChebyshevCascade<8> {};
class ZFChebyshev10 final : public ZFChebyshevCascade<10> {};
class ZFChebyshev12 final : public ZFChebyshevCascade<12> {};
