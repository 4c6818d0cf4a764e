/*
 * Keeps a pointer to the record applied last in one atomic, so a type change swaps all settings
 * together. The release store pairs with the acquire loads, so readers on other threads see a
 * filled record.
 */
#include "SlotTypeSettings.h"

void SlotTypeSettings::applyFilterType (const FilterTypeRecord& record) noexcept
{
    applied.store (&record, std::memory_order_release);
}

// Out-of-range sliders are clamped: 7 reads entry 3 and -1 reads entry 0.
const FilterParamDefinition& SlotTypeSettings::getSliderDefinition (int slider) const noexcept
{
    static const FilterParamDefinition unset;
    const auto* record = applied.load (std::memory_order_acquire);
    return record != nullptr ? record->sliders[(size_t) juce::jlimit (0, 3, slider)] : unset;
}

bool SlotTypeSettings::isSelfResonating() const noexcept
{
    const auto* record = applied.load (std::memory_order_acquire);
    return record != nullptr && record->selfResonating;
}

int SlotTypeSettings::getAppliedTypeId() const noexcept
{
    const auto* record = applied.load (std::memory_order_acquire);
    return record != nullptr ? record->id : -1;
}
