#pragma once

#include <array>
#include <cstdint>
#include <utility>

/** The pitch detector's analysis core: band-limits and decimates the input, proposes periods from
    regularly spaced zero crossings, confirms them by a normalised autocorrelation and corrects octave errors. */
struct PitchTracker
{
    struct Biquad
    {
        double b0 = 0, b1 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;

        double process (double u) noexcept
        {
            const double y = b0 * u + z1;
            z1 = b1 * u - a1 * y + z2;
            z2 = b0 * u - a2 * y;
            return y;
        }

        void designLowPass (double frequency, double sampleRate) noexcept;
        void designHighPass (double frequency, double sampleRate) noexcept;
    };

    /** The output after a reset, as twice a frequency in Hz (frequencyOut = this / sampleRate): note 76. */
    static constexpr double resetFrequency = 1318.51;

    static constexpr int historySize = 8192;
    static constexpr int maxCrossings = 32;

    PitchTracker();

    void configure (int newDecimation, double newBandLimit, double newSmoothingLowPass, double newHighestPitch, double newLowestPitch);
    /** Re-designs everything rate-dependent for a new host rate; the history is kept. */
    void prepare (double newSampleRate);

    /** One host sample of the selected input. */
    void process (double u) noexcept;

    /** Best (correlation, lag) with first <= lag < end; fills the correlation table from first - 1 to end. */
    std::pair<double, int> normalisedAutocorrelation (int first, int end) noexcept;

    double sampleRate = 48000.0;
    double analysisRate = 12000.0;
    int decimation = 4;
    double bandLimit = 4000.0, lowestPitch = 40.0, highestPitch = 1000.0, smoothingLowPass = 200.0, highPass = 10.0;
    int minPeriod = 0, maxPeriod = 0;
    int countdownLength = 0;
    int decimationCounter = 0;
    double amplitudeSum = 0.0;
    int writeIndex = 0;
    std::array<double, historySize> history {};
    Biquad bandLimitFilter, smoothingFilter, highPassFilter;
    std::uint8_t signState = 0;
    int crossState = 0;
    int crossingHead = 0, crossingCount = 0;
    std::array<int, maxCrossings> crossings {};
    std::array<double, historySize> correlation {};
    std::array<double, historySize> unwrapped {}; // the history in order, oldest first, when a correlation wraps the ring
    double frequencyOut = 0.0;
    double threshold = 0.7;
    int countdown = 0;
    int firstDirection = 1;
    int analysisCounter = 0;
    double lastCorrelation = 0.0;
    int lastLag = 0;
    bool strict = true;
    int period = 0;
    /** The correlation takes sixteen lags at a time in AVX registers (where the CPU has them), else eight
        in SSE2 registers; the sums are the same. */
    bool avxLanes;
    /** Within one analysis the history holds still, so a lag's correlation, once in the table, is reused:
        the lags from reusedFrom to reusedTo are there (none while reusedTo < reusedFrom). */
    bool reuseLags = false;
    int reusedFrom = 1, reusedTo = 0;

private:
    void designFilters() noexcept;
    void push (int position) noexcept;
    int oldestCrossing() const noexcept;
    int pos (int p) const noexcept;
    int dist (int a, int b) const noexcept;
    std::pair<int, double> halfPeriodTest (int lag, double corr) noexcept;
    void analyse (bool candidate) noexcept;
    /** correlation[t] for every lag from .. to (1 <= from, to < historySize / 2), over the history read
        backwards from its newest sample, top. */
    void correlateLags (const double* top, int from, int to) noexcept;
};
