#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/LaneFilter.h"
#include "dsp/filters/ZFButterworth.h"

/** "Vowel": four parallel 4-pole formant filters at the cutoff times multipliers read from a vowel
    table by LIPS and TONGUE; the formants are saturated, weighted and summed, then saturated again. */
class VowelFilter final : public LaneFilter<VowelFilter>
{
public:
    VowelFilter();

    void reset() override;
    void updateCoefficients() override;

    /** Wires the four formant filters to this filter's own values, as the slot's builder does. */
    void bindChildren();

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* resonance = nullptr; // 0..1.2
    const double* type = nullptr;      // sliderD: "LP", "PK", "BP", "HP" over -1..1
    const double* drive = nullptr;     // sliderC
    const double* lips = nullptr;      // sliderA: close, mid, open
    const double* tongue = nullptr;    // sliderB: back, mid, front

    double shapedInput = 0.0;
    double formantResonance = 0.0;
    double formantCutoff[4] {};
    double formantOutput[4] {};
    double typeValue1 = 0.0, typeValue2 = 0.0;
    const double bandPassType = 0.5; // F2 and F3
    double formantGain = 1.0, outputGain = 1.0, outputCompensation = 1.0;

    ZFButterworth4 formants[4];

private:
    friend class LaneFilter<VowelFilter>;

    /** One sub-sample of one channel (plain doubles) or of both (SIMD lanes), same arithmetic. */
    template <typename Channels>
    void tick (const Channels& channels) noexcept;

    CoefficientInputs<6> coefficientInputs; // resonance, drive, type, lips, tongue, cutoff

public:

    /** Formant multipliers: rows 0-2 front tongue, 3-5 back tongue, each close, mid, open; row 6 repeats 5. */
    static const double vowelTable[7][4];
};
