#include "MultiLadder4.h"

#include "dsp/filters/SoftClippers.h"

#include <limits>

MultiLadder4::MultiLadder4()
{
    reset();
}

void MultiLadder4::reset()
{
    for (int i = 0; i < 4; ++i)
        S[i] = H[i] = B[i] = 0.0;
}

void MultiLadder4::updateCoefficients()
{
    const double x = *cutoff;
    const double r = *resonance;
    const double P = *sliderB;
    const double d = *sliderC;

    g = tanLookup (x);
    G = 1.0 / (1.0 + g);

    // Morph positions clamped so each pair of responses exists.
    double t = 2.0 * *sliderA;
    t = t > 0.0 ? (t < 2.0 ? t : 2.0) : 0.0;
    typeIndex = (int) t;
    typeFraction = t - typeIndex;
    double p = 3.0 * P;
    p = p > 0.0 ? (p < 3.0 ? p : 3.0) : 0.0;
    poleIndex = (int) p;
    poleFraction = p - poleIndex;

    feedback = 8.0 * r / (r + 1.0);
    inputCompensation = feedback * 0.5 + 1.0;

    const double G2 = G * G, G3 = G2 * G, G4 = G2 * G2;
    const double g2 = g * g, g3 = g2 * g, g4 = g2 * g2;
    lowpassSolve = 1.0 / (1.0 + feedback * G4 * g4);
    highpassSolve = 1.0 / (1.0 + feedback * G4);
    lowpassWeights[0] = G4 * g3;
    lowpassWeights[1] = G3 * g2;
    lowpassWeights[2] = G2 * g;
    lowpassWeights[3] = G;
    highpassWeights[0] = G4;
    highpassWeights[1] = G3;
    highpassWeights[2] = G2;
    highpassWeights[3] = G;

    clipScale = (1.0 / (6.9 * P + 0.906) - 0.094) * 36.17717 * x;
    clipLimit = clipScale > 0.0 ? 1.0 / (0.5 * clipScale) + 0.3 : std::numeric_limits<double>::infinity();

    inputDrive = 4.0 * d + 1.0;
    outputDrive = 2.0 * d + 1.0;
    outputCompensation = 1.0 + 0.75 * (-9.0 * d) / (8.0 * d + 1.0);
}

double MultiLadder4::process()
{
    const double x0 = softClipLadder (*input * inputDrive) * inputCompensation;

    // Low-pass ladder, solved for its input.
    double u = (x0 - feedback * (lowpassWeights[0] * S[0] + lowpassWeights[1] * S[1] + lowpassWeights[2] * S[2]
                                 + lowpassWeights[3] * S[3]))
               * lowpassSolve;
    double L[5];
    for (int n = 0; n < 4; ++n)
    {
        const double v = g * (u - G * (g * u + S[n]));
        const double out = softClipCubicScaled (S[n] + v, clipScale, clipLimit);
        S[n] = v + out;
        L[n] = u = out;
    }
    L[4] = 0.0;
    const double lowpassPoles = (1.0 - poleFraction) * L[poleIndex] + poleFraction * L[poleIndex + 1];

    // Band-pass: high-pass cascade of the pole-morphed low-pass, rising gains per pole.
    static constexpr double bandGains[4] = { 1.0, 1.5, 2.0, 2.4 };
    double Pb[4];
    double in = -lowpassPoles;
    for (int n = 0; n < 4; ++n)
    {
        const double hp = G * (in - B[n]);
        B[n] += 2.0 * g * hp;
        Pb[n] = bandGains[n] * hp;
        in = hp;
    }

    // High-pass ladder, solved for its input.
    in = (x0 + feedback * (highpassWeights[0] * H[0] + highpassWeights[1] * H[1] + highpassWeights[2] * H[2]
                           + highpassWeights[3] * H[3]))
         * highpassSolve;
    double Q[4];
    for (int n = 0; n < 4; ++n)
    {
        const double hp = G * (in - H[n]);
        H[n] = softClipCubicScaled (H[n] + g * hp, clipScale, clipLimit) + g * hp;
        Q[n] = in = hp;
    }

    double r[5];
    for (int n = 0; n < 4; ++n)
    {
        const double T[4] = { L[n], Pb[n], Q[n], 0.0 };
        r[n] = (1.0 - typeFraction) * T[typeIndex] + typeFraction * T[typeIndex + 1];
    }
    r[4] = 0.0;
    const double y = (1.0 - poleFraction) * r[poleIndex] + poleFraction * r[poleIndex + 1];

    const double out = softClipLadder (y * outputDrive) * outputCompensation;
    *output = out;
    return out;
}
