#include "MorphingClassicOscDecimator.h"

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

    long double directTerm = gain;
    alignas (16) double values[4][numSections];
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
        values[0][k] = (double) a1k;
        values[1][k] = (double) a2k;
        values[2][k] = (double) (t.real() - c1k * q.real());
        values[3][k] = (double) c1k;
    }
    direct = (double) directTerm;

    for (int p = 0; p < numPairs; ++p)
    {
        a1[p] = _mm_loadu_pd (&values[0][2 * p]);
        a2[p] = _mm_loadu_pd (&values[1][2 * p]);
        c0[p] = _mm_loadu_pd (&values[2][2 * p]);
        c1[p] = _mm_loadu_pd (&values[3][2 * p]);
    }
}

void OscillatorDecimator::reset() noexcept
{
    for (auto& pair : state)
        for (auto& value : pair)
            value[0] = value[1] = 0.0;
}
