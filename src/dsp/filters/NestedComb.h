#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/DelayLine.h"
#include "dsp/filters/FilterBaseClass.h"

/** Two comb chains in series; each is an outer comb whose feedback path holds up to five inner all-pass
    combs, a damping low-pass and a soft clipper. TYPE picks one of 20 topologies (inner all-pass counts);
    a topology change fades the output through silence. */
class NestedComb final : public FilterBaseClass
{
public:
    static constexpr int numTopologies = 20;
    static constexpr int innerCounts[2][numTopologies] = {
        { 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 5 },
        { 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 2, 3, 4, 5, 3, 4, 5, 4, 5, 5 },
    };

    NestedComb();
    ~NestedComb() override = default;

    double process() override;
    void processStereoRun (FilterBaseClass& right, const StereoRun& run) override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;
    void playStateChanged (bool playing) override;
    void setDelayPool (DelayMemoryPool* newPool) override;
    void allocateDelayLines (int factor, double newSampleRate) override;
    void clearDelayLines() override;

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoffNormalised = nullptr;
    const double* resonance = nullptr;
    const double* sliderA = nullptr; // TYPE
    const double* sliderB = nullptr; // DAMP
    const double* sliderC = nullptr; // SYMMETRY
    const double* sliderD = nullptr; // STRETCH

    // State and coefficients, readable by tests.
    int requestedTopology = 0, currentTopology = 0;
    int switchState = 0; // 0 steady, 1 fading out, 2 switching, 3 fading in
    double gain = 1.0, fadeStep = 0.0;
    double outerDelay = 0.0, innerDelay = 0.0, allPassCoefficient = 0.0;
    double pole = 0.0;

private:
    /** A chain's sub-sample; `inner` is its all-pass count when the caller knows it, else -1. */
    template <int inner>
    double runChain (int chain, double q) noexcept;
    /** One sub-sample on input x (finite or not); the chains' all-pass counts as in runChain. */
    template <int inner0, int inner1>
    double step (double x) noexcept;
    /** The run through both channels, both at `topology`. */
    template <int topology>
    void runTopology (NestedComb& other, const StereoRun& run) noexcept;

    DelayLine lines[12];
    double stageValue[12] {};
    double feedback[2] {}, dampingState[2] {};
    double r = 0.0;
    DelayMemoryPool* pool = nullptr;
    TableRef exp2Table;
    double dampingScale = 0.0;
    CoefficientInputs<2> poleInputs; // damping slider, damping scale
    CoefficientInputs<1> delayInputs; // cutoff
    double totalDelay = 0.0;
};
