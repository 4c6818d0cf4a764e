/*
 * Tests the pitch tracker from outside, with tones, silence and NaN, and from inside, by filling
 * its history with noise and calling the autocorrelation directly. The inner tests skip process,
 * so they set writeIndex and the AVX switch by hand. The first of them compares the result with a
 * plain double loop; the second compares a tracker that reuses lags with one that computes them
 * afresh.
 */
#include "dsp/engine/PitchTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Returns the detected pitch in Hz. The range is used as an index without a check and must be 0, 1
// or 2.
double detect (double hz, double sampleRate, int range, double seconds = 0.5, double amplitude = 0.5)
{
    static constexpr struct
    {
        int decimation;
        double band, smoothing, highest, lowest;
    } presets[] = { { 4, 4000, 100, 700, 25 }, { 2, 4000, 200, 1000, 40 }, { 2, 8000, 400, 2000, 40 } };
    PitchTracker t;
    t.prepare (sampleRate);
    const auto& p = presets[range];
    t.configure (p.decimation, p.band, p.smoothing, p.highest, p.lowest);
    const int n = (int) (seconds * sampleRate);
    for (int i = 0; i < n; ++i)
        t.process (amplitude * std::sin (2.0 * M_PI * hz * i / sampleRate));
    // frequencyOut is a fraction of Nyquist, so half the sample rate turns it into Hz.
    return t.frequencyOut * sampleRate * 0.5;
}
} // namespace

