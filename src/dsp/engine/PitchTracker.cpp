#include "PitchTracker.h"

#include "core/CpuFeatures.h"
#include "core/SimdIntrinsics.h"
#include "dsp/filters/LookupTables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace
{
/** tan(2 pi f / sr) as sin / cos of the half-Nyquist-normalised frequency. */
double sectionK (double frequency, double sampleRate) noexcept
{
    // The angle is doubled, so K grows without bound at a quarter of the rate and turns negative
    // (an unstable section) beyond it: keep the frequency just below, whatever the host rate.
    frequency = std::min (frequency, 0.24 * sampleRate);
    const double w = frequency / (sampleRate * 0.5);
    const double c = fastSinPi (w + 0.5);
    return c != 0.0 ? fastSinPi (w) / c : 1.0e6;
}

constexpr double sectionQ = 0.733;
} // namespace

void PitchTracker::Biquad::designLowPass (double frequency, double rate) noexcept
{
    const double k = sectionK (frequency, rate);
    const double v = 1.0 / (1.0 + k / sectionQ + k * k);
    b0 = k * k * v;
    b1 = 2.0 * k * k * v;
    a1 = 2.0 * (k * k - 1.0) * v;
    a2 = (1.0 - k / sectionQ + k * k) * v;
}

void PitchTracker::Biquad::designHighPass (double frequency, double rate) noexcept
{
    const double k = sectionK (frequency, rate);
    const double v = 1.0 / (1.0 + k / sectionQ + k * k);
    b0 = v;
    b1 = -2.0 * v;
    a1 = 2.0 * (k * k - 1.0) * v;
    a2 = (1.0 - k / sectionQ + k * k) * v;
}

PitchTracker::PitchTracker() : avxLanes (cpuHasAvx())
{
    configure (4, 4000.0, 100.0, 700.0, 25.0);
}

void PitchTracker::designFilters() noexcept
{
    analysisRate = sampleRate / decimation;
    bandLimitFilter.designLowPass (bandLimit, sampleRate);
    smoothingFilter.designLowPass (smoothingLowPass, sampleRate);
    highPassFilter.designHighPass (highPass, sampleRate);
    // Lags stay inside the history: the correlation window is as long as the lag.
    minPeriod = std::clamp ((int) (analysisRate / highestPitch), 2, historySize / 2 - 2);
    maxPeriod = std::clamp ((int) (analysisRate / lowestPitch), minPeriod, historySize / 2 - 2);
    countdownLength = (int) (analysisRate / lowestPitch);
}

void PitchTracker::configure (int newDecimation, double newBandLimit, double newSmoothingLowPass, double newHighestPitch, double newLowestPitch)
{
    decimation = std::max (1, newDecimation);
    bandLimit = newBandLimit;
    smoothingLowPass = newSmoothingLowPass;
    highestPitch = newHighestPitch;
    lowestPitch = newLowestPitch;
    highPass = 10.0;
    designFilters();
    frequencyOut = 2.0 * lowestPitch / sampleRate;
    threshold = 0.7;
    period = 0;
}

void PitchTracker::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    designFilters();
    threshold = 0.7;
    period = 0;
    frequencyOut = resetFrequency / sampleRate;
}

void PitchTracker::push (int position) noexcept
{
    countdown = countdownLength;
    crossings[(size_t) crossingHead] = position;
    crossingHead = (crossingHead + 1) % maxCrossings;
    crossingCount = std::min (crossingCount + 1, maxCrossings);
}

int PitchTracker::oldestCrossing() const noexcept
{
    return crossingCount < maxCrossings ? crossings[0] : crossings[(size_t) crossingHead];
}

int PitchTracker::pos (int p) const noexcept
{
    const int p0 = oldestCrossing();
    return p >= p0 ? p - p0 : p + 8191 - p0;
}

int PitchTracker::dist (int a, int b) const noexcept
{
    return std::abs (pos (a) - pos (b));
}

