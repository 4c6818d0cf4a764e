/*
 * Resolves one slot's index into direct pointers, so that the slot reads its parameters and writes
 * its meters without knowing Params. The lookup happens once, in the constructor. Parameters
 * therefore have to be built before the binding is made, and Params has to outlive it.
 */
#include "ParamsSlotBinding.h"

#include "params/Params.h"
#include "params/VelaParam.h"
#include "params/VelaParamModDepth.h"

namespace
{
// A parameter that does not exist yet gives null, and that null stays in the binding because
// nothing looks it up again.
const std::atomic<double>* valueOf (const VelaParam* p) noexcept
{
    return p != nullptr ? &p->value : nullptr;
}
} // namespace

// The slot number indexes the arrays of Params directly, without a range check.
ParamsSlotBinding::ParamsSlotBinding (Params& params, int slot)
{
    using P = FilterSlotParams;
    auto& s = slotParams;

    s.power = valueOf (params.filterPower[slot]);
    s.cutoff = valueOf (params.filterCutoff[slot]);
    s.resonance = valueOf (params.filterResonance[slot]);
    s.slider[0] = valueOf (params.filterSliderA[slot]);
    s.slider[1] = valueOf (params.filterSliderB[slot]);
    s.slider[2] = valueOf (params.filterSliderC[slot]);
    s.slider[3] = valueOf (params.filterSliderD[slot]);
    s.filterIn = valueOf (params.filterIn[slot]);
    s.filterOut = valueOf (params.filterOut[slot]);
    s.midSide = valueOf (params.filterMidSide[slot]);
    s.pan = valueOf (params.filterPan[slot]);
    s.wet = valueOf (params.filterWet[slot]);
    s.phase = valueOf (params.filterPhase[slot]);

    // The order must match FilterSlotParams::Depth: entry 3 is slider A because depthSliderA is 3.
    // An entry left out would become a null pointer at the end of the table, which the loop below
    // dereferences.
    const Params::FilterDepths* depths[P::numDepths] = {
        &params.filterInMod,      &params.filterCutoffMod,  &params.filterResonanceMod, &params.filterSliderAMod,
        &params.filterSliderBMod, &params.filterSliderCMod, &params.filterSliderDMod,   &params.filterOutMod,
        &params.filterPanMod,     &params.filterWetMod,
    };
    for (int d = 0; d < P::numDepths; ++d)
        for (int k = 0; k < P::numModSlots; ++k)
            for (int side = 0; side < 2; ++side)
                s.depth[d][k][side] = valueOf ((*depths[d])[slot][k][side]);

    // This follows the Stereo enum, which is ordered differently from Depth: the output comes
    // second and pan is absent, so cutoff is entry 2 here but entry 1 above.
    const Params::FilterStereoModes* modes[P::numStereo] = {
        &params.filterInModStereo,      &params.filterOutModStereo,     &params.filterCutoffModStereo,
        &params.filterResonanceModStereo, &params.filterSliderAModStereo, &params.filterSliderBModStereo,
        &params.filterSliderCModStereo, &params.filterSliderDModStereo, &params.filterWetModStereo,
    };
    for (int d = 0; d < P::numStereo; ++d)
        for (int k = 0; k < P::numModSlots; ++k)
            s.stereoMode[d][k] = valueOf ((*modes[d])[slot][k]);

    // Display arrays of Params in the editor's order: in, cutoff, resonance, A, B, C, D, pan, wet, out.
    for (int d = 0; d < P::numDisplayValues; ++d)
        for (int ch = 0; ch < 2; ++ch)
            s.display[d][ch] = &params.displayValues[d][slot][ch];

    for (int ch = 0; ch < 2; ++ch)
    {
        s.inputLevel[ch] = &params.filterInputLevel[slot][ch];
        s.outputLevel[ch] = &params.filterOutputLevel[slot][ch];
        s.inputClip[ch] = &params.filterInputClip[slot][ch];
        s.outputClip[ch] = &params.filterOutputClip[slot][ch];
    }

    // noteFrequencies is left null, which stands for standard tuning.
    s.type = &params.publishedFilterType[slot];
    s.catalogue = &params.filterCatalogue;
    s.transport = &params.transport;
}
