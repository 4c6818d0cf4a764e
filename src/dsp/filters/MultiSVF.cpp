#include "MultiSVF.h"

#include "dsp/filters/SoftClippers.h"

#include <cmath>
#include <limits>
#include <type_traits>

MultiSVF::MultiSVF()
    : lowpassTable (lookup::tanTableRef())
{
    reset();
}

void MultiSVF::reset()
{
    s1 = s2 = s3 = s4 = z1 = z2 = 0.0;
}

void MultiSVF::sampleRateChanged (double)
{
    // The drive stage's corner follows the host rate, not the oversampled one.
    lowpassCoefficient = lookup::tanLookup (lowpassTable, 120.0 / sampleRate);
    lowpassDivisor = 1.0 / (1.0 + lowpassCoefficient);
}

namespace
{
constexpr int maxRun = 8; // sub-samples per host sample at the largest factor

/** (1 - f) r[i] + f r[i + 1] of a section's response list { lp, hp + lp, bandGain bp, hp - lp, hp, 0 }. */
template <typename V>
inline V morph (int i, V f, V lp, V bp, V hp, double bandGain) noexcept
{
    switch (i)
    {
        case 0: return (1.0 - f) * lp + f * (hp + lp);
        case 1: return (1.0 - f) * (hp + lp) + f * (bandGain * bp);
        case 2: return (1.0 - f) * (bandGain * bp) + f * (hp - lp);
        case 3: return (1.0 - f) * (hp - lp) + f * hp;
        default: return (1.0 - f) * hp + f * 0.0;
    }
}
} // namespace

void MultiSVF::updateCoefficients()
{
    // Nothing to do while every input holds; otherwise only the parts whose inputs moved (in a modulated
    // patch the cutoff moves every sample, the resonance and the drive seldom).
    if (! coefficientInputs.changed ({ *cutoff, *sliderB, *resonance, *sliderA, *sliderC }))
        return;

    poleBlend = *sliderB;

    const double fc = *cutoff;
    const bool cutoffMoved = cutoffInput.changed ({ fc });
    if (cutoffMoved)
    {
        g = tanLookup (fc);
        const double clipScale = 6.0 * fc;
        clipCurve = -0.148148148148 * clipScale;
        clipLimit = clipScale > 0.0 ? std::sqrt (1.0 / (0.444444444444 * clipScale)) : std::numeric_limits<double>::infinity();

        // The sections' divisions become multiplications by reciprocals held with the coefficients.
        const double divisor1 = (1.0 + g) * (1.0 + g);
        reciprocal1 = 1.0 / divisor1;
        gain1 = g * reciprocal1;
        feedback1 = g + 2.0;
    }

    const double res = *resonance;
    const bool resonanceMoved = resonanceInput.changed ({ res });
    if (resonanceMoved)
        damping = 1.0 - 6.0 * res / (5.0 * res + 1.0);
    if (cutoffMoved || resonanceMoved)
    {
        const double divisor2 = 1.0 + g * g + 2.0 * g * damping;
        reciprocal2 = 1.0 / divisor2;
        gain2 = g * reciprocal2;
        feedback2 = g + 2.0 * damping;
    }

    // Clamped so the morph pair always lies inside the response list.
    double m = 4.0 * *sliderA;
    m = m > 0.0 ? (m < 4.0 ? m : 4.0) : 0.0;
    modeIndex = (int) m;
    modeFraction = m - modeIndex;

    if (driveInput.changed ({ *sliderC }))
    {
        drive = *sliderC;
        driveGain = 1.0 + 31.0 * drive * drive;
        outputGain = 1.0 + 0.87 * (-7.5 * drive) / (6.5 * drive + 1.0);
    }
}

