/*
 * Runs one driven input through two chains of two clipped state-variable stages, tuned to the
 * cutoff divided by and multiplied by a spread factor, and outputs their clipped difference.
 * updateCoefficients turns the controls into per-chain coefficients and a morph position, and
 * returns early while its five inputs hold. process then computes both chains at once, one per
 * lane, and writes the integrator states back.
 */
#include "ContraryBPF.h"

#include "dsp/filters/FiniteInput.h"
#include "dsp/filters/SoftClippers.h"

#include <cmath>
#include <limits>

namespace
{

void setChain (ContraryBPF::Chain& c, double frequency, double g, double damping)
{
    c.g = g;
    // The first stage has a fixed damping, so its divisor depends on g alone; only the second
    // stage follows the resonance.
    c.firstDivisor = 1.0 / (1.0 + g + g * g);
    c.firstFeedback = g + 1.0;
    // 1 + 2 R g + g^2 stays positive for R >= -1/70 (resonance 1.2) and any g >= 0.
    c.secondDivisor = 1.0 / (1.0 + 2.0 * damping * g + g * g);
    c.secondFeedback = g + 2.0 * damping;
    c.scale = 2.0 * frequency;
    // A silent band (frequency 0) leaves the limiter transparent.
    c.limit = c.scale > 0.0 ? std::sqrt (1.0 / (0.444444444444 * c.scale)) : std::numeric_limits<double>::infinity();
}

/** One saturating state-variable step; returns the band output, leaves the low output in lp. */
template <typename V>
inline V stage (V e, V g, V divisor, V feedback, V scale, V limit, V& b, V& l, V& lp) noexcept
{
    // Solves the feedback loop as if nothing clipped, from the two states and the closed-loop
    // divisor. The clippers act on the band and low outputs afterwards, and the new states are
    // built from the clipped values, so the limiting carries into the next sample.
    const V hp = (e - l - feedback * b) * divisor;
    const V v = g * hp;
    const V bp = softClipCubicScaled (b + v, scale, limit);
    b = v + bp;
    const V w = g * bp;
    lp = softClipCubicScaled (l + w, scale, limit);
    l = lp + w;
    return bp;
}
} // namespace

ContraryBPF::ContraryBPF()
    : exp2Table (lookup::exp2TableRef())
{
    reset();
}

void ContraryBPF::reset()
{
    for (Chain* c : { &low, &high })
        c->b1 = c->l1 = c->b2 = c->l2 = 0.0;
}

void ContraryBPF::updateCoefficients()
{
    if (! coefficientInputs.changed ({ *cutoff, *resonance, *sliderA, *sliderB, *sliderC }))
        return;
    const double x = *cutoff;
    const double r = *resonance;
    const double d = *sliderC;

    spreadFactor = lookup::exp2Lookup (exp2Table, 3.933333333334 * *sliderB + 0.066666666666);
    const double fA = clamp01 (x / spreadFactor); // the exp2 table never returns below 2^-10
    const double fB = clamp01 (x * spreadFactor);

    // 5 r + 1 > 0 on the bound range 0..1.2.
    damping = 0.5 - 3.0 * r / (5.0 * r + 1.0);
    // The damping runs from 0.5 at resonance 0 through 0 at resonance 1 to -1/70 at 1.2, where the
    // clippers are what bounds the oscillation.
    setChain (low, fA, tanLookup (fA), damping);
    setChain (high, fB, tanLookup (fB), damping);

    const double poles = 3.0 * clamp01 (*sliderA);
    // POLES at 0.5 gives 1.5: index 1, fraction 0.5. At 1 the index is 3 and the fraction 0, so
    // process reads the fifth array entry with zero weight.
    poleIndex = (int) poles;
    poleFraction = poles - poleIndex;

    inputGain = 1.0 - 0.9 * r;
    inputDrive = 2.0 * d + 1.0;
    outputDrive = 6.0 * d + 1.0;
    // Falls from 1 at drive 0 to 0.25 at drive 1, against an outputDrive that rises from 1 to 7.
    outputCompensation = 1.0 + 0.75 * (-9.0 * d) / (8.0 * d + 1.0);
}

double ContraryBPF::process()
{
    const double u = softClipQuintic (2.0 * *input * inputDrive * inputGain);
    const int m = poleIndex;
    const double phi = poleFraction;

    // The low chain in the left lane, the high chain in the right one.
    using lanes::Pair;
    const auto both = [this] (double Chain::*member) { return lanes::make (low.*member, high.*member); };
    Pair b1 = both (&Chain::b1), l1 = both (&Chain::l1), b2 = both (&Chain::b2), l2 = both (&Chain::l2);
    const Pair g = both (&Chain::g), scale = both (&Chain::scale), limit = both (&Chain::limit);
    const Pair uu = lanes::make (u, u);
    Pair lp1, lp2;
    const Pair bp1 = stage (uu, g, both (&Chain::firstDivisor), both (&Chain::firstFeedback), scale, limit, b1, l1, lp1);
    const Pair zero = lanes::make (0.0, 0.0);
    // Positions 0 and 1 feed the second stage straight from the input; 2 and 3 put it behind the
    // first stage's band output. The outputs array alternates band and low, and the same index and
    // fraction blend both arrays.
    const Pair secondIn[5] = { uu, uu, bp1, bp1, zero };
    const Pair e = (1.0 - phi) * secondIn[m] + phi * secondIn[m + 1];
    const Pair bp2 = stage (e, g, both (&Chain::secondDivisor), both (&Chain::secondFeedback), scale, limit, b2, l2, lp2);
    const Pair outputs[5] = { bp2, lp2, bp2, lp2, zero };
    const Pair morphed = (1.0 - phi) * outputs[m] + phi * outputs[m + 1];
    const auto store = [] (double Chain::*member, Chain& lowChain, Chain& highChain, Pair v)
    {
        lowChain.*member = lanes::left (v);
        highChain.*member = lanes::right (v);
    };
    store (&Chain::b1, low, high, b1);
    store (&Chain::l1, low, high, l1);
    store (&Chain::b2, low, high, b2);
    store (&Chain::l2, low, high, l2);

    const double y = (lanes::left (morphed) - lanes::right (morphed)) * outputDrive;
    const double out = softClipRational2 (y) * outputCompensation;
    *output = out;
    return out;
}
