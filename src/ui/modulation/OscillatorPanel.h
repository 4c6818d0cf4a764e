#pragma once

#include "ui/controls/ModulatorButtons.h"
#include "ui/controls/ModulatorKnobs.h"
#include "ui/modulation/ModulationButton.h"
#include "ui/modulation/ModulatorUI.h"
#include "ui/modulation/OscillatorDisplays.h"

namespace Modulator
{
class Oscillator_V1;
}

/** Coarse and fine tuning as one pitch in semitones with two decimals (12.50 = 12 semitones 50 cents).
    A drag moves the semitones (with shift the whole pitch in cents); a typed pitch sets both. */
class PitchTextSlider : public ModTextSlider
{
public:
    PitchTextSlider (VelaParam* coarse, VelaParam* fine, ModulationSlotColours& colours, int slotIndex);

    /** The shown text of a coarse and fine value pair. */
    static juce::String pitchText (double coarse, double fine);

    bool update (bool force) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;

    /** Writes a typed pitch as rounded semitones and the cents left over, without a change gesture
        (no undo step). */
    void applyTypedPitch (const juce::String& text);

    VelaParam* fine;
    int cachedKey = 0;
};

/** The oscillator's switch for following MIDI notes: a quaver above its caption. */
class MidiControlToggleButton : public ModIconTextButton
{
public:
    MidiControlToggleButton (VelaParam* param, ModulationSlotColours& colours, int slotIndex);
    juce::Path createIcon() override;
};

namespace Modulator
{
/** Every control of the oscillator modulator; the expanded and compact panels only place them. */
class OscillatorUI_V1 : public UI
{
public:
    OscillatorUI_V1 (int slotIndex, Oscillator_V1& kind);

    void resized() override {}

    /** Places a switch and lays it out again with its icon above the caption. */
    static void placeSwitchIconAbove (ModIconTextButton& button, juce::Rectangle<int> bounds);

    OscDisplayContainer display;
    ModKnob coarseKnob;
    ModTextSlider coarseText;
    ModKnob fineKnob;
    ModTextSlider fineText;
    PitchTextSlider pitchText;
    ModKnob partialKnob;
    ModTextSlider partialText;
    ModKnob glideKnob;
    ModTextSlider glideText;
    MidiControlToggleButton midiSwitch;
    NoiseOscToggleButton noiseSwitch;
    ModKnob shapeKnob;
    ModTextSlider shapeText;
    ModKnob phaseKnob;
    ModTextSlider phaseText;
    RetriggerOnceToggleButton retriggerSwitch;
    ModKnob sendKnob;
    ModTextSlider sendText;
    ModKnob panKnob;
    ModTextSlider panText;
    ModulationButton pitchDepth, shapeDepth, phaseDepth, sendDepth, panDepth;
};

class OscillatorUIExpanded_V1 : public OscillatorUI_V1
{
public:
    using OscillatorUI_V1::OscillatorUI_V1;
    void resized() override;
};

class OscillatorUICompact_V1 : public OscillatorUI_V1
{
public:
    using OscillatorUI_V1::OscillatorUI_V1;
    void resized() override;
};
} // namespace Modulator
