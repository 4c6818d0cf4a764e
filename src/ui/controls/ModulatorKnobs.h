#pragma once

#include "params/ModulationSlotColours.h"
#include "ui/controls/BasicKnob.h"
#include "ui/controls/TextSliders.h"

/** The two colour pairs of a modulation slot's controls, muted (saturation x 0.3) when asked. */
struct ModSlotPalette
{
    juce::Colour top[2], bottom[2];

    ModSlotPalette (const ModulationSlotColours& colours, int slotIndex, bool muted);
};

/** A modulator's knob in its slot's colours: a 270-degree arc with a value arc and a triangular pointer. */
class ModKnob : public BasicKnob
{
public:
    /** style 0: the value grows from the minimum, 1: from the maximum, other: from the centre (bipolar). */
    ModKnob (VelaParam* param, ModulationSlotColours& colours, int slotIndex, const bool* knobRotation, int style);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Pointer triangle for a normalised value, in knob coordinates for a knob w wide. */
    static juce::Path pointerFor (float value, float w);

    int slotIndex;
    juce::ColourGradient normalGradient, hoverGradient;
    juce::Colour trackColour;
    float startAngle;
    bool mutedColours = false;
    ModulationSlotColours* colours;
};

/** A modulator's text slider: the parameter's label above its value, in the slot's colours. It can step
    on clicks and double-clicks instead of typing. */
class ModTextSlider : public TextSlider
{
public:
    ModTextSlider (VelaParam* param, ModulationSlotColours& colours, int slotIndex);

    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** One step up, wrapping to the minimum past the maximum. */
    float steppedValue() const noexcept { return stepUpWrapped (*param); }
    /** p's value one step up, wrapping past the maximum to the minimum (below the minimum to the maximum). */
    static float stepUpWrapped (const VelaParam& p) noexcept;

    int slotIndex;
    ModulationSlotColours* colours;
    juce::Colour hoverTextColour;
    bool hideLabel = false;
    bool stepOnClick = false;
    bool mutedColours = false;
    juce::String label;
};

/** A rate slider whose text depends on a tempo-sync switch: it re-reads its text when either changes. */
class ModTextSliderTempoRate : public ModTextSlider
{
public:
    ModTextSliderTempoRate (VelaParam* rate, VelaParam* tempoSync, ModulationSlotColours& colours, int slotIndex);

    bool update (bool force) override;

    VelaParam* tempoParam;
    bool tempoSynced = false;

private:
    bool isSynced() const noexcept { return tempoParam != nullptr && tempoParam->get() > 0.5; }
};
