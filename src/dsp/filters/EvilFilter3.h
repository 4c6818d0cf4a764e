#pragma once

#include "dsp/filters/EvilCores.h"
#include "dsp/filters/EvilModel.h"
#include "dsp/filters/ZFOnePole.h"

/** "Howl": pre-filtered input into a second-order-tap core whose stages are offset by a table-shaped
    modulation of the pre-filter's low-pass, then a high-passed distortion branch. */
class EvilFilter3 final : public EvilModel
{
public:
    EvilFilter3();

    double process() override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    Evil3ZFSK2P core;
    double coreInput = 0.0;
    double resonanceShape = 0.0;
    double taps[4] {}; // low, band, high, guard
    double lowpass1 = 0.0; // the core's modulation source

    ZFOnePole cutoffPole, lowCutPole, onePole5000;
    double preStates[2] {}, highpassStates[2] {}, lowpassStates[2] {};
    int typeIndex = 0;
    double typeFraction = 0.0;

protected:
    void bindCore() override;
};
