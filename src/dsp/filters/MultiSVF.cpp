#include "MultiSVF.h"

#include "dsp/filters/SoftClippers.h"

#include <cmath>
#include <limits>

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
/** (1 - f) r[i] + f r[i + 1] of a section's response list { lp, hp + lp, bandGain bp, hp - lp, hp, 0 }. */
inline double morph (int i, double f, double lp, double bp, double hp, double bandGain) noexcept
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
    // Nothing to do while every input holds.
    if (! coefficientInputs.changed ({ *cutoff, *sliderB, *resonance, *sliderA, *sliderC }))
        return;

    const double fc = *cutoff;
    poleBlend = *sliderB;
    g = tanLookup (fc);
    clipScale = 6.0 * fc;
    clipLimit = clipScale > 0.0 ? std::sqrt (1.0 / (0.444444444444 * clipScale)) : std::numeric_limits<double>::infinity();

    divisor1 = (1.0 + g) * (1.0 + g);
    feedback1 = g + 2.0;

    const double res = *resonance;
    damping = 1.0 - 6.0 * res / (5.0 * res + 1.0);
    divisor2 = 1.0 + g * g + 2.0 * g * damping;
    feedback2 = g + 2.0 * damping;

    // Clamped so the morph pair always lies inside the response list.
    double m = 4.0 * *sliderA;
    m = m > 0.0 ? (m < 4.0 ? m : 4.0) : 0.0;
    modeIndex = (int) m;
    modeFraction = m - modeIndex;

    drive = *sliderC;
    driveGain = 1.0 + 31.0 * drive * drive;
    outputGain = 1.0 + 0.87 * (-7.5 * drive) / (6.5 * drive + 1.0);
}

double MultiSVF::process()
{
    const double x = *input;
    const double u = x >= 0.0 ? softClipQuintic (x) : softClipSeptic (x);

    // Section 1, damping fixed at 1.
    const double hp1 = (u - s2 - feedback1 * s1) / divisor1;
    double v = g * hp1;
    const double bp1 = softClipCubicScaled (s1 + v, clipScale, clipLimit);
    s1 = bp1 + v;
    double w = g * bp1;
    const double lp1 = softClipCubicScaled (s2 + w, clipScale, clipLimit);
    s2 = lp1 + w;

    const double y1 = morph (modeIndex, modeFraction, lp1, bp1, hp1, 2.0);

    // Section 2 with the resonant damping, fed by a blend of section 1 and the shaped input.
    const double e = poleBlend * y1 + (1.0 - poleBlend) * u;
    const double hp2 = (e - s4 - feedback2 * s3) / divisor2;
    v = g * hp2;
    const double bp2 = softClipCubicScaled (s3 + v, clipScale, clipLimit);
    s3 = bp2 + v;
    w = g * bp2;
    const double lp2 = softClipCubicScaled (s4 + w, clipScale, clipLimit);
    s4 = lp2 + w;

    const double y2 = morph (modeIndex, modeFraction, lp2, bp2, hp2, 1.0);

    // Drive stage: the low band is taken out before the asymmetric curve and added back after it.
    const double a = lowpassCoefficient;
    const double l1 = (a * y2 + z1) * lowpassDivisor;
    z1 += 2.0 * a * (y2 - l1);

    double q = (y2 - 0.75 * drive * l1) * driveGain - 0.250000906467479;
    q = q < 1.708334239800812 ? q : 1.708334239800812;
    q = q > -1.208332426865855 ? q : -1.208332426865855;
    const double p = 0.5480535820147318 * q;
    const double p2 = p * p;
    const double h = q - ((p2 * p2) * p2) * p + 0.25;

    const double l2 = (a * h + z2) * lowpassDivisor;
    z2 += 2.0 * a * (h - l2);

    const double out = (h + 2.0 * drive * l2) * outputGain;
    *output = out;
    return out;
}
