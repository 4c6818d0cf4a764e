#pragma once

#include "ui/controls/Labels.h"
#include "ui/controls/ModulatorButtons.h"
#include "ui/controls/ModulatorKnobs.h"
#include "ui/modulation/MidiCVSelectors.h"
#include "ui/modulation/ModulatorUI.h"

#include <array>

namespace Modulator
{
/** The MIDI / CV panel: the source (nine buttons in the expanded size, the current one with step
    arrows in the compact size) and the glide. */
class MidiUI_V2 : public UI
{
public:
    MidiUI_V2 (VelaParam* source, VelaParam* glide, const bool* knobRotation, ModulationSlotColours& colours, int slotIndex);

    void resized() override {}

    /** The nine source buttons in declaration order. */
    std::array<MidiCVSelectorButton*, 9> sourceButtons() noexcept;

    MidiCVSelectorButton note, velocity, pitchWheel, modWheel, afterTouch, cvInL, cvInR, sidechainL, sidechainR;
    ModKnob glideKnob;
    ModTextSlider glideSlider;
    BasicLabel glideLabel, cvLabel, midiLabel;
    MidiCVDivLine cvDivider, midiDivider;
    ModulationSlotColours& colours;
    MidiCVCompactSelector compactSelector;
    ModArrowButtons sourceArrows;
};

/** All nine sources as buttons in two columns under "MIDI" and "CV", each tinted by its height. */
class MidiUIExpanded_V2 : public MidiUI_V2
{
public:
    using MidiUI_V2::MidiUI_V2;

    void resized() override;

    /** Places a source button and gives it the slot's colour at its height in the panel. */
    void placeButton (MidiCVSelectorButton& button, juce::Rectangle<int> bounds);
};

/** The current source between step arrows, the glide knob and slider below. */
class MidiUICompact_V2 : public MidiUI_V2
{
public:
    using MidiUI_V2::MidiUI_V2;

    void resized() override;
};
} // namespace Modulator
