#include "SlotTypeSettings.h"

void SlotTypeSettings::applyFilterType (const FilterTypeRecord& record)
{
    {
        const juce::ScopedLock sl (lock);
        sliders = record.sliders;
    }
    selfResonating.store (record.selfResonating, std::memory_order_relaxed);
    appliedTypeId.store (record.id, std::memory_order_release);
}

FilterParamDefinition SlotTypeSettings::getSliderDefinition (int slider) const
{
    const juce::ScopedLock sl (lock);
    return sliders[(size_t) juce::jlimit (0, 3, slider)];
}