TEST (PitchTracker, FindsSteadyTones)
{
    const struct
    {
        double hz, rate;
        int range;
    } cases[] = {
        { 220.0, 44100.0, 1 }, { 110.0, 48000.0, 1 }, { 440.0, 48000.0, 2 }, { 55.0, 44100.0, 0 },
        { 330.0, 96000.0, 1 }, { 880.0, 48000.0, 2 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (detect (c.hz, c.rate, c.range), c.hz, c.hz * 0.01) << c.hz << " Hz at " << c.rate;
}

TEST (PitchTracker, SilenceKeepsTheLastValueAndDropsThePeriod)
{
    PitchTracker t;
    t.prepare (44100.0);
    t.configure (2, 4000, 200, 1000, 40);
    for (int i = 0; i < 22050; ++i)
        t.process (0.5 * std::sin (2.0 * M_PI * 220.0 * i / 44100.0));
    ASSERT_GT (t.period, 0);
    for (int i = 0; i < 4410; ++i) // the filters' tail dies away
        t.process (0.0);
    // Read only after the tail, because the estimate may still move while the filters ring out.
    // From here on it must hold for a full second.
    const double found = t.frequencyOut;
    for (int i = 0; i < 44100; ++i)
        t.process (0.0);
    EXPECT_EQ (t.period, 0);
    EXPECT_DOUBLE_EQ (t.frequencyOut, found);

    // NaN input must not reach the held frequency.
    for (int i = 0; i < 1000; ++i)
        t.process (std::nan (""));
    EXPECT_TRUE (std::isfinite (t.frequencyOut));
}

TEST (PitchTracker, LagsStayInsideTheConfiguredRange)
{
    PitchTracker t;
    t.prepare (44100.0);
    t.configure (2, 4000, 200, 1000, 40);
    for (int i = 0; i < 44100; ++i)
    {
        // 20 Hz lies an octave below the configured lowest pitch of 40 Hz, so its true period is
        // longer than the tracker may report.
        t.process (0.5 * std::sin (2.0 * M_PI * 20.0 * i / 44100.0));
        ASSERT_LE (t.period, t.maxPeriod);
    }
}

TEST (PitchTracker, AutocorrelationMatchesPlainSums)
{
    // Lag ranges of every length, empty and reversed ones, and ranges that run into the invalid lags
    // (below 1, from half the history on), over a window that wraps the ring and one that does not, with
    // and without AVX.
    auto t = std::make_unique<PitchTracker>();
    std::uint32_t seed = 99;
    // Noise gives the lags differing correlations, so a result stored under the wrong lag is
    // noticed.
    for (auto& v : t->history)
    {
        seed = seed * 1664525u + 1013904223u;
        v = (double) (std::int32_t) seed / 2147483648.0;
    }
    const int n = PitchTracker::historySize;

    const auto plain = [&] (int lag) {
        if (lag < 1 || lag >= n / 2)
            return std::numeric_limits<double>::quiet_NaN();
        // writeIndex is the next slot to be written, so the newest sample sits just before it and
        // h (k) is the sample k steps older.
        const int w = (t->writeIndex - 1 + n) % n;
        const auto h = [&] (int k) { return t->history[(size_t) (((w - k) % n + n) % n)]; };
        // The window is as long as the lag: lag 3 compares samples 0 to 2 with samples 3 to 5. The
        // result lies between -1 and 1 and reaches 1 when both stretches are equal.
        double num = 0.0, den = 0.0;
        for (int k = 0; k < lag; ++k)
        {
            const double x = h (k), y = h (k + lag);
            num += x * y;
            den += x * x + y * y;
        }
        // An all-zero window gives 0 instead of 0 / 0.
        return den > 0.0 ? 2.0 * num / den : 0.0;
    };
    // The window energy is summed in another order than the plain loop: equal to rounding.
    const auto same = [] (double a, double b) { return std::abs (a - b) <= 1.0e-13 || (std::isnan (a) && std::isnan (b)); };

    // Ranges are half-open: { 45, 46 } is the single lag 45, and { 9, 9 } is empty.
    const std::pair<int, int> ranges[] = { { 30, 40 }, { 45, 46 }, { 50, 53 }, { 60, 61 }, { 71, 76 }, { 1, 9 },
                                          { 0, 5 }, { -3, 2 }, { 4090, 4100 }, { 4097, 4099 }, { 20, 18 }, { 4200, 12 },
                                          { 9, 9 }, { 8190, 8194 } };
    const bool cpuHasAvx = t->avxLanes;
    // At writeIndex 37 the window wraps from lag 19 on, as it needs 38 samples; at 6000 lags up to
    // 3000 fit without wrapping. Without AVX the last two pairs repeat the plain path.
    for (const auto [writeIndex, avx] : { std::pair { 37, false }, { 6000, false }, { 37, cpuHasAvx }, { 6000, cpuHasAvx } })
    {
        t->writeIndex = writeIndex;
        t->avxLanes = avx;
        for (const auto& [first, end] : ranges)
        {
            // No correlation can be -7, so a lag that was not written fails the comparison.
            std::fill (t->correlation.begin(), t->correlation.end(), -7.0);
            double best = 0.0;
            int bestLag = 0;
            for (int lag = first; lag < end; ++lag)
            {
                const double v = plain (lag);
                // The strict comparison keeps the shortest lag on a tie and passes over NaN. If
                // nothing is positive, the expected result is 0 at lag 0.
                if (v > 0.0 && v > best)
                {
                    best = v;
                    bestLag = lag;
                }
            }
            const auto [c, l] = t->normalisedAutocorrelation (first, end);
            EXPECT_TRUE (same (c, best)) << first << ".." << end << " at " << writeIndex << (avx ? " AVX" : "");
            EXPECT_EQ (l, bestLag) << first << ".." << end << " at " << writeIndex << (avx ? " AVX" : "");

            // The lag on either side of the range must be filled in as well, even for an empty
            // range: { 9, 9 } still checks lags 8 and 9.
            std::vector<int> written { first - 1, end };
            for (int lag = first; lag < end; ++lag)
                written.push_back (lag);
            for (const int lag : written)
                if (lag >= 0 && lag < n)
                    EXPECT_TRUE (same (t->correlation[(size_t) lag], plain (lag))) << "lag " << lag << " of " << first << ".." << end << " at " << writeIndex << (avx ? " AVX" : "");
        }
    }
}

TEST (PitchTracker, ReusedLagsWithinAnAnalysisMatchFreshOnes)
{
    // Ranges that overlap the lags already in the table from either side, lie inside them, touch them,
    // lie apart from them and reach the invalid lags: bit for bit what each range alone gives.
    auto fresh = std::make_unique<PitchTracker>();
    std::uint32_t seed = 7;
    for (auto& v : fresh->history)
    {
        seed = seed * 1664525u + 1013904223u;
        v = (double) (std::int32_t) seed / 2147483648.0;
    }
    auto reusing = std::make_unique<PitchTracker> (*fresh);
    const std::pair<int, int> ranges[] = { { 100, 140 }, { 80, 110 }, { 130, 170 }, { 90, 120 }, { 171, 200 },
                                          { 40, 60 }, { 61, 62 }, { 2, 45 }, { 4080, 4100 }, { 4000, 4090 }, { 0, 3 } };
    for (const bool avx : { false, fresh->avxLanes })
        for (const int writeIndex : { 37, 6000 })
        {
            fresh->avxLanes = reusing->avxLanes = avx;
            fresh->writeIndex = reusing->writeIndex = writeIndex;
            reusing->reuseLags = true;
            // A new writeIndex means another window, so the lags kept from the previous pass must
            // not be used again.
            reusing->reusedTo = 0;
            for (const auto& [first, end] : ranges)
            {
                // Only the fresh tracker's table is wiped; the other keeps what earlier ranges
                // left there, which is what is being tested.
                std::fill (fresh->correlation.begin(), fresh->correlation.end(), -7.0);
                const auto expected = fresh->normalisedAutocorrelation (first, end);
                // Exact equality, with no rounding allowance: a reused lag must be the very value
                // a fresh computation gives.
                EXPECT_EQ (reusing->normalisedAutocorrelation (first, end), expected) << first << ".." << end;
                for (int lag = std::max (first - 1, 0); lag <= end && lag < PitchTracker::historySize; ++lag)
                {
                    const double a = fresh->correlation[(size_t) lag], b = reusing->correlation[(size_t) lag];
                    EXPECT_TRUE (a == b || (std::isnan (a) && std::isnan (b))) << "lag " << lag << " of " << first << ".." << end;
                }
            }
        }
}
