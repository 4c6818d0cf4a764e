#pragma once

#include <array>
#include <cstddef>
#include <vector>

/** The oscillator's morphing wavetable: 3 bands x 256 frames x 2048 samples, generated once per process
    from the shape rules (band 0 the sampled shapes, bands 1 and 2 their Fourier series cut after
    harmonic 100 and 10). */
class OscillatorWavetable
{
public:
    static constexpr int numBands = 3;
    static constexpr int frameCount = 256;
    static constexpr int frameLength = 2048;
    /** Each frame is stored with its last sample before it and its first three after it, so that
        frame (b, f)[n] reads the cycle for n from -1 to frameLength + 2 without wrapping the index. */
    static constexpr int guardBefore = 1, guardAfter = 3;

    static const OscillatorWavetable& get();

    /** Frame f of a band (f may be 256: it repeats frame 255). */
    const double* frame (int band, int f) const noexcept { return framePointers[(std::size_t) band][(std::size_t) f]; }

    /** The unquantised shape s(p, t) of position p in 0..1 at cycle time t in 0..1. */
    static double shape (double p, double t) noexcept;

    std::array<std::array<const double*, frameCount + 1>, numBands> framePointers {};

private:
    OscillatorWavetable();
    static constexpr int frameStride = guardBefore + frameLength + guardAfter;
    std::vector<double> samples; // bands one after another, frames (with their guards) one after another
};
