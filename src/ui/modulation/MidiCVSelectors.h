#pragma once

#include "params/ModulationSlotColours.h"
#include "ui/controls/ParameterButtons.h"

#include <array>
#include <vector>

/** The icon of MIDI / CV source 0..8 in its design coordinates (both left channels share one drawing,
    both right channels another); empty for any other value. */
juce::Path midiSourceIcon (int source);

/** One MIDI / CV source as a button: icon, label and a tinted box when it is the chosen source. */
class MidiCVSelectorButton : public BasicButton
{
public:
    MidiCVSelectorButton (VelaParam* source, const juce::String& label, int sourceIndex);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool isSelected() const noexcept { return cachedState == sourceIndex; }

    const int sourceIndex;
    int hovered = 0;
    juce::Point<float> margin { 1.0f, 1.0f };
    juce::ColourGradient selectedFill, idleFill, hoverFill;
    juce::Colour buttonColour, dimFill;
    juce::String label;
    juce::Path icon;
};

/** The current source as an icon between a caption and the source's name; a press steps to the next
    source. Its 16-pixel side bands let presses through to what lies beneath. */
class MidiCVCompactSelector : public ParamComponent
{
public:
    MidiCVCompactSelector (VelaParam* source, ModulationSlotColours& colours, int slotIndex, const juce::String& caption);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;

    VelaParam* source;
    int shownValue = 0;
    ModulationSlotColours& colours;
    int slotIndex;
    juce::String caption, valueText;
    std::vector<juce::Path> icons;
    bool hovered = false;
    juce::Rectangle<float> captionArea, iconArea, valueArea;
    juce::Path currentIcon;
    juce::Colour normalColour, hoverColour;

private:
    /** The icon of value v, or nothing for a value outside the nine sources. */
    juce::Path iconFor (int v) const;
};

/** A one-pixel line fading along its length; its owner sets the two stop colours. */
class MidiCVDivLine : public juce::Component
{
public:
    MidiCVDivLine();

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Sets the colours at the line's start and end. */
    void setStops (juce::Colour start, juce::Colour end);

    juce::Path line;
    juce::ColourGradient gradient;
};
