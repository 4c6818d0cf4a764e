/*
 * Runs a sample through two comb chains in series and mixes the dry input with both chain outputs.
 * The control side, updateCoefficients, turns the sliders into delays, damping and a topology
 * request, and steps the fade that lets the topology change at zero gain. On the audio side, step
 * calls runChain for chain 0 and feeds the result to chain 1; process does this for one
 * sub-sample, processStereoRun for a run of both channels. The recursion lives in feedback,
 * dampingState and stageValue, which carry values over from the sub-sample before.
 */
#include "NestedComb.h"

#include "dsp/filters/DelayLineSet.h"
#include "dsp/filters/FiniteInput.h"
#include "dsp/filters/SoftClippers.h"

#include <typeinfo>

namespace
{
constexpr double smallestCutoff = 1.0e-9;

} // namespace

NestedComb::NestedComb()
    : exp2Table (lookup::exp2TableRef())
{
    reset();
}

// Returns to topology 0 at full gain, so another TYPE setting is reached through a fade on later
// updateCoefficients calls. Stage values and delay lines are left to playStateChanged.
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

// The recursive values are zeroed along with the lines; otherwise old feedback would be written
// into them on the first sub-sample. Stopping changes nothing.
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
    // The lookup lowers the damping frequency by 2^(-4 DAMP), from a factor of 1 down to 1/16,
    // which moves the pole towards 1.
    if (poleInputs.changed ({ *sliderB, dampingScale }))
        pole = fastExp2 (lookup::exp2Lookup (exp2Table, -4.0 * clampOrLow (*sliderB, 0.0, 1.0)) * dampingScale * minusTwoPiOverLn2);
    // Rounds to the nearest topology: 0.5 gives 9.5 + 0.5 = 10. The clamp keeps the result within
    // 0..19, the columns of innerCounts.
    requestedTopology = (int) (clampOrLow (*sliderA, 0.0, 1.0) * 19.0 + 0.5);

    if (delayInputs.changed ({ *cutoffNormalised }))
    {
        const double fc = clampOrLow (*cutoffNormalised, 0.0, 1.0);
        // A cutoff of 0.01 gives 100 - 2 = 98 samples, and 0.5 or more gives 0. The floor keeps
        // the division finite at cutoff 0.
        const double t = 1.0 / (fc > smallestCutoff ? fc : smallestCutoff) - 2.0;
        totalDelay = t > 0.0 ? t : 0.0;
    }
    const double total = totalDelay;
    const double symmetry = clampOrLow (*sliderC, 0.0, 1.0);
    // The two delays always share the total: 98 samples at symmetry 0.25 become 73.5 outer and
    // 24.5 inner.
    outerDelay = (1.0 - symmetry) * total;
    innerDelay = symmetry * total;
    // A magnitude of at most 0.9 keeps the recursive all-passes decaying.
    allPassCoefficient = 0.9 * clampOrLow (*sliderD, -1.0, 1.0);

    // One step of the fade per call. The topology is swapped in state 2, where gain is 0; a
    // request that changes during the fade-out is picked up there, and one that arrives during the
    // fade-in waits for state 0.
    switch (switchState)
    {
        case 0:
            if (requestedTopology != currentTopology)
                switchState = 1;
            break;
        case 1:
            // At a sample rate of 48000 the step is about 0.00069, so the fade-out takes about
            // 1440 calls.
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

template <int inner>
[[gnu::always_inline]] inline double NestedComb::runChain (int chain, double q) noexcept
{
    // A chain owns six consecutive lines: the first is the outer delay, the other five serve the
    // inner all-passes.
    const int first = chain * 6;
    const double y = 0.9 * r * q + feedback[chain];

    double t = lines[first].writeThenReadHeld (q - r * y, outerDelay);

    const int count = inner < 0 ? innerCounts[chain][currentTopology] : inner;
    const double m = allPassCoefficient;
    for (int i = first + 1; i <= first + count; ++i)
    {
        // The line receives the stage value of the previous sub-sample, so the all-pass has no
        // delay-free loop. Substituting the next two lines gives an output of m * t + (1 - m * m)
        // * o.
        const double o = lines[i].writeThenReadHeld (stageValue[i], innerDelay);
        stageValue[i] = t - m * o;
        t = m * stageValue[i] + o;
    }

    // The two weights add up to 1, so damping leaves a constant signal's level unchanged.
    dampingState[chain] = (1.0 - pole) * t + pole * dampingState[chain];
    feedback[chain] = softClipLadder (dampingState[chain]);
    return y;
}

template <int inner0, int inner1>
[[gnu::always_inline]] inline double NestedComb::step (double x) noexcept
{
    x = finiteOrZero (x);
    const double b0 = runChain<inner0> (0, x);
    const double b1 = runChain<inner1> (1, b0);
    // If both chains acted as the same linear response H, the bracket would equal (1 - H)^2
    // applied to x.
    return 0.5 * gain * (x - 2.0 * b0 + b1);
}

double NestedComb::process()
{
    const double out = step<-1, -1> (*input);
    *output = out;
    return out;
}

template <int topology>
void NestedComb::runTopology (NestedComb& other, const StereoRun& run) noexcept
{
    constexpr int inner0 = innerCounts[0][topology], inner1 = innerCounts[1][topology];
    for (int j = 0; j < run.n; ++j)
    {
        run.out[0][j] = step<inner0, inner1> (run.in[0][j]);
        run.out[1][j] = other.step<inner0, inner1> (run.in[1][j]);
    }
}

// One template instance serves both channels, so they must be at the same topology; otherwise the
// base class handles the run. The unsigned cast also rejects negative numbers, and run.n must be
// at least 1 because the last sub-sample is copied back to the cells.
void NestedComb::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    auto* other = typeid (right) == typeid (NestedComb) ? static_cast<NestedComb*> (&right) : nullptr;
    if (other == nullptr || run.n < 1 || currentTopology != other->currentTopology
        || (unsigned) currentTopology >= numTopologies || ! run.onCells (input, other->input, output, other->output))
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    // The channels share nothing: each runs its sub-samples as process would, the all-pass counts fixed.
    switch (currentTopology)
    {
        // Turns the run-time number into a template argument, which fixes the loop counts:
        // topology 9 runs one inner all-pass in chain 0 and five in chain 1.
        case 0: runTopology<0> (*other, run); break;
        case 1: runTopology<1> (*other, run); break;
        case 2: runTopology<2> (*other, run); break;
        case 3: runTopology<3> (*other, run); break;
        case 4: runTopology<4> (*other, run); break;
        case 5: runTopology<5> (*other, run); break;
        case 6: runTopology<6> (*other, run); break;
        case 7: runTopology<7> (*other, run); break;
        case 8: runTopology<8> (*other, run); break;
        case 9: runTopology<9> (*other, run); break;
        case 10: runTopology<10> (*other, run); break;
        case 11: runTopology<11> (*other, run); break;
        case 12: runTopology<12> (*other, run); break;
        case 13: runTopology<13> (*other, run); break;
        case 14: runTopology<14> (*other, run); break;
        case 15: runTopology<15> (*other, run); break;
        case 16: runTopology<16> (*other, run); break;
        case 17: runTopology<17> (*other, run); break;
        case 18: runTopology<18> (*other, run); break;
        case 19: runTopology<19> (*other, run); break;
        default: break;
    }
    *run.inputCell[0] = run.in[0][run.n - 1];
    *run.inputCell[1] = run.in[1][run.n - 1];
    *output = run.out[0][run.n - 1];
    *other->output = run.out[1][run.n - 1];
}
