/*
 * Clips the input, runs it through one of ten Chebyshev cascades, then drives the result into a
 * second clipper. updateCoefficients lets the cross-fade choose the cascade, and the processing
 * methods follow that choice through crossfade.activeIndex. The cascades read driveInput and
 * mappedResonance through pointers, so bindChildren and the slider pointers must be set before
 * coefficients or samples are computed. The stereo paths work on both channels at once and fall
 * back to the base class when the channels cannot be paired.
 */
#include "MultiChebyshev.h"

#include "dsp/filters/SoftClippers.h"

#include <typeinfo>

// Indices 0 to 4 are the low-passes by rising pole count, 5 to 9 the high-passes. The index
// arithmetic in updateCoefficients and the switch in processStereoRun both depend on this order.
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
    // Maps 0 to 0, 0.5 to about 0.714 and 1 to 1. The active cascade reads the result through its
    // resonance pointer, so it is set before that cascade updates below.
    mappedResonance = 2.5 * r / (1.5 * r + 1.0); // 1.5 r + 1 > 0 on the bound range 0..1

    const int bank = *sliderA >= 0.5 ? 1 : 0;
    // Bank 1 with selector 1 gives 5 + 1 = 6, which is highPass6.
    crossfade.advance (5 * bank + ModelCrossfade::selectorIndex (*sliderB, 4.0, 5));

    const double d = *sliderC;
    // Drive 0 leaves both gains at 1; drive 1 gives a postGain of 17 and a makeupGain of 1 - 0.75
    // = 0.25.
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
    // The type test comes first because the cast after it is valid only for another
    // MultiChebyshev.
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
    // All ten cascades share one output cell per channel, so lowPass4.output holds the active
    // cascade's sample whichever one ran.
    finish (*lowPass4.output);
    other.finish (*other.lowPass4.output);
}

template <typename Cascade>
bool MultiChebyshev::runCascade (Cascade& left, Cascade& right, lanes::Pair (&y)[ZFChebyshev4::maxRun], int n) noexcept
{
    // processStereo pairs cascades of one response mode only.
    if (left.responseMode != right.responseMode)
        return false;
    ZFChebyshevCascade<Cascade::numSections * 2>::runPair (left, right, y, n);
    return true;
}

void MultiChebyshev::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    constexpr int longestRun = ZFChebyshev4::maxRun;
    auto* other = typeid (right) == typeid (MultiChebyshev) ? static_cast<MultiChebyshev*> (&right) : nullptr;
    const int active = crossfade.activeIndex;
    // The length test keeps the run inside y and makes y[run.n - 1] a valid element.
    if (other == nullptr || other->crossfade.activeIndex != active || run.n <= 0 || run.n > longestRun
        || ! run.onCells (input, other->input, output, other->output))
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }

    lanes::Pair y[longestRun];
    for (int j = 0; j < run.n; ++j)
        y[j] = softClipQuintic (lanes::make (run.in[0][j], run.in[1][j]));
    // Saved now because runCascade replaces the drive samples in y with the cascade's output.
    const lanes::Pair lastDrive = y[run.n - 1];
    bool ran = false;
    switch (active)
    {
        case 0: ran = runCascade (lowPass4, other->lowPass4, y, run.n); break;
        case 1: ran = runCascade (lowPass6, other->lowPass6, y, run.n); break;
        case 2: ran = runCascade (lowPass8, other->lowPass8, y, run.n); break;
        case 3: ran = runCascade (lowPass10, other->lowPass10, y, run.n); break;
        case 4: ran = runCascade (lowPass12, other->lowPass12, y, run.n); break;
        case 5: ran = runCascade (highPass4, other->highPass4, y, run.n); break;
        case 6: ran = runCascade (highPass6, other->highPass6, y, run.n); break;
        case 7: ran = runCascade (highPass8, other->highPass8, y, run.n); break;
        case 8: ran = runCascade (highPass10, other->highPass10, y, run.n); break;
        default: ran = runCascade (highPass12, other->highPass12, y, run.n); break;
    }
    // Falling back is still possible here: runCascade refuses before stepping a cascade, and so
    // far only locals were written.
    if (! ran)
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    // finish in the lanes.
    const auto both = [&] (double MultiChebyshev::*member) { return lanes::make (this->*member, other->*member); };
    const lanes::Pair fade = lanes::make (crossfade.fadeGain, other->crossfade.fadeGain);
    const lanes::Pair post = both (&MultiChebyshev::postGain), makeup = both (&MultiChebyshev::makeupGain);
    lanes::Pair out {};
    for (int j = 0; j < run.n; ++j)
    {
        out = softclip_detail::rational2 (y[j] * fade * post) * makeup;
        run.out[0][j] = lanes::left (out);
        run.out[1][j] = lanes::right (out);
    }
    *output = lanes::left (out);
    *other->output = lanes::right (out);
    // Leaves driveInput and the input cells at the run's last sample, as stepping one by one
    // would.
    driveInput = lanes::left (lastDrive);
    other->driveInput = lanes::right (lastDrive);
    *run.inputCell[0] = run.in[0][run.n - 1];
    *run.inputCell[1] = run.in[1][run.n - 1];
}

double MultiChebyshev::finish (double y) noexcept
{
    const double out = softClipRational2 (y * crossfade.fadeGain * postGain) * makeupGain;
    *output = out;
    return out;
}
