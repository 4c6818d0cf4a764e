/*
 * Measures the gain of three oversampling low-pass filters with sine tones, then checks that their
 * faster block code gives exactly the output of a simple scalar cascade. The tone helpers run a
 * fresh filter, drop the first half of the run and turn the RMS of the rest into an amplitude. The
 * reference cascade takes its gain and coefficients from the filter under test, so the bit-exact
 * test shows that the code paths agree, while the tone tests judge the frequency response itself.
 */
#include "dsp/engine/OversamplingFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
/** Up-samples a host-rate sine by zero-stuffing through the filter and returns the steady-state amplitude
    (from the RMS) of the oversampled signal; the host-rate amplitude is 1. */
template <typename Filter>
double upsampledGain (int factor, double fractionOfNyquist)
{
    Filter f;
    const int hostSamples = 6000;
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < hostSamples; ++i)
    {
        // The frequency is in units of the host Nyquist, so 0.5 gives a period of four host
        // samples.
        const double u = std::sin (M_PI * fractionOfNyquist * i);
        for (int j = 0; j < factor; ++j)
        {
            // Zero-stuffing divides the mean level by the factor, so the one non-zero slot is
            // scaled up to make up for it: at factor 4 the slots 4u, 0, 0, 0 average to u.
            const double y = f.process (j == 0 ? factor * u : 0.0);
            // The first 3000 host samples only let the filter settle; counting them would mix the
            // start-up transient into the RMS.
            if (i >= hostSamples / 2)
            {
                sum += y * y;
                ++count;
            }
        }
    }
    // A sine of amplitude A has a mean square of A * A / 2, hence the factor 2 under the root.
    return std::sqrt (2.0 * sum / count);
}

/** Feeds a tone at an oversampled-rate frequency (in units of the host Nyquist) and returns its steady amplitude. */
template <typename Filter>
double oversampledToneGain (int factor, double fractionOfHostNyquist)
{
    Filter f;
    const int n = 40000;
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < n; ++i)
    {
        // One host Nyquist is 1/factor of the oversampled Nyquist: fraction 1.05 at factor 2 is a
        // tone at 0.525 of the oversampled Nyquist.
        const double y = f.process (std::sin (M_PI * fractionOfHostNyquist * i / factor));
        if (i >= n / 2)
        {
            sum += y * y;
            ++count;
        }
    }
    return std::sqrt (2.0 * sum / count);
}

double dB (double g) { return 20.0 * std::log10 (g); }
} // namespace

