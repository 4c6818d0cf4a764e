#pragma once

#include "dsp/slots/FilterSlotParams.h"

struct Params;

/** Points one filter slot at its parameters, depths, stereo modes, display arrays and published type in
    Params. Lives as long as the slot it serves. */
class ParamsSlotBinding
{
public:
    ParamsSlotBinding (Params& params, int slotIndex);

    const FilterSlotParams& get() const noexcept { return slotParams; }

private:
    FilterSlotParams slotParams;
};
