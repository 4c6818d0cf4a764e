#pragma once

#include "ui/filters/FilterVisualBase.h"

#include <array>

/** The amplifier simulator's picture: the chosen amplifier model (Slider A) as a line drawing with its
    speaker grille, and a microphone in front whose size and place follow Slider B. The cutoff shrinks
    the drawing, Slider C tints the grille and Slider D turns the amplifier's hue. */
class RaverizerVisual : public FilterVisualBase
{
public:
    static constexpr int numModels = 10;

    RaverizerVisual();

    void updatePaths() override;
    void draw (juce::Graphics& g) override;

    /** The model Slider A selects: trunc(9 A + 0.5), clamped to 0..9. */
    static int modelFor (float sliderA) noexcept;

    juce::Path microphonePath; // outlinePath holds the amplifier, fillPath the grille
    juce::Colour grilleColour, amplifierColour;
    int model = 0;

    std::array<juce::Point<float>, numModels> grilleOffsets, microphoneFactors;
};
