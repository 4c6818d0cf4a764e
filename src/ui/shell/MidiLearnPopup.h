#pragma once

#include "ui/controls/Labels.h"
#include "ui/controls/MidiLearnButtons.h"
#include "ui/shell/ShadowEffect.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The rounded gradient panel behind the MIDI-learn popup's title and button. */
class MIDIccPopupBg : public juce::Component
{
public:
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Colour topColour { juce::Colours::transparentBlack };
    juce::Colour bottomColour { juce::Colours::transparentBlack };
    juce::Colour outlineColour { juce::Colours::transparentBlack };
    juce::ColourGradient gradient;
};

/** The small popup that binds one parameter to a MIDI controller: the parameter's label in capitals
    over one learn button, on a dark panel with a soft shadow. */
class MIDIccPopup : public juce::Component
{
public:
    static constexpr int minimumWidth = 100, height = 100, panelInset = 12;

    MIDIccPopup (VelaParam& param, MidiCCManager& manager);

    void resized() override;

    ColorSlotTable colourSlots { this };
    LearnMidiCCButtonV2 learnButton;
    BasicLabel titleLabel { juce::String() };
    juce::Rectangle<float> backgroundArea;
    int contentWidth = 1;
    ShadowEffect shadow { 0.3f, 5.0f, 4, 4 };
    MIDIccPopupBg background;
};

namespace midilearn
{
/** The popup's name for the re-open guard: "MidiCC" and the parameter index. */
juce::String popupName (int parameterIndex);

/** The main window's learn click: for a right-button press (not with the command key) on a component
    carrying "pIndex" that names one of processor's parameters, opens the MIDI-learn popup for it
    through the nearest popup layer, centred on the pointer. The launch runs on the message loop (it may
    replace the popup holding the pressed control); returns whether one was scheduled. */
bool openPopupFor (const juce::MouseEvent& e, juce::AudioProcessor& processor);
} // namespace midilearn
