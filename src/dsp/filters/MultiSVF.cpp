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

void MultiSVF::updateCoefficients()
{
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

    const double r1[6] = { lp1, hp1 + lp1, 2.0 * bp1, hp1 - lp1, hp1, 0.0 };
    const double y1 = (1.0 - modeFraction) * r1[modeIndex] + modeFraction * r1[modeIndex + 1];

    // Section 2 with the resonant damping, fed by a blend of section 1 and the shaped input.
    const double e = poleBlend * y1 + (1.0 - poleBlend) * u;
    const double hp2 = (e - s4 - feedback2 * s3) / divisor2;
    v = g * hp2;
    const double bp2 = softClipCubicScaled (s3 + v, clipScale, clipLimit);
    s3 = bp2 + v;
    w = g * bp2;
    const double lp2 = softClipCubicScaled (s4 + w, clipScale, clipLimit);
    s4 = lp2 + w;

    const double r2[6] = { lp2, hp2 + lp2, bp2, hp2 - lp2, hp2, 0.0 };
    const double y2 = (1.0 - modeFraction) * r2[modeIndex] + modeFraction * r2[modeIndex + 1];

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
