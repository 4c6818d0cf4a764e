#pragma once

#include "core/SimdIntrinsics.h"

/** The oscillator's down-sampling filter: the transfer function of `OversamplingFilterX8` (input gain and
    ten sections) split into its partial fractions, a direct term plus ten second-order sections that all
    take the input. The oscillator keeps only the first of every eight outputs, so the sections' outputs are
    summed once per host sample, and each section's state steps over the eight sub-samples at once: with
    M = [[a1, a2], [1, 0]] and s = (w[n - 1], w[n - 2]), s after eight is M^8 s + sum_i M^(7 - i) (x[i], 0).
    Only the 2x2 product waits for the previous host sample; the input terms do not. Against the cascade the
    outputs differ by rounding only (about 1e-13 on a full-scale input). */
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

        // The output's e1 w1 + e2 w2 per section, and the state eight sub-samples on: (p11 w1 + p12 w2)
        // plus the input terms, likewise the second row.
        const auto term = [&] (const double* g, int i, int stride) { return _mm_mul_pd (_mm_load_pd (g + i * stride), u[i]); };
        const auto quad = [&] (const double* g, int i, int stride)
        { return _mm_add_pd (_mm_add_pd (term (g, i, stride), term (g, i + 1, stride)), _mm_add_pd (term (g, i + 2, stride), term (g, i + 3, stride))); };
        __m128d sum = _mm_setzero_pd();
        for (int k = 0; k < rowSections; k += 2)
        {
            const __m128d w1 = _mm_load_pd (state1 + k), w2 = _mm_load_pd (state2 + k);
            sum = _mm_add_pd (sum, _mm_add_pd (_mm_mul_pd (_mm_load_pd (output1 + k), w1), _mm_mul_pd (_mm_load_pd (output2 + k), w2)));
            const __m128d s1 = _mm_add_pd (_mm_mul_pd (_mm_load_pd (power11 + k), w1), _mm_mul_pd (_mm_load_pd (power12 + k), w2));
            const __m128d s2 = _mm_add_pd (_mm_mul_pd (_mm_load_pd (power21 + k), w1), _mm_mul_pd (_mm_load_pd (power22 + k), w2));
            const __m128d in1 = _mm_add_pd (quad (gain1 + k, 0, rowSections), quad (gain1 + k, 4, rowSections));
            const __m128d in2 = _mm_add_pd (quad (gain2 + k, 0, rowSections),
                                            _mm_add_pd (_mm_add_pd (term (gain2 + k, 4, rowSections), term (gain2 + k, 5, rowSections)), term (gain2 + k, 6, rowSections)));
            _mm_store_pd (state1 + k, _mm_add_pd (s1, in1));
            _mm_store_pd (state2 + k, _mm_add_pd (s2, in2));
        }

        // Sections 8 and 9 as processEightAvx lays them out, both rows in one register (second row's sums
        // in its order, its last input term 0 x[7]).
        const __m128d w1 = _mm_load_pd (lastState), w2 = _mm_load_pd (lastState + 2);
        sum = _mm_add_pd (sum, _mm_add_pd (_mm_mul_pd (_mm_load_pd (lastOutput), w1), _mm_mul_pd (_mm_load_pd (lastOutput + 2), w2)));
        const __m128d s1 = _mm_add_pd (_mm_mul_pd (_mm_load_pd (lastPower), w1), _mm_mul_pd (_mm_load_pd (lastCross), w2));
        const __m128d s2 = _mm_add_pd (_mm_mul_pd (_mm_load_pd (lastPower + 2), w2), _mm_mul_pd (_mm_load_pd (lastCross + 2), w1));
        const __m128d in1 = _mm_add_pd (quad (lastGain, 0, 4), quad (lastGain, 4, 4));
        const __m128d in2 = _mm_add_pd (quad (lastGain + 2, 0, 4), quad (lastGain + 2, 4, 4));
        _mm_store_pd (lastState, _mm_add_pd (s1, in1));
        _mm_store_pd (lastState + 2, _mm_add_pd (s2, in2));
        return direct * x[0] + (_mm_cvtsd_f64 (sum) + _mm_cvtsd_f64 (_mm_unpackhi_pd (sum, sum)));
    }

    /** processEight with sections 0-3 and 4-7 in two AVX registers per state row and 8-9 with both rows in a
        third; every lane does the same operations in the same order, so the output is the same bit for bit.
        Needs AVX. */
    double processEightAvx (const double* x) noexcept;
    /** processEightAvx on n groups of eight (x + 8 s gives out[s]). Needs AVX. */
    void processManyAvx (const double* x, double* out, int n) noexcept;

    void reset() noexcept;

    static constexpr int numSections = 10;

private:
    double stepAvx (const double* x) noexcept;

    static constexpr int rowSections = 8; // sections 0-7, in two rows of four; 8 and 9 apart

    // Section k in lane k, with recursion a1, a2 (the cascade's) and numerator c0 + c1 z^-1: the output's
    // e1 = c0 a1 + c1 and e2 = c0 a2; M^8 by rows; the gains of sub-sample i into w[n - 1] (row i of gain1)
    // and w[n - 2] (gain2; the last sub-sample's is 0 and left out); w[n - 1], w[n - 2].
    alignas (32) double output1[rowSections] {}, output2[rowSections] {};
    alignas (32) double power11[rowSections] {}, power12[rowSections] {}, power21[rowSections] {}, power22[rowSections] {};
    alignas (32) double gain1[8 * rowSections] {}, gain2[7 * rowSections] {};
    alignas (32) double state1[rowSections] {}, state2[rowSections] {};

    // Sections 8 and 9 with both rows in four lanes: (w[n - 1], w[n - 1], w[n - 2], w[n - 2]); M^8's
    // (p11, p11, p22, p22) and (p12, p12, p21, p21); (e1, e1, e2, e2); per sub-sample the gains into each.
    alignas (32) double lastState[4] {}, lastPower[4] {}, lastCross[4] {}, lastOutput[4] {}, lastGain[8 * 4] {};
    double direct = 0.0; // the direct term plus every c0
};