namespace
{
// The history is read backwards from its newest sample (top): h(k) = top[-k].

/** The sum of h(k) h(k + t) over the window of lag t, k ascending from kFrom. */
double lagProducts (const double* top, int t, int kFrom, double num) noexcept
{
    for (int k = kFrom; k < t; ++k)
        num += top[-k] * top[-k - t];
    return num;
}

/** The window energy of lags t = 1, 2, ... in turn: a lag's terms x^2 + y^2 cover the 2t newest
    samples, so each lag adds the next two squares to the one before. The squares of sample pair m go to
    sum m mod 4 (four chains of additions instead of one), added up the same way for every t. */
struct WindowEnergy
{
    const double* top;
    int lag = 0;
    __m128d sum0 = _mm_setzero_pd(), sum1 = _mm_setzero_pd(), sum2 = _mm_setzero_pd(), sum3 = _mm_setzero_pd();

    static __m128d squares (const double* pair) noexcept
    {
        const __m128d v = _mm_loadu_pd (pair);
        return _mm_mul_pd (v, v);
    }

    void addPair() noexcept
    {
        const __m128d q = squares (top - 2 * lag - 1);
        switch (lag & 3)
        {
            case 0: sum0 = _mm_add_pd (sum0, q); break;
            case 1: sum1 = _mm_add_pd (sum1, q); break;
            case 2: sum2 = _mm_add_pd (sum2, q); break;
            default: sum3 = _mm_add_pd (sum3, q); break;
        }
        ++lag;
    }

    double at (int t) noexcept
    {
        while (lag < t && (lag & 3) != 0)
            addPair();
        for (; lag + 4 <= t; lag += 4)
        {
            const double* p = top - 2 * lag - 1;
            sum0 = _mm_add_pd (sum0, squares (p));
            sum1 = _mm_add_pd (sum1, squares (p - 2));
            sum2 = _mm_add_pd (sum2, squares (p - 4));
            sum3 = _mm_add_pd (sum3, squares (p - 6));
        }
        while (lag < t)
            addPair();
        const __m128d s = _mm_add_pd (_mm_add_pd (sum0, sum1), _mm_add_pd (sum2, sum3));
        return _mm_cvtsd_f64 (s) + _mm_cvtsd_f64 (_mm_unpackhi_pd (s, s));
    }
};

double normalised (double num, double den) noexcept
{
    return den > 0.0 ? 2.0 * num / den : 0.0;
}

/** The products of lags t .. t + 2 Pairs - 1 over the k all of them sum (k < t), two lags per SSE2
    register (the higher lag in the low lane), each lane in the plain order. */
template <int Pairs>
void correlateGroup (const double* top, int t, double* num) noexcept
{
    __m128d n[Pairs];
    for (int p = 0; p < Pairs; ++p)
        n[p] = _mm_setzero_pd();
    for (int k = 0; k < t; ++k)
    {
        const __m128d x = _mm_set1_pd (top[-k]);
        for (int p = 0; p < Pairs; ++p)
            n[p] = _mm_add_pd (n[p], _mm_mul_pd (x, _mm_loadu_pd (top - k - t - 2 * p - 1)));
    }
    for (int p = 0; p < Pairs; ++p)
        _mm_storeu_pd (num + 2 * p, _mm_shuffle_pd (n[p], n[p], 1));
}

/** n + x y in the lanes whose lag is above k, n + 0 in the others (equal but for a zero's sign). */
MORROWGLADE_TARGET_AVX inline __m256d addWhileInWindow (__m256d n, __m256d x, const double* y, __m256d k, __m256d lag) noexcept
{
    return _mm256_add_pd (n, _mm256_and_pd (_mm256_mul_pd (x, _mm256_loadu_pd (y)), _mm256_cmp_pd (k, lag, _CMP_LT_OQ)));
}

/** The whole sums of lags t .. t + 4 R - 1, four lags per AVX register: R chains of additions, so the
    multiplications and additions, not the chains, set the pace. Each lane in the plain order (a lane
    whose window has ended adds zeros through the last terms), no FMA. Reads back to 2 t + 8 R - 2. */
template <int R>
MORROWGLADE_TARGET_AVX void correlateLanesAvx (const double* top, int t, double* num) noexcept
{
    __m256d n[R];
    for (int r = 0; r < R; ++r)
        n[r] = _mm256_setzero_pd();
    for (int k = 0; k < t; ++k)
    {
        const __m256d x = _mm256_broadcast_sd (top - k);
        const double* y = top - k - t - 3; // lags t + 3 .. t in the lanes of the first register
        for (int r = 0; r < R; ++r)
            n[r] = _mm256_add_pd (n[r], _mm256_mul_pd (x, _mm256_loadu_pd (y - 4 * r)));
    }
    const double d = t;
    const __m256d four = _mm256_set1_pd (4.0);
    __m256d lag[R];
    lag[0] = _mm256_set_pd (d, d + 1, d + 2, d + 3);
    for (int r = 1; r < R; ++r)
        lag[r] = _mm256_add_pd (lag[r - 1], four);
    for (int k = t; k < t + 4 * R - 1; ++k)
    {
        const __m256d x = _mm256_broadcast_sd (top - k), kk = _mm256_set1_pd ((double) k);
        const double* y = top - k - t - 3;
        for (int r = 0; r < R; ++r)
            n[r] = addWhileInWindow (n[r], x, y - 4 * r, kk, lag[r]);
    }
    alignas (32) double lanes[4 * R];
    for (int r = 0; r < R; ++r)
        _mm256_store_pd (lanes + 4 * r, n[r]);
    for (int i = 0; i < 4 * R; ++i)
        num[i] = lanes[(i & ~3) + 3 - (i & 3)];
}

/** Sixteen lags at a time, or for the last ones as few groups of four as cover them. */
MORROWGLADE_TARGET_AVX void correlateSixteenAvx (const double* top, int t, int lags, double* num) noexcept
{
    switch (lags > 12 ? 4 : (lags + 3) / 4)
    {
        case 1: correlateLanesAvx<1> (top, t, num); break;
        case 2: correlateLanesAvx<2> (top, t, num); break;
        case 3: correlateLanesAvx<3> (top, t, num); break;
        default: correlateLanesAvx<4> (top, t, num); break;
    }
}
} // namespace

