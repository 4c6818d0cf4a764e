#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/DelayLine.h"
#include "dsp/filters/FilterBaseClass.h"

/** Two waveguide strings per channel (one at the cutoff, one detuned), each a loop of two delay lines with a
    timbre all-pass, a damping low-pass and a DC-blocking high-pass; the loop delay is shortened by the
    filters' phase delays so the string stays in tune. */
class StringComb : public FilterBaseClass
{
public:
    StringComb();
    ~StringComb() override = default;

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
    const double* sliderA = nullptr; // POSITION
    const double* sliderB = nullptr; // DAMP
    const double* sliderC = nullptr; // TIMBRE
    const double* sliderD = nullptr; // DETUNE
    /** +1 in the left instance (string 2 detuned up), -1 in the right one. */
    double detuneSign = 1.0;

    struct String
    {
        double feedback = 0.0;
        double allPassState = 0.0, lowPassState = 0.0, highPassState = 0.0;
        double firstDelay = 0.0, secondDelay = 0.0;
        double frequency = 0.0, corner = 0.0;
        double allPassGain = 0.0, allPassNorm = 1.0, highPassGain = 0.0, highPassNorm = 1.0;
        double loopDelay = 0.0;
    };

    // Coefficients, readable by tests.
    String strings[2];
    double loopGain = 0.0, outputGain = 0.5;
    double dampingCorner = 0.0, lowPassGain = 0.0, lowPassNorm = 1.0;

private:
    double runString (String& s, DelayLine* stringLines, double u) noexcept;

    DelayLine lines[4];
    DelayMemoryPool* pool = nullptr;
    TableRef exp2Table;
    double dampingScale = 0.0;
    CoefficientInputs<8> coefficientInputs;
};
