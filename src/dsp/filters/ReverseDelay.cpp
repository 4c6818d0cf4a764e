/*
 * Plays a delay line backwards in tempo-synced cycles and feeds the result back through a second
 * line that is also read backwards. computeRate turns tempo and controls into a phase rate and
 * sweep ranges, and advanceHeads turns the phase into four read delays and a cross-fade window.
 * The mono, stereo and steady paths all write the input, write the previous output to the feedback
 * line, read the heads and then call finish. The steady path is taken only when both channels'
 * heads match and all four lines share one write position.
 */
#include "ReverseDelay.h"

#include "TempoDelayMath.h"
#include "core/TransportInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <typeinfo>

using namespace tempodelay;

ReverseDelay::ReverseDelay (int)
    : input (unboundValue()),
      output (&outputSink),
      cutoffPosition (unboundValue()),
      resonance (unboundValue()),
      sliderA (unboundValue()),
      sliderB (unboundValue()),
      sliderC (unboundValue()),
      sliderD (unboundValue()),
      partner (unboundValue()),
      transport (idleTransport()),
      exp2Table (lookup::exp2TableRef())
{
    // Runs on the default pointers and the table set above, so the rate and sweep have values
    // before anything is bound.
    computeRate();
}

void ReverseDelay::computeRate() noexcept
{
    const double noteFactor = lookup::exp2Lookup (exp2Table, -4.0 * *cutoffPosition);
    const double b = tempoTerm (transport->sharedBpm());
    const double bars = noteFactor * 0.0625 * divisionFactor (*sliderD);
    // The phase spans -1 to 1. With nyquistScale at 2 / oversampledRate it moves by 1 /
    // noteSamples per sub-sample, so a cycle takes 2 noteSamples.
    rate = nyquistScale * 0.5 * b / bars;
    noteSamples = bars * oversampledRate / b;
    // Over a cycle the delay grows by almost 2 per sub-sample while the writer moves on by 1, so
    // the head travels backwards at about recorded speed. The floor stops notes shorter than one
    // sample from turning the sweep negative.
    sweep = std::max (0.0, 2.0 * (noteSamples - 1.0));
    const double backwardSpeed = lookup::exp2Lookup (exp2Table, 4.0 * *sliderA - 2.0);
    // Half the sweep makes up for the writer's own advance, the rest sets the backward speed.
    // PITCH 0.5 gives backward speed 1 and the plain sweep; PITCH 1 gives 4 and 2.5 times the
    // sweep.
    speed = (0.5 * backwardSpeed + 0.5) * sweep;
}

void ReverseDelay::reset()
{
    computeRate();
    rateInputs.invalidate();
    // Heads latch their speed only when they restart; a fresh pair starts them at the current speed so
    // the first cycle reads the (silent) line rather than the newest input at zero delay.
    speed1 = speed2 = speed;
}

void ReverseDelay::updateCoefficients()
{
    if (rateInputs.changed ({ *cutoffPosition, transport->sharedBpm(), *sliderD, *sliderA, nyquistScale, oversampledRate }))
        computeRate();
    // FEEDBACK is used as it comes, with no clamp, so values above 1 reach the loop.
    gain = *resonance;
    if (dampInputs.changed ({ *sliderB, dampScale }))
    {
        // DAMP 1 shrinks the exponent to 1/64 of its size at DAMP 0, which brings dampR nearer 1
        // and smooths more.
        dampR = fastExp2 (lookup::exp2Lookup (exp2Table, -6.0 * *sliderB) * dampScale * minusTwoPiOverLn2);
        dampOneMinusR = 1.0 - dampR;
    }
}

// Ignores its argument: oversamplingFactor, sampleRate and nyquistScale must already hold the new
// values when this is called.
void ReverseDelay::sampleRateChanged (double)
{
    oversampledRate = oversamplingFactor * sampleRate;
    phase.setOversampledRate (oversampledRate);
    dampScale = 22000.0 * nyquistScale;
    rateInputs.invalidate();
    dampInputs.invalidate();
    // A fresh pair is reset before it knows its rate; its heads start at the speed of the real rate.
    computeRate();
    speed1 = speed2 = speed;
}

void ReverseDelay::perBlockUpdate()
{
    phase.syncToHost (*transport, rate, oversamplingFactor);
}

void ReverseDelay::playStateChanged (bool playing)
{
    if (! playing)
        return;
    clearDelayLines();
    sweep = 0.0; // the heads sit on the newest samples until the next updateCoefficients
    speed = 0.0;
    // Without this, unchanged inputs would skip computeRate and leave sweep and speed at 0.
    rateInputs.invalidate();
}

