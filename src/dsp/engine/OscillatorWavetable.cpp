/*
 * Builds a table of single-cycle waveforms that morph from sine through triangle, saw and square
 * to a narrow pulse. The constructor samples shape into band 0, derives the band-limited copies
 * from each frame's spectrum, and then fills the guard samples and the frame pointers. All of it
 * happens on the first call of get, and the result is only read afterwards.
 */
#include "OscillatorWavetable.h"

#include <cmath>
#include <complex>

double OscillatorWavetable::shape (double p, double t) noexcept
{
    const double pi = 3.141592653589793;
    // Negated cosine, so that it runs from -1 at x = 0 to 1 at x = 0.5 like tri, and the two blend
    // in phase.
    auto sine = [&] (double x) { return -std::cos (2.0 * pi * x); };
    auto tri = [] (double x) { return x <= 0.5 ? -1.0 + 4.0 * x : 3.0 - 4.0 * x; };
    auto saw = [] (double x) { return x <= 0.5 ? -2.0 * x : 2.0 - 2.0 * x; };
    auto sq = [] (double x) { return x <= 0.5 ? -1.0 : 1.0; };

    if (p <= 0.25)
    {
        const double w = 4.0 * p;
        return (1.0 - w) * sine (t) + w * tri (t);
    }
    if (p <= 0.5)
    {
        // m is where the rise starts; the fall covers the rest of the cycle, wrapping past t = 1.
        // For p = 0.375, m is 0.25: the wave rises from t = 0.25 to 0.5 and falls until t = 1.25,
        // so t = 0 is read as u = 1 and gives about -0.33.
        const double m = 2.0 * (p - 0.25);
        if (t >= m && t <= 0.5)
            return -1.0 + 2.0 * (t - m) / (0.5 - m);
        const double u = t > 0.5 ? t : t + 1.0;
        return 1.0 - 2.0 * (u - 0.5) / (0.5 + m);
    }
    if (p <= 0.75)
    {
        const double v = 4.0 * (p - 0.5);
        return (1.0 - v) * saw (t) + v * sq (t);
    }
    // The high part shrinks from half the cycle at q = 0 to 0.5 x 0.05 = 0.025 of it at q = 1.
    const double q = 4.0 * (p - 0.75);
    return t > 0.5 && t <= 0.5 + 0.5 * (1.0 - 0.95 * q) ? 1.0 : -1.0;
}

namespace
{
/** In-place radix-2 transform of a power-of-two length; inverse without the 1/N scale. */
void fft (std::vector<std::complex<double>>& x, bool inverse)
{
    const size_t n = x.size();
    // Reorders the samples by bit-reversed index, with j counting in reversed binary: for n = 8, i
    // = 1 pairs with j = 4. The test i < j swaps each pair once.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = (inverse ? 2.0 : -2.0) * 3.141592653589793 / (double) len;
        const std::complex<double> wlen (std::cos (angle), std::sin (angle));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto u = x[i + k];
                const auto v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
                w *= wlen;
            }
        }
    }
}
} // namespace

const OscillatorWavetable& OscillatorWavetable::get()
{
    static const OscillatorWavetable table;
    return table;
}

OscillatorWavetable::OscillatorWavetable()
    : samples ((size_t) numBands * frameCount * frameStride)
{
    auto frameStart = [this] (int band, int f) { return samples.data() + ((size_t) band * frameCount + (size_t) f) * frameStride + guardBefore; };

    for (int f = 0; f < frameCount; ++f)
    {
        double* band0 = frameStart (0, f);
        const double p = f / 255.0;
        // The cast truncates toward zero on a 16-bit scale, so a peak of 1 is stored as 32767 /
        // 32768.
        for (int n = 0; n < frameLength; ++n)
            band0[n] = (double) (int) (32767.0 * shape (p, n / (double) frameLength)) / 32768.0;
    }

    // Bands 1 and 2: the band-0 frame's mean and harmonics up to the cut-off (forward transform,
    // bins above the cut-off and their mirrors cleared, inverse transform).
    constexpr int cutoffs[numBands] = { 0, 100, 10 };
    std::vector<std::complex<double>> spectrum ((size_t) frameLength), work ((size_t) frameLength);
    for (int f = 0; f < frameCount; ++f)
    {
        const double* band0 = frameStart (0, f);
        for (int n = 0; n < frameLength; ++n)
            spectrum[(size_t) n] = band0[n];
        fft (spectrum, false);

        for (int band = 1; band < numBands; ++band)
        {
            const int h = cutoffs[band];
            // Harmonic k of a real signal sits in bins k and frameLength - k, so both are kept: h
            // = 10 leaves bins 0 to 10 and 2038 to 2047.
            for (int k = 0; k < frameLength; ++k)
                work[(size_t) k] = (k <= h || k >= frameLength - h) ? spectrum[(size_t) k] : std::complex<double> {};
            fft (work, true);
            double* out = frameStart (band, f);
            for (int n = 0; n < frameLength; ++n)
                out[n] = work[(size_t) n].real() / frameLength;
        }
    }

    for (int band = 0; band < numBands; ++band)
    {
        for (int f = 0; f < frameCount; ++f)
        {
            double* frame = frameStart (band, f);
            for (int n = 1; n <= guardBefore; ++n)
                frame[-n] = frame[frameLength - n];
            for (int n = 0; n < guardAfter; ++n)
                frame[frameLength + n] = frame[n];
            // These pointers lead into samples, which must therefore not be resized.
            framePointers[(size_t) band][(size_t) f] = frame;
        }
        framePointers[(size_t) band][frameCount] = frameStart (band, frameCount - 1);
    }
}
