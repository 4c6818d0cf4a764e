#pragma once

#include "ui/filters/ResponseCurvePictures.h"

/** State-variable: low-pass, notch, band-pass, peak and high-pass morphed by Slider A. */
class SVFVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;

private:
    std::array<float, 5> qs {}, widths {}, leftLevels {}, rightLevels {};
};

/** Ladder: low-, band- and high-pass; the curve sinks as the resonance grows. */
class LadderVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;

private:
    std::array<float, 3> leftWidths {}, rightWidths {}, leftLevels {}, rightLevels {};
};

/** Butterworth: low-, band- and high-pass; the order (Slider B, in five steps) narrows the band. */
class ButterVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;

private:
    std::array<float, 3> leftWidths {}, rightWidths {}, leftLevels {}, rightLevels {};
};

/** Brick wall: only pure low-pass or high-pass, with steep skirts. */
class BrickwallVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;

private:
    std::array<float, 2> leftWidths {}, rightWidths {}, leftLevels {}, rightLevels {};
};

/** Equaliser: low shelf, bell and high shelf with the gain from Slider D. */
class SimpleEqVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;

private:
    std::array<float, 3> qs {}, widths {}, leftLevels {}, rightLevels {}, yShifts {};
};

/** Clear Glass: low-pass, flat and high-pass; the stop side opens to the pass line at the cutoff's ends. */
class ClearGlassVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;

private:
    std::array<float, 3> leftWidths {}, rightWidths {}, leftLevels {}, rightLevels {};
};

/** Duelling bands: two band-passes either side of the cutoff whose overlap cancels. */
class ContraryBandsVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;
};
