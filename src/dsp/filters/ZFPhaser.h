#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/StereoLanes.h"

/** One phaser voice: a chain of up to 32 second-order all-pass sections (zero-delay-feedback
    state-variable form), with a resonance loop around the first N sections solved in closed form
    (no unit delay), and a dry/wet depth that turns the phase into notches (+) or peaks (-). */
class ZFPhaser final : public FilterBaseClass
{
public:
    static constexpr int maxSections = 32;
    static constexpr int maxLoopSections = 16;

    ZFPhaser();

    double process() override;
    void reset() override;
    /** One sub-sample of this instance (lanes::OneChannel) or of a left and right instance with the same
        section counts (lanes::TwoChannels). */
    template <typename Channels>
    void tick (const Channels& channels) noexcept;
    void updateCoefficients() override;

    /** Sections inside the loop (N) and in total (M); clamped to 1..16 and N..32. */
    void setSectionCounts (int loopSections, int totalSections) noexcept;

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;    // cutoffNormalised
    const double* resonance = nullptr; // 0..1
    const double* depth = nullptr;     // sliderD, -1..1
    const double* spread = nullptr;    // sliderB, 0..1

    int peakCount = 16;  // N
    int stageCount = 32; // M

    double g = 0.0;
    double loopGain = 0.0;
    double depthValue = 0.0, negativeDepth = 0.0, level = 1.0;
    double damping = 0.2; // e = 2R
    double inverseDivisor = 1.0, feedbackFactor = 0.0;
    double loopNormaliser = 1.0;
    // A section's output as l v + (1 - l) s2 + q s1, so the chain waits on one multiply-add per section.
    double sectionL = 1.0, sectionOneMinusL = 0.0, sectionQ = -0.2;
    double alpha[maxLoopSections] {};
    double beta[maxLoopSections] {};

    CoefficientInputs<5> coefficientInputs; // cutoff, resonance, depth, spread, peak count

    double s1[maxSections] {};
    double s2[maxSections] {};
};
