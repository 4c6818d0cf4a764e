/*
 * Filters the signal before and after a core whose cutoff is moved by a square wave derived from
 * the zero crossings of both channels' sum. The loop closes through members: runDivider writes
 * octave, updateCoefficients turns it into modulatedCutoff for the core, and the output is kept in
 * zPrev for the next divider step. tick computes one sub-sample for one channel or a pair, while
 * runPair does a short run for a pair with the same arithmetic regrouped into separate loops. A
 * change to the signal path must be made in both.
 */
#include "EvilFilter4.h"

#include "dsp/filters/EvilShapes.h"
#include "dsp/filters/SoftClippers.h"

#include <algorithm>

EvilFilter4::EvilFilter4()
{
    core.input = &coreInput;
    core.cutoff = &modulatedCutoff;
    core.resonanceShape = &resonanceShape;
    core.shapeConstant = &shapeConstant;
    core.lowOut = &taps[0];
    core.bandOut = &taps[1];
    core.highOut = &taps[2];
    addChild (&core);
    reset();
}

// Nothing to connect here: the constructor points the core at modulatedCutoff instead of the
// cutoff parameter.
void EvilFilter4::bindCore() {}

void EvilFilter4::reset()
{
    core.reset();
    sampleRateChanged (sampleRate);
    prevSum = 0.0;
    toggle = -1.0;
    dividerState = 0.0;
}

void EvilFilter4::sampleRateChanged (double)
{
    onePole1000.setGain (tanLookup (1000.0 * nyquistScale));
}

void EvilFilter4::updateCoefficients()
{
    const double a = octave * *sliderD;
    const double m = evil::cutoffMultiplier (-0.5 * a);
    const double fc = *cutoff;
    // The core reads this through its cutoff pointer, so it must be written before
    // core.updateCoefficients. The cap holds upward modulation below 1.
    modulatedCutoff = std::min (0.999, m * fc);
    const double r = *resonance;
    // octave is not part of the key because cutoffPole stays at the unmodulated cutoff; the pre-
    // and post-filters therefore need new gains only when the cutoff parameter moves.
    if (poleInputs.changed ({ fc, r }))
    {
        cutoffPole.setGain (tanLookup (fc));
        resonanceShape = r * 9.0 / (r * 8.0 + 1.0);
    }
    core.updateCoefficients();
    evil::morphPosition (*sliderA, 2.0, typeIndex, typeFraction);
}

// With dmg at or above 0, toggle + b traces 0, 2, -2, 0 over the half-waves of two input cycles
// after a reset: toggle flips to 1 and b is -1, then b is 1, then toggle flips to -1 and b is -1,
// then b is 1. With negative dmg, b is 0 and the plain square 1, 1, -1, -1 remains.
void EvilFilter4::runDivider (double in, double partnerIn) noexcept
{
    // Toggles on every rising zero crossing of both channels' sum.
    const double dmg = *sliderD;
    // Negative dmg subtracts a share of this channel's last output, so the crossings depend on the
    // filter's own feedback; otherwise the term is zero.
    const double x0 = std::min (0.0, dmg) * zPrev + in;
    const double sum = x0 + partnerIn;
    const double b = dmg < 0.0 ? 0.0 : (sum > 0.0 ? -1.0 : 1.0);
    // Counting 0 as not positive lets the first positive sum after a reset toggle, while silence
    // leaves the state alone.
    if (prevSum <= 0.0 && sum > 0.0)
        toggle = -toggle;
    prevSum = sum;
    octave = onePole1000.lowpass (dividerState, toggle + b);
}

namespace
{
// Swaps the filter channels for their cores in the same lane layout, so one loop call serves both
// cases.
lanes::OneChannel<EvilFirstOrderCore> coresOf (const lanes::OneChannel<EvilFilter4>& c) noexcept { return { c.f.core }; }
lanes::TwoChannels<EvilFirstOrderCore> coresOf (const lanes::TwoChannels<EvilFilter4>& c) noexcept
{
    return { c.l.core, c.r.core };
}
} // namespace

