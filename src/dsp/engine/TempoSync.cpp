/*
 * Keeps a modulator's phase in step with the host's song position. syncToHost() compares the phase
 * with hostPhase() and either jumps or starts a correction, which advance() spreads over later
 * calls through correctionShare(). A new increment cancels a running correction, since the host
 * phase depends on it.
 */
#include "TempoSync.h"

namespace temposync
{
const char* rateName (int index) noexcept
{
    static const char* const names[numRates] = {
        "32", "16", "12", "8", "6", "4", "3", "2", "1", "1 t", "1/2 d", "1/2", "1/2 t", "1/4 d",
        "1/4", "1/4 t", "1/8 d", "1/8", "1/8 t", "1/16 d", "1/16", "1/16 t", "1/32 d", "1/32",
        "1/32 t", "1/64 d", "1/64",
    };
    return index >= 0 && index < numRates ? names[index] : "";
}

void PhaseState::prepare (double newSampleRate) noexcept
{
    correctionSeconds = 1.0;
    sampleRate = newSampleRate;
    correctionStep = 1.0 / (correctionSeconds * newSampleRate);
}

double PhaseState::hostPhase() const noexcept
{
    // The product counts cycles: 2.25 leaves 0.25, so phase -0.5. A negative position gives a
    // result below -1, which callers must wrap.
    return frac (transport->wholeNotePosition * increment * transport->samplesPerTwoBeats) * 2.0 - 1.0;
}

void PhaseState::alignToHost() noexcept
{
    if (transport != nullptr && transport->isPlaying)
        phase = wrap (hostPhase());
}

void PhaseState::syncToHost (bool retriggerMode) noexcept
{
    if (retriggerMode || transport == nullptr || ! transport->isPlaying)
        return;

    const double target = hostPhase();
    if (transport->started || transport->jumped)
    {
        phase = wrap (target);
        return;
    }
    if (correcting)
        return;

    // Wrapping picks the shorter way round: from 0.9 to -0.9 is +0.2, not -1.8.
    const double diff = wrap (target - phase);
    correctionTotal = diff;
    // A gap within one increment is closed at once.
    if (diff >= snapLower && diff <= snapUpper)
    {
        phase = wrap (target);
        return;
    }
    correctionRemaining = diff;
    correcting = true;
    correctionProgress = 1.0;
}

void PhaseState::newIncrement() noexcept
{
    correcting = false;
    lastIncrement = increment;
    snapUpper = increment;
    snapLower = -increment;
}

double PhaseState::correctionShare() noexcept
{
    if (correctionStep >= correctionProgress)
    {
        correcting = false;
        correctionProgress = 0.0;
        // The last step hands over the whole remainder, so the shares add up to the full
        // difference.
        return correctionRemaining;
    }
    correctionProgress -= correctionStep;
    // Squaring before the smoothstep puts most of the correction early: at progress 0.5 only about
    // 16% is left.
    const double u = correctionProgress * correctionProgress;
    const double remainingShare = correctionTotal * (3.0 * u * u - 2.0 * u * u * u);
    const double share = correctionRemaining - remainingShare;
    correctionRemaining = remainingShare;
    return share;
}
} // namespace temposync
