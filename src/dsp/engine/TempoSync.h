#pragma once

#include "plugin/TransportInfo.h"

#include <array>
#include <cmath>

/** The phase machinery shared by the tempo-synced modulators: phase over [-1, 1), the tempo-rate table,
    host synchronisation and a smooth one-second drift correction. */
namespace temposync
{
constexpr int numRates = 27;

/** Cycles per bar of each tempo-rate index (0 = 1/32 cycle, 26 = 64 cycles). */
const std::array<double, numRates>& rateTable() noexcept;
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
    double tempoIncrement (double position) const noexcept;

    /** Advances by the current increment, applying any running correction; returns the new phase. */
    double advance() noexcept;
};
} // namespace temposync
