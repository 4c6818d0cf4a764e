#pragma once

#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/ModelCrossfade.h"
#include "dsp/filters/ZFChebyshevRes.h"

/** "Brick Wall": a steep linear Chebyshev low-pass or high-pass of 6 or 12 poles with a resonant
    peak at the cutoff; TYPE and POLES pick one of four cascades through the model cross-fade. */
class MultiExtremeChebyshev final : public FilterBaseClass
{
public:
    MultiExtremeChebyshev();

    double process() override;
    /** The active cascades of both channels in lanes when both run the same one. */
    void processStereo (FilterBaseClass& right) override;
    /** A run of sub-samples with the active cascades of both channels stepping section by section. */
    void processStereoRun (FilterBaseClass& right, const StereoRun& run) override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    /** Wires the four cascades as the slot does: input = driveInput, the slot's output and cutoff,
        resonance = mappedResonance. */
    void bindChildren (double* slotOutput, const double* slotCutoff);

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* resonance = nullptr; // 0..1
    const double* sliderA = nullptr;   // "TYPE": low-pass, high-pass
    const double* sliderB = nullptr;   // "POLES": 6, 12

    double mappedResonance = 0.0;
    double driveInput = 0.0;
    ModelCrossfade crossfade;

    ZFChebyshev6res lowPass6;
    ZFChebyshev12res lowPass12;
    ZFChebyshev6res highPass6;
    ZFChebyshev12res highPass12;

private:
    template <typename Cascade>
    static bool runCascade (Cascade& left, Cascade& right, lanes::Pair (&y)[ZFChebyshev6res::maxRun], int n) noexcept;

    FilterBaseClass* children[4];
};
