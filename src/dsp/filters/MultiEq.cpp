/*
 * Feeds one input to a low shelf, a peak and a high shelf and blends two neighbours of the three
 * outputs. updateCoefficients recomputes the bands only when resonance, gain or cutoff change, but
 * reads TYPE each time.
 */
#include "MultiEq.h"

MultiEq::MultiEq()
{
    reset();
}

// Copies the current input and cutoff pointers, so those must be set first.
void MultiEq::bindChildren()
{
    highShelf.input = lowShelf.input = peak.input = input;
    highShelf.cutoff = lowShelf.cutoff = peak.cutoff = cutoff;
    highShelf.output = &highShelfOutput;
    lowShelf.output = &lowShelfOutput;
    peak.output = &peakOutput;
    highShelf.gain = lowShelf.gain = &shelfGain;
    highShelf.shape = lowShelf.shape = &shelfShape;
    peak.gain = &peakGain;
    peak.bandwidth = &peakBandwidth;
}

void MultiEq::reset()
{
    highShelf.reset();
    lowShelf.reset();
    peak.reset();
}

void MultiEq::computeBands (double r) noexcept
{
    shelfGain = *sliderD * 0.5 + 0.5;
    shelfShape = r * 0.666 - 0.5;
    peakGain = fastExp2 (6.0 * shelfGain - 3.0);
    // Both branches meet at r = 0.01, where 1 / 0.16 = 6.25; the constant avoids dividing by zero.
    peakBandwidth = r > 0.01 ? 1.0 / (16.0 * r) : 6.25;

    const double g = tanLookup (*cutoff);
    highShelf.computeCoefficients (g, shelfGain, shelfShape);
    lowShelf.computeCoefficients (g, shelfGain, shelfShape);
    peak.computeCoefficients (g, peakGain, peakBandwidth);
}

void MultiEq::updateCoefficients()
{
    const double r = *resonance;
    if (coefficientInputs.changed ({ r, *sliderD, *cutoff }))
        computeBands (r);

    double t = 2.0 * *sliderA;
    t = t > 0.0 ? (t < 2.0 ? t : 2.0) : 0.0;
    typeIndex = (int) t;
    typeFraction = t - typeIndex;
}

double MultiEq::process()
{
    const double x = *input;
    // All three blocks tick whatever TYPE says, so their states stay current while it moves.
    lowShelfOutput = lowShelf.tick (x);
    peakOutput = peak.tick (x);
    highShelfOutput = highShelf.tick (x);

    // The zero is read when typeIndex is 2, with weight 0.
    const double responses[4] = { lowShelfOutput, peakOutput, highShelfOutput, 0.0 };
    const double y = (1.0 - typeFraction) * responses[typeIndex] + typeFraction * responses[typeIndex + 1];
    *output = y;
    return y;
}
