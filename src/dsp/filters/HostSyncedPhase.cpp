#include "HostSyncedPhase.h"

#include "TempoDelayMath.h"
#include "core/TransportInfo.h"

#include <cmath>
#include <cstdint>
#include <cstring>

void HostSyncedPhase::setOversampledRate (double oversampledRate) noexcept
{
    step = oversampledRate > 0.0 ? 1.0 / (0.3 * oversampledRate) : 1.0;
}

bool HostSyncedPhase::sameStateAs (const HostSyncedPhase& other) const noexcept
{
    using tempodelay::sameBits;
    return sameBits (phase, other.phase) && sameBits (lastRate, other.lastRate) && sameBits (error, other.error)
        && sameBits (lastApplied, other.lastApplied) && sameBits (progress, other.progress) && sameBits (step, other.step)
        && correcting == other.correcting;
}

void HostSyncedPhase::setPhase (double newPhase) noexcept
{
    phase = tempodelay::wrapPhase (newPhase);
}

double HostSyncedPhase::hostTarget (const TransportInfo& transport, double rate, int oversamplingFactor) noexcept
{
    // Half the oversampled sample position times the rate: whole cycles of the phase range 2.
    const double cycles = transport.wholeNotePosition * rate * transport.samplesPerTwoBeats * oversamplingFactor;
    if (! std::isfinite (cycles))
        return std::nan ("");
    return 2.0 * (cycles - std::floor (cycles)) - 1.0;
}

void HostSyncedPhase::syncToHost (const TransportInfo& transport, double rate, int oversamplingFactor) noexcept
{
    if (! transport.isPlaying)
        return;

    const double target = hostTarget (transport, rate, oversamplingFactor);
    if (std::isnan (target)) // a position or tempo the host got wrong: keep running free
        return;

    if (transport.started || transport.jumped)
    {
        phase = tempodelay::wrapPhase (target);
        return;
    }
    if (correcting)
        return;

    const double err = tempodelay::wrapPhase (target - phase);
    if (-rate <= err && err <= rate)
    {
        phase = tempodelay::wrapPhase (target);
        return;
    }
    error = err;
    lastApplied = err;
    progress = 1.0;
    correcting = true;
}

double HostSyncedPhase::advanceChanging (double rate) noexcept
{
    if (rate != lastRate)
    {
        correcting = false;
        lastRate = rate;
        phase += rate;
    }
    else
    {
        phase += rate;
        if (correcting)
        {
            if (progress <= step)
            {
                correcting = false;
                progress = 0.0;
                phase += lastApplied;
            }
            else
            {
                progress -= step;
                const double w = progress * progress;
                const double q = (3.0 * w * w - 2.0 * w * w * w) * error;
                phase += lastApplied - q;
                lastApplied = q;
            }
        }
    }
    if (! (phase >= -1.0 && phase < 1.0))
        rewrap();
    return phase;
}

void HostSyncedPhase::rewrap() noexcept
{
    // Kept wrapped so that hours of running lose no precision; every use of the phase is periodic.
    // A rate made infinite by a nonsense host tempo restarts the cycle instead of poisoning it.
    phase = std::isfinite (phase) ? tempodelay::wrapPhase (phase) : -1.0;
}
