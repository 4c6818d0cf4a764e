/*
 * Computes a reverb from eight parallel delay units behind three all-pass diffusers in series; the
 * unit outputs are mixed by a sign matrix, filtered, clipped and fed back on the next sample.
 * updateCoefficients turns the controls into delay scales and gains and steps the detune
 * oscillators. process runs one network, processWith two side by side in vector lanes. Networks
 * are coupled through one value: each publishes its unit 4 output and takes its partner's value
 * into its own matrix. The lanes need both networks' delay lines in step.
 */
#include "CrossFDNReverb.h"

#include "dsp/filters/FiniteInput.h"
#include "dsp/filters/SoftClippers.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace
{
constexpr double phi = 1.618033988749895;
constexpr double smallestCutoff = 1.0e-9;

constexpr double leftDiffusion[3] = { 0.113318741084534, 0.8935414734290501, 0.39508103102061704 };
// One row per unit: the factors of its first, outer and inner line, each multiplied by roomScale
// to give the delay.
constexpr double leftUnits[8][3] = {
    { 0.7619773571400299, 0.06018758959209032, 0.5001180525120267 },
    { 0.41450066315034817, 0.03038698869491603, 0.7875416270963057 },
    { 0.20198368158149332, 0.037821100427939534, 0.5786372492747576 },
    { 0.6916684852959318, 0.08599848039702072, 0.9055001307534218 },
    { 0.7854979757371244, 0.06671178335960402, 0.7736668352941632 },
    { 0.6796998393466904, 0.05890604452936609, 0.971567811470514 },
    { 0.4468288373493004, 0.13221798500560636, 0.1450607299848659 },
    { 0.8419502691084224, 0.1366966247223945, 0.4467559223886611 },
};


// Phases have period 2 and lie between -1 and 1: 0.7 + 0.5 gives 1.2, which wraps to -0.8.
inline double wrapPhase (double w) noexcept { return w > 1.0 ? w - 2.0 : w; }
} // namespace

CrossFDNReverb::CrossFDNReverb()
    : exp2Table (lookup::exp2TableRef())
{
    for (int i = 0; i < 3; ++i)
        diffusionFactors[i] = leftDiffusion[i];
    for (int d = 0; d < numUnits; ++d)
        for (int j = 0; j < 3; ++j)
            unitFactors[d][j] = leftUnits[d][j];
    reset();
}

// The base constructor has already put the left factors in place. Seven are replaced here, so
// those lines differ in delay between the channels; the other unit factors stay common to both.
CrossFDNReverbR::CrossFDNReverbR()
{
    diffusionFactors[0] = 0.6401875863825904;
    diffusionFactors[1] = 0.8978711067359941;
    diffusionFactors[2] = 0.2725427828538473;
    unitFactors[0][0] = 0.7966876141650325;
    unitFactors[2][1] = 0.18999565896001522;
    unitFactors[4][0] = 0.6906590996954839;
    unitFactors[6][2] = 0.07106876473188671;
}

void CrossFDNReverb::reset()
{
    // Recomputes only the values that depend on the rate; delay memory and filter states keep
    // their contents until playStateChanged clears them on a start.
    sampleRateChanged (sampleRate);
}

// The argument is ignored: the results follow nyquistScale and oversamplingFactor, which have to
// hold the new values before this runs.
void CrossFDNReverb::sampleRateChanged (double)
{
    const double a = nyquistScale;
    fiveA = 5.0 * a;
    nyquistA = 22050.0 * a;
    increment[0] = oversamplingFactor * a * phi;
    increment[1] = oversamplingFactor * a * phi * phi;
    smoothingPole[0] = fastExp2 (a * phi * minusTwoPiOverLn2);
    smoothingPole[1] = fastExp2 (a * phi * phi * minusTwoPiOverLn2);
    // NaN equals nothing, so the next updateCoefficients recomputes heldDepth even if DETUNE has
    // not moved.
    heldDetune = std::numeric_limits<double>::quiet_NaN(); // the depths follow the increments
}

