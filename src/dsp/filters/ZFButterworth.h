#pragma once

#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/SoftClippers.h"

#include <array>

/** A cascade of 2-pole zero-delay state-variable sections with Butterworth damping, most resonant section
    first. Every section morphs low-pass / band-pass / high-pass by `type`; the last one carries the
    resonance; both integrators of every section saturate with a knee that follows the cutoff. */
template <int numSections>
class ZFButterworthCascade : public FilterBaseClass
{
public:
    static constexpr int poles = 2 * numSections;

    double process() override { return *output = tick (*input); }
    void reset() override;
    void updateCoefficients() override;

    /** One sample through the cascade. */
    inline double tick (double x) noexcept { return run (lanes::OneChannel<ZFButterworthCascade> { *this }, x); }
    /** One sample through this cascade (left lane) and `right` (right lane), same arithmetic per lane. */
    lanes::Pair tickPair (ZFButterworthCascade& right, lanes::Pair x) noexcept
    {
        return run (lanes::TwoChannels<ZFButterworthCascade> { *this, right }, x);
    }
    /** n samples through this cascade and `right` in lanes, section by section (each sample's
        arithmetic is that of tickPair; the sections' chains overlap across the samples). */
    void runPair (ZFButterworthCascade& right, lanes::Pair* x, int n) noexcept
    {
        runSamples (lanes::TwoChannels<ZFButterworthCascade> { *this, right }, x, n);
    }

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;    // 0..1 of the oversampled Nyquist
    const double* resonance = nullptr; // 0 upwards; above 1 the last section self-oscillates
    const double* type = nullptr;      // 0 low-pass, 0.5 band-pass, 1 high-pass

    struct Section
    {
        double k = 0.0;        // Butterworth damping
        double kEff = 0.0;     // damping with the resonance applied (last section only)
        double divisor = 1.0;  // 1 + k' g + g^2
        double kPlusG = 0.0;   // k' + g
        double s1 = 0.0, s2 = 0.0;
    };

    std::array<Section, (size_t) numSections> sections {};
    double g = 0.0;
    int morphIndex = 0;
    double weight0 = 1.0, weight1 = 0.0;
    double clipScale = 0.0, clipLimit = 0.0;
    double bandMix = 0.0, bandRest = 1.0; // r and 1 - r, r = min (resonance, 1)

protected:
    explicit ZFButterworthCascade (const std::array<double, (size_t) numSections>& dampingConstants);

private:
    template <typename Channels, typename V>
    static V run (const Channels& c, V x) noexcept;
    template <typename Channels, typename V>
    static void runSamples (const Channels& c, V* x, int n) noexcept;

    std::array<double, (size_t) numSections> damping;
};

template <int numSections>
template <typename Channels, typename V>
inline V ZFButterworthCascade<numSections>::run (const Channels& c, V x) noexcept
{
    runSamples (c, &x, 1);
    return x;
}

template <int numSections>
template <typename Channels, typename V>
inline void ZFButterworthCascade<numSections>::runSamples (const Channels& c, V* x, int n) noexcept
{
    using C = ZFButterworthCascade;
    const V g = c.get (&C::g), clipScale = c.get (&C::clipScale), clipLimit = c.get (&C::clipLimit);
    const V weight0 = c.get (&C::weight0), weight1 = c.get (&C::weight1);
    const V bandMix = c.get (&C::bandMix), bandRest = c.get (&C::bandRest);
    for (int i = 0; i < numSections; ++i)
    {
        const auto s = c.element (&C::sections, i);
        V s1 = s.get (&Section::s1), s2 = s.get (&Section::s2);
        const V kPlusG = s.get (&Section::kPlusG), divisor = s.get (&Section::divisor), k = s.get (&Section::k);
        for (int j = 0; j < n; ++j)
        {
            const V hp = (x[j] - s2 - kPlusG * s1) / divisor;
            const V u = g * hp;
            const V bp = softClipCubicScaled (s1 + u, clipScale, clipLimit);
            s1 = u + bp;
            const V w = g * bp;
            const V lp = softClipCubicScaled (s2 + w, clipScale, clipLimit);
            s2 = w + lp;
            const V band = bp * (bandMix + k * bandRest);
            x[j] = c.byIndex (&C::morphIndex,
                              [&] (int m)
                              {
                                  const V outs[4] = { lp, band, hp, V {} };
                                  return weight0 * outs[m] + weight1 * outs[m + 1];
                              });
        }
        s.set (&Section::s1, s1);
        s.set (&Section::s2, s2);
    }
}

/** 2, 4, 6, 8, 12 and 16 poles. */
class ZFButterworth2 final : public ZFButterworthCascade<1> { public: ZFButterworth2(); };
class ZFButterworth4 final : public ZFButterworthCascade<2> { public: ZFButterworth4(); };
class ZFButterworth6 final : public ZFButterworthCascade<3> { public: ZFButterworth6(); };
class ZFButterworth8 final : public ZFButterworthCascade<4> { public: ZFButterworth8(); };
class ZFButterworth12 final : public ZFButterworthCascade<6> { public: ZFButterworth12(); };
class ZFButterworth16 final : public ZFButterworthCascade<8> { public: ZFButterworth16(); };

extern template class ZFButterworthCascade<1>;
extern template class ZFButterworthCascade<2>;
extern template class ZFButterworthCascade<3>;
extern template class ZFButterworthCascade<4>;
extern template class ZFButterworthCascade<6>;
extern template class ZFButterworthCascade<8>;
