#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/LaneFilter.h"

/** "Swiss Army Knife": two zero-delay state-variable sections with saturating integrators, a continuous
    morph LP - BR - BP - PK - HP, 2 or 4 poles by blending the second section's input, and a drive stage
    whose low band is handled by two one-pole low-passes at the host rate. */
class MultiSVF final : public LaneFilter<MultiSVF>
{
public:
    MultiSVF();

    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;    // 0..1 of the oversampled Nyquist
    const double* resonance = nullptr; // 0..1.2: damping of the second section
    const double* sliderA = nullptr;   // TYPE morph
    const double* sliderB = nullptr;   // POLES blend: 0 = 2 poles, 1 = 4 poles
    const double* sliderC = nullptr;   // DRIVE

    // Coefficients
    double poleBlend = 0.0;
    double g = 0.0;
    double clipCurve = 0.0, clipLimit = 0.0; // integrator limiter: clamp +-limit, v + curve v^3
    double reciprocal1 = 1.0, feedback1 = 2.0, gain1 = 0.0; // gain = g / divisor
    double damping = 1.0;
    double reciprocal2 = 1.0, feedback2 = 2.0, gain2 = 0.0;
    int modeIndex = 0;
    double modeFraction = 0.0;
    double drive = 0.0, driveGain = 1.0, outputGain = 1.0;
    double lowpassCoefficient = 0.0, lowpassDivisor = 0.0;

    // State
    double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, z1 = 0.0, z2 = 0.0;

private:
    friend class LaneFilter<MultiSVF>;

    /** One sub-sample of one channel (plain doubles) or of both (SIMD lanes), same arithmetic. */
    template <typename Channels>
    void tick (const Channels& channels) noexcept;
    /** A run of sub-samples of both channels with the state held in registers between them. */
    void tickRun (const lanes::TwoChannels<MultiSVF>& channels, const StereoRun& run) noexcept;

    CoefficientInputs<5> coefficientInputs; // cutoff, slider B, resonance, sliders A and C
    CoefficientInputs<1> cutoffInput, resonanceInput, driveInput; // the parts each of them moves

    TableRef lowpassTable; // same tan table, for the fixed drive-stage corner
};
