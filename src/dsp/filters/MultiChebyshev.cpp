#include "MultiChebyshev.h"

#include "dsp/filters/SoftClippers.h"

#include <typeinfo>

MultiChebyshev::MultiChebyshev()
    : children { &lowPass4, &lowPass6, &lowPass8, &lowPass10, &lowPass12,
                 &highPass4, &highPass6, &highPass8, &highPass10, &highPass12 }
{
    reset();
}

void MultiChebyshev::bindChildren (double* slotOutput, const double* slotCutoff)
{
    auto wire = [&] (auto& c)
    {
        c.input = &driveInput;
        c.output = slotOutput;
        c.cutoff = slotCutoff;
        c.resonance = &mappedResonance;
    };
    wire (lowPass4);
    wire (lowPass6);
    wire (lowPass8);
    wire (lowPass10);
    wire (lowPass12);
    wire (highPass4);
    wire (highPass6);
    wire (highPass8);
    wire (highPass10);
    wire (highPass12);
}

void MultiChebyshev::reset()
{
    // The first reset (on the builder thread) grows the child list past its initial 8; later ones reuse it.
    clearChildren();
    for (auto* c : children)
        addChild (c);
    for (auto* c : children)
        c->reset();
    highPass4.responseMode = highPass6.responseMode = highPass8.responseMode = 0;
    highPass10.responseMode = highPass12.responseMode = 0;
    crossfade.restart (sampleRate);
}

void MultiChebyshev::sampleRateChanged (double)
{
    crossfade.setSampleRate (sampleRate);
}

void MultiChebyshev::updateCoefficients()
{
    const double r = *resonance;
    mappedResonance = 2.5 * r / (1.5 * r + 1.0); // 1.5 r + 1 > 0 on the bound range 0..1

    const int bank = *sliderA >= 0.5 ? 1 : 0;
    crossfade.advance (5 * bank + ModelCrossfade::selectorIndex (*sliderB, 4.0, 5));

    const double d = *sliderC;
    postGain = 16.0 * d + 1.0;
    makeupGain = 1.0 + 0.75 * (-9.0 * d / (8.0 * d + 1.0));

    children[crossfade.activeIndex]->updateCoefficients();
}

double MultiChebyshev::process()
{
    driveInput = softClipQuintic (*input);
    return finish (children[crossfade.activeIndex]->process());
}

void MultiChebyshev::processStereo (FilterBaseClass& right)
{
    if (typeid (right) != typeid (MultiChebyshev) || static_cast<MultiChebyshev&> (right).crossfade.activeIndex != crossfade.activeIndex)
    {
        FilterBaseClass::processStereo (right);
        return;
    }
    auto& other = static_cast<MultiChebyshev&> (right);
    driveInput = softClipQuintic (*input);
    other.driveInput = softClipQuintic (*other.input);
    // The cascades write their outputs to the slot's cells.
    children[crossfade.activeIndex]->processStereo (*other.children[crossfade.activeIndex]);
    finish (*lowPass4.output);
    other.finish (*other.lowPass4.output);
}

double MultiChebyshev::finish (double y) noexcept
{
    const double out = softClipRational2 (y * crossfade.fadeGain * postGain) * makeupGain;
    *output = out;
    return out;
}
