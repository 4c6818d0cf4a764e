/*
 * Runs a low-pass and a high-pass Chebyshev cascade of equal order on the same clipped input and
 * blends their outputs with the dry signal. updateCoefficients chooses the order, moves the two
 * cutoffs apart and splits TYPE into an index and a fraction; finish uses these for the morph,
 * drive and fade. The cascades read driveInput, the two cutoffs and mappedResonance from this
 * object through pointers, so bindChildren comes before any processing. They also share one output
 * cell per channel, which fixes the order in which their results are collected.
 */
#include "MultiDoubleChebyshev.h"

#include "dsp/filters/FiniteInput.h"
#include "dsp/filters/SoftClippers.h"

#include <limits>
#include <typeinfo>

// Low-passes take 0 to 2 and high-passes 3 to 5 in the same order of poles, so the partner of a
// low-pass is always three places further on.
MultiDoubleChebyshev::MultiDoubleChebyshev()
    : exp2Table (lookup::exp2TableRef()),
      children { &lowPass4, &lowPass6, &lowPass8, &highPass4, &highPass6, &highPass8 }
{
    reset();
}

void MultiDoubleChebyshev::bindChildren (double* slotOutput)
{
    // Generic because the cascades have different types. The two banks differ only in which of
    // this object's cutoffs they follow.
    auto wire = [&] (auto& c, const double* bandCutoff)
    {
        c.input = &driveInput;
        c.output = slotOutput;
        c.cutoff = bandCutoff;
        c.resonance = &mappedResonance;
    };
    wire (lowPass4, &lowCutoff);
    wire (lowPass6, &lowCutoff);
    wire (lowPass8, &lowCutoff);
    wire (highPass4, &highCutoff);
    wire (highPass6, &highCutoff);
    wire (highPass8, &highCutoff);
}

void MultiDoubleChebyshev::reset()
{
    clearChildren();
    for (auto* c : children)
        addChild (c);
    for (auto* c : children)
        c->reset();
    highPass4.responseMode = highPass6.responseMode = highPass8.responseMode = 0;
    crossfade.restart (sampleRate);
    mappedResonance = 0.0;
    // NaN compares unequal to everything, so the next updateCoefficients recomputes the mapped
    // resonance and both drive gains instead of trusting the cached ones.
    lastResonance = lastDrive = std::numeric_limits<double>::quiet_NaN();
}

void MultiDoubleChebyshev::sampleRateChanged (double)
{
    crossfade.setSampleRate (sampleRate);
}

void MultiDoubleChebyshev::updateCoefficients()
{
    // The cap at 0.999 keeps the mapped value just under 1, at about 0.9996.
    const double r = clampOrLow (*resonance, 0.0, 0.999);
    if (r != lastResonance)
    {
        lastResonance = r;
        mappedResonance = 2.5 * r / (1.5 * r + 1.0);
    }

    crossfade.advance (ModelCrossfade::selectorIndex (*sliderB, 2.0, 3));
    lowChild = crossfade.activeIndex;
    highChild = crossfade.activeIndex + 3;

    // The pass-band level of the pair as its high-pass computed it on its previous update (0 before any).
    pairGain = lowChild == 1 ? highPass6.passbandGain : (lowChild == 2 ? highPass8.passbandGain : highPass4.passbandGain);

    // TYPE 0.6 gives t = 2.4, so index 2 and fraction 0.4. TYPE 1 gives index 4 and fraction 0,
    // and finish then also reads entry 5.
    const double t = 4.0 * clampOrLow (*sliderA, 0.0, 1.0);
    typeIndex = (int) t;
    typeFraction = t - typeIndex;

    // A spread of 1/3 gives e = 2: a cutoff of 0.1 becomes 0.05 for the low-pass and 0.2 for the
    // high-pass. A negative spread swaps the directions, so the two pass-bands overlap.
    const double e = lookup::exp2Lookup (exp2Table, 3.0 * *sliderD);
    lowCutoff = clampOrLow (*cutoff / e, 0.0, 1.0); // e >= 2^-10 from the table
    highCutoff = clampOrLow (*cutoff * e, 0.0, 1.0);

    // Both cascades read the cutoffs and resonance stored above, so they update after those are
    // final. The inactive orders are not updated.
    children[lowChild]->updateCoefficients();
    children[highChild]->updateCoefficients();

    const double d = *sliderC;
    if (d != lastDrive)
    {
        lastDrive = d;
        postGain = 16.0 * d + 1.0;
        makeupGain = 1.0 + 0.75 * (-9.0 * d / (8.0 * d + 1.0));
    }
}

double MultiDoubleChebyshev::process()
{
    driveInput = softClipQuintic (*input);
    const double lp = children[lowChild]->process();
    const double hp = children[highChild]->process();
    return finish (driveInput, lp, hp);
}

