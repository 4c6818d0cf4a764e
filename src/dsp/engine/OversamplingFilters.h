#pragma once

#include <array>
#include <cstddef>

/** One cascade of second-order sections with compiled-in coefficients (b0 = 1, unity gain at DC after the input gain). */
struct OversamplingSection
{
    double b1, b2, a1, a2;
};

/** The state of one section: its last two inputs and outputs. */
struct OversamplingSectionState
{
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

template <int NumSections>
class OversamplingCascade
{
public:
    using Coefficients = std::array<OversamplingSection, NumSections>;
    static constexpr int numSections = NumSections;

    constexpr OversamplingCascade (double inputGain, const Coefficients& c) noexcept : gain (inputGain), coeffs (c) {}

    double process (double u) noexcept
    {
        double v = u;
        processBlock (&v, 1);
        return v;
    }

    /** Filters n samples in place, section after section; the arithmetic of each sample is that of
        n process calls in a row. */
    void processBlock (double* x, int n) noexcept
    {
        for (int j = 0; j < n; ++j)
            x[j] *= gain;
        for (int k = 0; k < NumSections; ++k)
        {
            const auto& c = coeffs[(std::size_t) k];
            auto s = state[(std::size_t) k];
            for (int j = 0; j < n; ++j)
            {
                const double y = x[j] + c.b1 * s.x1 + c.b2 * s.x2 + c.a1 * s.y1 + c.a2 * s.y2;
                s.x2 = s.x1;
                s.x1 = x[j];
                s.y2 = s.y1;
                s.y1 = y;
                x[j] = y;
            }
            state[(std::size_t) k] = s;
        }
    }

    void reset() noexcept { state = {}; }

    double getGain() const noexcept { return gain; }
    const Coefficients& getCoefficients() const noexcept { return coeffs; }

private:
    double gain;
    Coefficients coeffs;
    std::array<OversamplingSectionState, NumSections> state {};
};

/** Anti-alias low-pass for factor 2: flat to 0.8 of the host Nyquist, >= 94.7 dB down above it. */
class OversamplingFilterX2 : public OversamplingCascade<16>
{
public:
    OversamplingFilterX2() noexcept;
};

/** Anti-alias low-pass for factor 4. */
class OversamplingFilterX4 : public OversamplingCascade<16>
{
public:
    OversamplingFilterX4() noexcept;
};

/** Anti-alias low-pass for factor 8 (also the oscillator's band limiter). */
class OversamplingFilterX8 : public OversamplingCascade<10>
{
public:
    OversamplingFilterX8() noexcept;
};

/** A left and a right cascade of one filter run side by side in the two lanes of an SSE2 register,
    with the per-lane arithmetic of the scalar cascade, so each side's samples are exactly those of
    its own cascade. Knows when its whole state is zero, so that silence in gives silence out unrun. */
template <typename Filter>
class OversamplingPair
{
public:
    static constexpr int numSections = Filter::numSections;

    OversamplingPair() noexcept;

    /** Filters n samples (n <= 8) of both sides in place. */
    void process (double* left, double* right, int n) noexcept;
    /** Filters the left side only; the right side's state stays as it is. */
    void processLeft (double* left, int n) noexcept;
    /** As process, but returns straight away (inputs left at zero) while the inputs and the whole state are zero. */
    void processUnlessSilent (double* left, double* right, int n) noexcept;

    void reset() noexcept;
    bool isSilent() const noexcept { return silent; }

private:
    bool stateIsZero() const noexcept;

    double gain;
    alignas (16) double coeffs[numSections][4][2]; // b1, b2, a1, a2, each for both lanes
    alignas (16) double state[numSections][4][2] {}; // x1, x2, y1, y2, each for both lanes
    bool silent = true;
};

extern template class OversamplingPair<OversamplingFilterX2>;
extern template class OversamplingPair<OversamplingFilterX4>;
extern template class OversamplingPair<OversamplingFilterX8>;

/** The engine's oversampling factor for a quality index (0..2, clamped) at a host sample rate. */
int oversamplingFactorFor (int quality, double sampleRate) noexcept;
