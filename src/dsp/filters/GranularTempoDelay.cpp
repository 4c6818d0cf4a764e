/*
 * Plays a tempo-synced delay by crossfading two read heads over a delay line, and feeds the
 * damped, limited result back. The coefficient calls set the delay, gains, poles and grain rate;
 * each sub-sample then mixes the feedback, updates its fade, advances the grain and runs the audio
 * path, in that order. Each channel reads the partner's output and short flag through pointers, so
 * left runs before right, and stereo runs share one grain computation while both grains match.
 */
#include "GranularTempoDelay.h"

#include "TempoDelayMath.h"
#include "core/TransportInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <typeinfo>

using namespace tempodelay;

// The zero-bar last step gives a delay of 0, which counts as short for the feedback fade.
const double GranularTempoDelay::noteBars[3][timeSteps] = {
    { 3.0, 1.5, 0.75, 0.375, 0.1875, 0.09375, 0.046875, 0.0234375, 0.0 },
    { 2.0, 1.0, 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625, 0.0 },
    { 4.0 / 3.0, 2.0 / 3.0, 1.0 / 3.0, 1.0 / 6.0, 1.0 / 12.0, 1.0 / 24.0, 1.0 / 48.0, 1.0 / 96.0, 0.0 },
};

GranularTempoDelay::GranularTempoDelay()
    : input (unboundValue()),
      output (&outputSink),
      cutoffKnob (unboundValue()),
      resonance (unboundValue()),
      sliderA (unboundValue()),
      sliderB (unboundValue()),
      sliderC (unboundValue()),
      sliderD (unboundValue()),
      partnerOutput (unboundValue()),
      partnerShort (&partnerShortSink),
      transport (idleTransport()),
      exp2Table (lookup::exp2TableRef())
{
    computeDelay();
    head1 = head2 = delay;
}

// Rounds to the nearest step: 0.5 gives 4.5 and step 4, 1.0 gives 8.5 and step 8.
int GranularTempoDelay::timeStepFor (double time) noexcept
{
    const double position = 8.0 * time + 0.5;
    if (! (position > 0.0)) // also NaN
        return 0;
    return std::min ((int) position, timeSteps - 1);
}

// Rounds DIV to a table row: -1 gives 0.5 and row 0, 0 gives 1.5 and row 1, NaN gives row 0.
int GranularTempoDelay::divisionFor (double div) noexcept
{
    const double position = div + 1.5;
    if (! (position > 0.0))
        return 0;
    return std::min ((int) position, 2);
}

void GranularTempoDelay::computeDelay() noexcept
{
    const double bars = noteBars[divisionFor (*sliderD)][timeStepFor (*cutoffKnob)];
    // Also called from reset() on the slot's builder thread, while the audio thread writes the tempo.
    delay = std::max (0.0, bars * oversampledRate / tempoTerm (transport->sharedBpm()) - 1.0);
    shortFlag = delay <= 1.0;
}

void GranularTempoDelay::reset()
{
    computeDelay();
    phase1 = phase2 = 0.0;
    // Needs the delay computed above; the heads would otherwise keep the old time until their
    // grains restart.
    head1 = head2 = delay;
    grainRestarted = false;
    lastOutput = 0.0;
    lowState = 0.0;
    highState = 0.0;
    fadeState = bothShort; // feedback stays off until the first grain restart
}

void GranularTempoDelay::updateCoefficients()
{
    if (delayInputs.changed ({ *sliderD, *cutoffKnob, transport->sharedBpm(), oversampledRate }))
        computeDelay();
    feedbackGain = *resonance;
    crossFeedback = *sliderC;
    if (lowInputs.changed ({ *sliderB, dampScale }))
    {
        // The inner power of two maps the slider to a frequency over the oversampled rate, from
        // 44000 Hz at 0 to 44000 / 32 = 1375 Hz at 1; the outer one turns that into the pole e^(-2
        // pi f / rate).
        lowR = fastExp2 (lookup::exp2Lookup (exp2Table, -5.0 * *sliderB) * dampScale * minusTwoPiOverLn2);
        lowOneMinusR = 1.0 - lowR;
    }
    if (highInputs.changed ({ *sliderA, nyquistScale }))
    {
        // The same mapping upwards from 2 Hz, seven octaves to 256 Hz. The pole is a low-pass that
        // audioStep subtracts to get the high-pass.
        highA = fastExp2 (lookup::exp2Lookup (exp2Table, 7.0 * *sliderA) * nyquistScale * minusTwoPiOverLn2);
        highOneMinusA = 1.0 - highA;
    }
}

