#pragma once

#include "catalogue/FilterTypeRecord.h"

#include <atomic>

/** Receives a slot's type-dependent parameter settings at once when the slot's type is set, on the
    thread that set it (the audio thread included: a MIDI-learned controller or a preset chosen by MIDI).
    Implementations neither allocate nor lock; the record outlives them (it is the catalogue's). */
class SlotTypeTarget
{
public:
    virtual ~SlotTypeTarget() = default;
    virtual void applyFilterType (const FilterTypeRecord& record) noexcept = 0;
};

/** A stand-alone SlotTypeTarget: the type-dependent settings of one slot's parameters (the four slider
    definitions and the resonance range), read from the record applied last. */
class SlotTypeSettings : public SlotTypeTarget
{
public:
    SlotTypeSettings() = default;

    void applyFilterType (const FilterTypeRecord& record) noexcept override;

    /** The slider's definition of the record applied last (an unset definition before the first). */
    const FilterParamDefinition& getSliderDefinition (int slider) const noexcept;

    /** Calls f (const FilterParamDefinition&) with the slider's definition. */
    template <typename Function>
    auto withSliderDefinition (int slider, Function&& f) const
    {
        return f (getSliderDefinition (slider));
    }

    bool isSelfResonating() const noexcept;
    /** End of the resonance knob's display range: 1.2 for self-resonating types, else 1.0. */
    double getResonanceDisplayEnd() const noexcept { return resonanceCeilingFor (isSelfResonating()); }
    /** The id whose record was applied last, -1 before the first. */
    int getAppliedTypeId() const noexcept;

private:
    std::atomic<const FilterTypeRecord*> applied { nullptr };
};
