/*
 * Delays its input by a tempo-derived time and routes four taps of one line to the output, to its
 * own feedback and to a partner instance. For a sub-sample, advance writes the damped input plus
 * feedback and moves the delay, the taps are read, and mixTaps turns them into the output and the
 * values kept for the next sub-sample. updateCoefficients supplies the target delay, the gains and
 * the blend positions. The two instances are coupled through exportedValue and secondTap, so the
 * order in which they run decides which of them sees the newer values.
 */
#include "PingPongDelay.h"

#include "TempoDelayMath.h"
#include "core/TransportInfo.h"

#include <algorithm>
#include <typeinfo>

using namespace tempodelay;

PingPongDelay::PingPongDelay (int channel)
    : input (unboundValue()),
      output (&outputSink),
      cutoffPosition (unboundValue()),
      resonance (unboundValue()),
      sliderA (unboundValue()),
      sliderB (unboundValue()),
      sliderC (unboundValue()),
      sliderD (unboundValue()),
      bpm (&idleTransport()->bpm),
      partnerExported (unboundValue()),
      partnerSecondTap (unboundValue()),
      exp2Table (lookup::exp2TableRef())
{
    // All delay values start equal, so no glide begins on the first sub-sample.
    setChannel (channel);
    targetDelay = currentDelay = startDelay = previousTarget = computeTargetDelay();
}

void PingPongDelay::setChannel (int channel) noexcept
{
    // Any channel other than 1 takes the left routing set.
    ownSet = channel == 1 ? 1 : 0;
    mirroredSet = 1 - ownSet;
}

namespace
{
using Route = PingPongDelay::Route;

// Here a1 is the tap at one delay time and a4 the one near four; pe and pt come from the partner.
// In pattern 0, set 0 outputs a1 and feeds back a2, giving echoes at about d, 3d, 5d, while set 1
// outputs a2 and gives 2d, 4d, 6d: the sides alternate. In patterns 1, 3 and 5 the feedback is the
// partner's export, so the repeats cross between channels.
[[gnu::always_inline]] inline Route routeOf (int set, int pattern, double a1, double a2, double a3, double a4, double pe,
                                             double pt) noexcept
{
    if (set == 0)
    {
        switch (pattern)
        {
            case 0: return { a1, a2, 0.0 };
            case 1: return { a1, pe, a2 };
            case 2: return { a1 + a3, a3, 0.0 };
            case 3: return { a1 + a3, pe, a3 };
            case 4: return { a4 + a1 + a2, a4, 0.0 };
            case 5: return { a4 + a1 + pt, pe, a4 };
            case 6: return { a4 + a1, a4, 0.0 };
            default: return { a4 + pe, a4, a3 }; // 7, and the ninth entry the blend reads at 7
        }
    }
    switch (pattern)
    {
        case 0: return { a2, a2, 0.0 };
        case 1: return { a2, pe, a2 };
        case 2: return { a3 + a2, a3, 0.0 };
        case 3: return { a3 + a2, pe, a3 };
        case 4: return { a4 + a2 + a3, a4, 0.0 };
        case 5: return { a4 + a3 + pt, pe, a4 };
        case 6: return { a2 + a3, a4, 0.0 };
        default: return { a2 + pe, a4, a1 };
    }
}

/** The routes of patterns p and p + 1 of one set, blended. */
[[gnu::always_inline]] inline Route blendedRoute (int set, int p, double blend, double blendInverse, double a1, double a2,
                                                  double a3, double a4, double pe, double pt) noexcept
{
    // At p = 7 the second route asks for pattern 8, which falls into the default case and equals
    // pattern 7.
    const Route lo = routeOf (set, p, a1, a2, a3, a4, pe, pt);
    const Route hi = routeOf (set, p + 1, a1, a2, a3, a4, pe, pt);
    return Route { lo.out * blendInverse + hi.out * blend,
                   lo.feedback * blendInverse + hi.feedback * blend,
                   lo.exported * blendInverse + hi.exported * blend };
}
} // namespace

PingPongDelay::Route PingPongDelay::route (int set, int pattern, double a1, double a2, double a3, double a4,
                                           double pe, double pt) noexcept
{
    return routeOf (set, pattern, a1, a2, a3, a4, pe, pt);
}

