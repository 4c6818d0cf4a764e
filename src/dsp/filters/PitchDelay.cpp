/*
 * Shifts the pitch of a delayed signal by reading one line with two moving heads half a cycle
 * apart and crossfading between them. updateCoefficients derives the cycle rate from tempo and
 * note length, and the slope at which the heads drift. In step the phase advances, the head delays
 * are worked out, the damped and DC-blocked feedback is written with the input, and the two taps
 * are mixed. The result is kept in lastOutput for the next sub-sample's feedback.
 */
#include "PitchDelay.h"

#include "TempoDelayMath.h"
#include "core/TransportInfo.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

using namespace tempodelay;

PitchDelay::PitchDelay (int)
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
    computeRateAndSlope();
}

void PitchDelay::computeRateAndSlope() noexcept
{
    const double noteFactor = lookup::exp2Lookup (exp2Table, -4.0 * *cutoffPosition);
    rate = nyquistScale * 0.25 * tempoTerm (transport->sharedBpm()) / (noteFactor * 0.0625 * divisionFactor (*sliderD));
    cycleSamples = 1.0 / rate;
    // At sliderA 0.5 the slope is 2 - 2 = 0 and the delay stands still. At 0 it is 1.5, so the
    // delay grows and the pitch falls; at 1 it is -6, so the delay shrinks and the pitch rises.
    slope = 2.0 - std::exp2 (4.0 * *sliderA - 1.0);
}

void PitchDelay::reset()
{
    computeRateAndSlope();
    rateInputs.invalidate();
}

void PitchDelay::updateCoefficients()
{
    // The slider behind the slope is compared too, because computeRateAndSlope sets rate and slope
    // together.
    if (rateInputs.changed ({ *cutoffPosition, transport->sharedBpm(), *sliderD, *sliderA, nyquistScale }))
        computeRateAndSlope();
    feedbackGain = *resonance;
    crossK = *sliderC;
    crossOneMinusK = 1.0 - crossK;
    if (dampInputs.changed ({ *sliderB, dampScale }))
    {
        dampR = fastExp2 (lookup::exp2Lookup (exp2Table, -6.0 * *sliderB) * dampScale * minusTwoPiOverLn2);
        dampOneMinusR = 1.0 - dampR;
    }
}

void PitchDelay::sampleRateChanged (double)
{
    oversampledRate = oversamplingFactor * sampleRate;
    phase.setOversampledRate (oversampledRate);
    // Coefficient of a slow one-pole average; step subtracts that average from the signal to
    // remove DC from the loop.
    dcA = fastExp2 (10.0 * nyquistScale * minusTwoPiOverLn2);
    dcOneMinusA = 1.0 - dcA;
    dampScale = 22000.0 * nyquistScale;
}

void PitchDelay::perBlockUpdate()
{
    phase.syncToHost (*transport, rate, oversamplingFactor);
}

void PitchDelay::playStateChanged (bool playing)
{
    if (playing)
        clearDelayLines();
}

void PitchDelay::setDelayPool (DelayMemoryPool* pool)
{
    line.setPool (pool);
}

void PitchDelay::allocateDelayLines (int factor, double newSampleRate)
{
    line.allocate (DelayLine::lengthFor (factor, newSampleRate, lineSeconds));
}

// Besides the line, this drops the last output and both filter states, so nothing from before the
// start feeds back.
void PitchDelay::clearDelayLines()
{
    line.takeMemory();
    lastOutput = 0.0;
    dampState = 0.0;
    dcState = 0.0;
}

[[gnu::always_inline]] inline double PitchDelay::step (double x) noexcept
{
    const double p1 = phase.advance (rate);
    // Puts the second head half a cycle away within -1..1: a phase of 0.25 gives -0.75, and -0.25
    // gives 0.75.
    const double p2 = p1 >= 0.0 ? p1 - 1.0 : p1 + 1.0;
    window = headWindow (p1);
    windowInverse = 1.0 - window;

    // A head takes the current slope only when it restarts (its phase wrapped), while it is silent.
    if (p1 < phase1)
        slope1 = slope;
    if (p2 < phase2)
        slope2 = slope;
    phase1 = p1;
    phase2 = p2;

    const double n = cycleSamples;
    // Over a cycle the delay changes by w, centred on n while w stays within 2n either way. Slope
    // 1.5 runs from 0.25n to 1.75n. For slope -6 the centring term is clamped to 0 and the last
    // term lifts the start to 6n, so the delay falls to 0 without going negative.
    const auto headDelay = [n] (double p, double s)
    {
        const double w = s * n;
        return (p + 1.0) * 0.5 * w + std::max (n - std::abs (0.5 * w), 0.0) - std::min (w, 0.0);
    };
    delay1 = headDelay (p1, slope1);
    delay2 = headDelay (p2, slope2);

    // crossK moves the feedback source from this channel's previous output at 0 to the partner's
    // signal at 1.
    const double fb = lastOutput * crossOneMinusK + *partner * crossK;
    double y = finiteOrZero ((fb * feedbackGain + x) * dampOneMinusR + dampState * dampR);
    dampState = y;
    dcState = dcOneMinusA * y + dcA * dcState;
    // The average is subtracted before the limiter, so a DC offset does not use up its range.
    y = kneeLimit (y - dcState);

    line.write (y);
    // The heads' delays hold while the slope is 0 (and then agree): the weights are kept between reads.
    const double tap1 = line.readHeld (delay1);
    // Equal delays would read the same value twice, so the second read is skipped.
    const double tap2 = delay2 == delay1 ? tap1 : line.readFractional (delay2);
    const double out = tap1 * window + tap2 * windowInverse;
    lastOutput = out;
    *output = out;
    return out;
}

double PitchDelay::process()
{
    return step (*input);
}

// The direct path needs a right channel of the same class, at least one sub-sample and matching
// cells. It restores just the input cells at the end, since step has already stored the last
// outputs.
void PitchDelay::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    auto* other = typeid (right) == typeid (PitchDelay) ? static_cast<PitchDelay*> (&right) : nullptr;
    if (other == nullptr || run.n < 1 || ! run.onCells (input, other->input, output, other->output))
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    // Left, then right (which feeds on the left's output of the same sub-sample), as process runs them.
    for (int j = 0; j < run.n; ++j)
    {
        run.out[0][j] = step (run.in[0][j]);
        run.out[1][j] = other->step (run.in[1][j]);
    }
    *run.inputCell[0] = run.in[0][run.n - 1];
    *run.inputCell[1] = run.in[1][run.n - 1];
}