void PitchTracker::correlateLags (const double* top, int from, int to) noexcept
{
    WindowEnergy energy { top };
    int t = from;
    // Sixteen lags side by side (with AVX; a last group of fewer takes only the fours it needs), else
    // eight or, for the last few, four, whose longer lags then finish their own last terms one by one. A
    // group may reach past `to` (those lanes are dropped) while its reads stay in the table.
    while (t <= to)
    {
        double num[16];
        if (avxLanes)
        {
            if (2 * t + 31 > historySize)
                break;
            correlateSixteenAvx (top, t, to - t + 1, num);
            for (int lane = 0; lane < 16 && t + lane <= to; ++lane)
                correlation[(size_t) (t + lane)] = normalised (num[lane], energy.at (t + lane));
            t += 16;
            continue;
        }
        const int wide = to - t >= 4 ? 8 : 4;
        if (2 * t + wide - 1 > historySize)
            break;
        if (wide == 8)
            correlateGroup<4> (top, t, num);
        else
            correlateGroup<2> (top, t, num);
        for (int lane = 0; lane < wide && t + lane <= to; ++lane)
            correlation[(size_t) (t + lane)] = normalised (lagProducts (top, t + lane, t, num[lane]), energy.at (t + lane));
        t += wide;
    }
    for (; t <= to; ++t)
        correlation[(size_t) t] = normalised (lagProducts (top, t, 0, 0.0), energy.at (t));
}