// The note factor runs from 1 at TIME 0 to 1/16 at TIME 1. The result is in oversampled samples,
// less one, and the maximum stops short settings from going below 0.
double PingPongDelay::computeTargetDelay() const noexcept
{
    const double noteFactor = lookup::exp2Lookup (exp2Table, -4.0 * *cutoffPosition);
    const double b = tempoTerm (loadShared (*bpm));
    return std::max (0.0, divisionFactor (*sliderD) * noteFactor * 0.125 * oversampledRate / b - 1.0);
}

// Jumps straight to the target without a glide. Invalidating the inputs makes the next
// updateCoefficients compute the target again even if no control has moved.
void PingPongDelay::reset()
{
    targetDelay = currentDelay = startDelay = previousTarget = computeTargetDelay();
    targetInputs.invalidate();
    glideProgress = 1.0;
}

void PingPongDelay::updateCoefficients()
{
    // The rate is among the compared inputs because the delay is counted in samples and must
    // follow a rate change.
    if (targetInputs.changed ({ *cutoffPosition, loadShared (*bpm), *sliderD, oversampledRate }))
        targetDelay = computeTargetDelay();
    feedbackGain = *resonance;
    stereo = *sliderC;
    stereoInverse = 1.0 - stereo;

    // The slot clamps PATTERN to 0..1; clamp again so the routing never leaves its nine entries.
    const double position = std::clamp (7.0 * *sliderA, 0.0, 7.0);
    // The whole part selects the pattern and the fraction the blend: PATTERN 0.5 gives 3.5, so
    // patterns 3 and 4 are mixed half and half. PATTERN 1 gives pattern 7 with blend 0.
    pattern = std::min ((int) position, 7);
    blend = position - pattern;
    blendInverse = 1.0 - blend;

    if (dampInputs.changed ({ *sliderB, dampScale }))
    {
        // DAMP scales the damping frequency by 2^(-6 DAMP), down to 1/64 at 1. A lower frequency
        // brings dampR closer to 1, so more of the previous state is kept and the repeats get
        // darker.
        dampR = fastExp2 (lookup::exp2Lookup (exp2Table, -6.0 * *sliderB) * dampScale * minusTwoPiOverLn2);
        dampOneMinusR = 1.0 - dampR;
    }
}

void PingPongDelay::sampleRateChanged (double)
{
    oversampledRate = oversamplingFactor * sampleRate;
    dampScale = 22000.0 * nyquistScale;
    glideStep = 5.0 * nyquistScale;
}

void PingPongDelay::playStateChanged (bool playing)
{
    if (playing)
        clearDelayLines();
}

void PingPongDelay::setDelayPool (DelayMemoryPool* pool)
{
    line.setPool (pool);
}

void PingPongDelay::allocateDelayLines (int factor, double newSampleRate)
{
    line.allocate (DelayLine::lengthFor (factor, newSampleRate, lineSeconds));
}

// The recursive state goes with the line's memory; a leftover feedbackValue would otherwise be
// written into the fresh line by the next advance.
void PingPongDelay::clearDelayLines()
{
    line.takeMemory();
    feedbackValue = 0.0;
    dampState = 0.0;
    exportedValue = 0.0; // the partner must not read taps of the memory just left
    secondTap = 0.0;
}

[[gnu::always_inline]] inline double PingPongDelay::advance() noexcept
{
    // A non-finite sum becomes 0 here, before it can lodge in dampState and the line and keep
    // circulating.
    double y = finiteOrZero ((feedbackValue * feedbackGain + *input) * dampOneMinusR + dampState * dampR);
    dampState = y;
    // FEEDBACK can exceed 1, so the signal passes the limiter on its way into the line, while
    // dampState keeps the value from before it.
    line.write (kneeLimit (y));

    // A new glide starts from the present delay, even in the middle of an earlier glide, so the
    // taps do not jump.
    if (targetDelay != previousTarget)
    {
        startDelay = currentDelay;
        previousTarget = targetDelay;
        glideProgress = 0.0;
    }
    glideProgress = std::min (1.0, glideProgress + glideStep);
    const double q = 1.0 - glideProgress;
    // The move is fast at first and slows towards the end: from 1000 to 2000 samples, half the
    // progress gives 0.25 * 1000 + 0.75 * 2000 = 1750. At full progress q is 0 and the delay rests
    // on the target, which lets the tap weights be reused.
    currentDelay = q * q * startDelay + (1.0 - q * q) * targetDelay;
    return currentDelay;
}

