#pragma once

#include "params/ModulationSlotColours.h"
#include "params/VelaParam.h"
#include "ui/controls/ParamComponent.h"
#include "ui/controls/ScrollHandler.h"

#include <array>

/** The sequencer's sixteen steps as coloured columns under the curve the sequencer plays (step
    levels joined by the step shape and the swing). Steps are painted by dragging (shift snaps to
    eighths, alt to twenty-fourths, command pins to 0), nudged with the wheel and reset by a
    double-click; a right-button drag moves the pressed step finely. */
class ShapeSeqControl_V2 : public ParamComponent
{
public:
    static constexpr int maxSteps = 16;

    ShapeSeqControl_V2 (VelaParam* const* steps, VelaParam* shape, VelaParam* unipolar, VelaParam* length,
                        VelaParam* swing, ModulationSlotColours& colours, int slotIndex);
    ~ShapeSeqControl_V2() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;
    bool update (bool force) override;

    /** Recomputes the geometry and every path from the cached values. */
    void rebuildPaths();

    /** The active step under integer x (0 when the step area is empty). */
    int stepAt (int x) const noexcept;

    /** A dragged normalised level snapped as the modifiers ask: shift to eighths, else alt to twenty-fourths. */
    static float quantised (float v, const juce::ModifierKeys& mods) noexcept;

    /** The compact panel's form: no hover, no columns, a thinner curve (set once). */
    void setCompactMode() noexcept { compactMode = true; }
    bool isCompact() const noexcept { return compactMode; }

    /** The drawn curve; the playhead strokes it in place, so it never moves. */
    const juce::Path& getCurve() const noexcept { return curve; }

    std::array<VelaParam*, maxSteps> steps {};
    VelaParam* shapeParam;
    VelaParam* unipolarParam;
    VelaParam* lengthParam;
    VelaParam* swingParam;
    ModulationSlotColours& colours;
    int slotIndex;

    std::array<float, maxSteps> positions {}; // 0 at the top (+1), 1 at the bottom (-1)
    float shape = 0.0f;
    bool unipolar = false;
    int numSteps = maxSteps;
    float swing = 0.0f;

    int hoveredStep = -1;
    float fineDragStart = 0.0f;
    ScrollHandler scrollHandler;
    juce::int64 lastWheelTime = 0;

    // Geometry of the step area
    float x0 = 2.0f, y0 = 2.0f, areaWidth = 0.0f, areaHeight = 0.0f, stepWidth = 0.0f, baseline = 0.5f, baselineY = 0.0f;

    juce::Path rawCurve, curve, fillPath, columnsA, columnsB, beatMarkers;
    juce::ColourGradient curveGradient, curveHighlightGradient, columnsAGradient, columnsBGradient, hoverBGradient,
        areaGradient;

private:
    float levelY (int step) const noexcept;
    /** The column of a step: a 4-px bar on the baseline, or the span between baseline and level. */
    juce::Rectangle<float> columnOf (int step) const noexcept;
    /** The hovered step when it is an active one, else the step under x. */
    int targetStep (int x) const noexcept;
    void endGestures();

    bool compactMode = false;
    int openStepGestures = 0;   // steps 0..n-1 whose gestures a plain press began
    VelaParam* fineGesture = nullptr; // the step a right-button drag began a gesture on

    JUCE_DECLARE_NON_COPYABLE (ShapeSeqControl_V2)
};
