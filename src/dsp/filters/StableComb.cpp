/*
 * Runs a saturated comb whose loop passes through a delay line, a one-pole low-pass and a partial
 * low cut, and mixes its output from the loop input and taps at half and full delay. The
 * full-delay tap is also published in exported, through which two instances can feed each other.
 * updateCoefficients recomputes only when a control or the damping scale changes.
 */
#include "StableComb.h"

#include "dsp/filters/CombCompensationTable.h"
#include "dsp/filters/DelayLineSet.h"
#include "dsp/filters/FiniteInput.h"
#include "dsp/filters/SoftClippers.h"

namespace
{
constexpr double smallestCutoff = 1.0e-9; // below this the delay is the line's maximum anyway

} // namespace

StableComb::StableComb()
    : exp2Table (lookup::exp2TableRef())
{
    CombCompensationTable::get();
    reset();
}

void StableComb::reset()
{
    sampleRateChanged (sampleRate);
}

void StableComb::sampleRateChanged (double)
{
    dampingScale = 20000.0 * nyquistScale;
}

void StableComb::setDelayPool (DelayMemoryPool* newPool)
{
    pool = newPool;
    line.setPool (newPool);
}

void StableComb::allocateDelayLines (int factor, double newSampleRate)
{
    delaylineset::allocate (&line, 1, DelayLine::lengthFor (factor, newSampleRate, 4.0), pool);
}

void StableComb::clearDelayLines()
{
    delaylineset::takeMemory (&line, 1, pool);
    fb = y = s = exported = 0.0;
}

void StableComb::playStateChanged (bool playing)
{
    if (playing)
        clearDelayLines();
}

void StableComb::updateCoefficients()
{
    if (! coefficientInputs.changed ({ *resonance, *cutoffNormalised, *sliderA, *sliderB, *sliderC, dampingScale }))
        return;
    const double r = *resonance > 0.0 ? *resonance : 0.0;
    feedbackGain = 4.0 * r / (3.0 * r + 1.0);
    halfFeedbackGain = 0.5 * feedbackGain;

    pole = fastExp2 (lookup::exp2Lookup (exp2Table, -5.0 * clampOrLow (*sliderB, 0.0, 1.0)) * dampingScale * minusTwoPiOverLn2);
    oneMinusPole = 1.0 - pole;

    const double fc = clampOrLow (*cutoffNormalised, 0.0, 1.0);
    const double compensation = CombCompensationTable::get().lookup (pole, fc);
    const double d = 2.0 / (fc > smallestCutoff ? fc : smallestCutoff) - 1.0 - compensation;
    // At high cutoffs the compensation can exceed what is left: fc = 1 leaves only 1 sample before
    // it is subtracted.
    loopDelay = d > 0.0 ? d : 0.0;

    g = tanLookup (fc / 8.0);
    inverseG1 = 1.0 / (1.0 + g);

    type = clampOrLow (*sliderA, 0.0, 1.0);
    cross = clampOrLow (*sliderC, 0.0, 1.0);
    // With q, u and v within +-1 the corner settings peak at 1: cross 0 and type 1 give 0.25 * (q
    // + v - 2u).
    outputScale = (1.0 - 0.5 * (1.0 - cross)) / lookup::exp2Lookup (exp2Table, type);
}

double StableComb::process()
{
    const double q = softClipQuintic (finiteOrZero (*input) + feedbackGain * fb);
    line.write (q);
    // The line's maximum is compared too, because the weights come from delays clamped to it.
    if (! (loopDelay == heldDelay && line.getMaxDelay() == heldMaxDelay))
    {
        heldDelay = loopDelay;
        heldMaxDelay = line.getMaxDelay();
        halfWeights = delayread::weightsFor (delayread::clampDelay (0.5 * loopDelay, heldMaxDelay), 1.0 / 6.0);
        fullWeights = delayread::weightsFor (delayread::clampDelay (loopDelay, heldMaxDelay), 1.0 / 6.0);
    }
    const double u = line.readWeightsAhead (halfWeights);
    const double v = line.readWeightsAhead (fullWeights);
    // Must precede the read of *partner: by default that points here, so m equals v whatever cross
    // is.
    exported = v;

    const double m = (1.0 - cross) * v + cross * *partner;
    y = oneMinusPole * m + pole * y;
    const double a = g * (y - s) * inverseG1;
    const double lp = s + a;
    s = lp + a;
    // At DC lp equals y, so the loop gain there is G (1 - G / 2), 0.5 at G = 1, and an offset
    // can't build up.
    fb = y - halfFeedbackGain * lp;

    const double w = type * u;
    const double out = outputScale * ((q - w) * (1.0 - cross) + (v - w));
    *output = out;
    return out;
}
