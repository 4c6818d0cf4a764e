#pragma once

#include "VelaParam.h"

class PublishedFilterType;
class SynthMessenger;
class VelaParamFiltherRes;
class MidiCCManager;
class VelaParamMetaKnob;

/** A choice shown by name: index int(x * maximumF + 0.5) into names. */
class VelaParamNamedSelector : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;

    juce::StringArray names;
};

/** A filter slot's type id (0..63). Every change publishes the type's record for the slot (which the
    slot's sliders, resonance and filter slot read), brings the resonance into the new type's range and
    is forwarded to the synthesiser, on the thread that made it, without locking or allocating. */
class VelaParamFilterAlgorithm : public VelaParamNamedSelector
{
public:
    using VelaParamNamedSelector::VelaParamNamedSelector;

    void setValue (float newValue) override;
    /** The type sets the resonance's range and the sliders' definitions. */
    bool shapesOtherRanges() const noexcept override { return true; }

    /** Starts publishing the slot's type into `type` (from the current value, at once) and limiting
        `slotResonance` to its range; both outlive this parameter's use of them. Before any thread but
        the caller's sets the value. */
    void publishTo (PublishedFilterType* type, VelaParamFiltherRes* slotResonance) noexcept;

    int slotIndex = 0;
    SynthMessenger* messenger = nullptr;
    PublishedFilterType* publishedType = nullptr;
    VelaParamFiltherRes* resonance = nullptr;

private:
    void publish() noexcept;
};

class VelaParamMidiSource : public VelaParamNamedSelector
{
public:
    using VelaParamNamedSelector::VelaParamNamedSelector;
};

/** Named choice that also accepts a typed name. */
class VelaParamQuantize : public VelaParamNamedSelector
{
public:
    using VelaParamNamedSelector::VelaParamNamedSelector;

    float valueForText (const juce::String& text) const override;
};

class VelaParamFollowerInput : public VelaParamNamedSelector
{
public:
    using VelaParamNamedSelector::VelaParamNamedSelector;
};

/** The pitch detector's range; every change is forwarded to the synthesiser. */
class VelaParamPitchDetectorRange : public VelaParamNamedSelector
{
public:
    using VelaParamNamedSelector::VelaParamNamedSelector;

    void setValue (float newValue) override;

    SynthMessenger* messenger = nullptr;
};

class VelaParamPitchDetectorInput : public VelaParamNamedSelector
{
public:
    using VelaParamNamedSelector::VelaParamNamedSelector;
};

/** A choice shown as a number counted from 1. */
class VelaParamSelector : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** A meta knob's polarity (0 up, 1 down, 2 bipolar); rewrites the knob's range keeping its position. */
class VelaParamMetaPolarity : public VelaParamSelector
{
public:
    using VelaParamSelector::VelaParamSelector;

    void setValue (float newValue) override;
    /** The polarity sets the knob's range. */
    bool shapesOtherRanges() const noexcept override { return true; }

    VelaParamMetaKnob* targetKnob = nullptr;
};

class VelaParamRandomGenQuantize : public VelaParamSelector
{
public:
    using VelaParamSelector::VelaParamSelector;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;

    juce::StringArray names;
};

class VelaParamRandomGenRhythmType : public VelaParamSelector
{
public:
    using VelaParamSelector::VelaParamSelector;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;

    juce::StringArray names;
};

/** The sequencer's step count as a whole number. */
class VelaParamShapeSeqNSteps : public VelaParamSelector
{
public:
    using VelaParamSelector::VelaParamSelector;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** A switch shown with two texts. */
class VelaParamOnOff : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;

    juce::String onText { "On" };
    juce::String offText { "Off" };
};

/** Momentary reset: a rising edge through 0.5 resets every voice. */
class VelaParamPanic : public VelaParamOnOff
{
public:
    using VelaParamOnOff::VelaParamOnOff;

    void setValue (float newValue) override;

    MidiCCManager* midiManager = nullptr;
};
