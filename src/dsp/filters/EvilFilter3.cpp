/*
 * Clips the driven input, filters it at the cutoff and feeds the sliderA blend to the core, whose
 * taps are blended the same way. A second path high-passes, clips and low-passes the taps twice
 * over, and drive fades it in against the direct signal. The core reads coreInput and lowpass1 by
 * pointer, so process must fill both first.
 */
#include "EvilFilter3.h"

#include "dsp/filters/EvilShapes.h"
#include "dsp/filters/SoftClippers.h"

EvilFilter3::EvilFilter3()
{
    core.input = &coreInput;
    core.resonanceShape = &resonanceShape;
    core.lowOut = &taps[0];
    core.bandOut = &taps[1];
    core.highOut = &taps[2];
    core.modSource = &lowpass1;
    addChild (&core);
    reset();
}

void EvilFilter3::bindCore()
{
    core.cutoff = cutoff;
    core.damage = sliderD;
}

void EvilFilter3::reset()
{
    core.reset();
    sampleRateChanged (sampleRate);
}

void EvilFilter3::sampleRateChanged (double)
{
    onePole5000.setGain (tanLookup (5000.0 * nyquistScale));
}

void EvilFilter3::updateCoefficients()
{
    const double r = *resonance;
    // Maps 0, 0.5 and 1 to 0, about 0.667 and 1, rising fastest at low settings.
    resonanceShape = r * 2.0 / (r + 1.0);
    core.updateCoefficients();
    evil::morphPosition (*sliderA, 2.0, typeIndex, typeFraction);
    cutoffPole.setGain (tanLookup (*cutoff));
    lowCutPole.setGain (tanLookup (0.4412286 * *cutoff));
}

double EvilFilter3::process()
{
    const double drv = *sliderC;
    const double pre = softClipQuintic ((drv + 1.0) * *input);

    const auto p1 = cutoffPole.step (preStates[0], pre);
    lowpass1 = p1.lowpass;
    const double b1 = cutoffPole.highpass (preStates[1], p1.lowpass);
    const double shaped[4] = { p1.lowpass, b1, p1.highpass, p1.highpass };
    coreInput = evil::morph (shaped, typeIndex, typeFraction);

    core.process();
    taps[3] = taps[2];
    const double y = evil::morph (taps, typeIndex, typeFraction);

    const double a = lowCutPole.highpass (highpassStates[0], 0.5 * y + taps[1]);
    const double b = onePole5000.lowpass (lowpassStates[0], softClipRational (a * (64.0 * drv * drv + 1.0)));
    // The second gain is 1 at drv 0, 2.2 at 0.5 and 2.6 at 1.
    const double w = softClipCubic (b * ((1.0 - 0.8 * drv) * (8.0 * drv * drv) + 1.0));
    const double d = lowCutPole.highpass (highpassStates[1], w);
    const double e = onePole5000.lowpass (lowpassStates[1], d);
    // At drv 1 the mix is 0.2 y + 0.4 e; at drv 0 it is y alone.
    return softClipQuintic ((1.0 - 0.8 * drv) * y + 0.4 * drv * e);
}
