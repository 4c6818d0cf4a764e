/*
 * Reduces sample rate and bit depth inside a resonant feedback loop. A sub-sample entering step is
 * optionally quantised and low-passed, joined by the feedback left by the one before it, and held
 * whenever a phase accumulator wraps. The output blends two neighbouring reconstructions of the
 * held values and may be quantised again. updateCoefficients turns the controls into the flags and
 * gains that step reads, so it must run before a control change is heard.
 */
#include "ResonantDecimator.h"

#include "dsp/filters/FiniteInput.h"

#include <cmath>
#include <typeinfo>

namespace
{
// Loop gains, blended between mode and mode + 1. Mode reaches 9 when INTRPL is 1, so the eleventh
// entry keeps that index inside the table.
constexpr double modeGainTable[11] = { 1.99, 1.99, 1.0, 1.99, 1.99, 1.1, 1.99, 1.8, 1.7, 1.7, 1.7 };

} // namespace

ResonantDecimator::ResonantDecimator()
{
    reset();
}

double ResonantDecimator::roundHalfAway (double v) noexcept
{
    v = v < -1.0e15 ? -1.0e15 : (v > 1.0e15 ? 1.0e15 : v); // keeps the integer conversion defined
    // The constant is the largest double below 0.5. Adding 0.5 itself would lift
    // 0.49999999999999994 to 1.0, while 0.5 plus this constant still rounds to 1.0.
    return (double) (long long) (v + (v < 0.0 ? -0.49999999999999994 : 0.49999999999999994));
}

void ResonantDecimator::reset()
{
    clearDelayLines();
}

void ResonantDecimator::clearDelayLines()
{
    feedback = 0.0;
    for (auto& s : stage)
        s = 0.0;
    sum = 0.0;
    count = 0;
    h0 = h1 = h2 = h3 = 0.0;
    updateCubic();
}

void ResonantDecimator::updateCubic() noexcept
{
    // Catmull-Rom coefficients of t, t squared and t cubed for the stretch from h1 to h2; h0 and
    // h3 only shape the slopes at its ends.
    cubic[0] = 0.5 * h2 - 0.5 * h0;
    cubic[1] = h0 - 2.5 * h1 + 2.0 * h2 - 0.5 * h3;
    cubic[2] = -0.5 * h0 + 1.5 * h1 - 1.5 * h2 + 0.5 * h3;
}

void ResonantDecimator::updateCoefficients()
{
    // Everything below follows from these six values alone.
    if (inputs.changed ({ *cutoffNormalised, *resonance, *sliderA, *sliderB, *sliderC, *sliderD }))
        recomputeCoefficients();
}

void ResonantDecimator::recomputeCoefficients() noexcept
{
    cutoff = clamp01 (*cutoffNormalised);
    crush = clamp01 (*sliderC);
    // With crush 0 both quantise flags end up off, so old levels may stay. Crush 1 gives 2 levels
    // per unit, crush 0.5 gives 2^8.5, about 362.
    if (crush > 0.0 && crush != levelsCrush)
    {
        levelsCrush = crush;
        levels = std::exp2 ((1.0 - crush) * 15.0 + 1.0);
        inverseLevels = 1.0 / levels;
    }

    const double pos = *sliderD;
    // POS -1, 0 and 1 give 0, 3 and 5. Placements 0 and 1 quantise the input, 2 and 3 the output,
    // 4 and 5 both; odd ones use the square-root law.
    placement = (int) (2.5 * (pos > -1.0 ? (pos < 1.0 ? pos : 1.0) : -1.0) + 3.0);
    if (placement > 5)
        placement = 5;
    squareRootLaw = (placement & 1) != 0;
    quantiseInput = crush > 0.0 && (placement <= 1 || placement >= 4);
    quantiseOutput = crush > 0.0 && placement >= 2;

    // Gives 0 to 3: neither, pre-filter, averaging, both. SMPL 0.5 gives 2, averaging alone.
    const int samplingMode = (int) (3.0 * clamp01 (*sliderB) + 0.5);
    preFilter = (samplingMode & 1) != 0;
    averaging = samplingMode >= 2;

    if (cutoff != gCutoff)
    {
        gCutoff = cutoff;
        g = tanLookup (cutoff);
        inverseG1 = 1.0 / (g + 1.0);
    }

    const double r = *resonance > 0.0 ? *resonance : 0.0;
    if (r != kResonance)
    {
        kResonance = r;
        // k is 0 at r = 0, 1 at r = 1, and levels off towards 4/3.
        k = 4.0 * r / (3.0 * r + 1.0);
    }

    const double position = 9.0 * clamp01 (*sliderA);
    mode = (int) position;
    const bool cubicNow = mode == 4 || mode == 5;
    // step does not refresh the coefficients while usesCubic is false, so they are stale on entry.
    // Mode 4 counts too, because it blends with reconstruction 5.
    if (cubicNow && ! usesCubic)
        updateCubic();
    usesCubic = cubicNow;
    fraction = position - mode;
    oneMinusFraction = 1.0 - fraction;

    if (averaging)
    {
        const double gain = oneMinusFraction * modeGainTable[mode] + fraction * modeGainTable[mode + 1];
        // Pulls the gain towards 1 as cutoff rises above 0.2, faster past position 7. At position
        // 0 and cutoff 0.4, z is 0.5 and modeGain is 1.495.
        double z = ((position > 7.0 ? position - 7.0 : 0.0) * 5.0 + 2.5) * (cutoff > 0.2 ? cutoff - 0.2 : 0.0);
        z = z < 1.0 ? z : 1.0;
        modeGain = (1.0 - z) * gain + z;
    }
    else
    {
        modeGain = 1.0;
    }
}

