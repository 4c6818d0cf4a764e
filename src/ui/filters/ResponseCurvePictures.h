#pragma once

#include "ui/filters/FilterVisualBase.h"

#include <array>

/** Curve helpers shared by the response-curve pictures. Coordinates are those of the drawing area
    (W x H, y downwards). */
namespace ResponseCurve
{
/** Appends one band to the path: a left skirt rising from leftLevel to a peak (q > 0) or notch (q < 0) at
    x = W / 2, then a right skirt falling to rightLevel. A level of 1 sits on passY, 0 ends below the area. */
void addBandCurve (juce::Path& path, float W, float H, float passY, float q, float leftWidth, float leftLevel,
                   float rightWidth, float rightLevel, float innerSpread, float outerSpread);

/** Closes the curve into the area beneath it (a little beyond the drawing area on three sides). */
void closeCurveArea (juce::Path& path, float W, float H);

/** Linear interpolation over n evenly spaced entries at x in 0..1; the last entry at or past the end. */
float morphLookup (const float* table, int n, float x) noexcept;

template <size_t N>
float morphLookup (const std::array<float, N>& table, float x) noexcept
{
    return morphLookup (table.data(), (int) N, x);
}
} // namespace ResponseCurve

/** A picture drawn as one closed curve: fill glow under it and its stroked outline. */
class ClassicFilterVisual : public FilterVisualBase
{
public:
    void updatePaths() override;

    /** The closed curve; may set the colour flags. */
    virtual juce::Path createCurve() = 0;

protected:
    /** The usual tail of createCurve: centre the band on the cutoff, move it down by yShift, close it. */
    juce::Path finishBand (juce::Path path, float yShift = 0.0f) const;
};

/** The picture of every type without one of its own: a transparent image. */
class EmptyVisualizer : public ClassicFilterVisual
{
public:
    juce::Path createCurve() override { return {}; }
};

/** A morphing low-, band- and high-pass with a circuit schematic of the chosen model showing through. */
class EvilVisualizer : public ClassicFilterVisual
{
public:
    static constexpr int numModels = 6;

    EvilVisualizer();

    juce::Path createCurve() override;
    void draw (juce::Graphics& g) override;

    std::array<juce::Image, numModels> schematics;
    juce::AffineTransform schematicTransform;
    int modelIndex = 0;

private:
    std::array<float, 3> leftLevels {}, rightLevels {};
};
