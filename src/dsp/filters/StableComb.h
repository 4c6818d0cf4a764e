#pragma once

#include "dsp/filters/DelayLine.h"
#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/FilterBaseClass.h"

#include <limits>

/** Flanger from one damped feedback comb, tuned by the damping filter's phase delay; the left and right
    instances cross-couple through each other's delayed signal. */
class StableComb : public FilterBaseClass
{
public:
    StableComb();
    ~StableComb() override = default;

    double process() override;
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
    const double* sliderC = nullptr; // CROSS FB
    /** The other instance's exported value. */
    const double* partner = &exported;

    /** This instance's latest full-delay read, read by the partner. */
    double exported = 0.0;

    // Coefficients, readable by tests.
    double feedbackGain = 0.0, halfFeedbackGain = 0.0;
    double pole = 0.0, oneMinusPole = 1.0;
    double loopDelay = 0.0;
    double g = 0.001, inverseG1 = 1.0 / 1.001;

private:
    DelayLine line;
    DelayMemoryPool* pool = nullptr;
    TableRef exp2Table;
    double fb = 0.0, y = 0.0, s = 0.0;
    double type = 0.0, cross = 0.0, outputScale = 1.0;
    double dampingScale = 0.0;
    CoefficientInputs<6> coefficientInputs; // resonance, cutoff, sliders A-C, damping scale
    // The two reads' weights, kept while the loop delay and the line's maximum hold (NaN: none yet).
    double heldDelay = std::numeric_limits<double>::quiet_NaN(), heldMaxDelay = 0.0;
    delayread::Weights halfWeights {}, fullWeights {};
};
