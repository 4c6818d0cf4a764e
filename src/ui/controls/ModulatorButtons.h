#pragma once

#include "params/ModulationSlotColours.h"
#include "ui/controls/ParameterButtons.h"

#include <array>

/** A modulator's mode button: an icon and a caption in its slot's colours. A click steps the
    parameter to its next whole value, wrapping to the minimum. Subclasses draw the icon. */
class ModIconTextButton : public BasicButton
{
public:
    ModIconTextButton (VelaParam* param, juce::String text, ModulationSlotColours& colours, int slotIndex, float iconGap);

    /** The icon, built after the boxes are laid out (it may read iconBox). */
    virtual juce::Path createIcon() = 0;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::String text;
    int textJustification = juce::Justification::centredLeft;
    float fontHeight = 13.0f;
    float iconSize = 16.0f;
    float iconGap;
    juce::Colour onColour, offColour, hoverOnColour;
    juce::Rectangle<float> textBox, iconBox;
    juce::Path icon;
    bool showText = true;
    int layoutStyle = 3; // 1 icon above, 2 icon right, other: icon left
    int slotIndex;
    ModulationSlotColours* colours;

protected:
    /** The colour of the current state and hover. */
    juce::Colour stateColour() const;
    /** Draws the caption (when shown) in colour. */
    void paintText (juce::Graphics& g, juce::Colour colour);
    /** Fills picture (skipped when null) and the caption in the state colour. */
    void paintWith (juce::Graphics& g, const juce::Path* picture);
};

class TempoToggleButton : public ModIconTextButton
{
public:
    TempoToggleButton (VelaParam* param, ModulationSlotColours& colours, int slotIndex);
    juce::Path createIcon() override;
};

/** Clock when off, circular arrow with a play mark when on. */
class RetriggerToggleButton : public ModIconTextButton
{
public:
    RetriggerToggleButton (VelaParam* param, ModulationSlotColours& colours, int slotIndex);
    juce::Path createIcon() override;
    void paint (juce::Graphics&) override;

    std::array<juce::Path, 2> pictures;
};

class UnipolarToggleButton : public ModIconTextButton
{
public:
    UnipolarToggleButton (VelaParam* param, ModulationSlotColours& colours, int slotIndex);
    juce::Path createIcon() override;
};

class NoiseOscToggleButton : public ModIconTextButton
{
public:
    NoiseOscToggleButton (VelaParam* param, ModulationSlotColours& colours, int slotIndex);
    juce::Path createIcon() override;
};

/** Three states: circular arrow with a play mark (off, on), then with a pause mark. */
class RetriggerOnceToggleButton : public ModIconTextButton
{
public:
    RetriggerOnceToggleButton (VelaParam* param, ModulationSlotColours& colours, int slotIndex);
    juce::Path createIcon() override;
    void paint (juce::Graphics&) override;

    std::array<juce::Path, 3> pictures;
};

/** Two triangles that step a parameter by one, wrapping at its bounds: side by side (the left one
    raises the value) or one above the other (the upper one raises it). */
class ModArrowButtons : public juce::Component
{
public:
    ModArrowButtons (VelaParam* param, ModulationSlotColours& colours, int slotIndex);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    VelaParam* param;
    ModulationSlotColours* colours;
    int slotIndex;
    juce::Colour arrowColours[2];
    juce::Rectangle<float> firstBox, secondBox;
    juce::Path firstArrow, secondArrow;
    bool horizontal = true;
    int hover = -1; // -1 none, 0 first arrow's half, 1 second arrow's half
};
