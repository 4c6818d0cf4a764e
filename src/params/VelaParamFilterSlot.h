#pragma once

#include "VelaParam.h"

#include "catalogue/FilterParamDefinition.h"
#include "core/NoteNumberToName.h"

#include <memory>

class Microtuning;

/** One of a filter slot's four type-specific sliders. Its text follows the definition of the slot's
    current filter type. A type change points the slider at the catalogue's definition (no copy, so any
    thread may change the type, the audio thread included); a definition of its own is swapped in whole.
    Readers on other threads always see a complete definition. */
class VelaParamFilther : public VelaParam
{
public:
    /** Default 0, range 0..1, or -1..1 when bipolar; definition unset. An empty parameterID means the name. */
    VelaParamFilther (const juce::String& name, const juce::String& label, const juce::String& parameterID, bool bipolar);

    juce::String getLabel() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;

    /** Replaces the definition with a copy of its own (not the audio thread; allocates). The slider's own
        range and value stay. */
    void setDefinition (const FilterParamDefinition& newDefinition);
    /** Shows a definition that outlives this use of it (a catalogue record's) without copying it: no
        allocation, no lock. Null goes back to the slider's own definition. */
    void showDefinition (const FilterParamDefinition* stable) noexcept;
    /** The current definition, never null. */
    std::shared_ptr<const FilterParamDefinition> getDefinition() const;

    /** "1/1", "1/t", "1/2d" ... "1/32": the delay divisions of the tempo-synced reverb pre-delay. */
    juce::StringArray tempoDivisions;

    static constexpr int spaceTypeId = 35;
    static constexpr int decimateTypeId = 32;

private:
    std::shared_ptr<const FilterParamDefinition> definition; // the slider's own
    std::atomic<const FilterParamDefinition*> shown { nullptr };
};

/** A gain from silence to +18 dB with unity at 0.75. */
class VelaParamFiltherAmp18 : public VelaParamFilther
{
public:
    /** ID = name, range 0..1, value and default 0.75. */
    VelaParamFiltherAmp18 (const juce::String& name, const juce::String& label);

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** Resonance. Its stored value is limited to the current type's clamp range (0..1.2 for a
    self-resonating type, else 0..1); the host range stays 0..1.2. */
class VelaParamFiltherRes : public VelaParam
{
public:
    using VelaParam::VelaParam;

    void setValue (float newValue) override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;

    /** Sets the flag and the clamp range 0..1.2 (self-resonating) or 0..1 (any thread). */
    void setSelfResonating (bool shouldSelfResonate) noexcept;
    /** Sets the clamp range directly (low, high; width = high). */
    void setClampRange (double low, double high) noexcept;

    std::atomic<bool> selfResonating { false };
    std::atomic<double> clampLow { 0.0 }, clampHigh { 1.0 }, clampWidth { 1.0 };
    std::atomic<float> clampLowF { 0.0f }, clampHighF { 1.0f }, clampWidthF { 1.0f };
};

/** A cutoff shown as a tuned frequency; accepts note names and frequencies. */
class VelaParamFrequencyWithTuning : public VelaParam,
                                     public NoteNumberToName
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;

    int referenceNote = 76;
    double rangeOctaves = 5.0;
    Microtuning* microtuning = nullptr;
};

/** Phase in degrees, -360..360. */
class VelaParamPhaseBiPolar : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** Pan from "L -100" through "C" to "R 100". */
class VelaParamPanning : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** Polarity: 1 normal, -1 inverted. */
class VelaParamPolarity : public VelaParam
{
public:
    using VelaParam::VelaParam;
};

/** 0..1 shown as a percentage. */
class VelaParamPercent : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};
