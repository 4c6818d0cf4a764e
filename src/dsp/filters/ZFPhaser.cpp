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
    peakCount = 16;
    stageCount = 32;
}

void ZFPhaser::setSectionCounts (int loopSections, int totalSections) noexcept
{
    peakCount = loopSections < 1 ? 1 : (loopSections > maxLoopSections ? maxLoopSections : loopSections);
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
    const int n = peakCount < maxLoopSections ? peakCount : maxLoopSections;
    double power = 1.0;
    for (int j = 0; j < n; ++j)
    {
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
    const double w = softClipQuintic (*input * level);

    const int n = peakCount;
    double sum = 0.0;
    for (int j = 0; j < n; ++j)
    {
        const int section = n - 1 - j;
        sum += alpha[j] * s2[section] + beta[j] * s1[section];
    }

    double u = (w - loopGain * (negativeDepth * w + sum)) * loopNormaliser;
    u = softClipCubic (u);

    double y = u;
    for (int i = 0; i < stageCount; ++i)
    {
        const double hp = (y - feedbackFactor * s1[i] - s2[i]) * inverseDivisor;
        const double bp = s1[i] + g * hp;
        s1[i] = bp + g * hp;
        const double lp = s2[i] + g * bp;
        s2[i] = lp + g * bp;
        y = lp - damping * bp + hp;
    }

    const double out = softClipQuintic ((depthValue * w + y) * level);
    *output = out;
    return out;
}
