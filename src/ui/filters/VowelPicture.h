#pragma once

#include "ui/filters/FilterVisualBase.h"

#include <array>

/** The formant filter's picture: a mouth with an upper and a lower lip, the opening and a tongue inside.
    Slider A opens the lips, B widens the mouth and moves the tongue, C tints the inside and D fades
    the lips' shading from the upper lip to the lower one; the cutoff shrinks the mouth. */
class VowelVisual : public FilterVisualBase
{
public:
    VowelVisual();

    void updatePaths() override;
    void draw (juce::Graphics& g) override;

    /** Shading alpha of each lip for a Slider D value (rows clamped). */
    static std::pair<float, float> shadingAlphas (float sD) noexcept;

    juce::Path upperLip, lowerLip, opening; // fillPath holds the tongue
    juce::ColourGradient upperGradient, lowerGradient;
    juce::Colour lipColour, openingColour;

    static constexpr std::array<float, 5> upperAlphas { 1.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    static constexpr std::array<float, 5> lowerAlphas { 0.0f, 0.0f, 1.0f, 1.0f, 1.0f };
};
