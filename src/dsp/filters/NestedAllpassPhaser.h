#pragma once

#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/ModelCrossfade.h"
#include "dsp/filters/StereoLanes.h"

/** "Zazedoded": up to 11 first-order all-pass stages in series, each with up to 12 all-pass stages
    nested in its delay path, every delay one host sample long; the chain sits in a feedback loop and
    is mixed against the dry input. A change of the stage counts fades through silence. */
class NestedAllpassPhaser final : public FilterBaseClass
{
public:
    static constexpr int maxOuter = 11;
    static constexpr int maxInner = 12;
    static constexpr int historyLength = 8; // one host sample at factors up to 8

    NestedAllpassPhaser();

    double process() override;
    /** Both channels in SIMD lanes while they run the same stage counts in step. */
    void processStereo (FilterBaseClass& right) override;
    /** At factors 2 and up two consecutive sub-samples only read histories written a host sample before,
        so each channel runs them together in the lanes. */
    void processStereoRun (FilterBaseClass& right, const StereoRun& run) override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    /** Inner stage count for NESTS: 2, 4, ..., 12. */
    static int innerCountFor (double nests) noexcept;
    /** Outer stage count for PEAKS: 1, 3, ..., 11. */
    static int outerCountFor (double peaks) noexcept;

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;    // cutoffNormalised, "CUTOFF"
    const double* resonance = nullptr; // loop feedback
    const double* sliderD = nullptr;   // "PINCH"
    const double* sliderB = nullptr;   // "PEAKS"
    const double* sliderA = nullptr;   // "NESTS"
    const double* sliderC = nullptr;   // "DEPTH"

    double innerCoefficient = 0.0;
    double innerCoefficientInput = -1.0; // the clamped cutoff innerCoefficient was computed from
    double outerCoefficient = 0.0;
    double feedback = 0.0;
    int tapIndex = 0;
    ModelCrossfade fade; // its index codes both stage counts
    double countSliders[2] { -1.0, -1.0 }; // NESTS and PEAKS that countRequest was computed from
    int countRequest = 0;
    int innerCount = 0;
    int outerCount = 0;

private:
    /** One sub-sample of one instance (lanes::OneChannel) or of both (lanes::TwoChannels). Every history
        advances together, so one write position serves them all. */
    template <typename Channels>
    void tick (const Channels& channels) noexcept;

    /** Whether the next two sub-samples' history slots are whole aligned pairs (see processStereoRun). */
    bool canRunTwo() const noexcept;
    /** Two sub-samples of each of N instances (alike in stage counts), in the two lanes: in[n][0..1] in,
        out[n][0..1] out. */
    template <int N, int Inner>
    static void tickTwo (NestedAllpassPhaser* const* f, const double* const* in, double* const* out) noexcept;
    /** The inner chains of outer stages first .. first + Group - 1 of tickTwo, from their inputs v. */
    template <int N, int Inner, int Group>
    static void innerChains (NestedAllpassPhaser* const* f, int first, const int* tap, const int* next, lanes::Pair (*v)[N],
                             const lanes::Pair* a) noexcept;
    template <int N>
    static void runTwo (NestedAllpassPhaser* const* f, const double* const* in, double* const* out) noexcept;

    double loopSignal = 0.0;
    alignas (16) double loopHistory[historyLength] {};
    // Each allpass's state goes straight into its history at the next write position.
    alignas (16) double outerHistory[maxOuter][historyLength] {};
    alignas (16) double innerHistory[maxOuter][maxInner][historyLength] {};
    int position = 0;
};