void CrossFDNReverb::setDelayPool (DelayMemoryPool* newPool)
{
    lines.setPool (newPool);
}

void CrossFDNReverb::shareLinesWith (CrossFDNReverb& right) noexcept
{
    right.lines.follow (lines);
}

void CrossFDNReverb::allocateDelayLines (int factor, double newSampleRate)
{
    lines.allocate (DelayLine::lengthFor (factor, newSampleRate, 1.5));
}

void CrossFDNReverb::clearDelayLines()
{
    lines.takeMemory();
}

void CrossFDNReverb::playStateChanged (bool playing)
{
    // Stopping leaves the states alone. Starting clears lines, filters, returns and the exported
    // value together, since any of them left over would re-enter the feedback loop.
    if (! playing)
        return;
    exported = 0.0;
    clearDelayLines();
    for (int i = 0; i < 3; ++i)
        diffusionZ[i] = diffusionLp[i] = 0.0;
    for (int d = 0; d < numUnits; ++d)
    {
        firstZ[d] = firstLp[d] = outerZ[d] = outerLp[d] = innerZ[d] = 0.0;
        returns[d] = matrixState[d] = 0.0;
        taps[d] = smoothedTaps[d] = 0.0;
    }
    phase[0] = phase[1] = 0.0;
    depth[0] = depth[1] = 0.0;
}

// Besides deriving coefficients, each call moves both oscillators on by one increment, so the rate
// of calls sets the modulation speed and an extra call shifts the phase.
void CrossFDNReverb::updateCoefficients()
{
    const double fc = clampOrLow (*cutoffNormalised, 0.0, 1.0);
    const double df = clampOrLow (*sliderA, 0.0, 1.0);
    const double r = clampOrLow (*resonance, 0.0, 1.0);
    // The floor keeps the quotient finite at cutoff 0. Cutoff 0.01 gives a scale of 1000, and with
    // it the left network's first line in unit 0 gets a delay of about 762.
    roomScale = 10.0 / (fc > smallestCutoff ? fc : smallestCutoff);
    diffusionScale = 0.5 * roomScale * df;
    allPassCoefficient = -0.25 * df - 0.25;
    // What follows from the knobs that usually hold is worked out again only when they move.
    if (! (r == heldResonance))
    {
        heldResonance = r;
        inverseResonance1 = 1.0 / (1.0 + r);
        const double loss = 1.0 - r;
        // Each row of the feedback matrix has four entries of size 1, a norm of 2, so a gain of
        // 0.5 would preserve energy. This one rises from 0 at resonance 0 through about 0.375 at
        // 0.5 to 0.5005 at 1: a matrix gain of 1.001, which leaves the soft clip to contain the
        // loop.
        matrixGain = (1.0 - loss * loss) * 0.5005;
    }
    const double damp = clampOrLow (*sliderB, 0.0, 1.0), tone = *roomTone;
    if (! (damp == heldDamp && tone == heldTone))
    {
        heldDamp = damp;
        heldTone = tone;
        dampFactor = lookup::exp2Lookup (exp2Table, -4.0 * damp);
        toneFactor = lookup::exp2Lookup (exp2Table, 4.0 * tone);
    }
    // Maps a share of -1 to fully wet, 0 to an even mix and 1 to fully dry.
    dry = 0.5 * clampOrLow (*dryShare, -1.0, 1.0) + 0.5;

    // Two skewed-triangle oscillators (phi and phi^2 Hz), four taps each, for the inner delays.
    const double dt = clampOrLow (*sliderC, 0.0, 1.0);
    if (! (dt == heldDetune))
    {
        heldDetune = dt;
        const double o = 0.012 * dt * dt;
        // The skew makes a tap's delay fall by o and rise by o / (1 + o) per phase step. At one
        // step per sample the read speeds are then 1 + o and 1 / (1 + o), equal detunings up and
        // down: 1.012 and 1 / 1.012 at full DETUNE.
        heldK = o / (2.0 + o);
        for (int i = 0; i < 2; ++i)
            heldDepth[i] = (1.0 - heldK) * o / increment[i];
    }
    const double k = heldK;
    for (int i = 0; i < 2; ++i)
    {
        // Copied on each call, not just when DETUNE moves, because playStateChanged zeroes depth
        // while the held values stay.
        depth[i] = heldDepth[i];
        const double old = phase[i];
        phase[i] = old > 1.0 - increment[i] ? old + increment[i] - 2.0 : old + increment[i];
        // The shaped value is 0 at w = -k and 1 at both w = 1 and w = -1, so the wrap makes no
        // jump. The four taps sit a quarter period apart: phase 0.2 with k = 0 gives 0.2, 0.7, 0.8
        // and 0.3.
        double w = phase[i];
        for (int t = 0; t < 4; ++t)
        {
            // Without DETUNE the divisors are 1 and -1: the quotients are exact without dividing.
            const double shaped = k == 0.0 ? (w >= -k ? k + w : -(k + w)) : (w >= -k ? (k + w) / (k + 1.0) : (k + w) / (k - 1.0));
            taps[i * 4 + t] = shaped;
            w = wrapPhase (w + 0.5);
        }
    }
}

