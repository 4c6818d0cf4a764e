/*
 * Computes the coefficients that the sample loop in the header reads, and supplies the damping
 * sets for 2 to 16 poles. The constructor stores a set, reset copies it into the sections, and
 * updateCoefficients derives the solver terms, morph weights and saturation knee from the bound
 * cutoff, resonance and type.
 */
#include "ZFButterworth.h"

#include "dsp/filters/SoftClippers.h"

#include <cmath>
#include <limits>

template <int numSections>
ZFButterworthCascade<numSections>::ZFButterworthCascade (const std::array<double, (size_t) numSections>& dampingConstants)
    : damping (dampingConstants)
{
    reset();
}

// Besides the integrator states this drops divisor and kPlusG to their defaults, so
// updateCoefficients must run again before the next sample.
template <int numSections>
void ZFButterworthCascade<numSections>::reset()
{
    for (size_t i = 0; i < sections.size(); ++i)
    {
        sections[i] = Section {};
        sections[i].k = sections[i].kEff = damping[i];
    }
}

template <int numSections>
void ZFButterworthCascade<numSections>::updateCoefficients()
{
    const double fc = *cutoff;
    const double res = *resonance;
    g = tanLookup (fc);

    for (auto& s : sections)
        s.kEff = s.k;
    // Resonance 1 cancels this section's damping and higher values make it negative. It must be
    // set before the divisors below use kEff.
    sections.back().kEff = (1.0 - res) * sections.back().k;
    for (auto& s : sections)
    {
        s.divisor = 1.0 + s.kEff * g + g * g;
        s.kPlusG = s.kEff + g;
    }

    // Morph over [low, band, high, 0]; the position is clamped so the pair of outputs always exists.
    double t = 2.0 * *type;
    // Type 0.25 gives t = 0.5, index 0 and both weights 0.625. At t = 2 the index is 2 and the
    // zero output gets weight 0.
    t = t > 0.0 ? (t < 2.0 ? t : 2.0) : 0.0;
    morphIndex = (int) t;
    const double f = t - morphIndex;
    weight0 = 1.0 - f * (f + 1.0) * 0.5;
    weight1 = 1.0 - (1.0 - f) * (2.0 - f) * 0.5;

    // Knee at the curve's maximum; infinite (linear) at cutoff 0.
    clipScale = 4.0 * fc;
    // Cutoff 0.25 puts the knee at 1.5 and cutoff 1 at 0.75.
    clipLimit = fc > 0.0 ? std::sqrt (1.0 / (4.0 * fc * 0.444444444444)) : std::numeric_limits<double>::infinity();

    bandMix = res < 1.0 ? res : 1.0;
    bandRest = 1.0 - bandMix;
}

template class ZFButterworthCascade<1>;
template class ZFButterworthCascade<2>;
template class ZFButterworthCascade<3>;
template class ZFButterworthCascade<4>;
template class ZFButterworthCascade<6>;
template class ZFButterworthCascade<8>;

ZFButterworth2::ZFButterworth2() : ZFButterworthCascade<1> ({ 1.414213562 }) {}
// For N poles the constants are 2 sin ((2i - 1) pi / 2N): here 2 sin (pi / 8) and 2 sin (3 pi /
// 8).
ZFButterworth4::ZFButterworth4() : ZFButterworthCascade<2> ({ 0.7653668647, 1.847759065 }) {}
ZFButterworth6::ZFButterworth6() : ZFButterworthCascade<3> ({ 0.5176380902, 1.414213562, 1.931851653 }) {}
ZFButterworth8::ZFButterworth8() : ZFButterworthCascade<4> ({ 0.390180644, 1.111140466, 1.662939225, 1.961570561 }) {}
ZFButterworth12::ZFButterworth12()
    : ZFButterworthCascade<6> ({ 0.2610523844, 0.7653668647, 1.217522858, 1.586706681, 1.847759065, 1.982889723 })
{
}
ZFButterworth16::ZFButterworth16()
    : ZFButterworthCascade<8> ({ 0.1960342807, 0.5805693545, 0.9427934737, 1.268786568, 1.546020907, 1.763842529,
                                 1.913880671, 1.990369453 })
{
}
