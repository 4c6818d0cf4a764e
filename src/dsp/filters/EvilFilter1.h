#pragma once

#include "dsp/filters/EvilCores.h"
#include "dsp/filters/EvilModel.h"
#include "dsp/filters/ZFOnePole.h"

/** "Fizz": first-order-tap core with band-tap damage, a band-limited distortion branch and a
    phase-shifted dry path. */
class EvilFilter1 final : public EvilModel
{
public:
    EvilFilter1();

    double process() override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    Evil1ZFSKAP2 core;
    double coreInput = 0.0;
    double resonanceShape = 0.0;
    double shapeConstant = 0.5;
    double taps[4] {}; // low, band, high, guard

    ZFOnePole onePole2600, onePole5000;
    double branchStates[2] {}, allpassStates[2] {}, lowpassStates[2] {};
    int typeIndex = 0;
    double typeFraction = 0.0;

protected:
    void bindCore() override;
};