[[gnu::always_inline]] inline double PingPongDelay::mixTaps (const double (&taps)[4], double pe, double pt) noexcept
{
    // The taps arrive longest first, in the index order of tapDelay.
    const double a4 = taps[0], a3 = taps[1], a2 = taps[2], a1 = taps[3];
    const Route sets[2] { blendedRoute (0, pattern, blend, blendInverse, a1, a2, a3, a4, pe, pt),
                          blendedRoute (1, pattern, blend, blendInverse, a1, a2, a3, a4, pe, pt) };
    const Route& own = sets[ownSet];
    const Route& mirrored = sets[mirroredSet];

    // The feedback stored here enters the line at the next advance. Both sets are evaluated
    // because STEREO crossfades between them: 0 uses the own set alone, 1 the mirrored one alone.
    feedbackValue = own.feedback * stereoInverse + mirrored.feedback * stereo;
    exportedValue = own.exported * stereoInverse + mirrored.exported * stereo;
    secondTap = a2;
    const double out = own.out * stereoInverse + mirrored.out * stereo;
    *output = out;
    return out;
}

double PingPongDelay::process()
{
    // The partner's values are fetched before this instance updates its own, and advance must
    // write the line before the taps are read.
    const double pe = *partnerExported;
    const double pt = *partnerSecondTap;
    const double d = advance();
    const double taps[4] { line.readHeldWith (held[0], tapDelay (d, 0)), line.readHeldWith (held[1], tapDelay (d, 1)),
                           line.readHeldWith (held[2], tapDelay (d, 2)), line.readHeldWith (held[3], tapDelay (d, 3)) };
    return mixTaps (taps, pe, pt);
}

void PingPongDelay::processStereo (FilterBaseClass& right)
{
    if (typeid (right) != typeid (PingPongDelay))
    {
        FilterBaseClass::processStereo (right);
        return;
    }
    stereoStep (static_cast<PingPongDelay&> (right));
}

// Runs the same stereoStep as processStereo for the sub-samples of the run; a right channel of
// another class goes to the base class.
void PingPongDelay::processStereoRun (FilterBaseClass& right, const StereoRun& run)
{
    if (typeid (right) != typeid (PingPongDelay))
    {
        FilterBaseClass::processStereoRun (right, run);
        return;
    }
    auto& other = static_cast<PingPongDelay&> (right);
    run.eachSubSample ([&] { stereoStep (other); });
}

[[gnu::always_inline]] inline void PingPongDelay::stereoStep (PingPongDelay& other) noexcept
{
    // The left channel takes what its partner exported a sub-sample ago, the right one what the left
    // exports now; the lines' writes and reads do not touch either.
    const double pe = *partnerExported;
    const double pt = *partnerSecondTap;
    const double d = advance();
    const double e = other.advance();
    double taps[2][4];
    const double delays[4] { tapDelay (d, 0), tapDelay (d, 1), tapDelay (d, 2), tapDelay (d, 3) };
    // The paired read applies one set of weights to both lines, so it needs equal delays. If they
    // differ, for instance while one channel glides, or if the paired read declines, each channel
    // reads its taps with its own weights.
    if (! (d == e && DelayLine::readHeldPairs (line, other.line, delays, held, 4, taps[0], taps[1])))
        for (int k = 0; k < 4; ++k)
        {
            taps[0][k] = line.readHeldWith (held[k], tapDelay (d, k));
            taps[1][k] = other.line.readHeldWith (other.held[k], tapDelay (e, k));
        }
    mixTaps (taps[0], pe, pt);
    // The right channel's partner pointers are dereferenced here, after the left mixTaps. Fetching
    // them earlier would make the left's signal arrive a sub-sample late.
    other.mixTaps (taps[1], *other.partnerExported, *other.partnerSecondTap);
}