namespace
{
/** Clamp +-limit: the integrator limiter's argument. */
template <typename V>
[[gnu::always_inline]] inline V clampToLimit (V x, V limit) noexcept
{
    return lanes::maxOf (lanes::minOf (x, limit), -limit);
}

/** The integrator limiter after its clamp v: v + curve v^3 with curve = -0.148148148148 scale (the shared
    cubic limiter's curve, its terms grouped so that v v and curve v run side by side). */
template <typename V>
[[gnu::always_inline]] inline V bend (V v, V curve) noexcept
{
    return v + (curve * v) * (v * v);
}

/** The input curve: clamp +-1.25 and v - 0.08192000838 v^5 for x >= 0, clamp +-1.16666666666 and
    v - 0.05665279428 v^7 below (and for NaN), as the shared quintic and septic curves. */
inline double shapeInput (double x) noexcept
{
    return x >= 0.0 ? softClipQuintic (x) : softClipSeptic (x);
}

/** The same per lane with one evaluation: each lane takes its curve's clamp and coefficient, and v^4 times
    1 or v^2 (v^4 times 1 is v^4), so it does the operations of the curve it takes. */
inline lanes::Pair shapeInput (lanes::Pair x) noexcept
{
    const __m128d nonNegative = _mm_cmpge_pd (x.v, _mm_setzero_pd());
    // Bitwise choices: b ^ (mask & (a ^ b)) is a where the mask is set, else b.
    const auto choose = [nonNegative] (__m128d a, __m128d b) { return _mm_xor_pd (b, _mm_and_pd (nonNegative, _mm_xor_pd (a, b))); };
    const __m128d limit = choose (_mm_set1_pd (1.25), _mm_set1_pd (1.16666666666));
    const __m128d v = _mm_max_pd (_mm_min_pd (x.v, limit), _mm_xor_pd (limit, _mm_set1_pd (-0.0)));
    const __m128d v2 = _mm_mul_pd (v, v);
    const __m128d v4 = _mm_mul_pd (v2, v2);
    const __m128d power = _mm_mul_pd (_mm_mul_pd (v4, choose (_mm_set1_pd (1.0), v2)), v);
    const __m128d coefficient = choose (_mm_set1_pd (-0.08192000838), _mm_set1_pd (-0.05665279428));
    return { _mm_add_pd (v, _mm_mul_pd (coefficient, power)) };
}

template <typename V>
struct SectionOutputs
{
    V lp, bp, hp;
};

/** One zero-delay state-variable section with limited integrators a (band) and b (low), input x.
    hp = (x - feedback a - b) / divisor; bp = limit (a + g hp), a = bp + g hp; lp = limit (b + g bp),
    b = lp + g bp. The sums are grouped for a short chain from one sub-sample's b to the next: b is
    taken last, and b + g bp is formed from the clamped band value v as (b + g v) + (g curve v) v^2. */
template <typename V>
[[gnu::always_inline]] inline SectionOutputs<V> stepSection (V x, V& a, V& b, V g, V feedback, V reciprocal, V gain,
                                                             V curve, V gCurve, V limit) noexcept
{
    const V ahead = x - feedback * a;
    const V sum = ahead - b;
    const V hp = sum * reciprocal;
    const V v = sum * gain; // g hp
    const V vb = clampToLimit ((a + ahead * gain) - b * gain, limit);
    const V bp = bend (vb, curve);
    a = bp + v;
    const V vl = clampToLimit ((b + g * vb) + (gCurve * vb) * (vb * vb), limit);
    const V lp = bend (vl, curve);
    b = lp + g * bp;
    return { lp, bp, hp };
}

/** The coefficients and state of one channel or of both lanes, loaded once, stepped sub-sample by
    sub-sample, stored back. */
template <typename V>
struct SvfKernel
{
    V g, clipCurve, gCurve, clipLimit, f, feedback1, reciprocal1, gain1, blend, feedback2, reciprocal2, gain2;
    V a, divisor, drive, driveGain, outputGain;
    V s1, s2, s3, s4, z1, z2;

    template <typename Channels>
    explicit SvfKernel (const Channels& c) noexcept
        : g (c.get (&MultiSVF::g)), clipCurve (c.get (&MultiSVF::clipCurve)),
          gCurve (g * clipCurve), clipLimit (c.get (&MultiSVF::clipLimit)),
          f (c.get (&MultiSVF::modeFraction)), feedback1 (c.get (&MultiSVF::feedback1)),
          reciprocal1 (c.get (&MultiSVF::reciprocal1)), gain1 (c.get (&MultiSVF::gain1)), blend (c.get (&MultiSVF::poleBlend)),
          feedback2 (c.get (&MultiSVF::feedback2)), reciprocal2 (c.get (&MultiSVF::reciprocal2)), gain2 (c.get (&MultiSVF::gain2)),
          a (c.get (&MultiSVF::lowpassCoefficient)), divisor (c.get (&MultiSVF::lowpassDivisor)), drive (c.get (&MultiSVF::drive)),
          driveGain (c.get (&MultiSVF::driveGain)), outputGain (c.get (&MultiSVF::outputGain)),
          s1 (c.get (&MultiSVF::s1)), s2 (c.get (&MultiSVF::s2)), s3 (c.get (&MultiSVF::s3)), s4 (c.get (&MultiSVF::s4)),
          z1 (c.get (&MultiSVF::z1)), z2 (c.get (&MultiSVF::z2))
    {
    }

    template <typename Channels>
    void store (const Channels& c) const noexcept
    {
        c.set (&MultiSVF::s1, s1);
        c.set (&MultiSVF::s2, s2);
        c.set (&MultiSVF::s3, s3);
        c.set (&MultiSVF::s4, s4);
        c.set (&MultiSVF::z1, z1);
        c.set (&MultiSVF::z2, z2);
    }

    /** One sub-sample: input x, returns the output. */
    template <typename Channels>
    [[gnu::always_inline]] inline V step (const Channels& c, V x) noexcept
    {
        return driveStage<false> (sections (c, shapeInput (x)));
    }

