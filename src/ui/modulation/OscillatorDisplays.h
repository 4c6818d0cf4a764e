#pragma once

#include "params/ModulationSlotColours.h"
#include "ui/controls/ControlGesture.h"
#include "ui/controls/ParamComponent.h"

#include <memory>
#include <utility>
#include <vector>

/** The oscillator pictures as plain functions of their (normalised, sanitised) values. */
namespace oscPictures
{
constexpr float lineThickness = 1.5f;

/** Five cycles of the wavetable shape (rounded, triangle, saw, square, narrowing pulse as shape rises),
    shifted by phase; open at the ends, so that filled it closes along the centre line. */
juce::Path wavePath (float width, float height, float shape, float phase);

/** The noise band's centre line: 200 jagged points whose loud region sits at coarse and narrows as
    shape rises; the jags are fixed for a phase (the same picture on every rebuild). */
juce::Path noiseLine (float width, float height, float coarse, float shape, float phase);

/** Which of the two parameters one write of a click step goes to. */
enum class StepTarget
{
    table,
    shape
};

/** The writes of one click on the picture: forward steps to the next preset shape (after the last one
    to noise and back), backward to the previous. Stops: shape 0, 0.25, 0.5, 0.75, 0.875, noise. */
std::vector<std::pair<StepTarget, float>> shapeStep (bool forward, float table, float shape);
} // namespace oscPictures

/** The wavetable picture: a vertical drag edits the shape (slowly: a quarter of the usual speed). */
class OscillatorXYDisplaySlider : public ParamComponent
{
public:
    OscillatorXYDisplaySlider (ModulationSlotColours& colours, int slotIndex, VelaParam* coarse, VelaParam* shape, VelaParam* phase);

    bool update (bool force) override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void rebuildWavePath();

    VelaParam *coarse, *shape, *phase;
    ModulationSlotColours& colours;
    int slotIndex;
    float cachedCoarse = -1.0f, cachedShape = -1.0f, cachedPhase = -1.0f;
    int hoverSide = -1;
    CtrlGestVert drag;
    juce::ColourGradient lineGradient, hoverLineGradient, fillGradient;
    juce::Path outlinePath, fillPath;
};

/** The noise picture: dragging sideways edits coarse tuning, up and down the shape. */
class NoiseDisplaySlider : public ParamComponent
{
public:
    NoiseDisplaySlider (ModulationSlotColours& colours, int slotIndex, VelaParam* coarse, VelaParam* shape, VelaParam* phase);

    bool update (bool force) override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void rebuildNoisePath();

    VelaParam *coarse, *shape, *phase;
    ModulationSlotColours& colours;
    int slotIndex;
    float cachedCoarse = -1.0f, cachedShape = -1.0f, cachedPhase = -1.0f;
    CtrlGestMapXY drag;
    juce::ColourGradient gradient;
    juce::Path noisePath;
};

/** Holds the wavetable or the noise picture (whichever the table parameter selects, swapped on the next
    poll after it crosses 0.5); a click on its left or right half steps to the previous or next shape. */
class OscDisplayContainer : public ParamComponent
{
public:
    OscDisplayContainer (ModulationSlotColours& colours, int slotIndex, VelaParam* table, VelaParam* coarse, VelaParam* shape,
                         VelaParam* phase);
    ~OscDisplayContainer() override;

    bool update (bool force) override;
    void resized() override;
    void paintOverChildren (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    void rebuildDisplay();
    juce::Component* getDisplay() const noexcept { return display.get(); }

    ModulationSlotColours& colours;
    int slotIndex;
    VelaParam *table, *coarse, *shape, *phase;
    bool noise = false;
    int hoverSide = -1;
    juce::Path leftArrow, rightArrow;
    juce::Colour arrowColour;

private:
    std::unique_ptr<ParamComponent> display;
};
