#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/LaneFilter.h"

/** "Bread & Butter": a four-pole zero-delay ladder with resonance feedback. Low-pass, band-pass and
    high-pass at 1 to 4 poles are morphed by TYPE and POLES; drive feeds a soft clipper on both sides. */
class MultiLadder4 final : public LaneFilter<MultiLadder4>
{
public:
    MultiLadder4();

    void reset() override;
    void updateCoefficients() override;

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;    // 0..1 of the oversampled Nyquist
    const double* resonance = nullptr; // 0..1.2; 1 is the self-oscillation point of the low-pass
    const double* sliderA = nullptr;   // TYPE: LP, BP, HP
    const double* sliderB = nullptr;   // POLES: 1..4, also scales the integrator limiter
    const double* sliderC = nullptr;   // DRIVE

    // Coefficients
    double g = 0.0, G = 1.0;
    double gG = 0.0; // g G = g - g G g: a low-pass stage's step is gG (u - S)
    int typeIndex = 0, poleIndex = 0;
    double typeFraction = 0.0, poleFraction = 0.0;
    double feedback = 0.0, inputCompensation = 1.0;
    double lowpassSolve = 1.0, highpassSolve = 1.0;
    double lowpassWeights[4] {}, highpassWeights[4] {};
    CoefficientInputs<5> coefficientInputs; // cutoff, resonance, sliders B, C, A
    double clipScale = 0.0, clipLimit = 0.0;
    double inputDrive = 1.0, outputDrive = 1.0, outputCompensation = 1.0;

    // State: low-pass ladder, high-pass ladder, band-pass cascade
    double S[4] {}, H[4] {}, B[4] {};

private:
    friend class LaneFilter<MultiLadder4>;

    /** One sub-sample of one channel (plain doubles) or of both (SIMD lanes), same arithmetic. */
    template <typename Channels>
    void tick (const Channels& channels) noexcept;
};
