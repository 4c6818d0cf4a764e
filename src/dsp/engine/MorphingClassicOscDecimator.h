#pragma once

#include <emmintrin.h>

/** The oscillator's down-sampling filter: the transfer function of `OversamplingFilterX8` (input gain and
    ten sections) split into its partial fractions, a direct term plus ten second-order sections that all
    take the input. The oscillator keeps only the first of every eight outputs, so each section runs just its
    recursion per sub-sample and the sections' outputs are summed once per host sample. Against the cascade
    the outputs differ by rounding only (about 1e-13 on a full-scale input). */
class OscillatorDecimator
{
public:
    OscillatorDecimator() noexcept;

    /** Filters eight sub-samples and returns the output for the first of them. */
    double processEight (const double* x) noexcept
    {
        __m128d w1[numPairs], w2[numPairs];
        for (int p = 0; p < numPairs; ++p)
        {
            w1[p] = _mm_load_pd (state1 + 2 * p);
            w2[p] = _mm_load_pd (state2 + 2 * p);
        }

        // w = (u + a2 w2) + a1 w1: only the last product and sum wait for the previous sub-sample.
        __m128d u = _mm_set1_pd (x[0]);
        __m128d sum = _mm_setzero_pd();
        for (int p = 0; p < numPairs; ++p)
        {
            const __m128d a1 = _mm_load_pd (feedback1 + 2 * p), a2 = _mm_load_pd (feedback2 + 2 * p);
            const __m128d w = _mm_add_pd (_mm_add_pd (u, _mm_mul_pd (a2, w2[p])), _mm_mul_pd (a1, w1[p]));
            const __m128d c0 = _mm_load_pd (numerator0 + 2 * p), c1 = _mm_load_pd (numerator1 + 2 * p);
            sum = _mm_add_pd (sum, _mm_add_pd (_mm_mul_pd (c0, w), _mm_mul_pd (c1, w1[p])));
            w2[p] = w1[p];
            w1[p] = w;
        }
        const double y = direct * x[0] + (_mm_cvtsd_f64 (sum) + _mm_cvtsd_f64 (_mm_unpackhi_pd (sum, sum)));

        for (int i = 1; i < 8; ++i)
        {
            u = _mm_set1_pd (x[i]);
            for (int p = 0; p < numPairs; ++p)
            {
                const __m128d a1 = _mm_load_pd (feedback1 + 2 * p), a2 = _mm_load_pd (feedback2 + 2 * p);
                const __m128d w = _mm_add_pd (_mm_add_pd (u, _mm_mul_pd (a2, w2[p])), _mm_mul_pd (a1, w1[p]));
                w2[p] = w1[p];
                w1[p] = w;
            }
        }

        for (int p = 0; p < numPairs; ++p)
        {
            _mm_store_pd (state1 + 2 * p, w1[p]);
            _mm_store_pd (state2 + 2 * p, w2[p]);
        }
        return y;
    }

    /** processEight with sections 0-3 and 4-7 in two AVX registers and 8-9 in an SSE2 one; every lane does
        the same operations in the same order, so the output is the same bit for bit. Needs AVX. */
    double processEightAvx (const double* x) noexcept;

    void reset() noexcept;

    static constexpr int numSections = 10;

private:
    static constexpr int numPairs = numSections / 2;
    static constexpr int padded = 12; // three rows of four lanes

    // Section k in lane k: recursion a1, a2 (the cascade's), numerator c0 + c1 z^-1; w[n - 1], w[n - 2].
    alignas (32) double feedback1[padded] {}, feedback2[padded] {}, numerator0[padded] {}, numerator1[padded] {};
    alignas (32) double state1[padded] {}, state2[padded] {};
    double direct = 0.0;
};
