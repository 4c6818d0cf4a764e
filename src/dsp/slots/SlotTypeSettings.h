#pragma once

#include "catalogue/FilterTypeRecord.h"

#include <atomic>

/** Receives a slot's type-dependent parameter settings after a type change. Called on the slot's
    builder thread (never the audio thread); implementations keep their readers safe themselves. */
class SlotTypeTarget
{
public:
    virtual ~SlotTypeTarget() = default;
    virtual void applyFilterType (const FilterTypeRecord& record) = 0;
};

/** A stand-alone SlotTypeTarget: the type-dependent settings of one slot's parameters: the four slider definitions and the resonance
    range. The slot's builder thread writes them after a type change; value texts and the editor read
    them through the same lock, so a reader never sees a half-copied definition. The audio thread never
    touches them. */
class SlotTypeSettings : public SlotTypeTarget
{
public:
    SlotTypeSettings() = default;

    /** Copies the record's slider definitions and resonance range (any thread but the audio thread). */
    void applyFilterType (const FilterTypeRecord& record) override;

    FilterParamDefinition getSliderDefinition (int slider) const;

    /** Calls f (const FilterParamDefinition&) under the lock, without copying. */
    template <typename Function>
    auto withSliderDefinition (int slider, Function&& f) const
    {
        const juce::ScopedLock sl (lock);
        return f (sliders[(size_t) juce::jlimit (0, 3, slider)]);
    }

    bool isSelfResonating() const noexcept { return selfResonating.load (std::memory_order_relaxed); }
    /** End of the resonance knob's display range: 1.2 for self-resonating types, else 1.0. */
    double getResonanceDisplayEnd() const noexcept { return resonanceCeilingFor (isSelfResonating()); }
    /** The id whose record was applied last, -1 before the first. */
    int getAppliedTypeId() const noexcept { return appliedTypeId.load (std::memory_order_acquire); }

private:
    juce::CriticalSection lock;
    std::array<FilterParamDefinition, 4> sliders;
    std::atomic<bool> selfResonating { false };
    std::atomic<int> appliedTypeId { -1 };
};
