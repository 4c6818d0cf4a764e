#include "Params.h"

#include "VelaParamFilterSlot.h"
#include "VelaParamSelectors.h"

Params::Params() = default;

Params::~Params()
{
    // Inside a processor the parameters outlive this record (its base owns them): they stop reading the
    // slot types kept here.
    for (int s = 0; s < numFilterSlots; ++s)
    {
        if (selectedFilter[s] != nullptr)
            selectedFilter[s]->publishTo (nullptr, nullptr);
        if (auto* resonance = dynamic_cast<VelaParamFiltherRes*> (filterResonance[s]))
            resonance->followType (nullptr);
        for (auto* slider : { filterSliderA[s], filterSliderB[s], filterSliderC[s], filterSliderD[s] })
            if (auto* filther = dynamic_cast<VelaParamFilther*> (slider))
                filther->followType (nullptr, 0);
    }
}