void ReverseDelay::setDelayPool (DelayMemoryPool* pool)
{
    inputLine.setPool (pool);
    feedbackLine.setPool (pool);
}

void ReverseDelay::allocateDelayLines (int factor, double newSampleRate)
{
    // Both lines get the same length, which the steady path depends on.
    const int length = DelayLine::lengthFor (factor, newSampleRate, lineSeconds);
    inputLine.allocate (length);
    feedbackLine.allocate (length);
}

void ReverseDelay::clearDelayLines()
{
    inputLine.takeMemory();
    feedbackLine.takeMemory();
    // These values carry sound between sub-samples. Left alone, the old output would be written
    // into the fresh feedback line on the next step.
    feedbackValue = 0.0;
    dampState = 0.0;
    lastOutput = 0.0;
}

[[gnu::always_inline]] inline ReverseDelay::Heads ReverseDelay::advanceHeads() noexcept
{
    const double p = phase.advance (rate);
    // PHASE 0.5 adds no shift; 0 and 1 shift by +1 and -1, half a cycle either way.
    const double p1 = wrapPhase (p + 2.0 * (0.5 - *sliderC));
    // The second head runs half a cycle from the first, so one is in mid-sweep while the other
    // restarts.
    const double p2 = p1 >= 0.0 ? p1 - 1.0 : p1 + 1.0;
    window = headWindow (p1);
    windowInverse = 1.0 - window;

    const double e1 = (p1 + 1.0) * sweep - 0.5;
    const double e2 = (p2 + 1.0) * sweep - 0.5;

    // A phase that falls means the head has restarted. Only then does it take the new speed,
    // because a change in mid-sweep would make its read position jump.
    if (p1 < phase1)
        speed1 = speed;
    if (p2 < phase2)
        speed2 = speed;
    phase1 = p1;
    phase2 = p2;
    return { (p1 + 1.0) * speed1 - 0.5, (p2 + 1.0) * speed2 - 0.5, e1, e2 };
}

// Compares everything advanceHeads reads, so a match means both instances would compute the same
// heads. The answer holds only until one of them advances.
bool ReverseDelay::headsAlike (const ReverseDelay& other) const noexcept
{
    using tempodelay::sameBits;
    return sameBits (rate, other.rate) && sameBits (*sliderC, *other.sliderC) && sameBits (sweep, other.sweep)
        && sameBits (speed, other.speed) && sameBits (speed1, other.speed1) && sameBits (speed2, other.speed2)
        && sameBits (phase1, other.phase1) && sameBits (phase2, other.phase2) && phase.sameStateAs (other.phase);
}

ReverseDelay::Heads ReverseDelay::takeHeadsOf (const ReverseDelay& other, const Heads& heads) noexcept
{
    phase = other.phase;
    window = other.window;
    windowInverse = other.windowInverse;
    speed1 = other.speed1;
    speed2 = other.speed2;
    phase1 = other.phase1;
    phase2 = other.phase2;
    return heads;
}

[[gnu::always_inline]] inline double ReverseDelay::nextInput() noexcept
{
    // The feedback line stores the output times gain, finish scales its reads by gain, and this
    // does so once more: at gain 0.5 an eighth of the output is subtracted. finiteOrZero keeps a
    // NaN or infinity from lodging in dampState.
    double y = finiteOrZero ((*input - feedbackValue * gain) * dampOneMinusR + dampState * dampR);
    // The filter keeps the value from before the limiter, so limiting does not disturb the
    // damping.
    dampState = y;
    return kneeLimit (y);
}

void ReverseDelay::finish (double in1, double in2, double fb1, double fb2) noexcept
{
    // The two window gains sum to 1, so equal head reads pass at unchanged level.
    const double out = in1 * window + in2 * windowInverse;
    feedbackValue = (fb1 * window + fb2 * windowInverse) * gain;
    lastOutput = out;
    *output = out;
}

double ReverseDelay::process()
{
    const auto h = advanceHeads();
    writeInput();
    const double in1 = inputLine.readFractional (h.d1), in2 = inputLine.readFractional (h.d2);
    // lastOutput still holds the previous sub-sample's output here; finish replaces it.
    feedbackLine.write (lastOutput * gain);
    finish (in1, in2, feedbackLine.readFractional (h.e1), feedbackLine.readFractional (h.e2));
    return *output;
}

void ReverseDelay::processStereo (FilterBaseClass& right)
{
    // The cast below needs exactly this type; other pairs go to the base class.
    if (typeid (right) != typeid (ReverseDelay))
    {
        FilterBaseClass::processStereo (right);
        return;
    }
    stereoStep (static_cast<ReverseDelay&> (right));
}