// All state goes through c, not this. The morph index comes from the lead channel alone, hence the
// need for a shared index; the fraction stays per lane.
template <typename Channels>
typename Channels::Value EvilFilter4::tick (const Channels& c) noexcept
{
    using V = typename Channels::Value;
    using F = EvilFilter4;
    // Must come before zPrev is overwritten below, since the divider feeds back the previous
    // output.
    c.each ([] (F& f) { f.runDivider(); });

    const V in = c.read ([] (F& f) { return *f.input; });
    const V drv = c.read ([] (F& f) { return *f.sliderC; });
    const V g = c.read ([] (F& f) { return f.cutoffPole.g; }), G = c.read ([] (F& f) { return f.cutoffPole.G; });
    const V g1000 = c.read ([] (F& f) { return f.onePole1000.g; }), G1000 = c.read ([] (F& f) { return f.onePole1000.G; });
    const int index = c.lead().typeIndex;
    const V fraction = c.get (&F::typeFraction);

    const V t = evil::clampTo (in, 2.25);
    // The cubic reaches 1.5 with zero slope at the 2.25 clamp. At full resonance resonanceShape is
    // 1, so the core's drive drops to a quarter.
    const V x1 = (1.0 - 0.75 * c.get (&F::resonanceShape)) * (t - 0.065843625 * t * t * t);

    // stepWith advances the state it is given, so the states are worked on as locals and stored
    // back afterwards. Three poles yield low-low, low-high and high-high responses because the
    // first one is shared.
    V pre[3] = { c.get (&F::preStates, 0), c.get (&F::preStates, 1), c.get (&F::preStates, 2) };
    const auto p1 = ZFOnePole::stepWith (g, G, pre[0], x1);
    const V hh = ZFOnePole::stepWith (g, G, pre[1], p1.highpass).highpass;
    const auto p2 = ZFOnePole::stepWith (g, G, pre[2], p1.lowpass);
    for (int i = 0; i < 3; ++i)
        c.set (&F::preStates, i, pre[i]);
    const V shaped[4] = { p2.lowpass, p2.highpass, hh, hh };
    const V coreIn = evil::morph (shaped, index, fraction);
    c.set (&F::coreInput, coreIn);

    const auto core = EvilFirstOrderCore::loop (coresOf (c), coreIn);
    const V tapValues[4] = { core.low, core.band, core.high, core.high };
    for (int i = 0; i < 4; ++i)
        c.set (&F::taps, i, tapValues[i]);
    const V y = evil::morph (tapValues, index, fraction);

    const V K = 48.0 * drv * drv + 1.0;
    // K spans 1 to 49. The fifth-order curve gives 1.875 - 0.375 = 1.5 at the clamp, again with
    // zero slope.
    V w1 = evil::clampTo ((p2.highpass - core.band) * K, 1.875);
    const V w1sq = w1 * w1;
    w1 = w1 - 0.01618173 * (w1sq * w1sq) * w1;
    V band = c.get (&F::bandState), mix = c.get (&F::mixState);
    const V o = ZFOnePole::stepWith (g1000, G1000, band, 2.0 * core.band).lowpass;
    const V w2 = 0.6 * softclip_detail::rational (K * o) + 0.4 * w1;
    const V l = drv * ZFOnePole::stepWith (g1000, G1000, mix, w2).lowpass;
    c.set (&F::bandState, band);
    c.set (&F::mixState, mix);

    V ap[2] = { c.get (&F::allpassStates, 0), c.get (&F::allpassStates, 1) };
    // Low-pass minus high-pass of a one-pole is a first-order all-pass; two in series shift the
    // phase of the dry path.
    const auto a1 = ZFOnePole::stepWith (g1000, G1000, ap[0], y);
    const auto a2 = ZFOnePole::stepWith (g1000, G1000, ap[1], a1.lowpass - a1.highpass);
    const V p = a2.lowpass - a2.highpass;
    c.set (&F::allpassStates, 0, ap[0]);
    c.set (&F::allpassStates, 1, ap[1]);
    const V v = (1.0 - 0.5 * drv) * p + 2.0 * l;

    V post[2] = { c.get (&F::postStates, 0), c.get (&F::postStates, 1) };
    const auto q1 = ZFOnePole::stepWith (g, G, post[0], v);
    const V bq = ZFOnePole::stepWith (g, G, post[1], q1.lowpass).highpass;
    c.set (&F::postStates, 0, post[0]);
    c.set (&F::postStates, 1, post[1]);
    const V postValues[4] = { q1.lowpass, bq, q1.highpass, q1.highpass };
    const V z = evil::morph (postValues, index, fraction);
    // Stored before the final clipper, so the divider's feedback sees the unclipped value.
    c.set (&F::zPrev, z);
    return softclip_detail::cubic (z);
}

// The template body lives in this source file, so other sources can link against just these two
// channel layouts.
template double EvilFilter4::tick (const lanes::OneChannel<EvilFilter4>&) noexcept;
template lanes::Pair EvilFilter4::tick (const lanes::TwoChannels<EvilFilter4>&) noexcept;