TEST (OversamplingFilters, FactorTable)
{
    // The factor falls as the host rate rises: quality 1 gives 4 at 48000, 2 at 96000 and 1 at
    // 192000. The rows at 49999 and 100000 pin rates that lie between the usual ones.
    const struct
    {
        int quality;
        double rate;
        int factor;
    } cases[] = {
        { 1, 44100, 4 }, { 1, 48000, 4 }, { 0, 48000, 2 }, { 2, 48000, 8 },
        { 1, 96000, 2 }, { 0, 96000, 1 }, { 2, 96000, 4 }, { 2, 88200, 4 },
        { 2, 192000, 2 }, { 1, 192000, 1 }, { 0, 100000, 1 }, { 1, 49999, 4 },
        { -5, 44100, 2 }, { 9, 44100, 8 }, // out-of-range quality is clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ (oversamplingFactorFor (c.quality, c.rate), c.factor) << c.quality << " @ " << c.rate;
}

TEST (OversamplingFilters, UnityAtDcAndConstantInputSettles)
{
    OversamplingFilterX2 x2;
    OversamplingFilterX4 x4;
    OversamplingFilterX8 x8;
    double y2 = 0, y4 = 0, y8 = 0;
    for (int i = 0; i < 20000; ++i)
    {
        y2 = x2.process (1.0);
        y4 = x4.process (1.0);
        y8 = x8.process (1.0);
    }
    EXPECT_NEAR (y2, 1.0, 1e-3);
    EXPECT_NEAR (y4, 1.0, 1e-3);
    EXPECT_NEAR (y8, 1.0, 1e-3);

    // Zero-stuffed constant: every sub-sample settles at the constant.
    OversamplingFilterX4 up;
    // Holds the latest output of each of the four slots. Checking them one by one catches a ripple
    // between slots that their average would hide.
    std::vector<double> last (4);
    for (int i = 0; i < 5000; ++i)
        for (int j = 0; j < 4; ++j)
            last[(size_t) j] = up.process (j == 0 ? 4.0 : 0.0);
    for (double v : last)
        EXPECT_NEAR (v, 1.0, 1e-3);
}

TEST (OversamplingFilters, PassBandAndStopBand)
{
    // Pass band: 0.5 fN through the up-sampler at unity.
    EXPECT_NEAR (dB (upsampledGain<OversamplingFilterX2> (2, 0.5)), 0.0, 0.05);
    EXPECT_NEAR (dB (upsampledGain<OversamplingFilterX4> (4, 0.5)), 0.0, 0.05);
    EXPECT_NEAR (dB (upsampledGain<OversamplingFilterX8> (8, 0.5)), 0.0, 0.1);

    // Stop band: content above the host Nyquist (where images and slot distortion land).
    const struct
    {
        double fraction;
        double minAttenuation;
    } stop[] = { { 1.05, 90.0 }, { 1.5, 90.0 }, { 1.9, 90.0 } };
    // A fraction of 1.9 still lies below the oversampled Nyquist at factor 2 (0.95 of it), so none
    // of these tones folds back.
    for (const auto& s : stop)
    {
        EXPECT_LT (dB (oversampledToneGain<OversamplingFilterX2> (2, s.fraction)), -s.minAttenuation) << s.fraction;
        EXPECT_LT (dB (oversampledToneGain<OversamplingFilterX4> (4, s.fraction)), -s.minAttenuation) << s.fraction;
        // X8 is held to a fixed 70 dB rather than to the table's figure.
        EXPECT_LT (dB (oversampledToneGain<OversamplingFilterX8> (8, s.fraction)), -70.0) << s.fraction;
    }

    // Around the corner: X2 is -3 dB near 0.959 fN.
    EXPECT_NEAR (dB (oversampledToneGain<OversamplingFilterX2> (2, 0.959)), -3.0, 0.5);
    // Each filter has its -3 dB point at its own fraction of the host Nyquist, so the three cannot
    // share one test frequency.
    EXPECT_NEAR (dB (oversampledToneGain<OversamplingFilterX4> (4, 0.943)), -3.0, 0.5);
    EXPECT_NEAR (dB (oversampledToneGain<OversamplingFilterX8> (8, 0.905)), -3.0, 0.5);
}

namespace
{
/** The cascade as plain per-sample code: each section in turn on each sample. */
template <typename Filter>
struct PlainCascade
{
    Filter prototype;
    // Per section: the last two inputs in s[0] and s[1], the last two outputs in s[2] and s[3],
    // newest first. All start at zero, like a filter that has seen only silence.
    double state[Filter::numSections][4] {};

    double process (double u) noexcept
    {
        double v = u * prototype.getGain();
        for (int k = 0; k < Filter::numSections; ++k)
        {
            const auto& c = prototype.getCoefficients()[(size_t) k];
            double* s = state[k];
            // The grouping of this sum is part of the test. Floating-point addition is not
            // associative, so another order could change the last bit and fail the exact
            // comparisons below. The feedback terms are added, so a1 and a2 already carry their
            // sign.
            const double y = (v + (c.b1 * s[0] + c.b2 * s[1] + c.a2 * s[3])) + c.a1 * s[2];
            // The older value must move before the newer one overwrites its slot.
            s[1] = s[0];
            s[0] = v;
            s[3] = s[2];
            s[2] = y;
            v = y;
        }
        return v;
    }
};

template <typename Filter>
void expectBlocksMatchPlainCascade()
{
    // These objects live through all 400 blocks, so the comparison also covers the state carried
    // from one block to the next, whatever their lengths.
    Filter blockwise;
    OversamplingPair<Filter> pair, sse2Pair, togetherA, togetherB; // A and B run in one pass, B with the sides swapped
    PlainCascade<Filter> plainLeft, plainRight;
    std::uint32_t seed = 12345;
    const auto noise = [&seed] {
        // Unsigned arithmetic wraps modulo 2^32 by definition; read as signed and divided by 2^31,
        // the seed becomes a repeatable value from -1 up to just below 1.
        seed = seed * 1664525u + 1013904223u;
        return (double) (std::int32_t) seed / 2147483648.0;
    };

    for (int block = 0; block < 400; ++block)
    {
        const int n = 1 + block % 8; // every block length in turn
        double x[8], left[8], right[8], sse2Left[8], sse2Right[8], inLeft[8], inRight[8], aLeft[8], aRight[8], bLeft[8],
            bRight[8];
        for (int j = 0; j < n; ++j)
        {
            // In each 100 blocks the left input is noise for 50 and zero for 50, while the right
            // one stays noisy, so a leak from right to left shows up in the decaying tail.
            inLeft[j] = x[j] = left[j] = sse2Left[j] = aLeft[j] = bRight[j] = block % 100 < 50 ? noise() : 0.0; // noise, then the tail
            inRight[j] = right[j] = sse2Right[j] = aRight[j] = bLeft[j] = noise();
        }
        // The calls work in place, which is why the untouched inputs are kept in inLeft and
        // inRight for the reference.
        blockwise.processBlock (x, n);
        pair.process (left, right, n);
        sse2Pair.processWithoutAvx (sse2Left, sse2Right, n);
        OversamplingPair<Filter>::processTogether (togetherA, aLeft, aRight, togetherB, bLeft, bRight, n);
        for (int j = 0; j < n; ++j)
        {
            const double expectedLeft = plainLeft.process (inLeft[j]);
            const double expectedRight = plainRight.process (inRight[j]);
            ASSERT_EQ (x[j], expectedLeft) << "block " << block << " sample " << j;
            ASSERT_EQ (left[j], expectedLeft) << "block " << block << " sample " << j;
            ASSERT_EQ (right[j], expectedRight) << "block " << block << " sample " << j;
            ASSERT_EQ (sse2Left[j], expectedLeft) << "block " << block << " sample " << j;
            ASSERT_EQ (sse2Right[j], expectedRight) << "block " << block << " sample " << j;
            ASSERT_EQ (aLeft[j], expectedLeft) << "block " << block << " sample " << j;
            ASSERT_EQ (aRight[j], expectedRight) << "block " << block << " sample " << j;
            ASSERT_EQ (bLeft[j], expectedRight) << "block " << block << " sample " << j;
            ASSERT_EQ (bRight[j], expectedLeft) << "block " << block << " sample " << j;
        }
    }
}
} // namespace

// A failing ASSERT leaves only the helper call it occurs in, so the remaining filter types are
// still compared.
TEST (OversamplingFilters, BlocksStereoPairsAndPairsTogetherMatchPerSampleCascadeBitForBit)
{
    expectBlocksMatchPlainCascade<OversamplingFilterX2>();
    expectBlocksMatchPlainCascade<OversamplingFilterX4>();
    expectBlocksMatchPlainCascade<OversamplingFilterX8>();
}
