#pragma once

#include "dsp/filters/EvilCores.h"
#include "dsp/filters/EvilModel.h"
#include "dsp/filters/ZFOnePole.h"

#include <cstdint>

/** "Phat": low-frequency boost before the core, a dead zone whose width follows slow noise, noise on the
    core's cutoff and resonance, and a second two-pole filter after the core. */
class EvilFilter5 final : public EvilModel
{
public:
    EvilFilter5();

    double process() override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    Evil5ZFSK2P core;
    double coreInput = 0.0;
    double modulatedCutoff = 0.0;
    double resonanceShape = 0.0;
    double taps[4] {}; // low, band, high, guard

    std::int32_t seed1 = 297263, seed2 = 453241;
    ZFOnePole noisePoles[2]; // 6.29 Hz for DAMAGE >= 0, 2.23 Hz below
    double noiseStates[2] {};
    double ln1 = 0.0, ln2 = 0.0;
    ZFOnePole onePole120, onePole6000, modulatedPole;
    double lowStates[2] {}, highStates[3] {}, modStates[5] {};
    int typeIndex = 0;
    double typeFraction = 0.0;

protected:
    void bindCore() override;
};