void GranularTempoDelay::sampleRateChanged (double)
{
    oversampledRate = oversamplingFactor * sampleRate;
    phase.setOversampledRate (oversampledRate);
    dampScale = 22000.0 * nyquistScale;
    grainRate = 12.0 * nyquistScale;
    // A fresh pair is reset before it knows its rate; its heads start at the delay of the real rate.
    computeDelay();
    head1 = head2 = delay;
}

void GranularTempoDelay::perBlockUpdate()
{
    // A sixth of a beat per grain cycle; a tempo the host could not have sent (<= 1, NaN) counts as 1.
    const double bpm = transport->bpm > 1.0 ? transport->bpm : 1.0;
    // The phase spans 2 per cycle: at 120 BPM and 44.1 kHz without oversampling the step is 24 /
    // 44100, so 12 cycles a second or six per beat. Set first because syncToHost takes it.
    grainRate = bpm * 0.1 * nyquistScale;
    phase.syncToHost (*transport, grainRate, oversamplingFactor);
}

void GranularTempoDelay::playStateChanged (bool playing)
{
    if (! playing)
        return;
    line.takeMemory();
    lowState = 0.0;
    highState = 0.0;
    lastOutput = 0.0;
    delay = 0.0; // back with the next updateCoefficients
    // Without this, unchanged knobs and tempo would make updateCoefficients skip computeDelay and
    // leave the delay at 0.
    delayInputs.invalidate();
}

void GranularTempoDelay::setDelayPool (DelayMemoryPool* pool)
{
    line.setPool (pool);
}

void GranularTempoDelay::allocateDelayLines (int factor, double newSampleRate)
{
    line.allocate (DelayLine::lengthFor (factor, newSampleRate, lineSeconds));
}

void GranularTempoDelay::clearDelayLines()
{
    line.takeMemory();
}

// State machine for the feedback weight: 1 in normal, the CROSS FB amount when only this channel
// is short, 0 when both are. A fade begins only after a grain restart, when a head has taken the
// new delay, and runs to its end without looking at the flags again. It lasts 1 / grainRate
// sub-samples, half a grain cycle.
inline double GranularTempoDelay::feedbackFade() noexcept
{
    const bool restart = grainRestarted;
    const bool ownIsShort = shortFlag;
    const bool partnerIsShort = *partnerShort;

    switch (fadeState)
    {
        case normal:
            if (restart && ownIsShort)
            {
                // Each transition starts fade where its formula gives the weight of the state
                // being left, so the gain does not jump; here that weight is 1.
                fade = 1.0;
                fadeState = partnerIsShort ? fadingToOff : fadingToCross;
            }
            break;
        case ownShort:
            if (restart)
            {
                if (! ownIsShort)
                {
                    fade = 0.0;
                    fadeState = fadingCrossToNormal;
                }
                else if (partnerIsShort)
                {
                    fade = 1.0;
                    fadeState = fadingCrossToOff;
                }
            }
            break;
        case bothShort:
            if (restart)
            {
                if (! ownIsShort)
                {
                    fade = 0.0;
                    fadeState = fadingOffToNormal;
                }
                else if (! partnerIsShort)
                {
                    fade = 0.0;
                    fadeState = fadingOffToCross;
                }
            }
            break;
        case fadingToOff:
        case fadingToCross:
        case fadingCrossToOff:
            fade -= grainRate;
            if (fade <= 0.0)
            {
                fade = 0.0;
                // The right-hand side still reads the old state, which tells where this fade was
                // heading.
                fadeState = fadeState == fadingToCross ? ownShort : bothShort;
            }
            break;
        case fadingCrossToNormal:
        case fadingOffToNormal:
        case fadingOffToCross:
            fade += grainRate;
            if (fade >= 1.0)
            {
                fade = 1.0;
                fadeState = fadeState == fadingOffToCross ? ownShort : normal;
            }
            break;
        default:
            fadeState = bothShort;
            break;
    }

    switch (fadeState)
    {
        case normal: return 1.0;
        case ownShort: return crossFeedback;
        case bothShort: return 0.0;
        case fadingToOff:
        case fadingOffToNormal: return fade;
        case fadingToCross:
        // With CROSS FB 0.4 and fade 0.5 this is 0.5 * 0.4 + 0.5 = 0.7.
        case fadingCrossToNormal: return (1.0 - fade) * crossFeedback + fade;
        case fadingCrossToOff:
        case fadingOffToCross: return fade * crossFeedback;
        default: return 0.0;
    }
}

