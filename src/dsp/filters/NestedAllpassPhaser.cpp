#include "NestedAllpassPhaser.h"

#include <cmath>

namespace
{
/** Folds a delayed value above 1 in magnitude back towards 2 so the nested loops stay bounded. */
inline double softLimit (double h) noexcept
{
    if (h > 1.0)
        return 2.0 - 1.0 / h;
    if (h < -1.0)
        return -2.0 - 1.0 / h;
    return h;
}

inline double clampTo (double v, double limit) noexcept { return v < -limit ? -limit : (v > limit ? limit : v); }
} // namespace

NestedAllpassPhaser::NestedAllpassPhaser()
{
    reset();
    fade.restart (sampleRate);
}

int NestedAllpassPhaser::innerCountFor (double nests) noexcept
{
    nests = nests > 0.0 ? (nests < 1.0 ? nests : 1.0) : 0.0;
    return 2 * (int) (5.0 * nests + 0.5) + 2;
}

int NestedAllpassPhaser::outerCountFor (double peaks) noexcept
{
    peaks = peaks > 0.0 ? (peaks < 1.0 ? peaks : 1.0) : 0.0;
    return 2 * (int) (5.0 * peaks + 0.5) + 1;
}

void NestedAllpassPhaser::reset()
{
    loopSignal = 0.0;
    for (auto& v : loopHistory)
        v = 0.0;
    for (int i = 0; i < maxOuter; ++i)
    {
        outerState[i] = 0.0;
        for (auto& v : outerHistory[i])
            v = 0.0;
        for (int j = 0; j < maxInner; ++j)
        {
            innerState[i][j] = 0.0;
            for (auto& v : innerHistory[i][j])
                v = 0.0;
        }
    }
    position = 0;
}

void NestedAllpassPhaser::sampleRateChanged (double newSampleRate)
{
    fade.setSampleRate (newSampleRate);
}

void NestedAllpassPhaser::updateCoefficients()
{
    // Both counts travel through the fade as one index; it starts at 0 (no stages), so the first update
    // fades to the counts asked for.
    constexpr int innerBase = maxInner + 1;
    if (fade.advance (outerCountFor (*sliderB) * innerBase + innerCountFor (*sliderA)))
    {
        innerCount = fade.activeIndex % innerBase;
        outerCount = fade.activeIndex / innerBase;
        reset();
    }

    tapIndex = oversamplingFactor - 1;
    if (tapIndex < 0)
        tapIndex = 0;
    else if (tapIndex > historyLength - 1)
        tapIndex = historyLength - 1;

    double x = oversamplingFactor * *cutoff;
    x = x > 0.0 ? (x < 0.95 ? x : 0.95) : 0.0;
    if (! (x == innerCoefficientInput))
    {
        innerCoefficientInput = x;
        innerCoefficient = -std::cos (3.14159265358979323846 * std::sqrt (x));
    }
    outerCoefficient = 0.95 * *sliderD;
    feedback = *resonance;
}

double NestedAllpassPhaser::process()
{
    const double depth = *sliderC;
    double x = clampTo (*input, 1.875);
    x = x - 0.01618173 * ((x * x) * (x * x) * x);

    position = (position + 1) & (historyLength - 1);

    loopHistory[position] = loopSignal;
    const double d = read (loopHistory);
    const double e = (x - d) * feedback;
    double s = x + e;

    double y = depth * x - (e * (1.0 - 0.33333 * feedback * depth) + d);

    const double a = innerCoefficient;
    const double b = outerCoefficient;
    for (int i = 0; i < outerCount; ++i)
    {
        double f = s;
        outerHistory[i][position] = outerState[i];
        const double h = softLimit (read (outerHistory[i]));
        const double G = b * (f - h);
        s = G + h;
        f = f + G;
        for (int j = 0; j < innerCount; ++j)
        {
            innerHistory[i][j][position] = innerState[i][j];
            const double m = softLimit (read (innerHistory[i][j]));
            const double L = a * (f - m);
            innerState[i][j] = f + L;
            f = L + m;
        }
        outerState[i] = f;
    }
    loopSignal = softLimit (s);

    y = clampTo (y, 1.3333333333333333);
    y = y / (0.10546875 * ((y * y) * (y * y)) + 1.0) * fade.fadeGain;
    *output = y;
    return y;
}
