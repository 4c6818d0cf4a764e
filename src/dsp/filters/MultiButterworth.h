#pragma once

#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/ModelCrossfade.h"
#include "dsp/filters/ZFButterworth.h"

#include <array>

/** "Deep Cutter": one Butterworth cascade of 2 to 16 poles chosen by POLES, with drive into a septic
    clipper before and after it. Order changes go through the model cross-fade; inactive orders keep
    their state. */
class MultiButterworth final : public FilterBaseClass
{
public:
    MultiButterworth();

    double process() override;
    void processStereo (FilterBaseClass& right) override;
    void processStereoRun (FilterBaseClass& right, const StereoRun& run) override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    /** Wires the six cascades as the slot does: input = driveInput, the slot's output and cutoff,
        resonance = mappedResonance, type = the slot's Slider A. */
    void bindChildren (double* slotOutput, const double* slotCutoff, const double* slotSliderA);

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* resonance = nullptr; // 0..1.2
    const double* sliderB = nullptr;   // POLES: 2, 4, 6, 8, 12, 16
    const double* sliderC = nullptr;   // DRIVE

    double mappedResonance = 0.0;
    double driveInput = 0.0;
    ModelCrossfade crossfade;

    ZFButterworth2 butterworth2;
    ZFButterworth4 butterworth4;
    ZFButterworth6 butterworth6;
    ZFButterworth8 butterworth8;
    ZFButterworth12 butterworth12;
    ZFButterworth16 butterworth16;

    double preGain = 1.0, postGain = 1.0, makeupGain = 1.0;

private:
    std::array<FilterBaseClass*, 6> orders;
};
