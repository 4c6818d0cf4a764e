#pragma once

#include "ui/controls/ControlGesture.h"
#include "ui/controls/ModulatorButtons.h"
#include "ui/controls/ModulatorKnobs.h"
#include "ui/modulation/ModulationButton.h"
#include "ui/modulation/ModulatorUI.h"

#include <array>
#include <vector>

/** A stepped random signal whose number of steps follows the rate and whose transitions follow the
    glide. Dragging it sideways moves the rate in 27 steps, up and down the glide. */
class RandomUIDisplay : public ParamComponent
{
public:
    RandomUIDisplay (VelaParam* glide, VelaParam* rate, ModulationSlotColours& colours, int slotIndex);
    ~RandomUIDisplay() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    bool update (bool force) override;

    void rebuildPaths();

    /** Fixed levels of the picture's steps, 0..1. */
    static const std::array<float, 27> levels;

    VelaParam* glideParam;
    VelaParam* rateParam;
    ModulationSlotColours& colours;
    int slotIndex;
    CtrlGestHorizStep rateGesture { 27 };
    CtrlGestVert glideGesture;
    float glide = 0.0f, rate = 0.0f;
    juce::Rectangle<int> gestureArea;
    juce::Path curve, fill;
    juce::ColourGradient curveGradient, curveHighlightGradient, fillGradient, fillHighlightGradient;

private:
    void endGestures();
    bool rateOpen = false, glideOpen = false;
};

/** A row of dashes, one per random value of the generator's current cycle (as many as fit). */
class RandomUIDivisionDisplay : public TimerComponent
{
public:
    RandomUIDivisionDisplay (const int* liveCount, ModulationSlotColours& colours, int slotIndex);

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    const int* liveCount;
    int cachedCount = 0;
    juce::Path dashes;
    juce::Colour colour;
    ModulationSlotColours& colours;
    int slotIndex;
};

/** A thin line along the top edge of its bounds, joining two knobs. */
class RandomUILine : public juce::Component
{
public:
    RandomUILine() = default;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Path path;
    juce::Colour colour { juce::Colours::transparentBlack };
};

namespace Modulator
{
/** The random generator panel: the draggable picture with its dashes, rate, glide, rhythm,
    division, quantize and range, the three switches and the rate modulation. */
class RandomUI_V2 : public UI
{
public:
    RandomUI_V2 (VelaParam* retrigger, VelaParam* tempoSync, VelaParam* rate, VelaParam* glide, VelaParam* rhythm,
                 VelaParam* division, VelaParam* quantize, VelaParam* range, VelaParam* unipolar,
                 VelaParam** rateModAmounts, VelaParam** powerParams, std::vector<juce::String>& slotNames,
                 float** liveModValues, const bool* knobRotation, const int* liveDivision, ModulationSlotColours& colours,
                 int slotIndex);

    ModulationSlotColours& slotColours;
    RandomUIDisplay display;
    RandomUIDivisionDisplay divisionDisplay;
    RandomUILine line1, line2;
    RetriggerToggleButton retriggerToggle;
    TempoToggleButton tempoToggle;
    UnipolarToggleButton unipolarToggle;
    ModTextSliderTempoRate rateSlider;
    ModTextSlider glideSlider, rhythmSlider, divisionSlider, quantizeSlider, rangeSlider;
    ModKnob rateKnob, glideKnob, rhythmKnob, divisionKnob, quantizeKnob, rangeKnob;
    ModulationButton rateModulation;
};

class RandomUIExpanded_V2 : public RandomUI_V2
{
public:
    using RandomUI_V2::RandomUI_V2;
    void resized() override;
};

class RandomUICompact_V2 : public RandomUI_V2
{
public:
    using RandomUI_V2::RandomUI_V2;
    void resized() override;
};
} // namespace Modulator