void CrossFDNReverb::updateDamping() noexcept
{
    // Comparing the products catches a moved knob and a changed rate alike, so neither needs a
    // flag, and the exponentials are skipped while both products hold.
    const double dampArgument = nyquistA * dampFactor, toneArgument = fiveA * toneFactor;
    if (! (dampArgument == lastDampArgument && toneArgument == lastToneArgument))
    {
        lastDampArgument = dampArgument;
        lastToneArgument = toneArgument;
        E1 = fastExp2 (dampArgument * minusTwoPiOverLn2);
        E2 = fastExp2 (toneArgument * minusTwoPiOverLn2);
    }
}

// An all-pass with a damping low-pass in its loop. z enters the line one call after it was
// computed, so the loop has no delay-free path. With b as the coefficient the output equals b q +
// (1 - b^2) lp, where lp is the damped read.
double CrossFDNReverb::dampedAllPass (int line, int next, double& z, double& lp, double q, double delay) noexcept
{
    lines.write (line, next, z);
    const double rd = lines.readAhead (line, next, delay);
    lp = (1.0 - E1) * rd + E1 * lp;
    z = q - allPassCoefficient * lp;
    return allPassCoefficient * z + lp;
}

double CrossFDNReverb::process()
{
    // A NaN or infinity let in here would keep circulating through the lines and filter states.
    const double x = finiteOrZero (*input);
    const double b = allPassCoefficient;
    updateDamping();

    double offset[numUnits];
    for (int d = 0; d < numUnits; ++d)
    {
        // Units 0 to 3 take the first oscillator's taps, 4 to 7 the second's. taps moves only in
        // updateCoefficients; the one-pole turns those steps into a gliding delay offset.
        const int osc = d / 4;
        smoothedTaps[d] = (1.0 - smoothingPole[osc]) * taps[d] + smoothingPole[osc] * smoothedTaps[d];
        offset[d] = smoothedTaps[d] * depth[osc];
    }

    // Every line is written once per sample: they share the write position.
    const int next = lines.nextIndex();
    double u = x;
    for (int i = 0; i < 3; ++i)
        u = dampedAllPass (i, next, diffusionZ[i], diffusionLp[i], u, diffusionFactors[i] * diffusionScale);

    double sum = 0.0;
    double unitOut[numUnits];
    for (int d = 0; d < numUnits; ++d)
    {
        const int n = 3 + 3 * d;
        const double a = u + returns[d];
        const double y1 = dampedAllPass (n, next, firstZ[d], firstLp[d], a, unitFactors[d][0] * roomScale);

        lines.write (n + 1, next, outerZ[d]);
        const double r2 = lines.readAhead (n + 1, next, unitFactors[d][1] * roomScale);
        outerLp[d] = (1.0 - E1) * r2 + E1 * outerLp[d];
        lines.write (n + 2, next, innerZ[d]);
        const double r3 = lines.readAhead (n + 2, next, unitFactors[d][2] * roomScale + offset[d]);
        // The inner all-pass sits behind the outer line's damped read, and its output y3 closes
        // the outer loop. The order matters: outerZ needs y3, and reaches its line only with the
        // next sample's write.
        innerZ[d] = outerLp[d] - b * r3;
        const double y3 = r3 + b * innerZ[d];
        outerZ[d] = y1 - b * y3;
        unitOut[d] = y3 + b * outerZ[d];
        sum += unitOut[d];
    }
    lines.advance (next);

    exported = unitOut[4];
    const double* o = unitOut;
    // When two networks point at each other's exported value and run in turn, the first gets the
    // partner's previous sample and the second the present one.
    const double o4 = *partner;

    // Units 0 to 3 are fed from outputs 4 to 7 and the other way round, with one sign turned in
    // each row. The rows are mutually orthogonal, so the matrix scales the total energy by a fixed
    // factor however the outputs are distributed.
    const double sums[numUnits] = {
        o[7] + o[6] + o[5] - o4, o[7] + o[6] + o4 - o[5], o4 + o[5] - o[6] + o[7], o4 + o[5] + o[6] - o[7],
        o[3] + o[2] + o[1] - o[0], o[3] + o[2] + o[0] - o[1], o[0] + o[1] - o[2] + o[3], o[0] + o[1] + o[2] - o[3],
    };
    for (int d = 0; d < numUnits; ++d)
    {
        const double q = sums[d];
        double ret;
        if ((d & 1) == 0) // damping low-pass
        {
            matrixState[d] = (1.0 - E1) * q + E1 * matrixState[d];
            ret = matrixState[d];
        }
        else // DC blocker
        {
            matrixState[d] = (1.0 - E2) * q + E2 * matrixState[d];
            ret = q - matrixState[d];
        }
        // The units add this on the next sample, which keeps the large feedback loop free of a
        // delay-free path.
        returns[d] = softClipSeptic (matrixGain * ret);
    }

    // The diffused input u is subtracted from the halved unit sum. With dry at 1 the wet term is
    // multiplied by 0 and x remains; at resonance 1 inverseResonance1 halves the wet part.
    const double out = 0.5 * (0.5 * sum - u) * inverseResonance1 * (1.0 - dry) + dry * x;
    *output = out;
    return out;
}

