#pragma once

#include "VelaParam.h"

#include "catalogue/FilterParamDefinition.h"
#include "catalogue/PublishedFilterType.h"
#include "core/NoteNumberToName.h"
#include "core/SafeAsyncFunction.h"

#include <memory>

class Microtuning;

/** One of a filter slot's four type-specific sliders. Its text follows the definition of the slot's
    current filter type: it reads the slider's definition in the record its slot publishes (no copy, so
    any thread may change the type, the audio thread included). A definition of its own is swapped in
    whole. Readers on other threads always see a complete definition. */
class VelaParamFilther : public VelaParam
{
public:
    /** Default 0, range 0..1, or -1..1 when bipolar; definition unset. An empty parameterID means the name. */
    VelaParamFilther (const juce::String& name, const juce::String& label, const juce::String& parameterID, bool bipolar);

    juce::String getLabel() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;

    /** Replaces the definition with a copy of its own and stops following a type (not the audio thread;
        allocates). The slider's own range and value stay. */
    void setDefinition (const FilterParamDefinition& newDefinition);
    /** Shows slider sliderIndex (0..3) of whatever record the type publishes, from now on; null goes back
        to the slider's own definition. The type outlives this use of it. */
    void followType (const PublishedFilterType* type, int sliderIndex) noexcept;
    /** The current definition, never null. */
    std::shared_ptr<const FilterParamDefinition> getDefinition() const;

    /** "1/1", "1/t", "1/2d" ... "1/32": the delay divisions of the tempo-synced reverb pre-delay. */
    juce::StringArray tempoDivisions;

    static constexpr int spaceTypeId = 35;
    static constexpr int decimateTypeId = 32;

private:
    std::shared_ptr<const FilterParamDefinition> definition; // the slider's own
    std::atomic<const PublishedFilterType*> followed { nullptr };
    std::atomic<int> followedSlider { 0 };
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
    self-resonating type, else 0..1); the host range stays 0..1.2. The range is read from the record
    the slot's type publishes, so it is always the range of one type; a resonance that follows no type
    has a flag of its own. */
class VelaParamFiltherRes : public VelaParam
{
public:
    using VelaParam::VelaParam;

    void setValue (float newValue) override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;

    /** Takes its range from whatever record the type publishes, from now on (null: its own flag). The
        type outlives this use of it. */
    void followType (const PublishedFilterType* type) noexcept;
    /** The flag of a resonance that follows no type (any thread). */
    void setSelfResonating (bool shouldSelfResonate) noexcept;

    /** After the type changed: a stored value outside the new range moves to its nearer end, so that the
        value is always one the range holds (a save and a restore give it back); the host hears of it on
        the message thread. Any thread, no lock, no allocation. */
    void limitToRange() noexcept;

    /** The current type's flag and the clamp range it gives: low 0, high and width 1.2 or 1.0. */
    bool selfResonating() const noexcept;
    double clampLow() const noexcept { return 0.0; }
    double clampHigh() const noexcept { return resonanceCeilingFor (selfResonating()); }
    double clampWidth() const noexcept { return clampHigh() - clampLow(); }
    float clampLowF() const noexcept { return (float) clampLow(); }
    float clampHighF() const noexcept { return (float) clampHigh(); }
    float clampWidthF() const noexcept { return clampHighF() - clampLowF(); }

private:
    /** A real value limited to the range as setValue limits it (in single precision; NaN stays). */
    float limited (float real) const noexcept;

    std::atomic<const PublishedFilterType*> followed { nullptr };
    std::atomic<bool> ownSelfResonating { false };
    SafeAsyncFunction notifyHost { [this] { sendValueChangedMessageToListeners (getValue()); } };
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
