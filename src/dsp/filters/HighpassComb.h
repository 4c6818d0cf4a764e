#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/DelayLine.h"
#include "dsp/filters/FilterBaseClass.h"

#include <limits>

/** Eight feed-forward difference combs in series, output after 1, 2, 4 or 8 of them, with the eighth fed
    back through a damping low-pass; the comb delay is half a cutoff period corrected for the damping. */
class HighpassComb : public FilterBaseClass
{
public:
    static constexpr int numCombs = 8;

    HighpassComb();
    ~HighpassComb() override = default;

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
    const double* sliderA = nullptr; // POLES
    const double* sliderB = nullptr; // DAMP

    // Coefficients, readable by tests.
    double k = 0.0;
    double damping = 0.0, oneMinusDamping = 1.0;
    double combDelay = 0.0;
    int outputIndex = 0;
    double fraction = 0.0;

private:
    DelayLine lines[numCombs];
    DelayMemoryPool* pool = nullptr;
    TableRef exp2Table;
    double dampingState = 0.0, feedback = 0.0;
    double dampingScale = 0.0;
    CoefficientInputs<5> coefficientInputs; // resonance, cutoff, sliders A and B, damping scale
    // The lines' common read weights, kept while the delay and the lines' maximum hold (NaN: none yet).
    double heldDelay = std::numeric_limits<double>::quiet_NaN(), heldMaxDelay = 0.0;
    delayread::Weights heldWeights {};

};
