/*
 * Runs one of six filter orders between two soft clippers and fades through silence when sliderB
 * picks another order. updateCoefficients moves the fade on and sets the gains and resonance that
 * the process methods then read. The children take their input and resonance from fields of this
 * object, so those are set before a child runs. The stereo methods do the same work in two lanes
 * while both channels have the same active order, and otherwise hand over to the base class.
 */
#include "MultiButterworth.h"

#include "dsp/filters/SoftClippers.h"

#include <typeinfo>

// The position in this array is what activeIndex means; the switches in both stereo methods repeat
// the same order and must change with it.
MultiButterworth::MultiButterworth()
    : orders { &butterworth2, &butterworth4, &butterworth6, &butterworth8, &butterworth12, &butterworth16 }
{
    reset();
}

void MultiButterworth::bindChildren (double* slotOutput, const double* slotCutoff, const double* slotSliderA)
{
    auto wire = [&] (auto& c)
    {
        // The children keep pointers into this object, so the bindings hold only while it stays at
        // its address.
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
    // The fade restarts on butterworth2 at full gain; if sliderB asks for another order, later
    // updateCoefficients calls fade over to it.
    crossfade.restart (sampleRate);
}

void MultiButterworth::sampleRateChanged (double)
{
    // Uses the sampleRate member, not the argument, so the member must already hold the new rate.
    crossfade.setSampleRate (sampleRate);
}

void MultiButterworth::updateCoefficients()
{
    const double r = *resonance;
    // Keeps 0 and 1 in place and lifts the values between: 0.5 becomes 2 / 2.5 = 0.8.
    mappedResonance = 4.0 * r / (3.0 * r + 1.0);

    // sliderB = 0.5 gives int (2.5 + 0.5) = 3, butterworth8. Advancing first means that a child
    // just exchanged gets its coefficients before its first sample.
    crossfade.advance (ModelCrossfade::selectorIndex (*sliderB, 5.0, 6));
    orders[(size_t) crossfade.activeIndex]->updateCoefficients();

    // At d = 0 all three gains are 1; at d = 1 they are 3, 6 and 0.25, so the makeup gain offsets
    // the added drive.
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

void MultiButterworth::processStereo (FilterBaseClass& right)
{
    // The type test must come first, since the cast relies on it. Only the active order has to
    // agree; fade and drive gains may differ because each lane has its own.
    if (typeid (right) != typeid (MultiButterworth) || static_cast<MultiButterworth&> (right).crossfade.activeIndex != crossfade.activeIndex)
    {
        FilterBaseClass::processStereo (right);
        return;
    }

    // Both channels run the same order: its cascade takes the two channels in lanes.
    auto& other = static_cast<MultiButterworth&> (right);
    using lanes::make;
    const auto x = softClipSeptic (make (*input, *other.input) * make (preGain, other.preGain));
    driveInput = lanes::left (x);
    other.driveInput = lanes::right (x);

    lanes::Pair y {};
    switch (crossfade.activeIndex)
    {
        case 0: y = butterworth2.tickPair (other.butterworth2, x); break;
        case 1: y = butterworth4.tickPair (other.butterworth4, x); break;
        case 2: y = butterworth6.tickPair (other.butterworth6, x); break;
        case 3: y = butterworth8.tickPair (other.butterworth8, x); break;
        case 4: y = butterworth12.tickPair (other.butterworth12, x); break;
        default: y = butterworth16.tickPair (other.butterworth16, x); break;
    }
    const auto out = softClipSeptic (y * make (crossfade.fadeGain, other.crossfade.fadeGain) * make (postGain, other.postGain))
                     * make (makeupGain, other.makeupGain);
    *output = lanes::left (out);
    *other.output = lanes::right (out);
}

void MultiButterworth::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    // Size of the stack buffer below. Longer runs go to the base class, as do empty ones, which
    // would index element -1 further down.
    constexpr int longestRun = 8;
    if (typeid (right) != typeid (MultiButterworth) || static_cast<MultiButterworth&> (right).crossfade.activeIndex != crossfade.activeIndex
        || run.n > longestRun || run.n <= 0)
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    // The inputs come from the run directly only where the pair reads and writes the run's cells.
    auto& other = static_cast<MultiButterworth&> (right);
    if (! run.onCells (input, other.input, output, other.output))
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }

    // As processStereo, with the cascade taking the whole run section by section.
    using lanes::make;
    lanes::Pair y[longestRun];
    for (int j = 0; j < run.n; ++j)
        y[j] = softClipSeptic (make (run.in[0][j], run.in[1][j]) * make (preGain, other.preGain));
    *run.inputCell[0] = run.in[0][run.n - 1];
    *run.inputCell[1] = run.in[1][run.n - 1];
    // Only the last sub-sample is kept, index 3 for a run of 4, as stepping through the run would
    // leave it.
    driveInput = lanes::left (y[run.n - 1]);
    other.driveInput = lanes::right (y[run.n - 1]);

    // runPair works in place: y goes in as the driven input and comes back as the filtered signal.
    switch (crossfade.activeIndex)
    {
        case 0: butterworth2.runPair (other.butterworth2, y, run.n); break;
        case 1: butterworth4.runPair (other.butterworth4, y, run.n); break;
        case 2: butterworth6.runPair (other.butterworth6, y, run.n); break;
        case 3: butterworth8.runPair (other.butterworth8, y, run.n); break;
        case 4: butterworth12.runPair (other.butterworth12, y, run.n); break;
        default: butterworth16.runPair (other.butterworth16, y, run.n); break;
    }
    for (int j = 0; j < run.n; ++j)
    {
        const auto out = softClipSeptic (y[j] * make (crossfade.fadeGain, other.crossfade.fadeGain) * make (postGain, other.postGain))
                         * make (makeupGain, other.makeupGain);
        // The two channels' outputs are separate arrays, so each half of the register is stored on
        // its own.
        _mm_storel_pd (run.out[0] + j, out.v);
        _mm_storeh_pd (run.out[1] + j, out.v);
    }
    *output = run.out[0][run.n - 1];
    *other.output = run.out[1][run.n - 1];
}
