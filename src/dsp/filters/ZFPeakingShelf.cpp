/*
 * Feeds the input to a low-pass and a high-pass side by side, blends one of them with the dry
 * input by sliderA, and sends the blend through a peak at the same g. computeSections derives the
 * gains, and only when cutoff, resonance or rate moves; process advances the six states, two per
 * section.
 */
#include "ZFPeakingShelf.h"

#include "dsp/filters/FiniteInput.h"
namespace
{
constexpr double sqrt2 = 1.4142135623730951;

} // namespace

ZFPeakingShelf::ZFPeakingShelf()
{
    reset();
}

void ZFPeakingShelf::reset()
{
    s1 = s2 = s3 = s4 = s5 = s6 = 0.0;
}

void ZFPeakingShelf::updateCoefficients()
{
    const double x = *cutoff;
    const double hz = nyquistScale; // one hertz in normalised units
    if (coefficientInputs.changed ({ x, *resonance, hz }))
        computeSections (x, hz);

    const double t = 2.0 * clamp01 (*sliderA);
    typeIndex = (int) t;
    typeFraction = t - typeIndex;
}

void ZFPeakingShelf::computeSections (double x, double hz) noexcept
{
    g = tanLookup (x);

    // The high-pass opens between 20 and 50 Hz, the low-pass between 19 and 21 kHz.
    highFade = clamp01 ((x - 20.0 * hz) / (30.0 * hz));
    // At 21 kHz and above lowFade is 1, so lowPassed becomes lp + sqrt 2 bp + hp, which is the
    // input itself.
    lowFade = clamp01 ((x - 19000.0 * hz) / (2000.0 * hz));

    const double g2 = g * g;
    lpA1 = sqrt2 + g;
    lpA0 = 1.0 / (sqrt2 * g + 1.0 + g2);
    lpBandWeight = sqrt2 * lowFade;
    lpHighWeight = lowFade * lowFade;

    const double v = 1.0 - highFade;
    hpB1 = g + sqrt2;
    hpA0 = 1.0 / (sqrt2 * g + g2 + 1.0);
    hpLowWeight = v * v;
    hpBandWeight = sqrt2 * v;

    const double r = *resonance;
    const double a = (r + 1.0) * r * 0.5;
    // The gain at the centre is peakBandGain / k = 2^(6a): resonance 1 gives a = 1 and a gain of
    // 64, resonance 0 gives 1.
    const double k = fastExp2 (-5.0 * a);
    peakBandGain = fastExp2 (a);
    peakP1 = g + k;
    peakA0 = 1.0 / (k * g + g2 + 1.0);
}

double ZFPeakingShelf::process()
{
    const double x = *input;

    double hp = (x - s2 - lpA1 * s1) * lpA0;
    double v = g * hp;
    double bp = s1 + v;
    s1 = bp + v;
    double w = g * bp;
    double lp = s2 + w;
    s2 = lp + w;
    const double lowPassed = lp + lpBandWeight * bp + lpHighWeight * hp;

    hp = (x - s4 - hpB1 * s3) * hpA0;
    v = g * hp;
    bp = s3 + v;
    s3 = bp + v;
    w = g * bp;
    lp = s4 + w;
    s4 = lp + w;
    const double highPassed = hp + hpBandWeight * bp + hpLowWeight * lp;

    // The trailing 0 keeps typeIndex + 1 in range when sliderA is 1, where typeIndex is 2 and
    // typeFraction 0.
    const double responses[4] = { lowPassed, x, highPassed, 0.0 };
    const double y = (1.0 - typeFraction) * responses[typeIndex] + typeFraction * responses[typeIndex + 1];

    hp = (y - s6 - peakP1 * s5) * peakA0;
    v = g * hp;
    bp = s5 + v;
    s5 = bp + v;
    w = g * bp;
    lp = s6 + w;
    s6 = lp + w;
    const double out = hp + lp + peakBandGain * bp;
    *output = out;
    return out;
}
