#pragma once

#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/ModelCrossfade.h"
#include "dsp/filters/ZFPhaser.h"

/** "Next Phase": seven phaser voices for 2 to 8 peaks; runs the one PEAKS selects and switches
    through a fade to silence, resetting every voice at the switch. */
class MultiPhaser final : public FilterBaseClass
{
public:
    static constexpr int numStages = 7;

    MultiPhaser();

    double process() override;
    /** Both channels' voice in SIMD lanes while both play the same one. */
    void processStereo (FilterBaseClass& right) override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    /** Points every stage at the slot's values, as the slot's builder does. */
    void bindChildren (const double* slotInput, double* slotOutput, const double* cutoff, const double* resonance,
                     const double* depth, const double* spread);

    double* output = nullptr;
    const double* sliderA = nullptr; // "PEAKS"

    ZFPhaser stages[numStages];
    ModelCrossfade fade;
};
