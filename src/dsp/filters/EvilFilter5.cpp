/*
 * Boosts the lows, drives and filters the input, passes it through a noise-controlled dead zone
 * into the core, then filters again and mixes in two clipped branches. process draws the slow
 * noise ln1 and ln2; the next updateCoefficients applies them to cutoff and resonance, while the
 * dead zone uses ln2 at once. The modulated cutoff drives the core and modulatedPole alike.
 */
#include "EvilFilter5.h"

#include "dsp/filters/EvilShapes.h"
#include "dsp/filters/SoftClippers.h"

#include <algorithm>

EvilFilter5::EvilFilter5()
{
    core.input = &coreInput;
    core.cutoff = &modulatedCutoff;
    core.resonanceShape = &resonanceShape;
    core.lowOut = &taps[0];
    core.bandOut = &taps[1];
    core.highOut = &taps[2];
    addChild (&core);
    reset();
}

void EvilFilter5::bindCore() {}

void EvilFilter5::reset()
{
    // Fixed seeds make the noise sequence repeat after each reset.
    seed1 = 297263;
    seed2 = 453241;
    noiseStates[0] = noiseStates[1] = 0.0;
    lowStates[0] = lowStates[1] = 0.0;
    for (auto& s : highStates)
        s = 0.0;
    for (auto& s : modStates)
        s = 0.0;
    core.reset();
    sampleRateChanged (sampleRate);
}

void EvilFilter5::sampleRateChanged (double)
{
    onePole120.setGain (tanLookup (120.0 * nyquistScale));
    onePole6000.setGain (tanLookup (6000.0 * nyquistScale));
    noisePoles[0].setGain (tanLookup (6.289999961853027 * nyquistScale));
    noisePoles[1].setGain (tanLookup (2.2300000190734863 * nyquistScale));
}

void EvilFilter5::updateCoefficients()
{
    const double dmg = *sliderD;
    const double m = evil::cutoffMultiplier (20.0 * (-ln1 * dmg));
    modulatedCutoff = std::min (0.9999, m * *cutoff);

    const double r = *resonance;
    resonanceShape = r * 4.0 / (r * 3.0 + 1.0);
    // Noise can push resonance past its static maximum of 1. With r = 0.5 the base is 0.8; ln2 =
    // 0.01 at dmg 1 adds 0.2.
    resonanceShape = std::clamp (ln2 * 20.0 * dmg + resonanceShape, 0.0, 1.2);

    core.updateCoefficients();
    modulatedPole.setGain (tanLookup (modulatedCutoff));
    evil::morphPosition (*sliderA, 2.0, typeIndex, typeFraction);
}

double EvilFilter5::process()
{
    const double in = *input;
    const double drv = *sliderC;
    const double dmg = *sliderD;

    const double w1 = evil::nextNoise (seed1);
    const double w2 = evil::nextNoise (seed2);
    // Both poles share noiseStates, so a sign change of dmg alters the speed without restarting
    // the noise.
    const auto& noisePole = noisePoles[dmg < 0.0 ? 1 : 0];
    ln1 = noisePole.lowpass (noiseStates[0], w1);
    ln2 = noisePole.lowpass (noiseStates[1], w2);

    // Low-frequency boost, then a cubic shaper.
    const double l = onePole120.lowpass (lowStates[0], in);
    const double b = onePole120.lowpass (lowStates[1], 0.25 * softClipCubic (6.0 * l));
    const double x = evil::clampTo ((4.0 * drv + 1.0) * (in + b), 2.25);
    const double pre = x - 0.065843625 * x * x * x;

    const auto p1 = modulatedPole.step (modStates[0], pre);
    const double b1 = modulatedPole.highpass (modStates[1], p1.lowpass);
    const double shaped[4] = { p1.lowpass, b1, p1.highpass, p1.highpass };
    const double mm = evil::morph (shaped, typeIndex, typeFraction);

    // Dead zone (A > 0) or expansion (A < 0) whose width follows the noise.
    const double A = dmg * -85.0 * ln2;
    const double M = (A + 1.0) * mm;
    // For A = 0.1, an mm of 0.05 gives M = 0.055 and output 0, while mm = 1 gives M = 1.1 and
    // output 1, so full scale is preserved. For A = -0.1, mm = 0.5 gives 0.55.
    const double dz = std::max (0.0, M - A) + std::min (0.0, M + A);
    coreInput = (-0.5 * resonanceShape + 1.0) * dz;

    core.process();
    taps[3] = taps[2];
    const double y = evil::morph (taps, typeIndex, typeFraction);

    const auto pa = modulatedPole.step (modStates[2], y);
    const double hb = modulatedPole.highpass (modStates[3], pa.highpass);
    // Continuing from the first pole's low-pass gives low-low and low-high; the latter also feeds
    // the second clipper.
    const auto pc = modulatedPole.step (modStates[4], pa.lowpass);
    const double post[4] = { pc.lowpass, pc.highpass, hb, hb };
    const double z = evil::morph (post, typeIndex, typeFraction);

    const double K = 32.0 * drv * drv + 1.0;
    const double e1 = softClipRational (K * onePole6000.lowpass (highStates[0], taps[1]));
    const double e2 = softClipCubic (onePole6000.lowpass (highStates[1], K * pc.highpass));
    const double f = onePole6000.lowpass (highStates[2], (0.3 * e1 + 0.3 * e2) * drv);
    // At drv 1 the direct path is gone and the clipped branches remain.
    return softClipQuintic ((1.0 - drv) * z + f);
}