    /** The two sections and their morphs: shaped input u, returns the second morph's output. */
    template <typename Channels>
    [[gnu::always_inline]] inline V sections (const Channels& c, V u) noexcept
    {
        // Section 1, damping fixed at 1.
        const SectionOutputs<V> one = stepSection (u, s1, s2, g, feedback1, reciprocal1, gain1, clipCurve, gCurve, clipLimit);
        const V y1 = c.byIndex (&MultiSVF::modeIndex, [&] (int i) { return morph (i, f, one.lp, one.bp, one.hp, 2.0); });

        // Section 2 with the resonant damping, fed by a blend of section 1 and the shaped input.
        const V e = blend * y1 + (1.0 - blend) * u;
        const SectionOutputs<V> two = stepSection (e, s3, s4, g, feedback2, reciprocal2, gain2, clipCurve, gCurve, clipLimit);
        return c.byIndex (&MultiSVF::modeIndex, [&] (int i) { return morph (i, f, two.lp, two.bp, two.hp, 1.0); });
    }

    /** The drive stage of one sub-sample: the second morph's output y2 in, the filter's output out. With
        DriveOff (drive 0, both drive gains exactly 1) the low bands' terms 0 l1 and 0 l2 are left out of
        the curve's input and the output: they are zeros while l1 and l2 are finite, which the caller
        checks after the run (a non-finite l1 or l2 leaves z1 or z2 non-finite for good). */
    template <bool DriveOff>
    [[gnu::always_inline]] inline V driveStage (V y2) noexcept
    {
        using lanes::maxOf;
        using lanes::minOf;

        // Drive stage: the low band is taken out before the asymmetric curve and added back after it.
        const V l1 = (a * y2 + z1) * divisor;
        z1 = z1 + 2.0 * a * (y2 - l1);

        V q = DriveOff ? y2 - 0.250000906467479 : (y2 - 0.75 * drive * l1) * driveGain - 0.250000906467479;
        q = minOf (q, 1.708334239800812);
        q = maxOf (q, -1.208332426865855);
        const V p = 0.5480535820147318 * q;
        const V p2 = p * p;
        const V h = q - ((p2 * p2) * p2) * p + 0.25;

        const V l2 = (a * h + z2) * divisor;
        z2 = z2 + 2.0 * a * (h - l2);

        return DriveOff ? h : (h + 2.0 * drive * l2) * outputGain;
    }

    /** Whether the drive stage's low-pass states are finite in both lanes (x - x is 0 only for a finite x). */
    bool lowpassesFinite() const noexcept
    {
        const __m128d d = _mm_or_pd (_mm_sub_pd (z1.v, z1.v), _mm_sub_pd (z2.v, z2.v));
        return _mm_movemask_pd (_mm_cmpeq_pd (d, _mm_setzero_pd())) == 3;
    }
};
} // namespace

template <typename Channels>
void MultiSVF::tick (const Channels& c) noexcept
{
    SvfKernel<typename Channels::Value> k (c);
    c.output (k.step (c, c.input()));
    k.store (c);
}

void MultiSVF::tickRun (const lanes::TwoChannels<MultiSVF>& c, const StereoRun& run) noexcept
{
    // Only where the pair reads and writes the run's cells may the inputs come from the run directly.
    if (! run.onCells (c.l.input, c.r.input, c.l.output, c.r.output) || run.n <= 0 || run.n > maxRun)
    {
        LaneFilter::tickRun (c, run);
        return;
    }

    SvfKernel<lanes::Pair> k (c);
    const auto runSteps = [&] (auto driveOff)
    {
        // The sections' chain first, then the drive stage, which holds no state they read.
        lanes::Pair morphed[maxRun];
        for (int j = 0; j < run.n; ++j)
            morphed[j] = shapeInput (lanes::make (run.in[0][j], run.in[1][j]));
        for (int j = 0; j < run.n; ++j)
            morphed[j] = k.sections (c, morphed[j]);
        lanes::Pair y {};
        for (int j = 0; j < run.n; ++j)
        {
            y = k.template driveStage<decltype (driveOff)::value> (morphed[j]);
            _mm_storel_pd (run.out[0] + j, y.v);
            _mm_storeh_pd (run.out[1] + j, y.v);
        }
        return y;
    };

    const auto driveOff = [] (const MultiSVF& f) { return f.drive == 0.0 && f.driveGain == 1.0 && f.outputGain == 1.0; };
    lanes::Pair y {};
    // A low band already broken stays broken: take the full terms at once instead of running twice.
    if (driveOff (c.l) && driveOff (c.r) && k.lowpassesFinite())
    {
        const lanes::Pair states[] = { k.s1, k.s2, k.s3, k.s4, k.z1, k.z2 };
        y = runSteps (std::true_type());
        if (! k.lowpassesFinite())
        {
            // Run again with the low bands' terms, from where the run began.
            k.s1 = states[0], k.s2 = states[1], k.s3 = states[2], k.s4 = states[3], k.z1 = states[4], k.z2 = states[5];
            y = runSteps (std::false_type());
        }
    }
    else
    {
        y = runSteps (std::false_type());
    }
    k.store (c);
    *run.inputCell[0] = run.in[0][run.n - 1];
    *run.inputCell[1] = run.in[1][run.n - 1];
    c.output (y);
}

template void MultiSVF::tick (const lanes::OneChannel<MultiSVF>&) noexcept;
template void MultiSVF::tick (const lanes::TwoChannels<MultiSVF>&) noexcept;
