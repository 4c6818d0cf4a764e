#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/FilterBaseClass.h"

/** "Clear Glass": a 12 dB/oct low-pass or high-pass that opens to flat at the edges of the audio
    band, morphed with the dry signal by TYPE ("LP", "PK", "HP"), then a resonant peak at the same
    frequency. Flat at zero resonance with the filter fully open. */
class ZFPeakingShelf final : public FilterBaseClass
{
public:
    ZFPeakingShelf();

    double process() override;
    void reset() override;
    void updateCoefficients() override;

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* resonance = nullptr;
    const double* sliderA = nullptr; // "TYPE"
    const double* sliderB = nullptr; // bound, unused
    const double* sliderC = nullptr; // bound, unused

    double g = 0.0;
    double highFade = 0.0, lowFade = 0.0;
    double lpA0 = 1.0, lpA1 = 0.0, lpBandWeight = 0.0, lpHighWeight = 0.0;
    double hpA0 = 1.0, hpB1 = 0.0, hpLowWeight = 0.0, hpBandWeight = 0.0;
    double peakA0 = 1.0, peakP1 = 0.0, peakBandGain = 1.0;
    int typeIndex = 0;
    double typeFraction = 0.0;

    double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0, s6 = 0.0;

private:
    void computeSections (double x, double hz) noexcept;

    CoefficientInputs<3> coefficientInputs; // cutoff, resonance, rate
};
