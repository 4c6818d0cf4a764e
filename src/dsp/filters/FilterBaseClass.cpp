/*
 * Hands a filter's block size, oversampling factor and sample rate down through its registered
 * children.
 */
#include "FilterBaseClass.h"

FilterBaseClass::FilterBaseClass()
    : tanTable (lookup::tanTableRef())
{
    children.reserve (8);
}

void FilterBaseClass::prepare (int blockSize, int factor, double newSampleRate)
{
    hostBlockSize = blockSize;
    sampleRate = newSampleRate;
    inverseSampleRate = 1.0 / newSampleRate;
    oversamplingFactor = factor;
    inverseFactor = 1.0 / factor;
    nyquistScale = 2.0 / (factor * newSampleRate);

    for (auto* child : children)
        child->prepare (blockSize, factor, newSampleRate);

    // Comes last so that an override finds its own rate fields set and its children already
    // prepared.
    sampleRateChanged (newSampleRate);
}

void FilterBaseClass::addChild (FilterBaseClass* child)
{
    children.push_back (child);
}
