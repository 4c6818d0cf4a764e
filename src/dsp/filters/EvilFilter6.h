#pragma once

#include "dsp/filters/EvilModel.h"
#include "dsp/filters/ZFOnePole.h"
#include "dsp/filters/ZFSallenKeyBlocks.h"

#include <array>
#include <cstdint>

/** "Warp": two chains of six saturating one-pole Sallen-Key blocks (low-pass first and high-pass
    first), an amplitude quantiser and a sine-shaped wave folder. */
class EvilFilter6 final : public EvilModel
{
public:
    EvilFilter6();

    double process() override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    std::array<Evil6ZFSK1PLP, 6> chainA;
    std::array<Evil6ZFSK1PHP, 6> chainB;
    double chainInput = 0.0;
    double returnsA[6] {}, returnsB[6] {};
    double outputsA[6] {}, outputsB[6] {};
    double zeroResonance = 0.0;
    double shape = 0.0;

    int typeIndex = 0;
    double typeFraction = 0.0;
    double gain = 1.0;
    double normalised22000 = 0.0;
    ZFOnePole drivePole;
    double driveStates[2] {};
    std::int32_t noiseSeed = 4322; // never reset
    ZFOnePole noisePole;           // 5 Hz
    double noiseState = 0.0, nz = 0.0;
    TableRef exp2Table;

protected:
    void bindCore() override;
};
