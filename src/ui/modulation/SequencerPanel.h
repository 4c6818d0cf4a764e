#pragma once

#include "ui/controls/ModulatorButtons.h"
#include "ui/controls/ModulatorKnobs.h"
#include "ui/modulation/ModulationButton.h"
#include "ui/modulation/ModulatorUI.h"
#include "ui/modulation/StepEditor.h"

#include <vector>

/** The quantisation grid a step drag will snap to, behind the step editor while shift (eighths) or
    alt (twenty-fourths, laid out as two octaves of keys) is held over it. */
class SequencerGrids : public juce::Component
{
public:
    SequencerGrids();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void resized() override;

    /** Copies the two modifiers that choose the grid and repaints. */
    void setModifiers (bool shift, bool alt);

    juce::Rectangle<int> editorRect; // the step editor in the panel's coordinates
    bool shiftHeld = false, altHeld = false;
    juce::Path plusSign, minusSign;
};

/** The playhead: lights up a short stretch of the step editor's curve where the sequencer plays. */
class ShapeSeqPosition : public TimerComponent
{
public:
    ShapeSeqPosition (const float* livePosition, const juce::Path& curve);

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    const float* livePosition;
    const juce::Path& curve;
    float cachedPosition = 0.0f; // 0..1 across the active steps
    juce::Rectangle<int> lastStrip;
    juce::ColourGradient glow;
};

/** A small step-command button drawn as an outline in the slot's colour. */
class SequencerCommandButton : public juce::Button // tooltip client through Button
{
public:
    SequencerCommandButton (const juce::String& name, ModulationSlotColours& colours, int slotIndex);

    void resized() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    /** The outline's centre line in button coordinates. */
    virtual juce::Path centreLine() const = 0;
    virtual float strokeWidth() const = 0;

    ModulationSlotColours& colours;
    int slotIndex;
    juce::Path outline;
    juce::Colour fullColour, normalColour;
};

/** Inverts the steps: a circle crossed by a diagonal. */
class SequencerPhaseButton : public SequencerCommandButton
{
public:
    using SequencerCommandButton::SequencerCommandButton;
    juce::Path centreLine() const override;
    float strokeWidth() const override { return 1.0f; }
};

/** Rotates the steps: a chevron pointing left or right. */
class SequencerLeftRightButton : public SequencerCommandButton
{
public:
    SequencerLeftRightButton (const juce::String& name, ModulationSlotColours& colours, int slotIndex, bool left);
    juce::Path centreLine() const override;
    float strokeWidth() const override { return 1.5f; }

    const bool left;
};

namespace Modulator
{
/** The step sequencer panel: step editor with grid and playhead, rate, shape, length, swing and
    pattern, the three switches, the rate modulation and the invert and rotate commands (also on the
    arrow keys; A to E choose the shape quarters). */
class SequencerUI_V2 : public UI, public juce::Button::Listener
{
public:
    SequencerUI_V2 (VelaParam** steps, VelaParam* shape, VelaParam* retrigger, VelaParam* tempoSync, VelaParam* unipolar,
                    VelaParam* pattern, VelaParam* rate, VelaParam* swing, VelaParam* length, const float* livePosition,
                    VelaParam** rateModAmounts, VelaParam** powerParams, std::vector<juce::String>& slotNames,
                    float** liveModValues, ModulationSlotColours& colours, int slotIndex);
    ~SequencerUI_V2() override;

    bool keyPressed (const juce::KeyPress&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void buttonClicked (juce::Button*) override;

    void invertSteps();
    void rotateStepsLeft();
    void rotateStepsRight();

    VelaParam* steps[ShapeSeqControl_V2::maxSteps];
    VelaParam* shapeParam;

    SequencerGrids gridOverlay;
    ShapeSeqControl_V2 stepEditor;
    ShapeSeqPosition playhead;
    RetriggerToggleButton retriggerToggle;
    TempoToggleButton tempoToggle;
    UnipolarToggleButton unipolarToggle;
    ModTextSlider patternSelector;
    ModTextSliderTempoRate rateSlider;
    ModTextSlider shapeSlider, swingSlider, lengthSlider;
    ModulationButton rateModulation;
    SequencerPhaseButton phaseButton;
    SequencerLeftRightButton shiftLeftButton, shiftRightButton;

private:
    /** Writes each of the sixteen values to its step, one gesture each. */
    void writeSteps (const float (&values)[ShapeSeqControl_V2::maxSteps]);
};

class SequencerUIExpanded_V2 : public SequencerUI_V2
{
public:
    using SequencerUI_V2::SequencerUI_V2;
    void resized() override;
};

class SequencerUICompact_V2 : public SequencerUI_V2
{
public:
    using SequencerUI_V2::SequencerUI_V2;
    void resized() override;
};
} // namespace Modulator
