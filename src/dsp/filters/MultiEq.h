#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/ZFPeakingEq.h"
#include "dsp/filters/ZFShelfEq.h"

/** "Equalize": a low shelf, a peak and a high shelf on the same input, morphed by TYPE
    ("LO", "BELL", "HI"); GAIN (-1..1) sets +-18 dB on the peak and about +-19 dB on the shelves. */
class MultiEq final : public FilterBaseClass
{
public:
    MultiEq();

    double process() override;
    void reset() override;
    void updateCoefficients() override;

    /** Points the three blocks at this filter's input, cutoff and own values (the slot's wiring). */
    void bindChildren();

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* resonance = nullptr; // "Q"
    const double* sliderA = nullptr;   // "TYPE"
    const double* sliderD = nullptr;   // "GAIN"

    ZFHighShelfEq highShelf;
    ZFLowShelfEq lowShelf;
    ZFPeakingEq peak;

    double shelfGain = 0.0;
    double shelfShape = 0.0;
    double peakGain = 0.0;
    double peakBandwidth = 0.0;
    double highShelfOutput = 0.0, lowShelfOutput = 0.0, peakOutput = 0.0;
    int typeIndex = 0;
    double typeFraction = 0.0;

private:
    void computeBands (double r) noexcept;

    CoefficientInputs<3> coefficientInputs; // resonance, gain, cutoff
};
