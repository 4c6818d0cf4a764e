#pragma once

#include "ui/filters/FilterVisualBase.h"

#include <array>

/** The decimator's picture: a rising ramp as held samples, each step drawn in one of ten reconstruction
    shapes (blended by Slider A), over sample columns (Slider B) and quantisation lines (Slider C). */
class DecimateVisual : public FilterVisualBase
{
public:
    static constexpr int numShapes = 10;
    static constexpr int segmentsPerShape = 7;

    /** Where one step is drawn: width S, half width hs, x, base level and the offsets below and above it. */
    struct StepInputs
    {
        float S = 0.0f, hs = 0.0f, X = 0.0f, Yb = 0.0f, Ya = 0.0f, Yc = 0.0f;
    };

    /** One step's shape: seven cubic segments (control, control, end), the last end point repeated when
        the shape needs fewer, so any two shapes blend point by point. */
    struct Shape
    {
        int count = 0;
        std::array<juce::Point<float>, segmentsPerShape * 3> points {};
    };

    using ShapeWriter = void (*) (const StepInputs&, juce::Point<float> start, Shape&);

    DecimateVisual();

    void updatePaths() override;
    void draw (juce::Graphics& g) override;

    /** Writes shape k (0..9; out-of-range rows clamp) for a step that starts at start. */
    void writeShape (int k, const StepInputs& step, juce::Point<float> start, Shape& out) const;

    juce::Path quantisePath;
    int positionMode = 0; // 0..5, from Slider D
    int sampleMode = 0;   // 0..3, from Slider B
    juce::ColourGradient complementGradient, glintGradient;

private:
    std::array<ShapeWriter, numShapes + 1> shapes {}; // the last repeats shape 9, so row k + 1 always exists
    StepInputs step;
};
