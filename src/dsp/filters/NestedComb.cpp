#include "NestedComb.h"

#include "dsp/filters/DelayLineSet.h"
#include "dsp/filters/FiniteInput.h"
#include "dsp/filters/SoftClippers.h"

namespace
{
constexpr double smallestCutoff = 1.0e-9;

} // namespace

NestedComb::NestedComb()
    : exp2Table (lookup::exp2TableRef())
{
    reset();
}

void NestedComb::reset()
{
    gain = 1.0;
    fadeStep = 33.333333333333336 / sampleRate;
    switchState = 0;
    requestedTopology = currentTopology = 0;
    feedback[0] = feedback[1] = 0.0;
    dampingState[0] = dampingState[1] = 0.0;
}

void NestedComb::sampleRateChanged (double)
{
    dampingScale = 20000.0 * nyquistScale;
    fadeStep = 33.333333333333336 / sampleRate;
}

void NestedComb::setDelayPool (DelayMemoryPool* newPool)
{
    pool = newPool;
    for (auto& l : lines)
        l.setPool (newPool);
}

void NestedComb::allocateDelayLines (int factor, double newSampleRate)
{
    delaylineset::allocate (lines, 12, DelayLine::lengthFor (factor, newSampleRate, 1.5), pool);
}

void NestedComb::clearDelayLines()
{
    delaylineset::takeMemory (lines, 12, pool);
}

void NestedComb::playStateChanged (bool playing)
{
    if (! playing)
        return;
    feedback[0] = feedback[1] = 0.0;
    dampingState[0] = dampingState[1] = 0.0;
    for (auto& v : stageValue)
        v = 0.0;
    clearDelayLines();
}

void NestedComb::updateCoefficients()
{
    r = clampOrLow (*resonance, 0.0, 1.0);
    if (poleInputs.changed ({ *sliderB, dampingScale }))
        pole = fastExp2 (lookup::exp2Lookup (exp2Table, -4.0 * clampOrLow (*sliderB, 0.0, 1.0)) * dampingScale * minusTwoPiOverLn2);
    requestedTopology = (int) (clampOrLow (*sliderA, 0.0, 1.0) * 19.0 + 0.5);

    if (delayInputs.changed ({ *cutoffNormalised }))
    {
        const double fc = clampOrLow (*cutoffNormalised, 0.0, 1.0);
        const double t = 1.0 / (fc > smallestCutoff ? fc : smallestCutoff) - 2.0;
        totalDelay = t > 0.0 ? t : 0.0;
    }
    const double total = totalDelay;
    const double symmetry = clampOrLow (*sliderC, 0.0, 1.0);
    outerDelay = (1.0 - symmetry) * total;
    innerDelay = symmetry * total;
    allPassCoefficient = 0.9 * clampOrLow (*sliderD, -1.0, 1.0);

    switch (switchState)
    {
        case 0:
            if (requestedTopology != currentTopology)
                switchState = 1;
            break;
        case 1:
            gain -= fadeStep;
            if (gain <= 0.0)
            {
                gain = 0.0;
                switchState = 2;
            }
            break;
        case 2:
            currentTopology = requestedTopology;
            switchState = 3;
            break;
        default:
            gain += fadeStep;
            if (gain >= 1.0)
            {
                gain = 1.0;
                switchState = 0;
            }
            break;
    }
}

double NestedComb::runChain (int chain, double q) noexcept
{
    const int first = chain * 6;
    const double y = 0.9 * r * q + feedback[chain];

    lines[first].write (q - r * y);
    double t = lines[first].readHeld (outerDelay);

    const int inner = innerCounts[chain][currentTopology];
    const double m = allPassCoefficient;
    for (int i = first + 1; i <= first + inner; ++i)
    {
        lines[i].write (stageValue[i]);
        const double o = lines[i].readHeld (innerDelay);
        stageValue[i] = t - m * o;
        t = m * stageValue[i] + o;
    }

    dampingState[chain] = (1.0 - pole) * t + pole * dampingState[chain];
    feedback[chain] = softClipLadder (dampingState[chain]);
    return y;
}

double NestedComb::process()
{
    const double x = finiteOrZero (*input);
    const double b0 = runChain (0, x);
    const double b1 = runChain (1, b0);
    const double out = 0.5 * gain * (x - 2.0 * b0 + b1);
    *output = out;
    return out;
}
