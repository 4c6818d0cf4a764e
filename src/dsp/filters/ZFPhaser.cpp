/*
 * Soft-clips the input, solves the feedback loop for the value entering the all-pass chain, steps
 * the chain and mixes the clipped dry signal with its end. updateCoefficients prepares the gains
 * tick uses, including the weights that let tick work out the loop's output from the stored states
 * before any section moves. Call it again after setSectionCounts, because those weights depend on
 * peakCount.
 */
#include "ZFPhaser.h"

#include "dsp/filters/SoftClippers.h"

ZFPhaser::ZFPhaser()
{
    reset();
}

void ZFPhaser::reset()
{
    for (int i = 0; i < maxSections; ++i)
        s1[i] = s2[i] = 0.0;
    // The counts return to 16 and 32 here, so an owner using others must set them again after a
    // reset.
    peakCount = 16;
    stageCount = 32;
}

void ZFPhaser::setSectionCounts (int loopSections, int totalSections) noexcept
{
    peakCount = loopSections < 1 ? 1 : (loopSections > maxLoopSections ? maxLoopSections : loopSections);
    // The total never falls below the loop count: a request of (20, 8) gives 16 and 16.
    stageCount = totalSections < peakCount ? peakCount : (totalSections > maxSections ? maxSections : totalSections);
}

void ZFPhaser::updateCoefficients()
{
    // Nothing to do while every input holds.
    if (! coefficientInputs.changed ({ *cutoff, *resonance, *depth, *spread, (double) peakCount }))
        return;

    g = tanLookup (*cutoff);

    const double r = *resonance;
    loopGain = 2.9 * r / (1.9 * r + 1.0); // 1.9 r + 1 > 0 on the bound range 0..1

    depthValue = *depth;
    negativeDepth = depthValue < 0.0 ? depthValue : 0.0;
    level = 1.0 - (depthValue < 0.0 ? -depthValue : depthValue) * 0.25;

    const double sp = *spread;
    damping = 2.0 * (3.9 * sp * sp + 0.1);

    const double g2 = g * g;
    const double divisor = g2 + 1.0 + g * damping;
    inverseDivisor = 1.0 / divisor;
    feedbackFactor = g + damping;

    // Each section's output is l v + (1 - l) s2 + q s1 (states before the step).
    const double l = (g2 + 1.0 - g * damping) * inverseDivisor;
    const double q = g - damping - (g + damping) * l;
    sectionL = l;
    sectionOneMinusL = 1.0 - l;
    sectionQ = q;
    const int n = peakCount < maxLoopSections ? peakCount : maxLoopSections;
    double power = 1.0;
    for (int j = 0; j < n; ++j)
    {
        // alpha[j] and beta[j] weigh the section j places before the loop's end, whose output is
        // scaled by l once for each later section.
        alpha[j] = (1.0 - l) * power;
        beta[j] = q * power;
        power *= l;
    }
    // |l| <= 1, so 1 + k l^N stays away from zero for k < 1; guard the k = 1, l = -1 corner.
    const double denominator = 1.0 + loopGain * power;
    loopNormaliser = denominator > 1.0e-9 ? 1.0 / denominator : 1.0e9;
}

double ZFPhaser::process()
{
    tick (lanes::OneChannel<ZFPhaser> { *this });
    return *output;
}

template <typename Channels>
void ZFPhaser::tick (const Channels& c) noexcept
{
    using V = typename Channels::Value;
    const V levelValue = c.get (&ZFPhaser::level);
    const V w = softClipQuintic (c.input() * levelValue);

    const int n = c.lead().peakCount;
    V sum {};
    for (int j = 0; j < n; ++j)
    {
        const int section = n - 1 - j;
        sum = sum + (c.get (&ZFPhaser::alpha, j) * c.get (&ZFPhaser::s2, section) + c.get (&ZFPhaser::beta, j) * c.get (&ZFPhaser::s1, section));
    }

    // Comes from u = w - k (negativeDepth w + l^N u + sum), solved for u. The clip follows the
    // solve, so the loop equation itself stays linear.
    V u = (w - c.get (&ZFPhaser::loopGain) * (c.get (&ZFPhaser::negativeDepth) * w + sum)) * c.get (&ZFPhaser::loopNormaliser);
    u = softClipCubic (u);

    const V gain = c.get (&ZFPhaser::g), feedbackValue = c.get (&ZFPhaser::feedbackFactor);
    const V divisor = c.get (&ZFPhaser::inverseDivisor);
    const V l = c.get (&ZFPhaser::sectionL), oneMinusL = c.get (&ZFPhaser::sectionOneMinusL), q = c.get (&ZFPhaser::sectionQ);
    V y = u;
    const int stages = c.lead().stageCount;
    for (int i = 0; i < stages; ++i)
    {
        // Both states are read before either is written, since the output formula below uses the
        // values before the step.
        const V state1 = c.get (&ZFPhaser::s1, i), state2 = c.get (&ZFPhaser::s2, i);
        const V hp = (y - feedbackValue * state1 - state2) * divisor;
        const V bp = state1 + gain * hp;
        c.set (&ZFPhaser::s1, i, bp + gain * hp);
        const V lp = state2 + gain * bp;
        c.set (&ZFPhaser::s2, i, lp + gain * bp);
        y = l * y + (oneMinusL * state2 + q * state1);
    }

    c.output (softClipQuintic ((c.get (&ZFPhaser::depthValue) * w + y) * levelValue));
}

// tick is defined here and not in the header, so callers elsewhere link against these two
// instances; another channel type needs its own line.
template void ZFPhaser::tick (const lanes::OneChannel<ZFPhaser>&) noexcept;
template void ZFPhaser::tick (const lanes::TwoChannels<ZFPhaser>&) noexcept;
