/*
 * Runs the input through one of four resonant Chebyshev cascades and scales the result by the
 * cross-fade gain, with no clipping of its own. updateCoefficients maps the resonance, selects the
 * cascade and updates that one alone; the processing methods then use crossfade.activeIndex.
 * bindChildren must come first, because the cascades take their input and resonance from this
 * object's fields through pointers. Matching stereo channels are processed together, others
 * through the base class.
 */
#include "MultiExtremeChebyshev.h"

#include <typeinfo>

// The index is 2 * bank + pole choice: 0 and 1 are the low-passes, 2 and 3 the high-passes. The
// switch in processStereoRun follows the same order.
MultiExtremeChebyshev::MultiExtremeChebyshev()
    : children { &lowPass6, &lowPass12, &highPass6, &highPass12 }
{
    reset();
}

void MultiExtremeChebyshev::bindChildren (double* slotOutput, const double* slotCutoff)
{
    auto wire = [&] (auto& c)
    {
        c.input = &driveInput;
        c.output = slotOutput;
        c.cutoff = slotCutoff;
        c.resonance = &mappedResonance;
    };
    wire (lowPass6);
    wire (lowPass12);
    wire (highPass6);
    wire (highPass12);
}

void MultiExtremeChebyshev::reset()
{
    clearChildren();
    for (auto* c : children)
        addChild (c);
    for (auto* c : children)
        c->reset();
    // Applied after the children's resets, so these settings hold whatever a reset leaves behind.
    highPass6.responseMode = highPass12.responseMode = 0;
    highPass6.outputSign = highPass12.outputSign = 1.0;
    crossfade.restart (sampleRate);
}

void MultiExtremeChebyshev::sampleRateChanged (double)
{
    crossfade.setSampleRate (sampleRate);
}

void MultiExtremeChebyshev::updateCoefficients()
{
    const double r = *resonance;
    const double mapped = 2.0 * r / (r + 1.0); // r + 1 > 0 on the bound range 0..1
    // r = 0.5 maps to about 0.667, and r = 1 would map to 1 but is held at 0.999. A NaN fails the
    // first comparison and becomes 0.
    mappedResonance = mapped > 0.0 ? (mapped < 0.999 ? mapped : 0.999) : 0.0;

    const int bank = *sliderA >= 0.5 ? 1 : 0;
    // The choice is made before the child update so that the newly active cascade gets
    // coefficients for the current controls.
    crossfade.advance (2 * bank + ModelCrossfade::selectorIndex (*sliderB, 1.0, 2));
    children[crossfade.activeIndex]->updateCoefficients();
}

double MultiExtremeChebyshev::process()
{
    driveInput = *input;
    const double y = children[crossfade.activeIndex]->process() * crossfade.fadeGain;
    *output = y;
    return y;
}

void MultiExtremeChebyshev::processStereo (FilterBaseClass& right)
{
    if (typeid (right) != typeid (MultiExtremeChebyshev)
        || static_cast<MultiExtremeChebyshev&> (right).crossfade.activeIndex != crossfade.activeIndex)
    {
        FilterBaseClass::processStereo (right);
        return;
    }
    auto& other = static_cast<MultiExtremeChebyshev&> (right);
    driveInput = *input;
    other.driveInput = *other.input;
    // The cascades write their outputs to the slot's cells.
    children[crossfade.activeIndex]->processStereo (*other.children[crossfade.activeIndex]);
    // lowPass6.output is the cell shared by all four cascades of a channel, so it carries the
    // active one's sample. Each channel applies its own fade.
    for (auto* f : { this, &other })
        *f->output = *f->lowPass6.output * f->crossfade.fadeGain;
}

// Returns false without stepping either cascade when the modes differ, which lets the caller hand
// the whole run to the base class.
template <typename Cascade>
bool MultiExtremeChebyshev::runCascade (Cascade& left, Cascade& right, lanes::Pair (&y)[ZFChebyshev6res::maxRun], int n) noexcept
{
    // processStereo pairs cascades of one response mode only.
    if (left.responseMode != right.responseMode)
        return false;
    ZFChebyshevResonant<Cascade::numSections * 2>::runPair (left, right, y, n);
    return true;
}

void MultiExtremeChebyshev::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    constexpr int longestRun = ZFChebyshev6res::maxRun;
    auto* other = typeid (right) == typeid (MultiExtremeChebyshev) ? static_cast<MultiExtremeChebyshev*> (&right) : nullptr;
    const int active = crossfade.activeIndex;
    // The bounds on run.n protect both the local buffer and the reads of the last sample at the
    // end.
    if (other == nullptr || other->crossfade.activeIndex != active || run.n <= 0 || run.n > longestRun
        || ! run.onCells (input, other->input, output, other->output))
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }

    lanes::Pair y[longestRun];
    for (int j = 0; j < run.n; ++j)
        y[j] = lanes::make (run.in[0][j], run.in[1][j]);
    // The cascades work in place: y enters as input samples and leaves as output samples.
    bool ran = false;
    switch (active)
    {
        case 0: ran = runCascade (lowPass6, other->lowPass6, y, run.n); break;
        case 1: ran = runCascade (lowPass12, other->lowPass12, y, run.n); break;
        case 2: ran = runCascade (highPass6, other->highPass6, y, run.n); break;
        default: ran = runCascade (highPass12, other->highPass12, y, run.n); break;
    }
    if (! ran)
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    for (int j = 0; j < run.n; ++j)
    {
        run.out[0][j] = lanes::left (y[j]) * crossfade.fadeGain;
        run.out[1][j] = lanes::right (y[j]) * other->crossfade.fadeGain;
    }
    *output = run.out[0][run.n - 1];
    *other->output = run.out[1][run.n - 1];
    // Puts the run's last input into the input cells and driveInput, matching the state after
    // sample-by-sample processing.
    driveInput = *run.inputCell[0] = run.in[0][run.n - 1];
    other->driveInput = *run.inputCell[1] = run.in[1][run.n - 1];
}
