/*
 * Drives and clips the input, runs it through a filter core, blends the core's taps by sliderA,
 * and adds a distortion branch to an all-passed copy of that blend. The core is wired by pointer:
 * it takes coreInput and delivers into taps. updateCoefficients must run before process, which
 * uses its resonanceShape and morph position.
 */
#include "EvilFilter1.h"

#include "dsp/filters/EvilShapes.h"
#include "dsp/filters/SoftClippers.h"

EvilFilter1::EvilFilter1()
{
    core.input = &coreInput;
    core.resonanceShape = &resonanceShape;
    core.shapeConstant = &shapeConstant;
    core.lowOut = &taps[0];
    core.bandOut = &taps[1];
    core.highOut = &taps[2];
    addChild (&core);
    reset();
}

void EvilFilter1::bindCore()
{
    core.cutoff = cutoff;
    core.damage = sliderD;
}

void EvilFilter1::reset()
{
    core.reset();
    sampleRateChanged (sampleRate);
}

void EvilFilter1::sampleRateChanged (double)
{
    // The argument is ignored: the gains come from nyquistScale, which must already match the new
    // rate.
    onePole2600.setGain (tanLookup (2600.0 * nyquistScale));
    onePole5000.setGain (tanLookup (5000.0 * nyquistScale));
}

void EvilFilter1::updateCoefficients()
{
    const double r = *resonance;
    resonanceShape = r * 6.0 / (r * 5.0 + 1.0);
    core.updateCoefficients();
    evil::morphPosition (*sliderA, 2.0, typeIndex, typeFraction);
}

double EvilFilter1::process()
{
    const double drv = *sliderC;
    coreInput = softClipRational ((drv + 1.0) * *input) * (-0.75 * resonanceShape + 1.0);
    core.process();

    taps[3] = taps[2];
    const double y = evil::morph (taps, typeIndex, typeFraction);
    taps[3] = y;

    // K grows from 1 at drv 0 to about 64 at drv 1; dividing by it after the clipper adds
    // saturation without the matching level.
    const double K = (7.93725393319 * drv) * (7.93725393319 * drv) + 1.0;
    const double b = onePole2600.lowpass (branchStates[1], onePole2600.lowpass (branchStates[0], taps[1] + y));
    const double e = drv * drv * drv * softClipRational (K * b) / K;
    const double h = onePole5000.lowpass (lowpassStates[1], onePole5000.lowpass (lowpassStates[0], e));
    const double p = onePole2600.allpass (allpassStates[1], onePole2600.allpass (allpassStates[0], y));
    return 1.5 * softClipRational ((-0.5 * drv + 1.0) * p + 20.0 * h);
}