std::pair<double, int> PitchTracker::normalisedAutocorrelation (int first, int end) noexcept
{
    // Lags outside 1 .. historySize / 2 - 1 have no correlation (NaN); lags beyond the table are not kept.
    const auto valid = [] (int t) { return t >= 1 && t < historySize / 2; };
    // The lags wanted: first - 1 .. end, or only first - 1 and end when the range is empty.
    const bool range = end >= first;
    const int from = std::max (range ? first - 1 : std::min (first - 1, end), 1);
    const int to = std::min (range ? end : first - 1, historySize / 2 - 1);

    if (from <= to)
    {
        // The lags read back 2 to + 30 samples from the newest one (a group's dropped lanes included): in
        // place unless that wraps the ring, else from an unwrapped copy.
        const int w = (writeIndex - 1 + historySize) % historySize;
        const int reach = std::min (2 * to + 31, historySize);
        const double* top = history.data() + w;
        if (w < reach)
        {
            for (int k = 0; k < reach; ++k)
                unwrapped[(size_t) (reach - 1 - k)] = history[(size_t) ((w - k) & (historySize - 1))];
            top = unwrapped.data() + reach - 1;
        }
        if (range && reuseLags && reusedFrom <= reusedTo && from <= reusedTo + 1 && to >= reusedFrom - 1)
        {
            // Only the lags on either side of those already in the table.
            if (from < reusedFrom)
                correlateLags (top, from, reusedFrom - 1);
            if (to > reusedTo)
                correlateLags (top, reusedTo + 1, to);
            reusedFrom = std::min (reusedFrom, from);
            reusedTo = std::max (reusedTo, to);
        }
        else if (range)
        {
            correlateLags (top, from, to);
            reusedFrom = from;
            reusedTo = to;
        }
        else
            for (const int t : { first - 1, end })
                if (valid (t))
                {
                    WindowEnergy energy { top };
                    correlation[(size_t) t] = normalised (lagProducts (top, t, 0, 0.0), energy.at (t));
                }
    }

    const auto store = [this, &valid] (int t) {
        if (t >= 0 && t < historySize && ! valid (t))
            correlation[(size_t) t] = std::numeric_limits<double>::quiet_NaN();
    };
    store (first - 1);
    double best = 0.0;
    int bestLag = 0;
    for (int t = first; t < end; ++t)
    {
        store (t);
        const double v = valid (t) ? correlation[(size_t) t] : std::numeric_limits<double>::quiet_NaN();
        if (v > 0.0 && v > best)
        {
            best = v;
            bestLag = t;
        }
    }
    store (end);
    return { best, bestLag };
}

std::pair<int, double> PitchTracker::halfPeriodTest (int lag, double corr) noexcept
{
    const int lo = lag * 98 / 200;
    const int hi = lag * 102 / 200;
    if (hi <= maxPeriod && lo >= minPeriod)
    {
        const auto [r, l] = normalisedAutocorrelation (lo, hi);
        if (r >= corr)
            return { l, r };
    }
    return { lag, corr };
}