void ReverseDelay::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    if (typeid (right) != typeid (ReverseDelay))
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    auto& other = static_cast<ReverseDelay&> (right);
    // Alike heads stay alike through the run (only the input cells move) and lines in step stay in step.
    if (DelayLine::steadyInStep (inputLine, other.inputLine) && DelayLine::steadyInStep (feedbackLine, other.feedbackLine)
        && inputLine.getWriteIndex() == feedbackLine.getWriteIndex() && inputLine.getLength() == feedbackLine.getLength()
        && headsAlike (other))
    {
        runSteady (other, run);
        return;
    }
    run.eachSubSample ([&] { stereoStep (other); });
}

[[gnu::always_inline]] inline void ReverseDelay::stereoStep (ReverseDelay& other) noexcept
{
    // With linked settings both channels' cycles and heads run alike: advanced once, taken by both.
    const bool alike = headsAlike (other);
    // The match is tested before this call, since advancing one side alone would make the heads
    // differ.
    const auto a = advanceHeads();
    const auto b = alike ? other.takeHeadsOf (*this, a) : other.advanceHeads();
    writeInput();
    other.writeInput();
    feedbackLine.write (lastOutput * gain);
    other.feedbackLine.write (other.lastOutput * other.gain);

    double in[2][2], fb[2][2];
    // A head's weights serve its read of the feedback lines too while both sit at one delay (PITCH at
    // its middle: the heads sweep as fast as the feedback reads).
    const auto readBoth = [this] (const DelayLine& l, const DelayLine& r, double dl, double dr, double (&v)[2][2], int head)
    {
        // One set of held weights fits one delay, so channels whose delays differ, or a pair read
        // that returns false, fall back to separate reads.
        if (! (dl == dr && DelayLine::readHeldPair (l, r, dl, headWeights[head], v[0][head], v[1][head])))
        {
            v[0][head] = l.readFractional (dl);
            v[1][head] = r.readFractional (dr);
        }
    };
    readBoth (inputLine, other.inputLine, a.d1, b.d1, in, 0);
    readBoth (inputLine, other.inputLine, a.d2, b.d2, in, 1);
    readBoth (feedbackLine, other.feedbackLine, a.e1, b.e1, fb, 0);
    readBoth (feedbackLine, other.feedbackLine, a.e2, b.e2, fb, 1);
    finish (in[0][0], in[0][1], fb[0][0], fb[0][1]);
    other.finish (in[1][0], in[1][1], fb[1][0], fb[1][1]);
}

void ReverseDelay::runSteady (ReverseDelay& other, const StereoRun& run) noexcept
{
    run.eachSubSample ([&] { stereoStepSteady (other); });
    // The steady steps advance only the left phase and heads. Without this copy the right channel
    // would resume from where the run began.
    other.takeHeadsOf (*this, {});
}

[[gnu::always_inline]] inline void ReverseDelay::stereoStepSteady (ReverseDelay& other) noexcept
{
    // The right instance takes the heads once at the end of the run; its output needs only the window.
    const auto h = advanceHeads();
    other.window = window;
    other.windowInverse = windowInverse;
    // Damping, feedback and limiting stay separate for each channel; only the heads are shared.
    const double inL = nextInput(), inR = other.nextInput();
    // One position serves all four lines, as processStereoRun has checked. With length 8, index 7
    // gives next 0.
    const int index = inputLine.getWriteIndex();
    const int next = index + 1 >= inputLine.getLength() ? 0 : index + 1;
    inputLine.writeSteady (index, next, inL);
    other.inputLine.writeSteady (index, next, inR);
    feedbackLine.writeSteady (index, next, lastOutput * gain);
    other.feedbackLine.writeSteady (index, next, other.lastOutput * other.gain);

    double in[2][2], fb[2][2];
    // Matching heads have equal delays, so weights worked out once serve both channels.
    DelayLine::readSteadyPair (inputLine, other.inputLine, inputLine.heldWeights (headWeights[0], h.d1), in[0][0], in[1][0]);
    DelayLine::readSteadyPair (inputLine, other.inputLine, inputLine.heldWeights (headWeights[1], h.d2), in[0][1], in[1][1]);
    DelayLine::readSteadyPair (feedbackLine, other.feedbackLine, feedbackLine.heldWeights (headWeights[0], h.e1), fb[0][0], fb[1][0]);
    DelayLine::readSteadyPair (feedbackLine, other.feedbackLine, feedbackLine.heldWeights (headWeights[1], h.e2), fb[0][1], fb[1][1]);
    finish (in[0][0], in[0][1], fb[0][0], fb[0][1]);
    other.finish (in[1][0], in[1][1], fb[1][0], fb[1][1]);
}