//==============================================================================
bool CrossFDNReverb::lanesReady() noexcept
{
    return lines.isSteady();
}

bool CrossFDNReverb::lanesReadyWith (const CrossFDNReverb& other) const noexcept
{
    // processLanes takes the length and write index of one network for both, so with networks out
    // of step it would use wrong slots for the other.
    return lines.inStepWith (other.lines);
}

namespace
{
using delaylanes::Weights;
template <Weights mode>
using WeightsMode = std::integral_constant<Weights, mode>;

/** fn (WeightsMode<mode>) with the mode known at compile time. */
template <typename Fn>
inline void withMode (Weights mode, Fn&& fn) noexcept
{
    switch (mode)
    {
        case Weights::kept: fn (WeightsMode<Weights::kept> {}); break;
        case Weights::computeAndKeep: fn (WeightsMode<Weights::computeAndKeep> {}); break;
        // Weights::compute lands here: by then processLanes has clamped the delays and cut out
        // their whole samples.
        default: fn (WeightsMode<Weights::clamped> {}); break;
    }
}
} // namespace

Weights CrossFDNReverb::WeightGroup::modeFor (lanes::Pair scale, int length) noexcept
{
    // For a scale that changes to 10 and stays there, successive calls return compute,
    // computeAndKeep and kept. Both lanes have to match, hence the mask 3, and a new line length
    // voids the kept weights even if the scale has not moved.
    Weights mode = Weights::compute;
    if (_mm_movemask_pd (_mm_cmpeq_pd (scale.v, _mm_load_pd (kept))) == 3 && length == keptLength)
    {
        mode = Weights::kept;
    }
    else if (_mm_movemask_pd (_mm_cmpeq_pd (scale.v, _mm_load_pd (last))) == 3)
    {
        // Held for a second sample: keep this one's weights for the samples to come.
        mode = Weights::computeAndKeep;
        // Marks the weights as kept before they exist, so the caller has to run the group's reads
        // in computeAndKeep mode on this same sample.
        _mm_store_pd (kept, scale.v);
        keptLength = length;
    }
    _mm_store_pd (last, scale.v);
    return mode;
}

