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

/** softLimit leaves values below 1 in magnitude alone. Whether a set of values all are is seen from their
    top 16 bits with the sign cleared (sign and exponent, four bits of mantissa): their running 16-bit
    maximum over the set stays below 0x3ff0 exactly then. NaN (which softLimit also leaves) and infinity
    count as above. */
inline __m128i topBitsOf (const double* pair) noexcept
{
    return _mm_and_si128 (_mm_load_si128 ((const __m128i*) pair), _mm_set_epi16 (0x7fff, 0, 0, 0, 0x7fff, 0, 0, 0));
}

inline bool belowOne (__m128i top) noexcept { return _mm_movemask_epi8 (_mm_cmpgt_epi16 (top, _mm_set1_epi16 (0x3fef))) == 0; }

/** An 8-byte read the compiler may not join with its neighbour's into one 16-byte load: such a load of two
    cells just written one at a time waits until both stores have left. */
inline double readAlone (const double* cell) noexcept { return *static_cast<const volatile double*> (cell); }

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
    if (! (*sliderA == countSliders[0] && *sliderB == countSliders[1]))
    {
        countSliders[0] = *sliderA;
        countSliders[1] = *sliderB;
        countRequest = outerCountFor (*sliderB) * innerBase + innerCountFor (*sliderA);
    }
    if (fade.advance (countRequest))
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

bool NestedAllpassPhaser::canRunTwo() const noexcept
{
    // With a tap behind the write position the second sub-sample reads nothing the first one writes; the
    // two slots of every read and write must sit side by side at an even index.
    const int at = (position + 1) & (historyLength - 1);
    const int tap = (at - tapIndex) & (historyLength - 1);
    const int next = (at + 1) & (historyLength - 1);
    return tapIndex > 0 && (tap & 1) == 0 && (next & 1) == 0;
}

void NestedAllpassPhaser::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    auto* other = typeid (right) == typeid (NestedAllpassPhaser) ? static_cast<NestedAllpassPhaser*> (&right) : nullptr;
    if (other == nullptr || ! run.onCells (input, other->input, output, other->output))
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    int j = 0;
    while (j < run.n)
    {
        if (j + 1 < run.n && canRunTwo() && other->canRunTwo())
        {
            const double* in[2] { run.in[0] + j, run.in[1] + j };
            double* out[2] { run.out[0] + j, run.out[1] + j };
            if (other->innerCount == innerCount && other->outerCount == outerCount)
            {
                // Both channels' chains side by side.
                NestedAllpassPhaser* both[2] { this, other };
                runTwo<2> (both, in, out);
            }
            else
            {
                NestedAllpassPhaser* left[1] { this };
                NestedAllpassPhaser* right[1] { other };
                runTwo<1> (left, in, out);
                runTwo<1> (right, in + 1, out + 1);
            }
            j += 2;
            continue;
        }
        *run.inputCell[0] = run.in[0][j];
        *run.inputCell[1] = run.in[1][j];
        processStereo (right);
        run.out[0][j] = *run.outputCell[0];
        run.out[1][j] = *run.outputCell[1];
        ++j;
    }
    if (run.n > 0)
    {
        *run.inputCell[0] = run.in[0][run.n - 1];
        *run.inputCell[1] = run.in[1][run.n - 1];
    }
}

template <int N>
void NestedAllpassPhaser::runTwo (NestedAllpassPhaser* const* f, const double* const* in, double* const* out) noexcept
{
    switch (f[0]->innerCount)
    {
        case 2: tickTwo<N, 2> (f, in, out); break;
        case 4: tickTwo<N, 4> (f, in, out); break;
        case 6: tickTwo<N, 6> (f, in, out); break;
        case 8: tickTwo<N, 8> (f, in, out); break;
        case 10: tickTwo<N, 10> (f, in, out); break;
        default: tickTwo<N, 12> (f, in, out); break;
    }
}

