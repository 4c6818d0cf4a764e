#pragma once

#include <array>
#include <cstddef>

/** One cascade of second-order sections with compiled-in coefficients (b0 = 1, unity gain at DC after the input gain). */
struct OversamplingSection
{
    double b1, b2, a1, a2;
};

template <int NumSections>
class OversamplingCascade
{
public:
    using Coefficients = std::array<OversamplingSection, NumSections>;

    constexpr OversamplingCascade (double inputGain, const Coefficients& c) noexcept : gain (inputGain), coeffs (c) {}

    double process (double u) noexcept
    {
        double v = u * gain;
        for (int k = 0; k < NumSections; ++k)
        {
            auto& s = state[(std::size_t) k];
            const auto& c = coeffs[(std::size_t) k];
            s.x0 = s.x1;
            s.x1 = s.x2;
            s.x2 = v;
            s.y0 = s.y1;
            s.y1 = s.y2;
            s.y2 = s.x2 + c.b1 * s.x1 + c.b2 * s.x0 + c.a1 * s.y1 + c.a2 * s.y0;
            v = s.y2;
        }
        return v;
    }

    void reset() noexcept { state = {}; }

private:
    struct State
    {
        double x0 = 0, x1 = 0, x2 = 0, y0 = 0, y1 = 0, y2 = 0;
    };

    double gain;
    Coefficients coeffs;
    std::array<State, NumSections> state {};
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

/** The engine's oversampling factor for a quality index (0..2, clamped) at a host sample rate. */
int oversamplingFactorFor (int quality, double sampleRate) noexcept;
