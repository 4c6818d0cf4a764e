#include "TempoSync.h"

namespace temposync
{
const std::array<double, numRates>& rateTable() noexcept
{
    static const std::array<double, numRates> table {
        1.0 / 32, 1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1.0,
        1.5, 4.0 / 3, 2.0, 3.0, 8.0 / 3, 4.0, 6.0, 16.0 / 3, 8.0, 12.0, 32.0 / 3, 16.0,
        24.0, 64.0 / 3, 32.0, 48.0, 128.0 / 3, 64.0,
    };
    return table;
}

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
    return frac (transport->wholeNotePosition * increment * transport->samplesPerTwoBeats) * 2.0 - 1.0;
}

void PhaseState::alignToHost() noexcept
{
    if (transport != nullptr && transport->isPlaying)
        phase = wrap (hostPhase());
}

double PhaseState::tempoIncrement (double position) const noexcept
{
    const int index = position > 0.0 ? (position >= 1.0 ? numRates - 1 : (int) (26.0 * position)) : 0;
    return rateTable()[(size_t) index] * (transport != nullptr ? transport->normalisedWholeNoteRate : 1.0 / 44100.0);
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

    const double diff = wrap (target - phase);
    correctionTotal = diff;
    if (diff >= snapLower && diff <= snapUpper)
    {
        phase = wrap (target);
        return;
    }
    correctionRemaining = diff;
    correcting = true;
    correctionProgress = 1.0;
}

double PhaseState::advance() noexcept
{
    double y = phase + increment;
    if (increment != lastIncrement)
    {
        correcting = false;
        lastIncrement = increment;
        snapUpper = increment;
        snapLower = -increment;
    }
    else if (correcting)
    {
        if (correctionStep >= correctionProgress)
        {
            correcting = false;
            y += correctionRemaining;
            correctionProgress = 0.0;
        }
        else
        {
            correctionProgress -= correctionStep;
            const double u = correctionProgress * correctionProgress;
            const double remainingShare = correctionTotal * (3.0 * u * u - 2.0 * u * u * u);
            y += correctionRemaining - remainingShare;
            correctionRemaining = remainingShare;
        }
    }
    phase = wrap (y);
    phaseOut = phase;
    return phase;
}
} // namespace temposync