// Gains, drive and morph position are read once, so the coefficients stay fixed for the whole run.
// The inputs must remain intact until the end, because the dividers read them after out has been
// written. More than maxRun sub-samples would overrun the local arrays.
void EvilFilter4::runPair (EvilFilter4& left, EvilFilter4& right, const double* const* in, lanes::Pair* out, int n) noexcept
{
    using V = lanes::Pair;
    using F = EvilFilter4;
    const lanes::TwoChannels<EvilFilter4> c { left, right };
    const V drv = c.read ([] (F& f) { return *f.sliderC; });
    const V g = c.read ([] (F& f) { return f.cutoffPole.g; }), G = c.read ([] (F& f) { return f.cutoffPole.G; });
    const V g1000 = c.read ([] (F& f) { return f.onePole1000.g; }), G1000 = c.read ([] (F& f) { return f.onePole1000.G; });
    const int index = left.typeIndex;
    const V fraction = c.get (&F::typeFraction);

    // The pre-filters and the core input: nothing here waits on the core.
    V coreIn[maxRun], highpass[maxRun];
    // Starting from the stored value means n = 0 writes back what was there.
    V lastCoreIn = c.get (&F::coreInput);
    {
        const V shape = 1.0 - 0.75 * c.get (&F::resonanceShape);
        V pre[3] = { c.get (&F::preStates, 0), c.get (&F::preStates, 1), c.get (&F::preStates, 2) };
        for (int j = 0; j < n; ++j)
        {
            const V t = evil::clampTo (lanes::make (in[0][j], in[1][j]), 2.25);
            const V x1 = shape * (t - 0.065843625 * t * t * t);
            const auto p1 = ZFOnePole::stepWith (g, G, pre[0], x1);
            const V hh = ZFOnePole::stepWith (g, G, pre[1], p1.highpass).highpass;
            const auto p2 = ZFOnePole::stepWith (g, G, pre[2], p1.lowpass);
            const V shaped[4] = { p2.lowpass, p2.highpass, hh, hh };
            coreIn[j] = lastCoreIn = evil::morph (shaped, index, fraction);
            highpass[j] = p2.highpass;
        }
        for (int i = 0; i < 3; ++i)
            c.set (&F::preStates, i, pre[i]);
        c.set (&F::coreInput, lastCoreIn);
    }

    // The core: the one chain from sub-sample to sub-sample.
    V band[maxRun], mixed[maxRun];
    {
        V tapValues[4] = { c.get (&F::taps, 0), c.get (&F::taps, 1), c.get (&F::taps, 2), c.get (&F::taps, 3) };
        for (int j = 0; j < n; ++j)
        {
            // The core's state advances inside the core objects, so this loop must go in sample
            // order.
            const auto core = EvilFirstOrderCore::loop (coresOf (c), coreIn[j]);
            tapValues[0] = core.low;
            tapValues[1] = core.band;
            tapValues[2] = tapValues[3] = core.high;
            mixed[j] = evil::morph (tapValues, index, fraction);
            band[j] = core.band;
        }
        for (int i = 0; i < 4; ++i)
            c.set (&F::taps, i, tapValues[i]);
    }

    // Drive, all-passes and post-filters on the core's outputs.
    const V K = 48.0 * drv * drv + 1.0;
    V bandState = c.get (&F::bandState), mix = c.get (&F::mixState);
    V ap[2] = { c.get (&F::allpassStates, 0), c.get (&F::allpassStates, 1) };
    V post[2] = { c.get (&F::postStates, 0), c.get (&F::postStates, 1) };
    // Every z is kept, not just the last, because each divider step below needs the output
    // preceding it.
    V z[maxRun];
    for (int j = 0; j < n; ++j)
    {
        V w1 = evil::clampTo ((highpass[j] - band[j]) * K, 1.875);
        const V w1sq = w1 * w1;
        w1 = w1 - 0.01618173 * (w1sq * w1sq) * w1;
        const V o = ZFOnePole::stepWith (g1000, G1000, bandState, 2.0 * band[j]).lowpass;
        const V w2 = 0.6 * softclip_detail::rational (K * o) + 0.4 * w1;
        const V l = drv * ZFOnePole::stepWith (g1000, G1000, mix, w2).lowpass;

        const auto a1 = ZFOnePole::stepWith (g1000, G1000, ap[0], mixed[j]);
        const auto a2 = ZFOnePole::stepWith (g1000, G1000, ap[1], a1.lowpass - a1.highpass);
        const V p = a2.lowpass - a2.highpass;
        const V v = (1.0 - 0.5 * drv) * p + 2.0 * l;

        const auto q1 = ZFOnePole::stepWith (g, G, post[0], v);
        const V bq = ZFOnePole::stepWith (g, G, post[1], q1.lowpass).highpass;
        const V postValues[4] = { q1.lowpass, bq, q1.highpass, q1.highpass };
        z[j] = evil::morph (postValues, index, fraction);
        out[j] = softclip_detail::cubic (z[j]);
    }
    c.set (&F::bandState, bandState);
    c.set (&F::mixState, mix);
    c.set (&F::allpassStates, 0, ap[0]);
    c.set (&F::allpassStates, 1, ap[1]);
    c.set (&F::postStates, 0, post[0]);
    c.set (&F::postStates, 1, post[1]);

    // The dividers only feed the next coefficient update; each reads the output before its sub-sample.
    for (int j = 0; j < n; ++j)
    {
        // Both dividers run before zPrev moves on: j = 0 sees the last output of the previous run,
        // j = 2 sees z[1].
        left.runDivider (in[0][j], in[1][j]);
        right.runDivider (in[1][j], in[0][j]);
        c.set (&F::zPrev, z[j]);
    }
}

double EvilFilter4::process()
{
    return tick (lanes::OneChannel<EvilFilter4> { *this });
}