inline double ResonantDecimator::quantise (double x) const noexcept
{
    if (! squareRootLaw)
        return roundHalfAway (x * levels) * inverseLevels;
    // Rounding the root gives finer steps near zero, and the signed square undoes the root. With 2
    // levels, 0.1 becomes 0.25, where the linear law gives 0.
    const double root = x < 0.0 ? -std::sqrt (-x) : std::sqrt (x);
    const double v = roundHalfAway (root * levels) * inverseLevels;
    return std::abs (v) * v;
}

inline double ResonantDecimator::reconstruct (int m) const noexcept
{
    const double p = holdPhase;
    switch (m)
    {
        case 0: return p < 0.5 ? h0 : h1;
        case 1:
        {
            const double w = 2.0 * p - (p > 0.5 ? 1.0 : 0.0);
            return w * h0 + (1.0 - w) * h1;
        }
        case 2: return h0;
        case 3:
        {
            const double a = 2.0 * p - 1.0;
            const double w = 0.5 + 0.5 * 11.0 * a / (1.0 + 10.0 * std::abs (a));
            return w * h0 + (1.0 - w) * h1;
        }
        case 4: return p * h0 + (1.0 - p) * h1;
        case 5:
        {
            // Moves from h2 at p = 0 to h1 at p = 1, one hold behind the linear blend, because the
            // curve needs a held value beyond each end.
            const double t = 1.0 - p;
            return h1 + t * cubic[0] + t * t * cubic[1] + t * t * t * cubic[2];
        }
        case 6:
        case 7:
        case 8:
        default:
        {
            // Odd speeds let the blend start on h1 and still finish on h0. Index 10 also lands
            // here, with weight 0.
            const double speed = m == 6 ? 1.0 : (m == 7 ? 3.0 : (m == 8 ? 5.0 : 7.0));
            const double w = 0.5 + 0.5 * fastSinPi (speed * p - 0.5);
            return w * h0 + (1.0 - w) * h1;
        }
    }
}

[[gnu::always_inline]] inline double ResonantDecimator::step (double x) noexcept
{
    x = finiteOrZero (x);

    if (quantiseInput)
        x = quantise (x);

    // Four one-pole TPT low-passes; with the pre-filter off they run on 0 and decay (once all at 0,
    // the pass leaves them there).
    if (preFilter || (stage[0] != 0.0 || stage[1] != 0.0 || stage[2] != 0.0 || stage[3] != 0.0))
    {
        double v = preFilter ? x : 0.0;
        for (auto& s : stage)
        {
            const double d = (v - s) * g * inverseG1;
            const double lp = s + d;
            s = lp + d;
            v = lp;
        }
        if (preFilter)
            x = v;
    }

    x += feedback;
    // Bounds the loop even when k times modeGain exceeds 1.
    x = x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x);

    // At cutoff 0.25 a hold comes every fourth sub-sample; at cutoff 0 none does.
    const double u = holdPhase + cutoff;
    const bool hold = u > 1.0;
    holdPhase = hold ? u - 1.0 : u;
    // The negated range test also catches NaN.
    if (! (holdPhase >= 0.0 && holdPhase <= 1.0))
        holdPhase = 0.0;

    double held = x;
    if (averaging)
    {
        sum += x;
        if (++count == (1 << 30)) // no hold for hours (cutoff 0): keep the mean, avoid overflow
        {
            sum *= 0.5;
            count >>= 1;
        }
        if (hold)
        {
            held = sum / count;
            sum = 0.0;
            count = 0;
        }
    }
    if (hold)
    {
        h3 = h2;
        h2 = h1;
        h1 = h0;
        h0 = held;
        if (usesCubic)
            updateCubic();
    }

    double y = oneMinusFraction * reconstruct (mode) + fraction * reconstruct (mode + 1);
    // Taken before the output quantiser, which therefore stays outside the loop.
    feedback = -k * modeGain * y;

    if (quantiseOutput)
        y = quantise (y);
    return y;
}

double ResonantDecimator::process()
{
    const double y = step (*input);
    *output = y;
    return y;
}

void ResonantDecimator::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    // The type test comes first so that the casts after it are valid, and n must be at least 1 for
    // the n - 1 indexing at the end.
    if (typeid (right) != typeid (ResonantDecimator) || run.n < 1
        || ! run.onCells (input, static_cast<ResonantDecimator&> (right).input, output, static_cast<ResonantDecimator&> (right).output))
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    // The channels share nothing: each runs its sub-samples as process would, interleaved.
    auto& other = static_cast<ResonantDecimator&> (right);
    for (int j = 0; j < run.n; ++j)
    {
        run.out[0][j] = step (run.in[0][j]);
        run.out[1][j] = other.step (run.in[1][j]);
    }
    *run.inputCell[0] = run.in[0][run.n - 1];
    *run.inputCell[1] = run.in[1][run.n - 1];
    *output = run.out[0][run.n - 1];
    *other.output = run.out[1][run.n - 1];
}
