#pragma once

#include "ui/filters/ResponseCurvePictures.h"

/** Side widths and levels of a band morphed over N shapes. */
template <size_t N>
struct SkirtTables
{
    std::array<float, N> leftWidths {}, rightWidths {}, leftLevels {}, rightLevels {};

    /** Low-pass first, high-pass last, band-pass between: the pass side wide, the stop sides bandWidth. */
    void setLowToHigh (float passWidth, float bandWidth);

    /** One band with the sides looked up at x (passY H / 2, spreads 1), not yet centred or closed. */
    juce::Path band (float W, float H, float q, float x) const;
};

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
    SkirtTables<3> tables;
};

/** Butterworth: low-, band- and high-pass; the order (Slider B, in five steps) narrows the band. */
class ButterVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;

private:
    SkirtTables<3> tables;
};

/** Brick wall: only pure low-pass or high-pass, with steep skirts. */
class BrickwallVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;

private:
    SkirtTables<2> tables;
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
    SkirtTables<3> tables;
};

/** Duelling bands: two band-passes either side of the cutoff whose overlap cancels. */
class ContraryBandsVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override;
};
