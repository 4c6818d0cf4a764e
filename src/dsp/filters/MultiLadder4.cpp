/*
 * Computes a low-pass ladder, a band-pass chain and a high-pass ladder for each sample and morphs
 * between them by type and by pole count. updateCoefficients prepares the gains, clip settings and
 * feedback solutions when a control changes. tick clips the input, steps the low-pass ladder,
 * feeds its pole blend to the band-pass chain, steps the high-pass ladder, then blends and clips
 * the output. S, B and H carry the state of the three parts between samples.
 */
#include "MultiLadder4.h"

#include "dsp/filters/SoftClippers.h"

#include <limits>

MultiLadder4::MultiLadder4()
{
    reset();
}

// Clears the integrator states only; coefficients and their change cache stay valid.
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
    if (! coefficientInputs.changed ({ x, r, P, d, *sliderA }))
        return;

    g = tanLookup (x);
    G = 1.0 / (1.0 + g);
    gG = g * G;

    // Morph positions clamped so each pair of responses exists.
    double t = 2.0 * *sliderA;
    t = t > 0.0 ? (t < 2.0 ? t : 2.0) : 0.0;
    // Slider A at 0.75 gives t = 1.5, halfway between band-pass and high-pass. Slider B at 0.5
    // gives p = 1.5, halfway between the second and third pole taps.
    typeIndex = (int) t;
    typeFraction = t - typeIndex;
    double p = 3.0 * P;
    p = p > 0.0 ? (p < 3.0 ? p : 3.0) : 0.0;
    poleIndex = (int) p;
    poleFraction = p - poleIndex;

    // Resonance 1 gives a feedback of 4 and an input gain of 3, which offsets the level lost to
    // the feedback.
    feedback = 8.0 * r / (r + 1.0);
    inputCompensation = feedback * 0.5 + 1.0;

    const double G2 = G * G, G3 = G2 * G, G4 = G2 * G2;
    const double g2 = g * g, g3 = g2 * g, g4 = g2 * g2;
    // Closed-form solution of the feedback loop, so no sample of delay is needed. One unclipped
    // stage yields gG * u + G * S, and chaining four gives the weights below and the G4 * g4 loop
    // term.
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

    // The scale follows the cutoff and shrinks with more poles: about 36.5 * x at P = 0 and 1.23 *
    // x at P = 1.
    clipScale = (1.0 / (6.9 * P + 0.906) - 0.094) * 36.17717 * x;
    // A zero scale would divide by zero, so the limit becomes infinite.
    clipLimit = clipScale > 0.0 ? 1.0 / (0.5 * clipScale) + 0.3 : std::numeric_limits<double>::infinity();

    inputDrive = 4.0 * d + 1.0;
    outputDrive = 2.0 * d + 1.0;
    outputCompensation = 1.0 + 0.75 * (-9.0 * d) / (8.0 * d + 1.0);
}

template <typename Channels>
void MultiLadder4::tick (const Channels& c) noexcept
{
    using V = typename Channels::Value;
    using M = MultiLadder4;
    const V g = c.get (&M::g), G = c.get (&M::G);
    const V clipScale = c.get (&M::clipScale), clipLimit = c.get (&M::clipLimit);
    const V feedback = c.get (&M::feedback);
    const V x0 = softClipLadder (c.input() * c.get (&M::inputDrive)) * c.get (&M::inputCompensation);

    // Low-pass ladder, solved for its input.
    V S[4];
    for (int n = 0; n < 4; ++n)
        S[n] = c.get (&M::S, n);
    V u = (x0 - feedback * (c.get (&M::lowpassWeights, 0) * S[0] + c.get (&M::lowpassWeights, 1) * S[1]
                            + c.get (&M::lowpassWeights, 2) * S[2] + c.get (&M::lowpassWeights, 3) * S[3]))
          * c.get (&M::lowpassSolve);
    V L[5];
    const V gG = c.get (&M::gG);
    for (int n = 0; n < 4; ++n)
    {
        const V v = gG * (u - S[n]);
        const V out = softClipCubicScaled (S[n] + v, clipScale, clipLimit);
        // Without clipping this is S + 2v, the trapezoidal integrator update. Clipping out limits
        // both the stored state and the next stage's input.
        c.set (&M::S, n, v + out);
        L[n] = u = out;
    }
    // Padding for poleIndex 3, whose blend also reads entry 4.
    L[4] = V {};
    const V poleFraction = c.get (&M::poleFraction);
    const V lowpassPoles = c.byIndex (&M::poleIndex, [&] (int i) { return (1.0 - poleFraction) * L[i] + poleFraction * L[i + 1]; });

    // Band-pass: high-pass cascade of the pole-morphed low-pass, rising gains per pole.
    static constexpr double bandGains[4] = { 1.0, 1.5, 2.0, 2.4 };
    V Pb[4];
    V in = -lowpassPoles;
    for (int n = 0; n < 4; ++n)
    {
        const V hp = G * (in - c.get (&M::B, n));
        c.set (&M::B, n, c.get (&M::B, n) + 2.0 * g * hp);
        // The rising gain applies to the tap only; the next stage receives the plain hp.
        Pb[n] = bandGains[n] * hp;
        in = hp;
    }

    // High-pass ladder, solved for its input.
    V H[4];
    for (int n = 0; n < 4; ++n)
        H[n] = c.get (&M::H, n);
    in = (x0 + feedback * (c.get (&M::highpassWeights, 0) * H[0] + c.get (&M::highpassWeights, 1) * H[1]
                           + c.get (&M::highpassWeights, 2) * H[2] + c.get (&M::highpassWeights, 3) * H[3]))
         * c.get (&M::highpassSolve);
    V Q[4];
    for (int n = 0; n < 4; ++n)
    {
        const V hp = G * (in - H[n]);
        c.set (&M::H, n, softClipCubicScaled (H[n] + g * hp, clipScale, clipLimit) + g * hp);
        Q[n] = in = hp;
    }

    const V typeFraction = c.get (&M::typeFraction);
    const V y = c.byIndex (&M::typeIndex,
                           [&] (int type)
                           {
                               V r[5];
                               for (int n = 0; n < 4; ++n)
                               {
                                   // The zero fourth entry serves type 2, as r[4] serves poleIndex
                                   // 3.
                                   const V T[4] = { L[n], Pb[n], Q[n], V {} };
                                   r[n] = (1.0 - typeFraction) * T[type] + typeFraction * T[type + 1];
                               }
                               r[4] = V {};
                               return c.byIndex (&M::poleIndex, [&] (int i)
                                                 { return (1.0 - poleFraction) * r[i] + poleFraction * r[i + 1]; });
                           });

    c.output (softClipLadder (y * c.get (&M::outputDrive)) * c.get (&M::outputCompensation));
}

// tick is defined in this source file, so the one-channel and two-channel forms are instantiated
// here for callers elsewhere to link against.
template void MultiLadder4::tick (const lanes::OneChannel<MultiLadder4>&) noexcept;
template void MultiLadder4::tick (const lanes::TwoChannels<MultiLadder4>&) noexcept;
