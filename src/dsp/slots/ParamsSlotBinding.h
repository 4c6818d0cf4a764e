#pragma once

#include "dsp/slots/FilterSlotParams.h"
#include "dsp/slots/SlotTypeSettings.h"

struct Params;
class VelaParamFilther;
class VelaParamFiltherRes;

/** Points one filter slot at its parameters, depths, stereo modes and display arrays in Params, and
    gives the slot's parameters a new type's slider definitions and resonance range. Lives as long as
    the slot it serves, inside the life of the catalogue whose definitions the sliders show. */
class ParamsSlotBinding : public SlotTypeTarget
{
public:
    ParamsSlotBinding (Params& params, int slotIndex, const FilterCatalogue& catalogue);
    /** The sliders go back to definitions of their own. */
    ~ParamsSlotBinding() override;

    const FilterSlotParams& get() const noexcept { return slotParams; }

    void applyFilterType (const FilterTypeRecord& record) noexcept override;

private:
    FilterSlotParams slotParams;
    VelaParamFilther* sliders[4] {};
    VelaParamFiltherRes* resonance = nullptr;
};
