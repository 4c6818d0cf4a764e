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
            w1[p] = _mm_load_pd (state[p][0]);
            w2[p] = _mm_load_pd (state[p][1]);
        }

        // w = (u + a2 w2) + a1 w1: only the last product and sum wait for the previous sub-sample.
        __m128d u = _mm_set1_pd (x[0]);
        __m128d sum = _mm_setzero_pd();
        for (int p = 0; p < numPairs; ++p)
        {
            const __m128d w = _mm_add_pd (_mm_add_pd (u, _mm_mul_pd (a2[p], w2[p])), _mm_mul_pd (a1[p], w1[p]));
            sum = _mm_add_pd (sum, _mm_add_pd (_mm_mul_pd (c0[p], w), _mm_mul_pd (c1[p], w1[p])));
            w2[p] = w1[p];
            w1[p] = w;
        }
        const double y = direct * x[0] + (_mm_cvtsd_f64 (sum) + _mm_cvtsd_f64 (_mm_unpackhi_pd (sum, sum)));

        for (int i = 1; i < 8; ++i)
        {
            u = _mm_set1_pd (x[i]);
            for (int p = 0; p < numPairs; ++p)
            {
                const __m128d w = _mm_add_pd (_mm_add_pd (u, _mm_mul_pd (a2[p], w2[p])), _mm_mul_pd (a1[p], w1[p]));
                w2[p] = w1[p];
                w1[p] = w;
            }
        }

        for (int p = 0; p < numPairs; ++p)
        {
            _mm_store_pd (state[p][0], w1[p]);
            _mm_store_pd (state[p][1], w2[p]);
        }
        return y;
    }

    void reset() noexcept;

    static constexpr int numSections = 10;

private:
    static constexpr int numPairs = numSections / 2;

    // Section k in lane k % 2 of pair k / 2: recursion a1, a2 (the cascade's), numerator c0 + c1 z^-1.
    __m128d a1[numPairs], a2[numPairs], c0[numPairs], c1[numPairs];
    double direct = 0.0;
    alignas (16) double state[numPairs][2][2] {}; // w[n - 1], w[n - 2] of each pair
};
