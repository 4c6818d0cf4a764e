#pragma once

#include "dsp/slots/FilterSlotParams.h"
#include "dsp/slots/SlotTypeSettings.h"

struct Params;
class VelaParamFilther;
class VelaParamFiltherRes;

/** Points one filter slot at its parameters, depths, stereo modes and display arrays in Params, and
    copies a new type's slider definitions and resonance range into the slot's parameters. Lives as
    long as the slot it serves. */
class ParamsSlotBinding : public SlotTypeTarget
{
public:
    ParamsSlotBinding (Params& params, int slotIndex, const FilterCatalogue& catalogue);

    const FilterSlotParams& get() const noexcept { return slotParams; }

    void applyFilterType (const FilterTypeRecord& record) override;

private:
    FilterSlotParams slotParams;
    VelaParamFilther* sliders[4] {};
    VelaParamFiltherRes* resonance = nullptr;
};