template <int N, int Inner>
void NestedAllpassPhaser::tickTwo (NestedAllpassPhaser* const* f, const double* const* in, double* const* out) noexcept
{
    // tick's arithmetic per lane, the lanes holding two sub-samples of one instance; N instances (of the
    // same stage counts) step together.
    using lanes::Pair;
    static_assert (Inner >= 2 && Inner <= maxInner && Inner % 2 == 0);
    int tap[N], next[N];
    Pair s[N], y[N], a[N], b[N];
    for (int n = 0; n < N; ++n)
    {
        auto& p = *f[n];
        const double depth = *p.sliderC;
        Pair x = clampTo (lanes::make (readAlone (in[n]), readAlone (in[n] + 1)), 1.875);
        x = x - 0.01618173 * ((x * x) * (x * x) * x);

        const int at = (p.position + 1) & (historyLength - 1);
        tap[n] = (at - p.tapIndex) & (historyLength - 1);
        next[n] = (at + 1) & (historyLength - 1);
        p.position = (p.position + 2) & (historyLength - 1);

        p.loopHistory[at] = p.loopSignal;
        const Pair d = lanes::make (readAlone (&p.loopHistory[tap[n]]), readAlone (&p.loopHistory[tap[n] + 1]));
        const double feedbackValue = p.feedback;
        const Pair e = (x - d) * feedbackValue;
        s[n] = x + e;
        y[n] = depth * x - (e * (1.0 - 0.33333 * feedbackValue * depth) + d);
        a[n] = lanes::make (p.innerCoefficient, p.innerCoefficient);
        b[n] = lanes::make (p.outerCoefficient, p.outerCoefficient);
    }

    // The outer chain does not wait on the inner chains (they only feed the histories), so it runs first
    // and the inner chains of up to three outer stages then step side by side.
    const int outer = f[0]->outerCount;
    // The outer histories' limiter is skipped as the inner ones' is (see innerChains).
    __m128i top = _mm_setzero_si128();
    for (int i = 0; i < outer; ++i)
        for (int n = 0; n < N; ++n)
            top = _mm_max_epi16 (top, topBitsOf (&f[n]->outerHistory[i][tap[n]]));
    const bool plain = belowOne (top);
    Pair v[maxOuter][N];
    for (int i = 0; i < outer; ++i)
        for (int n = 0; n < N; ++n)
        {
            const Pair stored { _mm_load_pd (&f[n]->outerHistory[i][tap[n]]) };
            const Pair h = plain ? stored : softLimit (stored);
            const Pair G = b[n] * (s[n] - h);
            v[i][n] = s[n] + G;
            s[n] = G + h;
        }
    for (int i = 0; i < outer;)
    {
        const int group = outer - i < 3 ? outer - i : 3;
        switch (group)
        {
            case 1: innerChains<N, Inner, 1> (f, i, tap, next, v + i, a); break;
            case 2: innerChains<N, Inner, 2> (f, i, tap, next, v + i, a); break;
            default: innerChains<N, Inner, 3> (f, i, tap, next, v + i, a); break;
        }
        i += group;
    }

    for (int n = 0; n < N; ++n)
    {
        auto& p = *f[n];
        const Pair limited = softLimit (s[n]);
        p.loopHistory[next[n]] = lanes::left (limited); // the next sub-sample's write position
        p.loopSignal = lanes::right (limited);

        Pair w = clampTo (y[n], 1.3333333333333333);
        w = w / (0.10546875 * ((w * w) * (w * w)) + 1.0) * p.fade.fadeGain;
        _mm_storeu_pd (out[n], w.v);
        *p.output = lanes::right (w);
    }
}

template <int N, int Inner, int Group>
void NestedAllpassPhaser::innerChains (NestedAllpassPhaser* const* f, int first, const int* tapOf, const int* nextOf,
                                       lanes::Pair (*v)[N], const lanes::Pair* coefficient) noexcept
{
    using lanes::Pair;
    // Locals the history stores cannot alias, so they stay in registers: per instance the tap and write
    // slots of the first row, the rest at fixed offsets.
    const double* read[N];
    double* write[N];
    Pair a[N];
    for (int n = 0; n < N; ++n)
    {
        read[n] = &f[n]->innerHistory[first][0][tapOf[n]];
        write[n] = &f[n]->innerHistory[first][0][nextOf[n]];
        a[n] = coefficient[n];
    }
    constexpr auto offset = [] (int g, int j) { return (g * maxInner + j) * historyLength; };

    __m128i top = _mm_setzero_si128();
    for (int g = 0; g < Group; ++g)
        for (int n = 0; n < N; ++n)
#pragma GCC unroll 12
            for (int j = 0; j < Inner; ++j)
                top = _mm_max_epi16 (top, topBitsOf (read[n] + offset (g, j)));
    const bool plain = belowOne (top);

    Pair w[Group][N];
    for (int g = 0; g < Group; ++g)
        for (int n = 0; n < N; ++n)
            w[g][n] = v[g][n];
    const auto run = [&] (auto limit)
    {
#pragma GCC unroll 12
        for (int j = 0; j < Inner; ++j)
            for (int g = 0; g < Group; ++g)
                for (int n = 0; n < N; ++n)
                {
                    const Pair m = limit (Pair { _mm_load_pd (read[n] + offset (g, j)) });
                    const Pair L = a[n] * (w[g][n] - m);
                    _mm_store_pd (write[n] + offset (g, j), (w[g][n] + L).v);
                    w[g][n] = L + m;
                }
    };
    if (plain)
        run ([] (Pair h) { return h; });
    else
        run ([] (Pair h) { return softLimit (h); });
    for (int g = 0; g < Group; ++g)
        for (int n = 0; n < N; ++n)
            _mm_store_pd (&f[n]->outerHistory[first + g][nextOf[n]], w[g][n].v);
}
