/*
 * Sends the clipped input through two parallel six-stage chains, blends results of their last
 * stages by sliderA, then low-passes, quantises and folds the blend. Stages are linked by pointers
 * into returnsA and returnsB. sampleRateChanged must precede updateCoefficients, which scales the
 * drive pole by normalised22000.
 */
#include "EvilFilter6.h"

#include "dsp/filters/EvilShapes.h"
#include "dsp/filters/SoftClippers.h"

#include <algorithm>
#include <cmath>

EvilFilter6::EvilFilter6()
    : exp2Table (lookup::exp2TableRef())
{
    for (int n = 0; n < 6; ++n)
    {
        auto& a = chainA[(size_t) n];
        auto& b = chainB[(size_t) n];
        // Each later stage reads its predecessor's return, so process must run them in ascending
        // order to stay within one sample. The first four have zero resonance; the last two share
        // shape.
        a.input = n == 0 ? &chainInput : &returnsA[n - 1];
        b.input = n == 0 ? &chainInput : &returnsB[n - 1];
        a.output = &outputsA[n];
        b.output = &outputsB[n];
        a.resonance = b.resonance = n < 4 ? &zeroResonance : &shape;
        addChild (&a);
        addChild (&b);
    }
    reset();
}

void EvilFilter6::bindCore()
{
    for (int n = 0; n < 6; ++n)
        chainA[(size_t) n].cutoff = chainB[(size_t) n].cutoff = cutoff;
}

void EvilFilter6::reset()
{
    for (int n = 0; n < 6; ++n)
    {
        chainA[(size_t) n].reset();
        chainB[(size_t) n].reset();
    }
}

void EvilFilter6::sampleRateChanged (double)
{
    normalised22000 = 22000.0 * nyquistScale;
    noisePole.setGain (tanLookup (5.0 * nyquistScale));
}

void EvilFilter6::updateCoefficients()
{
    const double r = *resonance;
    shape = r * 3.0 / (r * 2.0 + 1.0);
    for (int n = 0; n < 6; ++n)
    {
        chainA[(size_t) n].updateCoefficients();
        chainB[(size_t) n].updateCoefficients();
    }

    const double drv = *sliderC;
    // Drive lowers the output level to offset the folder's gain: at drv 1 the base-2 exponent is
    // -1.5, about 0.354.
    gain = lookup::exp2Lookup (exp2Table, std::min (-1.5 * drv, 10.0));
    drivePole.setGain (tanLookup (lookup::exp2Lookup (exp2Table, std::min (-2.5 * drv, 10.0)) * normalised22000));
    evil::morphPosition (*sliderA, 3.0, typeIndex, typeFraction);
}

double EvilFilter6::process()
{
    const double drv = *sliderC;
    const double dmg = *sliderD;

    nz = noisePole.lowpass (noiseState, evil::nextNoise (noiseSeed));
    chainInput = softClipRational (0.5 * *input);
    for (int n = 0; n < 6; ++n)
    {
        returnsA[n] = chainA[(size_t) n].process();
        returnsB[n] = chainB[(size_t) n].process();
    }

    const double v[5] = { returnsA[5], 2.0 * outputsA[5], 2.0 * outputsB[5], returnsB[5], returnsB[5] };
    const double y = softClipRational (evil::morph (v, typeIndex, typeFraction));
    const double l = drivePole.lowpass (driveStates[1], drivePole.lowpass (driveStates[0], y));

    // Quantiser: coarser steps with |DAMAGE|, softened (positive) or sharpened (negative).
    const double a = std::abs (dmg);
    const double U = (2.0 - a) * a;
    const double Kq = dmg > 0.0 ? 90.0 : 80.0;
    // Steps per unit: 100 at dmg 0, 49.375 at 0.5. Noise enters only above 0.9.
    double S = std::max (0.0, a - 0.9) * 3000.0 * nz + (100.0 - Kq * U * U);
    S = std::max (S, 1.0); // rare noise values could otherwise take S to 0 or below
    const double half = 1.0 / (S + S);
    // Rounds to the nearest step: S = 10 and l = 0.23 give W = 0.2 and P = 0.6.
    const double W = std::floor ((l + half) * S) / S;
    const double P = (l - W) * S * 2.0;
    const double Up = 0.95 * U;
    // At dmg 0, X equals P and l is restored. The 0.95 in Up keeps the denominators above zero.
    const double X = dmg > 0.0 ? (1.0 - Up) * P / (1.0 - Up * std::abs (P)) : std::clamp (P / (1.0 - Up), -1.0, 1.0);
    const double Y0 = X * half + W;

    // Folder: period-2 sine approximation of the driven value.
    const double Yd = (31.0 * drv * drv + 1.0) * Y0 * 0.5;
    const double ay = std::abs (Yd);
    // Wraps to -1..1: ay = 1.5 gives z = -0.5 and s = -1. The sign is restored at the end.
    const double z = ay - 2.0 * std::trunc (ay * 0.5 + 0.5);
    const double p = 4.0 * z * (1.0 - std::abs (z));
    const double s = p + 0.224008178776 * p * (std::abs (p) - 1.0);
    return (Yd >= 0.0 ? s : -s) * gain;
}
