#pragma once

#include "ui/filters/FilterVisualBase.h"

/** The reverb's picture: a glowing orb with ten rays fanning out to the left, lit by a ring of colour.
    Cutoff shrinks the orb, resonance moves it right and widens the ring, Slider A thickens the rays,
    Slider C fans them out, Slider B tints the ring's fade and Slider D moves the ring outwards. */
class SpaceVisualizer : public FilterVisualBase
{
public:
    static constexpr int numRays = 10;

    void updatePaths() override;
    void draw (juce::Graphics& g) override;

    juce::Path rayPath;
    juce::ColourGradient rayGradient;
};
