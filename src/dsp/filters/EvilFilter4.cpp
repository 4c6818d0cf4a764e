#include "EvilFilter4.h"

#include "dsp/filters/EvilShapes.h"
#include "dsp/filters/SoftClippers.h"

#include <algorithm>

EvilFilter4::EvilFilter4()
{
    core.input = &coreInput;
    core.cutoff = &modulatedCutoff;
    core.resonanceShape = &resonanceShape;
    core.shapeConstant = &shapeConstant;
    core.lowOut = &taps[0];
    core.bandOut = &taps[1];
    core.highOut = &taps[2];
    addChild (&core);
    reset();
}

void EvilFilter4::bindCore() {}

void EvilFilter4::reset()
{
    core.reset();
    sampleRateChanged (sampleRate);
    prevSum = 0.0;
    toggle = -1.0;
    dividerState = 0.0;
}

void EvilFilter4::sampleRateChanged (double)
{
    onePole1000.setGain (tanLookup (1000.0 * nyquistScale));
}

void EvilFilter4::updateCoefficients()
{
    const double a = octave * *sliderD;
    const double m = evil::cutoffMultiplier (-0.5 * a);
    const double fc = *cutoff;
    modulatedCutoff = std::min (0.999, m * fc);
    cutoffPole.setGain (tanLookup (fc));
    const double r = *resonance;
    resonanceShape = r * 9.0 / (r * 8.0 + 1.0);
    core.updateCoefficients();
    evil::morphPosition (*sliderA, 2.0, typeIndex, typeFraction);
}

double EvilFilter4::process()
{
    const double in = *input;
    const double drv = *sliderC;
    const double dmg = *sliderD;

    // Divider: toggles on every rising zero crossing of both channels' sum.
    const double x0 = std::min (0.0, dmg) * zPrev + in;
    const double sum = x0 + *partner;
    const double b = dmg < 0.0 ? 0.0 : (sum > 0.0 ? -1.0 : 1.0);
    if (prevSum <= 0.0 && sum > 0.0)
        toggle = -toggle;
    prevSum = sum;
    octave = onePole1000.lowpass (dividerState, toggle + b);

    const double t = evil::clampTo (in, 2.25);
    const double x1 = (1.0 - 0.75 * resonanceShape) * (t - 0.065843625 * t * t * t);

    const auto p1 = cutoffPole.step (preStates[0], x1);
    const double hh = cutoffPole.highpass (preStates[1], p1.highpass);
    const auto p2 = cutoffPole.step (preStates[2], p1.lowpass);
    const double shaped[4] = { p2.lowpass, p2.highpass, hh, hh };
    coreInput = evil::morph (shaped, typeIndex, typeFraction);

    core.process();
    taps[3] = taps[2];
    const double y = evil::morph (taps, typeIndex, typeFraction);

    const double K = 48.0 * drv * drv + 1.0;
    double w1 = evil::clampTo ((p2.highpass - taps[1]) * K, 1.875);
    const double w1sq = w1 * w1;
    w1 = w1 - 0.01618173 * (w1sq * w1sq) * w1;
    const double o = onePole1000.lowpass (bandState, 2.0 * taps[1]);
    const double w2 = 0.6 * softClipRational (K * o) + 0.4 * w1;
    const double l = drv * onePole1000.lowpass (mixState, w2);

    const double p = onePole1000.allpass (allpassStates[1], onePole1000.allpass (allpassStates[0], y));
    const double v = (1.0 - 0.5 * drv) * p + 2.0 * l;

    const auto q1 = cutoffPole.step (postStates[0], v);
    const double bq = cutoffPole.highpass (postStates[1], q1.lowpass);
    const double post[4] = { q1.lowpass, bq, q1.highpass, q1.highpass };
    const double z = evil::morph (post, typeIndex, typeFraction);
    zPrev = z;
    return softClipCubic (z);
}
