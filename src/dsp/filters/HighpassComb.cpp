/*
 * Runs each sample through a chain of half-difference combs and feeds the last comb's damped
 * output back into the soft-clipped input. updateCoefficients turns the controls into comb delay,
 * loop gain, damping pole and output position; process uses them, sharing one set of read taps
 * while the lines move together.
 */
#include "HighpassComb.h"

#include "dsp/filters/CombCompensationTable.h"
#include "dsp/filters/DelayLineSet.h"
#include "dsp/filters/FiniteInput.h"
#include "dsp/filters/SoftClippers.h"

namespace
{
constexpr double smallestCutoff = 1.0e-9;

/** The outputs of combs 0, 1 and 3 are the first three taps of the output blend. */
inline void keepTap (double* taps, int n, double v) noexcept
{
    if (n == 0)
        taps[0] = v;
    else if (n == 1)
        taps[1] = v;
    else if (n == 3)
        taps[2] = v;
}
} // namespace

HighpassComb::HighpassComb()
    : exp2Table (lookup::exp2TableRef())
{
    CombCompensationTable::get();
    reset();
}

void HighpassComb::reset()
{
    sampleRateChanged (sampleRate);
}

void HighpassComb::sampleRateChanged (double)
{
    // One of the coefficient inputs, so a new rate makes the next updateCoefficients recompute
    // everything.
    dampingScale = 22000.0 * nyquistScale;
}

void HighpassComb::setDelayPool (DelayMemoryPool* newPool)
{
    pool = newPool;
    for (auto& l : lines)
        l.setPool (newPool);
}

void HighpassComb::allocateDelayLines (int factor, double newSampleRate)
{
    delaylineset::allocate (lines, numCombs, DelayLine::lengthFor (factor, newSampleRate, 2.0), pool);
}

void HighpassComb::clearDelayLines()
{
    delaylineset::takeMemory (lines, numCombs, pool);
}

void HighpassComb::playStateChanged (bool playing)
{
    if (! playing)
        return;
    clearDelayLines();
    dampingState = 0.0;
    feedback = 0.0;
}

void HighpassComb::updateCoefficients()
{
    if (! coefficientInputs.changed ({ *resonance, *cutoffNormalised, *sliderA, *sliderB, dampingScale }))
        return;
    const double r = *resonance > 0.0 ? *resonance : 0.0;
    // Bends the loop gain towards 1.5: resonance 0.5 gives 1.5 / 2 = 0.75, and 1 gives 1.
    k = 3.0 * r / (2.0 * r + 1.0);

    damping = fastExp2 (lookup::exp2Lookup (exp2Table, -5.0 * clampOrLow (*sliderB, 0.0, 1.0)) * dampingScale * minusTwoPiOverLn2);
    oneMinusDamping = 1.0 - damping;

    const double fc = clampOrLow (*cutoffNormalised, 0.0, 1.0);
    const double compensation = CombCompensationTable::get().lookup (damping, fc);
    // With the cutoff as a fraction of Nyquist, half a period is 1 / fc samples: 0.01 gives 100,
    // less 0.25 and a quarter of the table's correction. The floor keeps the division finite at
    // cutoff 0.
    const double d = 1.0 / (fc > smallestCutoff ? fc : smallestCutoff) - 0.25 - 0.25 * compensation;
    combDelay = d > 0.0 ? d : 0.0;

    // Slider 0.5 gives 1.5, so index 1 and fraction 0.5: an even blend of the outputs after two
    // and four combs.
    const double position = 3.0 * clampOrLow (*sliderA, 0.0, 1.0);
    outputIndex = (int) position;
    fraction = position - outputIndex;
}

double HighpassComb::process()
{
    const double x = softClipQuintic (finiteOrZero (*input) + feedback);

    double taps[5];
    // Lines written in step share one set of tap positions.
    const int index = lines[0].getWriteIndex();
    const int length = lines[0].getLength();
    bool inStep = true;
    for (const auto& l : lines)
        inStep = inStep && l.isSteady() && l.getWriteIndex() == index && l.getLength() == length;
    if (inStep)
    {
        const int next = index + 1 >= length ? 0 : index + 1;
        // The initial NaN compares unequal, so the first pass computes the weights.
        if (! (combDelay == heldDelay && lines[0].getMaxDelay() == heldMaxDelay))
        {
            heldDelay = combDelay;
            heldMaxDelay = lines[0].getMaxDelay();
            heldWeights = delayread::weightsFor (delayread::clampDelay (combDelay, heldMaxDelay), 1.0 / 6.0);
        }
        const auto t = delayread::tapsAt (heldWeights, next, length);
        double v = x;
        for (int n = 0; n < numCombs; ++n)
        {
            lines[n].writeSteady (index, next, v);
            const double* b = lines[n].getBuffer();
            // At the cutoff the delayed sine is roughly inverted, so the difference doubles it and
            // the 0.5 restores its level; a constant input cancels to 0.
            v = (v - (t.w0 * b[t.i0] + t.w1 * b[t.i1] + t.w2 * b[t.i2] + t.w3 * b[t.i3])) * 0.5;
            keepTap (taps, n, v);
        }
        // Filled twice because slider 1 gives index 3, and the blend then reads taps[4] with
        // weight 0.
        taps[3] = taps[4] = v;
    }
    else
    {
        double v = x;
        for (int n = 0; n < numCombs; ++n)
        {
            lines[n].write (v);
            v = (v - lines[n].readHeld (combDelay)) * 0.5;
            keepTap (taps, n, v);
        }
        taps[3] = taps[4] = v;
    }
    const double v = taps[4];

    dampingState = v * oneMinusDamping + dampingState * damping;
    // Enters at the next call's input, taken from the eighth comb whatever the output position.
    feedback = dampingState * k;

    const double out = taps[outputIndex] * (1.0 - fraction) + taps[outputIndex + 1] * fraction;
    *output = out;
    return out;
}
