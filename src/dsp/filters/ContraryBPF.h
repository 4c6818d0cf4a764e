#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/FilterBaseClass.h"

/** "Dueling Bands": two band filters a spread factor below and above the cutoff, the upper one
    subtracted from the lower, each a chain of two saturating state-variable stages; POLES morphs
    between four chain configurations. Self-oscillates above resonance 1 within the limiters. */
class ContraryBPF final : public FilterBaseClass
{
public:
    ContraryBPF();

    double process() override;
    void reset() override;
    void updateCoefficients() override;

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* resonance = nullptr; // 0..1.2
    const double* sliderA = nullptr;   // "POLES"
    const double* sliderB = nullptr;   // "SPREAD"
    const double* sliderC = nullptr;   // "DRIVE"

    struct Chain
    {
        double g = 0.0;
        double firstDivisor = 1.0, firstFeedback = 1.0;
        double secondDivisor = 1.0, secondFeedback = 1.0;
        double scale = 0.0, limit = 0.0;
        double b1 = 0.0, l1 = 0.0, b2 = 0.0, l2 = 0.0;
    };
    Chain low, high;

    TableRef exp2Table;
    double spreadFactor = 1.0;
    double damping = 0.5;
    int poleIndex = 0;
    double poleFraction = 0.0;
    double inputGain = 1.0;
    double inputDrive = 1.0;
    double outputDrive = 1.0;
    double outputCompensation = 1.0;

private:
    CoefficientInputs<5> coefficientInputs; // cutoff, resonance, sliders A-C
};
