/*
 * Clips the input, filters it with the same low/band/high blend that is later applied to the
 * core's taps, and runs the core on the result. The blended taps then split into a two-stage
 * clipped branch and an all-passed dry path, summed in a final clipper. The core exchanges
 * coreInput, taps and diff by pointer, so those members hold the current sample's values only
 * after core.process.
 */
#include "EvilFilter2.h"

#include "dsp/filters/EvilShapes.h"
#include "dsp/filters/SoftClippers.h"

#include <algorithm>

EvilFilter2::EvilFilter2()
{
    core.input = &coreInput;
    core.resonanceShape = &resonanceShape;
    core.shapeConstant = &shapeConstant;
    core.lowOut = &taps[0];
    core.bandOut = &taps[1];
    core.highOut = &taps[2];
    core.diffOut = &diff;
    addChild (&core);
    reset();
}

void EvilFilter2::bindCore()
{
    core.cutoff = cutoff;
    core.damage = sliderD;
}

void EvilFilter2::reset()
{
    core.reset();
    sampleRateChanged (sampleRate);
}

void EvilFilter2::sampleRateChanged (double)
{
    normalised7500 = 7500.0 * nyquistScale;
    onePole6000.setGain (tanLookup (6000.0 * nyquistScale));
}

void EvilFilter2::updateCoefficients()
{
    const double fc = *cutoff;
    cutoffPole.setGain (tanLookup (fc));
    const double r = *resonance;
    resonanceShape = r * 9.0 / (r * 8.0 + 1.0);
    core.updateCoefficients();
    evil::morphPosition (*sliderA, 2.0, typeIndex, typeFraction);
    postPole.setGain (tanLookup (std::min (normalised7500, 3.0 * fc)));
}

double EvilFilter2::process()
{
    const double drv = *sliderC;
    const double dmg = *sliderD;

    double x = evil::clampTo (*input, 3.0);
    // The curve peaks at about x = 3, giving 1.5, so the clamp before it keeps louder input from
    // folding back down.
    x = x / (x * x * 0.111111115 + 1.0);
    const double pre = (-0.75 * resonanceShape + 1.0) * x;

    const auto p1 = cutoffPole.step (preStates[0], pre);
    const double b1 = cutoffPole.highpass (preStates[1], p1.lowpass);
    const double shaped[4] = { p1.lowpass, b1, p1.highpass, p1.highpass };
    coreInput = evil::morph (shaped, typeIndex, typeFraction);

    core.process();
    taps[3] = taps[2];
    const double y = evil::morph (taps, typeIndex, typeFraction);

    const double u = diff * dmg * 4.0;
    // z peaks at 1 when u is 1 and shrinks beyond, so damage shifts y by at most 0.06.
    const double z = 2.0 * u / (u * u + 1.0);
    const double yd = 0.06 * z + y;

    const double K = drv * drv * 7.0 + 1.0;
    const double a = onePole6000.lowpass (lowpassStates[0], 0.5 * yd + taps[1]);
    double t = evil::clampTo (a * K, 2.25);
    // At the clamp the cubic gives 2.25 - 0.75 = 1.5 with zero slope, so it meets the flat part
    // without a corner.
    t = t - 0.065843625 * t * t * t;
    const double b = postPole.lowpass (postState, t);
    double t2 = evil::clampTo (b * K, 2.25);
    t2 = (t2 - 0.065843625 * t2 * t2 * t2) / K;
    const double w = onePole6000.lowpass (lowpassStates[1], drv * drv * t2 * 1.5);

    const double p = onePole6000.allpass (allpassStates[1], onePole6000.allpass (allpassStates[0], yd));
    return softClipCubic ((1.0 - 0.5 * drv) * p + w);
}
