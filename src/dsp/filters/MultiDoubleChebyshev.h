#pragma once

#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/ModelCrossfade.h"
#include "dsp/filters/ZFChebyshev.h"

/** "Double-Slit": a Chebyshev low-pass and high-pass of equal order (4, 6 or 8 poles) whose cutoffs
    SPREAD apart around the cutoff, mixed with the dry signal into five responses that TYPE morphs through. */
class MultiDoubleChebyshev final : public FilterBaseClass
{
public:
    MultiDoubleChebyshev();

    double process() override;
    /** The active cascades of both channels in lanes when both run the same orders and TYPE index. */
    void processStereo (FilterBaseClass& right) override;
    /** A run of sub-samples with both cascades of both channels stepping section by section. */
    void processStereoRun (FilterBaseClass& right, const StereoRun& run) override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    /** Wires the six cascades as the slot does: input = driveInput, the slot's output, the low-pass bank
        on lowCutoff and the high-pass bank on highCutoff, resonance = mappedResonance. */
    void bindChildren (double* slotOutput);

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* resonance = nullptr; // 0..1
    const double* sliderA = nullptr;   // "TYPE": morph over five responses
    const double* sliderB = nullptr;   // "PEAKS": 4, 6, 8 poles
    const double* sliderD = nullptr;   // "SPREAD": -1..1, three octaves each way
    const double* sliderC = nullptr;   // "DRIVE"

    double mappedResonance = 0.0;
    double driveInput = 0.0;
    double lowCutoff = 0.0, highCutoff = 0.0;
    ModelCrossfade crossfade;
    int lowChild = 0, highChild = 3;
    double pairGain = 0.0;
    int typeIndex = 0;
    double typeFraction = 0.0;
    double postGain = 1.0, makeupGain = 1.0;
    double lastResonance = 0.0, lastDrive = 0.0; // what mappedResonance and the gains were computed from
    TableRef exp2Table;

    ZFChebyshev4 lowPass4;
    ZFChebyshev6 lowPass6;
    ZFChebyshev8 lowPass8;
    ZFChebyshev4 highPass4;
    ZFChebyshev6 highPass6;
    ZFChebyshev8 highPass8;

private:
    /** The morph, drive and fade of one channel on its drive input and low-pass and high-pass outputs. */
    double finish (double drive, double lp, double hp) noexcept;
    /** The active cascades as pairs of one order: low-pass (0), high-pass (1). */
    template <typename Cascade>
    static void runCascades (Cascade& lowLeft, Cascade& lowRight, Cascade& highLeft, Cascade& highRight,
                             lanes::Pair (*y)[ZFChebyshev4::maxRun], int n) noexcept;

    FilterBaseClass* children[6];
};
