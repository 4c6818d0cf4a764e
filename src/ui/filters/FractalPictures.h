#pragma once

#include "ui/filters/FilterVisualBase.h"

#include <array>

/** The nested phaser's picture: two nested hexagons joined by six spokes, each ending in a tree of
    branches (Slider A) and twigs (Slider B) whose fan narrows with Slider D. */
class ZazedodedVisual : public FilterVisualBase
{
public:
    void updatePaths() override;

    static constexpr int maxForks = 6;
};

/** The spring comb's picture: one of six angular spirals (Slider D), drawn twice and pulled apart by
    Slider C; Slider A turns each side a little further, the resonance shortens the sides' growth. */
class CoilsVisual : public FilterVisualBase
{
public:
    static constexpr int numCoilTypes = 6;

    void updatePaths() override;
    void draw (juce::Graphics& g) override;

    juce::Path secondCoil; // outlinePath holds the first
    int coilType = 0;
    int linesDrawn = 0;

    struct CoilTable
    {
        float turnBase, turnPerA, lengthDivisor, stepFactor;
    };
    static constexpr std::array<CoilTable, numCoilTypes> coilTable { {
        { 315.0f, 2.647059f, 111.1111f, 15.0f },
        { 300.0f, 4.615385f, 52.63157f, 9.1f },
        { 270.0f, 10.0f, 20.0f, 5.25f },
        { 240.0f, 12.0f, 9.0f, 3.0f },
        { 216.0f, 9.0f, 8.25f, 3.0f },
        { 205.7143f, 4.285714f, 8.0f, 3.0f },
    } };
};

/** A vertical pole with diagonal stripes that the cutoff moves up by one pitch over its travel. */
class BarberPoleVisual : public FilterVisualBase
{
public:
    void updatePaths() override;

    int numStripes = 1;
};
