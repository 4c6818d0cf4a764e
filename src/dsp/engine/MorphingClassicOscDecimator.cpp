#include "MorphingClassicOscDecimator.h"

#include "dsp/engine/OversamplingFilters.h"

#include <cmath>
#include <complex>
#include <immintrin.h>

OscillatorDecimator::OscillatorDecimator() noexcept
{
    // In q = z^-1: H(q) = gain * prod (1 + b1 q + b2 q^2) / (1 - a1 q - a2 q^2). Every section's poles are a
    // complex pair; section k's fraction (c0 + c1 q) / D_k(q) takes H's residues at them, so at its pole q_k
    // c0 + c1 q_k = gain N_k(q_k) prod_{j != k} N_j(q_k) / D_j(q_k). The direct term is H at q = infinity.
    using Complex = std::complex<long double>;
    const OversamplingFilterX8 cascade;
    const auto& s = cascade.getCoefficients();
    const long double gain = cascade.getGain();
    const auto numerator = [&s] (int j, Complex q) { return 1.0L + (long double) s[(size_t) j].b1 * q + (long double) s[(size_t) j].b2 * q * q; };
    const auto denominator = [&s] (int j, Complex q) { return 1.0L - (long double) s[(size_t) j].a1 * q - (long double) s[(size_t) j].a2 * q * q; };

    long double directTerm = gain;
    for (int k = 0; k < numSections; ++k)
    {
        const long double a1k = s[(size_t) k].a1, a2k = s[(size_t) k].a2;
        directTerm *= (long double) s[(size_t) k].b2 / -a2k;

        // Root of 1 - a1 q - a2 q^2 with a positive imaginary part (a1^2 + 4 a2 < 0 for every section).
        const long double discriminant = a1k * a1k + 4.0L * a2k;
        const Complex q (-a1k / (2.0L * a2k), std::sqrt (std::abs (discriminant)) / (2.0L * std::abs (a2k)));

        Complex t = gain * numerator (k, q);
        for (int j = 0; j < numSections; ++j)
            if (j != k)
                t *= numerator (j, q) / denominator (j, q);
        const long double c1k = t.imag() / q.imag();
        feedback1[k] = (double) a1k;
        feedback2[k] = (double) a2k;
        numerator0[k] = (double) (t.real() - c1k * q.real());
        numerator1[k] = (double) c1k;
    }
    direct = (double) directTerm;
}

__attribute__ ((target ("avx"))) double OscillatorDecimator::processEightAvx (const double* x) noexcept
{
    const __m256d a1A = _mm256_load_pd (feedback1), a1B = _mm256_load_pd (feedback1 + 4);
    const __m256d a2A = _mm256_load_pd (feedback2), a2B = _mm256_load_pd (feedback2 + 4);
    const __m128d a1C = _mm_load_pd (feedback1 + 8), a2C = _mm_load_pd (feedback2 + 8);
    __m256d w1A = _mm256_load_pd (state1), w1B = _mm256_load_pd (state1 + 4);
    __m256d w2A = _mm256_load_pd (state2), w2B = _mm256_load_pd (state2 + 4);
    __m128d w1C = _mm_load_pd (state1 + 8), w2C = _mm_load_pd (state2 + 8);

    // Two sub-samples per pass: the first writes its w over w[n - 2], the second over the first's w[n - 1],
    // so no register is copied. Each w = (u + a2 w[n - 2]) + a1 w[n - 1].
    double y = 0.0;
#pragma GCC unroll 4
    for (int i = 0; i < 8; i += 2)
    {
        __m256d u = _mm256_set1_pd (x[i]);
        w2A = _mm256_add_pd (_mm256_add_pd (u, _mm256_mul_pd (a2A, w2A)), _mm256_mul_pd (a1A, w1A));
        w2B = _mm256_add_pd (_mm256_add_pd (u, _mm256_mul_pd (a2B, w2B)), _mm256_mul_pd (a1B, w1B));
        w2C = _mm_add_pd (_mm_add_pd (_mm256_castpd256_pd128 (u), _mm_mul_pd (a2C, w2C)), _mm_mul_pd (a1C, w1C));
        if (i == 0)
        {
            // The output: each section's c0 w + c1 w[n - 1], summed pair by pair in processEight's order.
            const __m256d tA = _mm256_add_pd (_mm256_mul_pd (_mm256_load_pd (numerator0), w2A), _mm256_mul_pd (_mm256_load_pd (numerator1), w1A));
            const __m256d tB = _mm256_add_pd (_mm256_mul_pd (_mm256_load_pd (numerator0 + 4), w2B), _mm256_mul_pd (_mm256_load_pd (numerator1 + 4), w1B));
            const __m128d tC = _mm_add_pd (_mm_mul_pd (_mm_load_pd (numerator0 + 8), w2C), _mm_mul_pd (_mm_load_pd (numerator1 + 8), w1C));
            __m128d sum = _mm_add_pd (_mm_setzero_pd(), _mm256_castpd256_pd128 (tA));
            sum = _mm_add_pd (sum, _mm256_extractf128_pd (tA, 1));
            sum = _mm_add_pd (sum, _mm256_castpd256_pd128 (tB));
            sum = _mm_add_pd (sum, _mm256_extractf128_pd (tB, 1));
            sum = _mm_add_pd (sum, tC);
            y = direct * x[0] + (_mm_cvtsd_f64 (sum) + _mm_cvtsd_f64 (_mm_unpackhi_pd (sum, sum)));
        }
        u = _mm256_set1_pd (x[i + 1]);
        w1A = _mm256_add_pd (_mm256_add_pd (u, _mm256_mul_pd (a2A, w1A)), _mm256_mul_pd (a1A, w2A));
        w1B = _mm256_add_pd (_mm256_add_pd (u, _mm256_mul_pd (a2B, w1B)), _mm256_mul_pd (a1B, w2B));
        w1C = _mm_add_pd (_mm_add_pd (_mm256_castpd256_pd128 (u), _mm_mul_pd (a2C, w1C)), _mm_mul_pd (a1C, w2C));
    }

    _mm256_store_pd (state1, w1A);
    _mm256_store_pd (state1 + 4, w1B);
    _mm_store_pd (state1 + 8, w1C);
    _mm256_store_pd (state2, w2A);
    _mm256_store_pd (state2 + 4, w2B);
    _mm_store_pd (state2 + 8, w2C);
    return y;
}

void OscillatorDecimator::reset() noexcept
{
    for (int k = 0; k < padded; ++k)
        state1[k] = state2[k] = 0.0;
}
