#pragma once

#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/ModelCrossfade.h"
#include "dsp/filters/ZFChebyshev.h"

/** "Ripples": a saturating Chebyshev low-pass or high-pass of 4 to 12 poles whose resonance sets
    the depth of the pass-band ripple, with input clipping and a driven output clipper. */
class MultiChebyshev final : public FilterBaseClass
{
public:
    static constexpr int numChildren = 10;

    MultiChebyshev();

    double process() override;
    /** The active cascades of both channels in lanes when both run the same one. */
    void processStereo (FilterBaseClass& right) override;
    /** A run of sub-samples with the active cascades of both channels stepping section by section. */
    void processStereoRun (FilterBaseClass& right, const StereoRun& run) override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    /** Wires the ten cascades as the slot does: input = driveInput, the slot's output and cutoff,
        resonance = mappedResonance. */
    void bindChildren (double* slotOutput, const double* slotCutoff);

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* resonance = nullptr; // 0..1
    const double* sliderA = nullptr;   // "TYPE": LP, HP
    const double* sliderB = nullptr;   // "PEAKS": 4 to 12 poles
    const double* sliderC = nullptr;   // "DRIVE"

    double mappedResonance = 0.0;
    double driveInput = 0.0;
    ModelCrossfade crossfade;
    double postGain = 1.0, makeupGain = 1.0;

    ZFChebyshev4 lowPass4;
    ZFChebyshev6 lowPass6;
    ZFChebyshev8 lowPass8;
    ZFChebyshev10 lowPass10;
    ZFChebyshev12 lowPass12;
    ZFChebyshev4 highPass4;
    ZFChebyshev6 highPass6;
    ZFChebyshev8 highPass8;
    ZFChebyshev10 highPass10;
    ZFChebyshev12 highPass12;

private:
    /** Drive, fade and curve of one channel on its cascade's output. */
    double finish (double y) noexcept;
    template <typename Cascade>
    static bool runCascade (Cascade& left, Cascade& right, lanes::Pair (&y)[ZFChebyshev4::maxRun], int n) noexcept;

    FilterBaseClass* children[numChildren];
};
