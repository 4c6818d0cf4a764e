#include "MultiButterworth.h"

#include "dsp/filters/SoftClippers.h"

MultiButterworth::MultiButterworth()
    : orders { &butterworth2, &butterworth4, &butterworth6, &butterworth8, &butterworth12, &butterworth16 }
{
    reset();
}

void MultiButterworth::bindChildren (double* slotOutput, const double* slotCutoff, const double* slotSliderA)
{
    auto wire = [&] (auto& c)
    {
        c.input = &driveInput;
        c.output = slotOutput;
        c.cutoff = slotCutoff;
        c.resonance = &mappedResonance;
        c.type = slotSliderA;
    };
    wire (butterworth2);
    wire (butterworth4);
    wire (butterworth6);
    wire (butterworth8);
    wire (butterworth12);
    wire (butterworth16);
}

void MultiButterworth::reset()
{
    // Capacity 8 holds the six orders, so re-registering never allocates.
    clearChildren();
    for (auto* c : orders)
        addChild (c);
    for (auto* c : orders)
        c->reset();
    crossfade.restart (sampleRate);
}

void MultiButterworth::sampleRateChanged (double)
{
    crossfade.setSampleRate (sampleRate);
}

void MultiButterworth::updateCoefficients()
{
    const double r = *resonance;
    mappedResonance = 4.0 * r / (3.0 * r + 1.0);

    crossfade.advance (ModelCrossfade::selectorIndex (*sliderB, 5.0, 6));
    orders[(size_t) crossfade.activeIndex]->updateCoefficients();

    const double d = *sliderC;
    preGain = 2.0 * d + 1.0;
    postGain = 5.0 * d + 1.0;
    makeupGain = 1.0 + 0.75 * (-9.0 * d / (8.0 * d + 1.0));
}

double MultiButterworth::process()
{
    driveInput = softClipSeptic (*input * preGain);
    const double y = orders[(size_t) crossfade.activeIndex]->process();
    const double out = softClipSeptic (y * crossfade.fadeGain * postGain) * makeupGain;
    *output = out;
    return out;
}
