#pragma once

#include <emmintrin.h>

/** The oscillator's down-sampling filter: the transfer function of `OversamplingFilterX8` (input gain and
    ten sections) split into its partial fractions, a direct term plus ten second-order sections that all
    take the input. The oscillator keeps only the first of every eight outputs, so the sections' outputs are
    summed once per host sample, and each section's state steps over the eight sub-samples at once: with
    M = [[a1, a2], [1, 0]] and s = (w[n - 1], w[n - 2]), s after eight is M^8 s + sum_i M^(7 - i) (x[i], 0).
    Only the 2x2 product waits for the previous host sample; the input terms do not. Against the cascade the
    outputs differ by rounding only (about 1e-12 on a full-scale input). */
class OscillatorDecimator
{
public:
    OscillatorDecimator() noexcept;

    /** Filters eight sub-samples and returns the output for the first of them. */
    double processEight (const double* x) noexcept
    {
        __m128d u[8];
        for (int i = 0; i < 8; ++i)
            u[i] = _mm_set1_pd (x[i]);

        __m128d sum = _mm_setzero_pd();
        for (int p = 0; p < numPairs; ++p)
        {
            const int k = 2 * p;
            const __m128d w1 = _mm_load_pd (state1 + k), w2 = _mm_load_pd (state2 + k);

            // The first sub-sample's output: its w = x + a1 w1 + a2 w2 through c0 + c1 z^-1, folded into
            // e1 w1 + e2 w2 (x's terms are in the direct gain).
            sum = _mm_add_pd (sum, _mm_add_pd (_mm_mul_pd (_mm_load_pd (output1 + k), w1), _mm_mul_pd (_mm_load_pd (output2 + k), w2)));

            // The state eight sub-samples on: (p11 w1 + p12 w2) + input terms, likewise the second row.
            const __m128d s1 = _mm_add_pd (_mm_mul_pd (_mm_load_pd (power11 + k), w1), _mm_mul_pd (_mm_load_pd (power12 + k), w2));
            const __m128d s2 = _mm_add_pd (_mm_mul_pd (_mm_load_pd (power21 + k), w1), _mm_mul_pd (_mm_load_pd (power22 + k), w2));
            const auto term = [&] (const double* g, int i) { return _mm_mul_pd (_mm_load_pd (g + i * padded + k), u[i]); };
            const auto quad = [&] (const double* g, int i)
            { return _mm_add_pd (_mm_add_pd (term (g, i), term (g, i + 1)), _mm_add_pd (term (g, i + 2), term (g, i + 3))); };
            const __m128d in1 = _mm_add_pd (quad (gain1, 0), quad (gain1, 4));
            const __m128d in2 = _mm_add_pd (quad (gain2, 0), _mm_add_pd (_mm_add_pd (term (gain2, 4), term (gain2, 5)), term (gain2, 6)));
            _mm_store_pd (state1 + k, _mm_add_pd (s1, in1));
            _mm_store_pd (state2 + k, _mm_add_pd (s2, in2));
        }
        return direct * x[0] + (_mm_cvtsd_f64 (sum) + _mm_cvtsd_f64 (_mm_unpackhi_pd (sum, sum)));
    }

    /** processEight with sections 0-3 and 4-7 in two AVX registers and 8-9 in an SSE2 one; every lane does
        the same operations in the same order, so the output is the same bit for bit. Needs AVX. */
    double processEightAvx (const double* x) noexcept;

    void reset() noexcept;

    static constexpr int numSections = 10;

private:
    static constexpr int numPairs = numSections / 2;
    static constexpr int padded = 12; // three rows of four lanes

    // Section k in lane k, with recursion a1, a2 (the cascade's) and numerator c0 + c1 z^-1: the output's
    // e1 = c0 a1 + c1 and e2 = c0 a2.
    alignas (32) double output1[padded] {}, output2[padded] {};
    // M^8 by rows, and the gains of sub-sample i into w[n - 1] (row i of gain1) and w[n - 2] (gain2; the
    // last sub-sample's is 0 and left out).
    alignas (32) double power11[padded] {}, power12[padded] {}, power21[padded] {}, power22[padded] {};
    alignas (32) double gain1[8 * padded] {}, gain2[7 * padded] {};
    alignas (32) double state1[padded] {}, state2[padded] {}; // w[n - 1], w[n - 2]
    double direct = 0.0; // the direct term plus every c0
};
