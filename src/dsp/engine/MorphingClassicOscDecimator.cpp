#include "MorphingClassicOscDecimator.h"

#include "core/SimdIntrinsics.h"
#include "dsp/engine/OversamplingFilters.h"

#include <cmath>
#include <complex>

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

    long double directTerm = gain, outputDirect = 0.0L;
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
        const long double c0k = t.real() - c1k * q.real();
        outputDirect += c0k;

        // Column 0 of M^n is (h[n], h[n - 1]), h the recursion's impulse response (h[-1] = 0, h[0] = 1), and
        // M^n = [[h[n], a2 h[n - 1]], [h[n - 1], a2 h[n - 2]]].
        long double h[9] { 1.0L, a1k };
        for (int n = 2; n <= 8; ++n)
            h[n] = a1k * h[n - 1] + a2k * h[n - 2];
        const double e1 = (double) (c0k * a1k + c1k), e2 = (double) (c0k * a2k);
        const double p11 = (double) h[8], p12 = (double) (a2k * h[7]), p21 = (double) h[7], p22 = (double) (a2k * h[6]);
        if (k < rowSections)
        {
            output1[k] = e1;
            output2[k] = e2;
            power11[k] = p11;
            power12[k] = p12;
            power21[k] = p21;
            power22[k] = p22;
            for (int i = 0; i < 8; ++i)
                gain1[i * rowSections + k] = (double) h[7 - i];
            for (int i = 0; i < 7; ++i)
                gain2[i * rowSections + k] = (double) h[6 - i];
        }
        else
        {
            const int lane = k - rowSections;
            lastOutput[lane] = e1;
            lastOutput[lane + 2] = e2;
            lastPower[lane] = p11;
            lastPower[lane + 2] = p22;
            lastCross[lane] = p12;
            lastCross[lane + 2] = p21;
            for (int i = 0; i < 8; ++i)
            {
                lastGain[4 * i + lane] = (double) h[7 - i];
                lastGain[4 * i + lane + 2] = i < 7 ? (double) h[6 - i] : 0.0;
            }
        }
    }
    direct = (double) (directTerm + outputDirect);
}

namespace
{
// Four sections of processEight in one AVX register, each lane with its operations: returns the sections'
// output terms and writes the state eight sub-samples on.
MORROWGLADE_TARGET_AVX MORROWGLADE_FORCE_INLINE inline __m256d stepFourAvx (const double* e1, const double* e2, const double* p11,
                                                                            const double* p12, const double* p21, const double* p22,
                                                                            const double* g1, const double* g2, int stride,
                                                                            double* state1, double* state2, const __m256d* u) noexcept
{
    const __m256d w1 = _mm256_load_pd (state1), w2 = _mm256_load_pd (state2);
    const __m256d t = _mm256_add_pd (_mm256_mul_pd (_mm256_load_pd (e1), w1), _mm256_mul_pd (_mm256_load_pd (e2), w2));

    const __m256d s1 = _mm256_add_pd (_mm256_mul_pd (_mm256_load_pd (p11), w1), _mm256_mul_pd (_mm256_load_pd (p12), w2));
    const __m256d s2 = _mm256_add_pd (_mm256_mul_pd (_mm256_load_pd (p21), w1), _mm256_mul_pd (_mm256_load_pd (p22), w2));
    const auto term = [&] (const double* g, int i) MORROWGLADE_TARGET_AVX { return _mm256_mul_pd (_mm256_load_pd (g + i * stride), u[i]); };
    const auto quad = [&] (const double* g, int i) MORROWGLADE_TARGET_AVX
    { return _mm256_add_pd (_mm256_add_pd (term (g, i), term (g, i + 1)), _mm256_add_pd (term (g, i + 2), term (g, i + 3))); };
    const __m256d in1 = _mm256_add_pd (quad (g1, 0), quad (g1, 4));
    const __m256d in2 = _mm256_add_pd (quad (g2, 0), _mm256_add_pd (_mm256_add_pd (term (g2, 4), term (g2, 5)), term (g2, 6)));
    _mm256_store_pd (state1, _mm256_add_pd (s1, in1));
    _mm256_store_pd (state2, _mm256_add_pd (s2, in2));
    return t;
}
} // namespace

MORROWGLADE_TARGET_AVX MORROWGLADE_FORCE_INLINE inline double OscillatorDecimator::stepAvx (const double* x) noexcept
{
    __m256d u[8];
    for (int i = 0; i < 8; ++i)
        u[i] = _mm256_set1_pd (x[i]);

    const auto four = [&] (int k) MORROWGLADE_TARGET_AVX
    {
        return stepFourAvx (output1 + k, output2 + k, power11 + k, power12 + k, power21 + k, power22 + k, gain1 + k, gain2 + k,
                            rowSections, state1 + k, state2 + k, u);
    };
    const __m256d tA = four (0), tB = four (4);

    // Sections 8 and 9, both rows in one register; the rows swapped meet the cross terms.
    const __m256d w = _mm256_load_pd (lastState), swapped = _mm256_permute2f128_pd (w, w, 1);
    const __m256d t = _mm256_mul_pd (_mm256_load_pd (lastOutput), w);
    const __m128d tC = _mm_add_pd (_mm256_castpd256_pd128 (t), _mm256_extractf128_pd (t, 1));
    const __m256d s = _mm256_add_pd (_mm256_mul_pd (_mm256_load_pd (lastPower), w), _mm256_mul_pd (_mm256_load_pd (lastCross), swapped));
    const auto term = [&] (int i) MORROWGLADE_TARGET_AVX { return _mm256_mul_pd (_mm256_load_pd (lastGain + 4 * i), u[i]); };
    const auto quad = [&] (int i) MORROWGLADE_TARGET_AVX
    { return _mm256_add_pd (_mm256_add_pd (term (i), term (i + 1)), _mm256_add_pd (term (i + 2), term (i + 3))); };
    _mm256_store_pd (lastState, _mm256_add_pd (s, _mm256_add_pd (quad (0), quad (4))));

    // The output: each section's e1 w[n - 1] + e2 w[n - 2], summed pair by pair in processEight's order.
    __m128d sum = _mm_add_pd (_mm_setzero_pd(), _mm256_castpd256_pd128 (tA));
    sum = _mm_add_pd (sum, _mm256_extractf128_pd (tA, 1));
    sum = _mm_add_pd (sum, _mm256_castpd256_pd128 (tB));
    sum = _mm_add_pd (sum, _mm256_extractf128_pd (tB, 1));
    sum = _mm_add_pd (sum, tC);
    return direct * x[0] + (_mm_cvtsd_f64 (sum) + _mm_cvtsd_f64 (_mm_unpackhi_pd (sum, sum)));
}

MORROWGLADE_TARGET_AVX double OscillatorDecimator::processEightAvx (const double* x) noexcept
{
    return stepAvx (x);
}

MORROWGLADE_TARGET_AVX void OscillatorDecimator::processManyAvx (const double* x, double* out, int n) noexcept
{
    for (int s = 0; s < n; ++s)
        out[s] = stepAvx (x + 8 * s);
}

void OscillatorDecimator::reset() noexcept
{
    for (int k = 0; k < rowSections; ++k)
        state1[k] = state2[k] = 0.0;
    for (auto& w : lastState)
        w = 0.0;
}