void PitchTracker::analyse (bool candidate) noexcept
{
    analysisCounter = 0;
    lastCorrelation = 0.0;
    lastLag = 0;
    reuseLags = true;
    reusedFrom = 1;
    reusedTo = 0;
    if (period > minPeriod && period < maxPeriod)
    {
        const auto [c, l] = normalisedAutocorrelation (period - 5, period + 5);
        lastCorrelation = c;
        lastLag = l;
    }
    int m = lastLag;
    double g = lastCorrelation;

    if (candidate)
    {
        if (crossingCount >= 6)
        {
            const int j = crossingCount;
            int x[maxCrossings];
            const int start = crossingCount < maxCrossings ? 0 : crossingHead;
            for (int i = 0; i < j; ++i)
                x[i] = crossings[(size_t) ((start + i) % maxCrossings)];

            double bestCorrelation = 0.0;
            std::array<std::pair<double, int>, maxCrossings> found {};
            int numFound = 0;
            for (int i = 0; i <= j - 6; ++i)
            {
                const int k = j - 2;
                const int mid = i + (j - 2 - i) / 2;
                auto agree = [&] (int midIndex) {
                    const int d1 = dist (x[k], x[midIndex]);
                    const int d0 = dist (x[midIndex], x[i]);
                    return d1 != 0 && std::abs (d1 - d0) * 100 / d1 < 2;
                };
                if (agree (mid) || agree (mid + 1))
                {
                    const int lo = dist (x[i], x[j - 3]) / 2;
                    const int hi = dist (x[i], x[j - 1]) / 2;
                    if (hi <= maxPeriod && lo >= minPeriod)
                    {
                        found[(size_t) numFound++] = normalisedAutocorrelation (lo, hi);
                        bestCorrelation = std::max (bestCorrelation, found[(size_t) numFound - 1].first);
                    }
                }
            }
            int lagL = 0;
            double corrG = 0.0;
            for (int n = numFound - 1; n >= 0; --n)
                if (found[(size_t) n].first > 0.95 * bestCorrelation)
                {
                    corrG = found[(size_t) n].first;
                    lagL = found[(size_t) n].second;
                    break;
                }

            if (lastCorrelation < 0.92)
            {
                if (corrG >= 0.92)
                    std::tie (m, g) = halfPeriodTest (lagL, corrG);
            }
            else
            {
                std::tie (m, g) = halfPeriodTest (lastLag, lastCorrelation);
            }
        }
        else if (lastCorrelation >= 0.92)
        {
            std::tie (m, g) = halfPeriodTest (lastLag, lastCorrelation);
        }
    }

    reuseLags = false;
    if (g >= threshold && m >= 1 && m < historySize - 1)
    {
        const double cm1 = correlation[(size_t) m - 1], c0 = correlation[(size_t) m], cp1 = correlation[(size_t) m + 1];
        const double d = cm1 - 2.0 * c0 + cp1;
        double delta = d != 0.0 ? (cm1 - cp1) / (2.0 * d) : 0.0;
        if (! std::isfinite (delta))
            delta = 0.0; // a missing neighbour (lag 1) gives no refinement
        delta = std::clamp (delta, -0.5, 0.5);
        const double p = decimation * (m + delta);
        frequencyOut = p != 0.0 ? 2.0 / p : 0.0;
        period = m;
        if (candidate)
            crossState = 7;
    }
    else
    {
        period = 0;
        if (candidate)
            crossState = 6;
    }

    if (strict)
    {
        if (g >= 0.92)
        {
            strict = false;
            threshold = 0.7;
        }
        else
            threshold = 0.92;
    }
    else
    {
        if (g <= 0.7)
        {
            strict = true;
            threshold = 0.92;
        }
        else
            threshold = 0.7;
    }
}

void PitchTracker::process (double u) noexcept
{
    if (! std::isfinite (u))
        u = 0.0;
    const double y1 = bandLimitFilter.process (u);
    const double y2 = smoothingFilter.process (u);
    const double y3 = highPassFilter.process (y2);

    if (decimationCounter != decimation - 1)
    {
        ++decimationCounter;
        return;
    }
    decimationCounter = 0;

    history[(size_t) writeIndex] = y1;

    int e = 0;
    if (y3 > 0.0)
    {
        e = signState == 1 ? 1 : 0;
        signState = 0;
    }
    else if (y3 < 0.0)
    {
        e = signState == 0 ? -1 : 0;
        signState = 1;
    }

    bool candidate = false;
    switch (crossState)
    {
        case 0:
            if (e != 0)
            {
                firstDirection = e;
                countdown = countdownLength;
                crossings.fill (0);
                crossings[0] = writeIndex;
                crossingCount = 1;
                crossingHead = 1;
                crossState = 1;
                amplitudeSum = 0.0;
            }
            break;
        case 1:
        case 3:
            if (e == -firstDirection)
            {
                push (writeIndex);
                ++crossState;
            }
            break;
        case 2:
        case 4:
            if (e == firstDirection)
            {
                push (writeIndex);
                ++crossState;
            }
            break;
        case 5:
            if (e == -firstDirection)
            {
                push (writeIndex);
                candidate = true;
            }
            else
            {
                const int newest = crossings[(size_t) ((crossingHead + maxCrossings - 1) % maxCrossings)];
                const int span = dist (newest, oldestCrossing());
                if (amplitudeSum <= span * 5.0e-5)
                {
                    crossState = 0;
                    period = 0;
                }
            }
            break;
        case 6:
            countdown = countdownLength;
            crossState = 4;
            break;
        default:
            crossState = 0;
            break;
    }

    amplitudeSum += std::abs (history[(size_t) writeIndex]);

    if (countdown != 0)
    {
        if (--countdown == 0)
        {
            crossState = 0;
            period = 0;
            candidate = false;
        }
    }

    if (candidate || analysisCounter == 4)
        analyse (candidate);
    else
        ++analysisCounter;

    writeIndex = (writeIndex + 1) % historySize;
}
