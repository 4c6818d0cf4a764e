#pragma once

#include "core/SimdIntrinsics.h"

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
    static_assert (NumSections % 2 == 0, "sections run in pairs");
    using Coefficients = std::array<OversamplingSection, NumSections>;
    static constexpr int numSections = NumSections;

    OversamplingCascade (double inputGain, const Coefficients& c) noexcept : gain (inputGain), coeffs (c)
    {
        for (int p = 0; p < numPairs; ++p)
        {
            for (int lane = 0; lane < 2; ++lane)
            {
                const auto& section = c[(std::size_t) (2 * p + lane)];
                pairCoeffs[p][0][lane] = section.b1;
                pairCoeffs[p][1][lane] = section.b2;
                pairCoeffs[p][2][lane] = section.a1;
                pairCoeffs[p][3][lane] = section.a2;
            }
        }
    }

    double process (double u) noexcept
    {
        double v = u;
        processBlock (&v, 1);
        return v;
    }

    /** Filters n samples in place; the arithmetic of each sample is that of n single-sample calls in a
        row, each section after the other. */
    void processBlock (double* x, int n) noexcept
    {
        if (n <= 0)
            return;
        for (int j = 0; j < n; ++j)
            x[j] *= gain;
        for (int p = 0; p < numPairs; ++p)
            runPair (pairCoeffs[p], pairState[p], x, n);
    }

    void reset() noexcept
    {
        for (auto& pair : pairState)
            for (auto& value : pair)
                value[0] = value[1] = 0.0;
    }

    double getGain() const noexcept { return gain; }
    const Coefficients& getCoefficients() const noexcept { return coeffs; }

private:
    static constexpr int numPairs = NumSections / 2;

    /** Two neighbouring sections in the two SSE2 lanes, one sample apart: while the first section
        (lane 0) takes sample t, the second (lane 1) takes the first's output for sample t - 1. Each
        lane does the scalar section's operations in its order. */
    static void runPair (const double (&c)[4][2], double (&s)[4][2], double* x, int n) noexcept
    {
        const __m128d b1 = _mm_load_pd (c[0]), b2 = _mm_load_pd (c[1]), a1 = _mm_load_pd (c[2]), a2 = _mm_load_pd (c[3]);
        __m128d x1 = _mm_load_pd (s[0]), x2 = _mm_load_pd (s[1]), y1 = _mm_load_pd (s[2]), y2 = _mm_load_pd (s[3]);
        if (c[1][0] == 1.0 && c[1][1] == 1.0)
            runPairSteps<true> (b1, b2, a1, a2, x1, x2, y1, y2, x, n);
        else
            runPairSteps<false> (b1, b2, a1, a2, x1, x2, y1, y2, x, n);
        _mm_store_pd (s[0], x1);
        _mm_store_pd (s[1], x2);
        _mm_store_pd (s[2], y1);
        _mm_store_pd (s[3], y2);
    }

    /** runPair's steps; with both sections' b2 exactly 1 the product b2 x2 is x2 itself. */
    template <bool UnitB2>
    [[gnu::always_inline]] static inline void runPairSteps (__m128d b1, __m128d b2, __m128d a1, __m128d a2, __m128d& x1,
                                                           __m128d& x2, __m128d& y1, __m128d& y2, double* x, int n) noexcept
    {
        const auto step = [&] (__m128d in) noexcept
        {
            // The terms known a sample ahead first: only two steps wait for the new input and the last output.
            const __m128d ahead = _mm_add_pd (_mm_add_pd (_mm_mul_pd (b1, x1), UnitB2 ? x2 : _mm_mul_pd (b2, x2)),
                                              _mm_mul_pd (a2, y2));
            return _mm_add_pd (_mm_add_pd (in, ahead), _mm_mul_pd (a1, y1));
        };

        // Sample 0 through the first section only (_mm_move_sd (a, b) takes lane 0 from b, lane 1 from a).
        __m128d in = _mm_load_sd (x);
        __m128d y = step (in);
        x2 = _mm_move_sd (x2, x1);
        x1 = _mm_move_sd (x1, in);
        y2 = _mm_move_sd (y2, y1);
        y1 = _mm_move_sd (y1, y);

        for (int t = 1; t < n; ++t)
        {
            in = _mm_unpacklo_pd (_mm_load_sd (x + t), y);
            y = step (in);
            x2 = x1;
            x1 = in;
            y2 = y1;
            y1 = y;
            _mm_storeh_pd (x + t - 1, y);
        }

        // The last sample through the second section only.
        in = _mm_unpacklo_pd (y, y);
        y = step (in);
        x2 = _mm_move_sd (x1, x2);
        x1 = _mm_move_sd (in, x1);
        y2 = _mm_move_sd (y1, y2);
        y1 = _mm_move_sd (y, y1);
        _mm_storeh_pd (x + n - 1, y);
    }

    double gain;
    Coefficients coeffs;
    alignas (16) double pairCoeffs[numPairs][4][2] {}; // b1, b2, a1, a2 of sections 2p and 2p + 1
    alignas (16) double pairState[numPairs][4][2] {};  // x1, x2, y1, y2 of sections 2p and 2p + 1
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
    /** process in SSE2 registers only, as on a CPU without AVX (tests compare the two). */
    void processWithoutAvx (double* left, double* right, int n) noexcept;
    /** Filters the left side only; the right side's state stays as it is. */
    void processLeft (double* left, int n) noexcept;
    /** As process, but returns straight away (inputs left at zero) while the inputs and the whole state are zero. */
    void processUnlessSilent (double* left, double* right, int n) noexcept;
    /** a.process (aLeft, aRight, n) and b.process (bLeft, bRight, n) in one pass: the two pairs in the two
        halves of AVX registers where the processor has them (each lane with process's operations). */
    static void processTogether (OversamplingPair& a, double* aLeft, double* aRight,
                                 OversamplingPair& b, double* bLeft, double* bRight, int n) noexcept;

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
