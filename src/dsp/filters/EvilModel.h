#pragma once

#include "dsp/filters/FilterBaseClass.h"

/** Common inputs of the six models of the Evil type. A model has no output pointer: `process` returns
    the sample and the switcher writes it. */
class EvilModel : public FilterBaseClass
{
public:
    /** Binds the slot's values and wires the model's core or blocks to them. */
    void bindInputs (const double* newInput, const double* newCutoff, const double* newResonance,
                     const double* newSliderA, const double* newSliderC, const double* newSliderD)
    {
        input = newInput;
        cutoff = newCutoff;
        resonance = newResonance;
        sliderA = newSliderA;
        sliderC = newSliderC;
        sliderD = newSliderD;
        bindCore();
    }

    const double* input = nullptr;
    const double* cutoff = nullptr;    // 0..1 of the oversampled Nyquist
    const double* resonance = nullptr; // 0..1.2
    const double* sliderA = nullptr;   // TYPE: LP, BP, HP
    const double* sliderC = nullptr;   // DRIVE
    const double* sliderD = nullptr;   // DAMAGE, -1..1

protected:
    virtual void bindCore() {}
};