void MultiDoubleChebyshev::processStereo (FilterBaseClass& right)
{
    if (typeid (right) != typeid (MultiDoubleChebyshev))
    {
        FilterBaseClass::processStereo (right);
        return;
    }
    auto& other = static_cast<MultiDoubleChebyshev&> (right);
    // TYPE, drive and fade may differ between the channels, because finish runs separately for
    // each with its own values.
    if (other.lowChild != lowChild || other.highChild != highChild)
    {
        FilterBaseClass::processStereo (right);
        return;
    }
    // The cascades write their outputs to the slot's cells.
    driveInput = softClipQuintic (*input);
    other.driveInput = softClipQuintic (*other.input);
    children[lowChild]->processStereo (*other.children[lowChild]);
    // The low-pass samples must be copied here, since the high-pass pair overwrites the same
    // output cells next.
    const double lp[2] { *lowPass4.output, *other.lowPass4.output };
    children[highChild]->processStereo (*other.children[highChild]);
    const double hp[2] { *highPass4.output, *other.highPass4.output };
    finish (driveInput, lp[0], hp[0]);
    other.finish (other.driveInput, lp[1], hp[1]);
}

// Slot 0 of both pointer arrays and row 0 of y belong to the low-pass, slot 1 and row 1 to the
// high-pass. The base class is named by its pole count, twice the number of sections.
template <typename Cascade>
void MultiDoubleChebyshev::runCascades (Cascade& lowLeft, Cascade& lowRight, Cascade& highLeft, Cascade& highRight,
                                        lanes::Pair (*y)[ZFChebyshev4::maxRun], int n) noexcept
{
    using Base = ZFChebyshevCascade<Cascade::numSections * 2>;
    Base* left[2] { &lowLeft, &highLeft };
    Base* right[2] { &lowRight, &highRight };
    Base::runPairsTogether (left, right, y, n);
}

void MultiDoubleChebyshev::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    constexpr int longestRun = ZFChebyshev4::maxRun;
    auto* other = typeid (right) == typeid (MultiDoubleChebyshev) ? static_cast<MultiDoubleChebyshev*> (&right) : nullptr;
    // A run must be non-empty and fit the local arrays, and both channels must use the same pair
    // of cascades.
    if (other == nullptr || other->lowChild != lowChild || other->highChild != highChild || run.n <= 0 || run.n > longestRun
        || ! run.onCells (input, other->input, output, other->output))
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    // processStereo pairs cascades of one response mode only.
    const auto mode = [] (const MultiDoubleChebyshev& f, int child)
    {
        switch (child)
        {
            case 0: return f.lowPass4.responseMode;
            case 1: return f.lowPass6.responseMode;
            case 2: return f.lowPass8.responseMode;
            case 3: return f.highPass4.responseMode;
            case 4: return f.highPass6.responseMode;
            default: return f.highPass8.responseMode;
        }
    };
    // Tested before any cascade steps, so the fallback starts from untouched filter state.
    if (mode (*this, lowChild) != mode (*other, lowChild) || mode (*this, highChild) != mode (*other, highChild))
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }

    lanes::Pair drive[longestRun], y[2][longestRun];
    for (int j = 0; j < run.n; ++j)
    {
        drive[j] = softClipQuintic (lanes::make (run.in[0][j], run.in[1][j]));
        // Each cascade replaces its own row with its output, while drive keeps the clipped input
        // for the dry part in finish.
        y[0][j] = y[1][j] = drive[j];
    }
    // lowChild alone decides the case, because updateCoefficients keeps highChild three above it.
    switch (lowChild)
    {
        case 0: runCascades (lowPass4, other->lowPass4, highPass4, other->highPass4, y, run.n); break;
        case 1: runCascades (lowPass6, other->lowPass6, highPass6, other->highPass6, y, run.n); break;
        default: runCascades (lowPass8, other->lowPass8, highPass8, other->highPass8, y, run.n); break;
    }
    for (int j = 0; j < run.n; ++j)
    {
        // finish also stores to the channel's output cell, so after the loop that cell holds the
        // run's last sample.
        run.out[0][j] = finish (lanes::left (drive[j]), lanes::left (y[0][j]), lanes::left (y[1][j]));
        run.out[1][j] = other->finish (lanes::right (drive[j]), lanes::right (y[0][j]), lanes::right (y[1][j]));
    }
    driveInput = lanes::left (drive[run.n - 1]);
    other->driveInput = lanes::right (drive[run.n - 1]);
    *run.inputCell[0] = run.in[0][run.n - 1];
    *run.inputCell[1] = run.in[1][run.n - 1];
}

double MultiDoubleChebyshev::finish (double drive, double lp, double hp) noexcept
{
    // Scales the dry signal to the pass-band level of the cascade pair, so that the sums and
    // differences below combine at matching levels.
    const double dry = drive * pairGain;

    // The closing zero is padding: at typeIndex 4 the blend reads entry 5 with a weight of 0.
    const double responses[6] = { (lp - hp + dry) * 0.5, (lp + hp + dry) * 0.5, (dry - lp - hp) * 0.5,
                                  lp - hp, (hp - lp + dry) * 0.5, 0.0 };
    double y = (1.0 - typeFraction) * responses[typeIndex] + typeFraction * responses[typeIndex + 1];
    // Fade and drive act ahead of the clipper, so a fading signal is also clipped less; makeupGain
    // only scales the clipped result.
    y = softClipQuintic (y * crossfade.fadeGain * postGain) * makeupGain;
    *output = y;
    return y;
}
