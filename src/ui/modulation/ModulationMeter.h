#pragma once

#include "ui/controls/ParamComponent.h"

/** One modulation slot's live output as a bar growing from the centre: up for positive values, down
    for negative ones. Polls the value the audio thread writes at 30 Hz while visible. */
class ModulationMeter : public TimerComponent
{
public:
    /** A null value pointer leaves the meter at 0 (nothing drawn). */
    ModulationMeter (const float* liveValue, juce::Colour topColour, juce::Colour bottomColour);

    void timerCallback() override { poll(); }
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Reads the live value (non-finite as 0, clamped to -1..1); repaints and returns true only when it moved. */
    bool poll();

    float getShownValue() const noexcept { return shownValue; }

private:
    const float* watchedValue;
    juce::Colour topColour, bottomColour;
    juce::Rectangle<float> upperHalf, lowerHalf;
    float shownValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (ModulationMeter)
};