// Keeps the heads half a cycle apart: p1 at 0.3 puts p2 at -0.7. A phase below its previous value
// is taken as a wrap, and either head's wrap raises the flag that feedbackFade reads on the next
// sub-sample.
[[gnu::always_inline]] inline double GranularTempoDelay::advanceGrain() noexcept
{
    const double p = phase.advance (grainRate);
    const double p1 = wrapPhase (p + 0.5);
    const double p2 = p1 >= 0.0 ? p1 - 1.0 : p1 + 1.0;

    // A head takes the current delay only when its grain restarts (its phase wrapped), while it is silent.
    grainRestarted = false;
    if (p1 < phase1)
    {
        head1 = delay;
        grainRestarted = true;
    }
    if (p2 < phase2)
    {
        head2 = delay;
        grainRestarted = true;
    }
    phase1 = p1;
    phase2 = p2;
    return headWindow (p1);
}

[[gnu::always_inline]] inline double GranularTempoDelay::audioStep (double x, double fb, double f, double u) noexcept
{
    // The heads hold their delays for a grain (and agree while the time holds): the weights are kept.
    const double tap1 = line.writeThenReadHeld (finiteOrZero (fb * feedbackGain * f + x), head1);
    // Read after the write, so both taps see the same line contents.
    const double tap2 = head2 == head1 ? tap1 : line.readFractional (head2);
    double y = (tap1 * u + tap2 * (1.0 - u)) * lowOneMinusR + lowState * lowR;
    lowState = y;
    highState = highOneMinusA * y + highA * highState;
    // Limited before it is stored, so this channel's feedback and the partner's both draw on the
    // limited value; FEEDBACK goes up to 1.2.
    y = kneeLimit (y - highState);

    lastOutput = y;
    *output = y;
    return y;
}

[[gnu::always_inline]] inline double GranularTempoDelay::step (double x) noexcept
{
    const double fb = (1.0 - crossFeedback) * lastOutput + crossFeedback * *partnerOutput;
    // Has to precede advanceGrain, which overwrites the restart flag; stepTakingGrain keeps the
    // same one sub-sample lag.
    const double f = feedbackFade();
    const double u = advanceGrain();
    return audioStep (x, fb, f, u);
}

[[gnu::always_inline]] inline double GranularTempoDelay::stepTakingGrain (double x, const GranularTempoDelay& left, double u) noexcept
{
    const double fb = (1.0 - crossFeedback) * lastOutput + crossFeedback * *partnerOutput;
    const double f = feedbackFade(); // on this instance's restart flag of the previous sub-sample
    grainRestarted = left.grainRestarted;
    phase1 = left.phase1;
    phase2 = left.phase2;
    head1 = left.head1;
    head2 = left.head2;
    return audioStep (x, fb, f, u);
}

// Rate and delay have to match too, since they decide when the next wrap comes and what a head
// then takes. Fade and damping states are left out because each channel runs its own.
bool GranularTempoDelay::grainsAlike (const GranularTempoDelay& other) const noexcept
{
    using tempodelay::sameBits;
    return grainRestarted == other.grainRestarted && sameBits (grainRate, other.grainRate) && sameBits (delay, other.delay)
        && sameBits (phase1, other.phase1) && sameBits (phase2, other.phase2) && sameBits (head1, other.head1)
        && sameBits (head2, other.head2) && phase.sameStateAs (other.phase);
}

double GranularTempoDelay::process()
{
    return step (*input);
}

void GranularTempoDelay::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    auto* other = typeid (right) == typeid (GranularTempoDelay) ? static_cast<GranularTempoDelay*> (&right) : nullptr;
    // An empty run goes to the base loop because the code below reads element n - 1.
    if (other == nullptr || run.n < 1 || ! run.onCells (input, other->input, output, other->output))
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    // Left, then right (which feeds on the left's output of the same sub-sample), as process runs them.
    // Grains alike at the start stay alike through the run (delay and rate hold): advanced once.
    if (grainsAlike (*other))
    {
        for (int j = 0; j < run.n; ++j)
        {
            const double x = run.in[0][j];
            const double fb = (1.0 - crossFeedback) * lastOutput + crossFeedback * *partnerOutput;
            const double f = feedbackFade();
            const double u = advanceGrain();
            run.out[0][j] = audioStep (x, fb, f, u);
            run.out[1][j] = other->stepTakingGrain (run.in[1][j], *this, u);
        }
        // The loop advanced only the left phase; without this copy the right one would lag by the
        // whole run.
        other->phase = phase;
    }
    else
    {
        for (int j = 0; j < run.n; ++j)
        {
            run.out[0][j] = step (run.in[0][j]);
            run.out[1][j] = other->step (run.in[1][j]);
        }
    }
    *run.inputCell[0] = run.in[0][run.n - 1];
    *run.inputCell[1] = run.in[1][run.n - 1];
}
