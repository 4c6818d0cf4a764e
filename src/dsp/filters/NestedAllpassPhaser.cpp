#include "NestedAllpassPhaser.h"

#include <cmath>
#include <typeinfo>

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

inline lanes::Pair softLimit (lanes::Pair h) noexcept
{
    const lanes::Mask above { _mm_cmpgt_pd (h.v, _mm_set1_pd (1.0)) }, below { _mm_cmplt_pd (h.v, _mm_set1_pd (-1.0)) };
    if (_mm_movemask_pd (_mm_or_pd (above.m, below.m)) == 0)
        return h;
    const lanes::Pair inverse = lanes::make (1.0, 1.0) / h;
    return lanes::choose (above, 2.0 - inverse, lanes::choose (below, -2.0 - inverse, h));
}

inline double clampTo (double v, double limit) noexcept { return v < -limit ? -limit : (v > limit ? limit : v); }

inline lanes::Pair clampTo (lanes::Pair v, double limit) noexcept
{
    // max (-limit, min (limit, v)) in the operand order of the scalar comparisons.
    return lanes::maxOf (lanes::make (-limit, -limit), lanes::minOf (lanes::make (limit, limit), v));
}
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
        for (auto& v : outerHistory[i])
            v = 0.0;
        for (int j = 0; j < maxInner; ++j)
        {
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
    tick (lanes::OneChannel<NestedAllpassPhaser> { *this });
    return *output;
}

void NestedAllpassPhaser::processStereo (FilterBaseClass& right)
{
    auto* other = typeid (right) == typeid (NestedAllpassPhaser) ? static_cast<NestedAllpassPhaser*> (&right) : nullptr;
    if (other == nullptr || other->outerCount != outerCount || other->innerCount != innerCount
        || other->position != position || other->tapIndex != tapIndex)
    {
        FilterBaseClass::processStereo (right);
        return;
    }
    tick (lanes::TwoChannels<NestedAllpassPhaser> { *this, *other });
}

template <typename Channels>
void NestedAllpassPhaser::tick (const Channels& c) noexcept
{
    using F = NestedAllpassPhaser;
    using V = typename Channels::Value;
    const V depth = c.read ([] (const F& f) { return *f.sliderC; });
    V x = clampTo (c.input(), 1.875);
    x = x - 0.01618173 * ((x * x) * (x * x) * x);

    c.each ([] (F& f) { f.position = (f.position + 1) & (historyLength - 1); });
    const int at = c.lead().position;
    const int tap = (at - c.lead().tapIndex) & (historyLength - 1);

    c.write ([at] (F& f) -> double& { return f.loopHistory[at]; }, c.get (&F::loopSignal));
    const V d = c.read ([tap] (const F& f) { return f.loopHistory[tap]; });
    const V feedbackValue = c.get (&F::feedback);
    const V e = (x - d) * feedbackValue;
    V s = x + e;

    V y = depth * x - (e * (1.0 - 0.33333 * feedbackValue * depth) + d);

    const V a = c.get (&F::innerCoefficient);
    const V b = c.get (&F::outerCoefficient);
    const int outer = c.lead().outerCount, inner = c.lead().innerCount;
    const int next = (at + 1) & (historyLength - 1);
    for (int i = 0; i < outer; ++i)
    {
        V f = s;
        const V h = softLimit (c.read ([tap, i] (const F& g) { return g.outerHistory[i][tap]; }));
        const V G = b * (f - h);
        s = G + h;
        f = f + G;
        for (int j = 0; j < inner; ++j)
        {
            const V m = softLimit (c.read ([tap, i, j] (const F& g) { return g.innerHistory[i][j][tap]; }));
            const V L = a * (f - m);
            c.write ([next, i, j] (F& g) -> double& { return g.innerHistory[i][j][next]; }, f + L);
            f = L + m;
        }
        c.write ([next, i] (F& g) -> double& { return g.outerHistory[i][next]; }, f);
    }
    c.write ([] (F& g) -> double& { return g.loopSignal; }, softLimit (s));

    y = clampTo (y, 1.3333333333333333);
    y = y / (0.10546875 * ((y * y) * (y * y)) + 1.0) * c.read ([] (const F& g) { return g.fade.fadeGain; });
    c.output (y);
}
