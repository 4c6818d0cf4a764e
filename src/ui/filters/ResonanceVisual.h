#pragma once

#include "ui/controls/ParamComponent.h"

#include <array>

/** Three glowing rings over the middle of the resonance knob: their brightness follows the slot's
    modulated resonance, and their colour turns from the picture's first colour towards its second
    as the resonance rises past 1. Takes no mouse input. */
class ResonanceVisual : public ParamComponent
{
public:
    static constexpr float maxResonance = 1.2f;

    /** resonance: the slot's modulated resonance display value (written by the audio thread; never null). */
    explicit ResonanceVisual (const double* resonance);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;

    enum Ring
    {
        inner,
        middle,
        outer,
        numRings
    };

    const double* const resonance;
    float lastValue = 0.0f;
    std::array<juce::Path, numRings> rings;
    std::array<juce::ColourGradient, numRings> gradients;
    juce::Colour colourA, colourB;
};
