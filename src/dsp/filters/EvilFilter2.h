#pragma once

#include "dsp/filters/EvilCores.h"
#include "dsp/filters/EvilModel.h"
#include "dsp/filters/ZFOnePole.h"

/** "Spit": pre-filtered input into a noise-modulated first-order-tap core, difference-tap damage, a
    two-stage clipped distortion branch and a phase-shifted dry path. */
class EvilFilter2 final : public EvilModel
{
public:
    EvilFilter2();

    double process() override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    Evil2ZFSKAP2 core;
    double coreInput = 0.0;
    double resonanceShape = 0.0;
    double shapeConstant = 0.06;
    double taps[4] {}; // low, band, high, guard
    double diff = 0.0;

    ZFOnePole cutoffPole, onePole6000, postPole;
    double preStates[2] {}, lowpassStates[2] {}, allpassStates[2] {}, postState = 0.0;
    double normalised7500 = 0.0;
    int typeIndex = 0;
    double typeFraction = 0.0;

protected:
    void bindCore() override;
};
