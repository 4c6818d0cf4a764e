/*
 * Feeds one input into sixteen parallel delay loops and mixes the differences of neighbouring
 * loops into one saturated output. updateCoefficients turns the controls into gains, a damping
 * pole and prepared read weights, which process then uses unchanged. From sample to sample a loop
 * carries its delay line, low-pass state and feedback value, and starting playback zeroes all
 * three.
 */
#include "SpringComb.h"

#include "dsp/filters/FiniteInput.h"
#include "dsp/filters/SoftClippers.h"

namespace
{
constexpr double smallestCutoff = 1.0e-9;

} // namespace

SpringComb::SpringComb()
    : exp2Table (lookup::exp2TableRef())
{
    reset();
    for (int i = 0; i < numLines; ++i)
        readWeights[i] = lines[i].prepareRead (delays[i]);
}

// Maps -1..1 onto 0.5..5.5 and truncates: -1 gives 0, 0 gives 3 and 1 gives 5.
int SpringComb::typeIndex (double ty) noexcept
{
    const int n = (int) (clampOrLow (ty, -1.0, 1.0) * 2.5 + 3.0);
    return n < 5 ? n : 5;
}

void SpringComb::reset()
{
    sampleRateChanged (sampleRate);
}

// Ignores its argument and reads the sampleRate and nyquistScale members, so these must be
// current. The pole depends on dampingScale and is invalidated; the delays don't.
void SpringComb::sampleRateChanged (double)
{
    dampingScale = 22000.0 * nyquistScale;
    glideStep = 10.0 / sampleRate;
    poleValid = false;
}

void SpringComb::playStateChanged (bool playing)
{
    if (! playing)
        return;
    for (int i = 0; i < numLines; ++i)
    {
        lines[i].clear();
        dampingState[i] = 0.0;
        feedbackValue[i] = 0.0;
    }
}

void SpringComb::updateCoefficients()
{
    const int n = typeIndex (*sliderD);
    const double targets[3] = { n < 3 ? -1.0 : 1.0, (n == 2 || n == 3) ? -1.0 : 1.0, (n >= 1 && n <= 4) ? -1.0 : 1.0 };
    for (int i = 0; i < 3; ++i)
        polarity[i] = glides[i].step (targets[i], glideStep);

    // With negative feedback a loop repeats only after two passes, so polarity -1 gets multiplier
    // 1 and +1 gets 2, which keeps the lowest nonzero resonance at the same pitch.
    delayMultiplier = 1.5 + 0.5 * polarity[0];

    const double r = clampOrLow (*resonance, 0.0, 1.0);
    feedbackGain = 8.0 * r / (7.0 * r + 1.0);
    inputLevel = 1.0 - 0.95 * r;

    const double damp = *sliderB;
    if (! poleValid || ! (damp == lastDamp))
    {
        poleValid = true;
        lastDamp = damp;
        pole = fastExp2 (lookup::exp2Lookup (exp2Table, -5.0 * clampOrLow (damp, 0.0, 1.0)) * dampingScale * minusTwoPiOverLn2);
    }

    const double tw = clampOrLow (*sliderA, 0.0, 1.0);
    inputGain = 1.0 / (0.75 * tw * tw + 0.25);

    double w = 0.5 * clampOrLow (*sliderC, 0.0, 1.0) + 0.5;
    if (channel != 0)
        w = 1.0 - w;
    oddWeight = w;
    evenWeight = 1.0 - w;

    // The delays and their read weights follow the cutoff, TWIST and the feedback polarity's glide.
    const double fc = clampOrLow (*cutoffNormalised, 0.0, 1.0);
    // A finished glide returns its target exactly, so this exact comparison holds again once the
    // polarity has settled.
    if (delaysValid && fc == lastCutoff && tw == lastTwist && delayMultiplier == lastMultiplier)
        return;
    delaysValid = true;
    lastCutoff = fc;
    lastTwist = tw;
    lastMultiplier = delayMultiplier;

    double delay = delayMultiplier / (fc > smallestCutoff ? fc : smallestCutoff) - 1.0;
    const double ratio = 1.001 + 0.15 * tw * tw;
    for (int k = 0; k < 8; ++k)
    {
        // Neighbours in the series go to k and k + 8, the two lines that process subtracts from
        // each other.
        delays[k] = delay;
        delay *= ratio;
        delays[k + 8] = delay;
        delay *= ratio;
    }
    for (int i = 0; i < numLines; ++i)
        readWeights[i] = lines[i].prepareRead (delays[i]);
}

double SpringComb::process()
{
    const double u = inputLevel * finiteOrZero (*input) * inputGain;
    const double s1 = polarity[0];

    const double p = pole, gain = feedbackGain;
    double y[numLines];
    for (int i = 0; i < numLines; ++i)
    {
        // The feedback is the previous sample's, hence the one sample taken off the delay.
        lines[i].write (s1 * feedbackValue[i] + u);
        y[i] = lines[i].readPrepared (readWeights[i]);
        dampingState[i] = (1.0 - p) * y[i] + p * dampingState[i];
        feedbackValue[i] = gain * softClipQuintic (dampingState[i]);
    }

    double d[8];
    for (int k = 0; k < 8; ++k)
        d[k] = y[k] - y[k + 8];
    const double s2 = polarity[1], s3 = polarity[2];
    const double even = d[0] + s2 * d[2] + d[4] + s3 * d[6];
    const double odd = d[1] + s2 * d[3] + d[5] + s3 * d[7];

    const double out = softClipQuintic (0.5 * (oddWeight * odd + evenWeight * even));
    *output = out;
    return out;
}
