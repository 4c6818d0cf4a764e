#pragma once

#include "core/TransportInfo.h"

#include <array>
#include <cmath>

/** The phase machinery shared by the tempo-synced modulators: phase over [-1, 1), the tempo-rate table,
    host synchronisation and a smooth one-second drift correction. */
namespace temposync
{
constexpr int numRates = 27;

/** Cycles per bar of each tempo-rate index (0 = 1/32 cycle, 26 = 64 cycles). */
inline constexpr std::array<double, numRates> rates {
    1.0 / 32, 1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2, 1.0,
    1.5, 4.0 / 3, 2.0, 3.0, 8.0 / 3, 4.0, 6.0, 16.0 / 3, 8.0, 12.0, 32.0 / 3, 16.0,
    24.0, 64.0 / 3, 32.0, 48.0, 128.0 / 3, 64.0,
};
inline const std::array<double, numRates>& rateTable() noexcept { return rates; }
/** The division names the rate parameters show in tempo mode. */
const char* rateName (int index) noexcept;

/** Back into [-1, 1); a non-finite phase restarts at -1 instead of staying poisoned. */
inline double wrap (double y) noexcept
{
    if (! std::isfinite (y))
        return -1.0;
    const double w = y - 2.0 * std::floor ((y + 1.0) * 0.5);
    return w >= 1.0 ? w - 2.0 : w;
}

inline double frac (double x) noexcept { return x - std::trunc (x); }

struct PhaseState
{
    double increment = 0.0;
    double phaseOut = 0.0;
    const TransportInfo* transport = nullptr;
    double phase = -1.0;
    double lastIncrement = 0.1;
    double sampleRate = 44100.0;
    double correctionSeconds = 1.0;
    double correctionTotal = 0.0;
    double correctionRemaining = 0.0;
    double correctionProgress = 1.0;
    double correctionStep = 1.0 / 44100.0;
    double snapUpper = 1.0e-6;
    double snapLower = -1.0e-6;
    bool correcting = false;

    void prepare (double newSampleRate) noexcept;

    /** Once per block: follows the host's song position while it plays (unless retriggered by notes). */
    void syncToHost (bool retriggerMode) noexcept;

    /** Phase the host position implies at the current increment. */
    double hostPhase() const noexcept;

    /** Takes the host's phase while it plays (a slot switching to this kind). */
    void alignToHost() noexcept;

    /** Increment of a tempo-rate position (0..1 over the 27 divisions) at the host's whole-note rate. */
    double tempoIncrement (double position) const noexcept
    {
        const int index = position > 0.0 ? (position >= 1.0 ? numRates - 1 : (int) (26.0 * position)) : 0;
        return rates[(size_t) index] * (transport != nullptr ? transport->normalisedWholeNoteRate : 1.0 / 44100.0);
    }

    /** Advances by the current increment, applying any running correction; returns the new phase. */
    double advance() noexcept
    {
        double y = phase + increment;
        if (increment != lastIncrement)
            newIncrement();
        else if (correcting)
            y += correctionShare();
        // Where the wrap's floor is 0 it gives y itself (y - 0.0), so it runs only outside that span.
        const double half = (y + 1.0) * 0.5;
        phase = half >= 0.0 && half < 1.0 ? y : wrap (y);
        phaseOut = phase;
        return phase;
    }

private:
    void newIncrement() noexcept;
    /** The next step of the running correction, to add to the phase. */
    double correctionShare() noexcept;
};
} // namespace temposync
