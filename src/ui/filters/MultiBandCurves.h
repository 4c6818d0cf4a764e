#pragma once

#include "ui/filters/ResponseCurvePictures.h"

/** Ripples: a row of two to six bands, low-pass (widest band left) or high-pass (widest band right),
    with its narrowest band at the cutoff. */
class RipplesVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;
};

/** Double slit: two mirrored sets of bands either side of the cutoff whose overlap cancels. */
class DoubleSlitVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;

private:
    std::array<float, 5> firstLevels {}, innerLevels {}, lastLevels {};
};

/** Phaser: a row of peaks (notches too for a negative Slider D) between two shoulders, centred on the
    cutoff; more stages crowd more peaks into the same width. */
class PhaserVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;

private:
    const std::array<float, 3> peakLevels { 1.0f, 1.0f, 0.0f }, outerLevels { 0.0f, 1.0f, 1.0f };
};
