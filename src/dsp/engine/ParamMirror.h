#pragma once

#include <atomic>
#include <vector>

class VelaParam;

/** Plain copies of parameter values for the modulators' bound inputs. Parameters live in atomics
    that other threads write; a modulator reads a const double* every sample. Entries are bound while
    wiring (may allocate); refresh() copies every value once per block on the audio thread with
    relaxed loads: no lock, no allocation. Each copy is clamped to the range the parameter had when
    bound, and a NaN reads as the default, so indices made from a copy stay in their tables. */
class ParamMirror
{
public:
    explicit ParamMirror (int capacity);

    /** Stable address of p's copy; a null p reads 0 forever. */
    const double* bind (const VelaParam* p);
    /** As bind (p), clamped to [lo, hi] instead of the parameter's range. */
    const double* bind (const VelaParam* p, double lo, double hi);

    /** Copies every value; true when any copy changed (bitwise) since the last refresh or bind. */
    bool refresh() noexcept { return refresh (0, size()); }
    /** As refresh (), for the entries begin to end - 1 only (in the order they were bound). */
    bool refresh (int begin, int end) noexcept;

    int size() const noexcept { return (int) values.size(); }

    /** refresh takes four entries per AVX register where the CPU has them, else two per SSE2 register; the
        copies are the same. */
    bool avxLanes = false;

private:
    static const std::atomic<double> nullSource; // reads 0: what an entry without a parameter gives

    // Entry i: its parameter's value, the range it is clamped to and what a NaN reads as. Kept apart so that
    // refresh takes two entries per SSE2 register.
    std::vector<const std::atomic<double>*> sources;
    std::vector<double> lows, highs, fallbacks;
    std::vector<double> values; // reserved once: addresses never move
    double overflow = 0.0;
};