void CrossFDNReverb::processWith (CrossFDNReverb& other) noexcept
{
    // Only this network is asked, which relies on the other being in step with it.
    if (lines.isSteady())
        processLanes<true> (other);
    else
        processLanes<false> (other);
}

// The vector counterpart of process, with this network in the left lane and other in the right. It
// follows the same signal path, so a change to the sound there has to be made here too.
template <bool steady>
void CrossFDNReverb::processLanes (CrossFDNReverb& other) noexcept
{
    using lanes::Pair;
    const lanes::TwoChannels<CrossFDNReverb> c { *this, other };
    updateDamping();
    other.updateDamping();

    const Pair x = lanes::make (finiteOrZero (*input), finiteOrZero (*other.input));
    const Pair b = c.get (&CrossFDNReverb::allPassCoefficient);
    const Pair e1 = c.get (&CrossFDNReverb::E1), e2 = c.get (&CrossFDNReverb::E2);
    const Pair e1Rest = 1.0 - e1, e2Rest = 1.0 - e2;

    Pair offset[numUnits];
    for (int d = 0; d < numUnits; ++d)
    {
        const int osc = d / 4;
        const Pair pole = c.get (&CrossFDNReverb::smoothingPole, osc);
        const Pair smoothed = (1.0 - pole) * c.get (&CrossFDNReverb::taps, d) + pole * c.get (&CrossFDNReverb::smoothedTaps, d);
        c.set (&CrossFDNReverb::smoothedTaps, d, smoothed);
        offset[d] = smoothed * c.get (&CrossFDNReverb::depth, osc);
    }

    // Every line of both networks shares one length and write position (lanesReadyWith).
    const int length = lines.getLength();
    const int written = lines.getWriteIndex();
    const delaylanes::InStep set { lines.nextIndex(), length, _mm_set1_pd (lines.getMaxDelay()) };

    // Line n of both networks, side by side: z written in one store per slot, then the read at the delays
    // (as readAhead).
    __m128i wholes[numLines];
    double* const firstLine = lines.pairs (0);
    const std::ptrdiff_t lineStride = 2 * (std::ptrdiff_t) length, writeSlot = 2 * written, nextSlot = 2 * set.next;
    const auto lineStep = [&] (auto mode, int n, Pair z, Pair delay) MORROWGLADE_FORCE_INLINE
    {
        double* const pairs = firstLine + n * lineStride;
        _mm_storeu_pd (pairs + writeSlot, z.v);
        _mm_storeu_pd (pairs + nextSlot, z.v);
        // The slot written 64 samples on, asked for now: the line's stores then rarely wait for memory (an
        // address past the line only warms memory nobody reads).
        __builtin_prefetch (reinterpret_cast<const void*> (reinterpret_cast<std::uintptr_t> (pairs + writeSlot) + 2 * 64 * sizeof (double)), 1);
        return delaylanes::readInStep<decltype (mode)::value, ! steady> (pairs, set, delay, heldWeights[n], wholes[n]);
    };
    // Inline in the modes that run for stretches; the sample that starts keeping weights calls out.
    const auto keepStep = [&] (int n, Pair z, Pair delay) __attribute__ ((noinline))
    { return lineStep (WeightsMode<Weights::computeAndKeep> {}, n, z, delay); };
    const auto writeThenRead = [&] (auto mode, int n, Pair z, Pair delay) MORROWGLADE_FORCE_INLINE
    {
        if constexpr (decltype (mode)::value == Weights::computeAndKeep)
            return keepStep (n, z, delay);
        else
            return lineStep (mode, n, z, delay);
    };

    // The diffusion lines' delays follow the diffusion scale, the units' first and outer lines' the room scale:
    // when a scale holds, so do those lines' weights.
    const Pair diffusion = c.get (&CrossFDNReverb::diffusionScale);
    const Pair room = c.get (&CrossFDNReverb::roomScale);

    // Moving delays are clamped and cut into whole samples first: the reads' addresses then wait for nothing
    // of the weights' arithmetic.
    const Weights diffusionMode = diffusionWeights.modeFor (diffusion, length);
    // modeFor updates its memory of the last scale, so each group calls it exactly once per
    // sample.
    const Weights roomMode = roomWeights.modeFor (room, length);
    Pair delays[numLines];
    const auto clamp = [&] (int n, Pair delay) noexcept { delays[n].v = delaylanes::clampDelays (delay, set.maxDelay, wholes[n]); };
    if (diffusionMode == Weights::compute)
        for (int i = 0; i < 3; ++i)
            clamp (i, lanes::make (diffusionFactors[i], other.diffusionFactors[i]) * diffusion);
    if (roomMode == Weights::compute)
        for (int d = 0; d < numUnits; ++d)
        {
            clamp (3 + 3 * d, lanes::make (unitFactors[d][0], other.unitFactors[d][0]) * room);
            clamp (4 + 3 * d, lanes::make (unitFactors[d][1], other.unitFactors[d][1]) * room);
            clamp (5 + 3 * d, lanes::make (unitFactors[d][2], other.unitFactors[d][2]) * room + offset[d]);
        }

    Pair u = x;
    withMode (diffusionMode, [&] (auto mode) noexcept
    {
        for (int i = 0; i < 3; ++i)
        {
            // delays is filled only for a group in compute mode, which withMode passes on as
            // clamped; in the other modes the delay has to be worked out here.
            const Pair delay = decltype (mode)::value == Weights::clamped ? delays[i]
                                                                          : lanes::make (diffusionFactors[i], other.diffusionFactors[i]) * diffusion;
            const Pair rd = writeThenRead (mode, i, c.get (&CrossFDNReverb::diffusionZ, i), delay);
            const Pair lp = e1Rest * rd + e1 * c.get (&CrossFDNReverb::diffusionLp, i);
            c.set (&CrossFDNReverb::diffusionLp, i, lp);
            const Pair z = u - b * lp;
            c.set (&CrossFDNReverb::diffusionZ, i, z);
            u = b * z + lp;
        }
    });

    Pair sum = lanes::make (0.0, 0.0);
    Pair unit[numUnits];
    withMode (roomMode, [&] (auto mode) noexcept
    {
        // Inner delays also follow DETUNE: while the room holds they are compared line by line.
        constexpr Weights innerMode = decltype (mode)::value == Weights::clamped ? Weights::clamped : Weights::compare;
        for (int d = 0; d < numUnits; ++d)
        {
            const int n = 3 + 3 * d;
            const Pair a = u + c.get (&CrossFDNReverb::returns, d);

            // The unit's first damped all-pass.
            constexpr bool clamped = decltype (mode)::value == Weights::clamped;
            const Pair rd = writeThenRead (mode, n, c.get (&CrossFDNReverb::firstZ, d),
                                           clamped ? delays[n] : lanes::make (unitFactors[d][0], other.unitFactors[d][0]) * room);
            const Pair firstLpNow = e1Rest * rd + e1 * c.get (&CrossFDNReverb::firstLp, d);
            c.set (&CrossFDNReverb::firstLp, d, firstLpNow);
            const Pair firstZNow = a - b * firstLpNow;
            c.set (&CrossFDNReverb::firstZ, d, firstZNow);
            const Pair y1 = b * firstZNow + firstLpNow;

            const Pair r2 = writeThenRead (mode, n + 1, c.get (&CrossFDNReverb::outerZ, d),
                                           clamped ? delays[n + 1] : lanes::make (unitFactors[d][1], other.unitFactors[d][1]) * room);
            const Pair outerLpNow = e1Rest * r2 + e1 * c.get (&CrossFDNReverb::outerLp, d);
            c.set (&CrossFDNReverb::outerLp, d, outerLpNow);
            const Pair innerDelay = clamped ? delays[n + 2]
                                        : lanes::make (unitFactors[d][2], other.unitFactors[d][2]) * room + offset[d];
            const Pair r3 = writeThenRead (WeightsMode<innerMode> {}, n + 2, c.get (&CrossFDNReverb::innerZ, d), innerDelay);
            const Pair innerZNow = outerLpNow - b * r3;
            c.set (&CrossFDNReverb::innerZ, d, innerZNow);
            const Pair y3 = r3 + b * innerZNow;
            const Pair outerZNow = y1 - b * y3;
            c.set (&CrossFDNReverb::outerZ, d, outerZNow);
            unit[d] = y3 + b * outerZNow;
            sum = sum + unit[d];
        }
    });

    // Both networks move to the same slot, which keeps them in step for the next call.
    lines.advance (set.next);
    other.lines.advance (set.next);

    // The exchange in the order of this network's process, then the other's.
    exported = lanes::left (unit[4]);
    // Has to be read before other.exported is overwritten: if partner points there, this network
    // gets the previous sample's value, as it would when process runs on it first. *other.partner
    // is read after both stores and so sees the present sample.
    const double partnerLeft = *partner;
    other.exported = lanes::right (unit[4]);
    const Pair o4 = lanes::make (partnerLeft, *other.partner);

    const Pair* o = unit;
    const Pair sums[numUnits] = {
        o[7] + o[6] + o[5] - o4, o[7] + o[6] + o4 - o[5], o4 + o[5] - o[6] + o[7], o4 + o[5] + o[6] - o[7],
        o[3] + o[2] + o[1] - o[0], o[3] + o[2] + o[0] - o[1], o[0] + o[1] - o[2] + o[3], o[0] + o[1] + o[2] - o[3],
    };
    const Pair gain = c.get (&CrossFDNReverb::matrixGain);
    for (int d = 0; d < numUnits; ++d)
    {
        const Pair q = sums[d];
        Pair ret;
        if ((d & 1) == 0)
        {
            ret = e1Rest * q + e1 * c.get (&CrossFDNReverb::matrixState, d);
            c.set (&CrossFDNReverb::matrixState, d, ret);
        }
        else
        {
            const Pair state = e2Rest * q + e2 * c.get (&CrossFDNReverb::matrixState, d);
            c.set (&CrossFDNReverb::matrixState, d, state);
            ret = q - state;
        }
        c.set (&CrossFDNReverb::returns, d, softClipSeptic (gain * ret));
    }

    const Pair dryNow = c.get (&CrossFDNReverb::dry);
    const Pair out = 0.5 * (0.5 * sum - u) * c.get (&CrossFDNReverb::inverseResonance1) * (1.0 - dryNow) + dryNow * x;
    *output = lanes::left (out);
    *other.output = lanes::right (out);
}
