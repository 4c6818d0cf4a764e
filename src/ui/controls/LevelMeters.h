#pragma once

#include "core/AudioMeter.h"
#include "ui/controls/Meters.h"

struct Params;

/** A filter slot's meter: two thin vertical bars with a clip indicator above each, filled with a
    red-orange-to-accent gradient over a dark translucent track. */
class MorrowgladeLevelMeter : public StereoMeter
{
public:
    static constexpr float silenceThreshold = AudioMeter::silentLevel;
    static constexpr float barStart = 7.0f;

    MorrowgladeLevelMeter (const float* leftLevel, const float* rightLevel, bool* leftClip, bool* rightClip);

    void timerCallback() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Share of the bar a level fills: sqrt (2g / (g + 1)) with g the level limited to 1; silence and
        values that are not finite fill nothing. */
    static float displayValueFor (float countedLevel) noexcept;

    /** Rounded rectangle of a bar filled to value, for the bar box given (vertical: grows upward). */
    virtual juce::Rectangle<float> fillArea (int side, float value) const;

    juce::Rectangle<float> clipBoxes[2], barBoxes[2];
    juce::Path clipIndicators[2], tracks[2];
    juce::ColourGradient fill;
    juce::Colour indicatorOff, indicatorOn, trackColour;
    float barLength = 0.0f;
    float displayValues[2] {};

protected:
    /** Counts the levels and stores them; false when nothing visible changed (unless forced). */
    bool poll (bool force = false);
    void layOut (juce::Rectangle<float> clipL, juce::Rectangle<float> clipR, juce::Rectangle<float> barL,
                 juce::Rectangle<float> barR, juce::ColourGradient gradient);
};

/** The main output meter of the bottom bar: the same meter laid out horizontally, bars growing from
    the left. A click clears every clip flag registered with it. */
class MorrowgladeLevelMeterMain : public MorrowgladeLevelMeter
{
public:
    using MorrowgladeLevelMeter::MorrowgladeLevelMeter;

    void resized() override;
    juce::Rectangle<float> fillArea (int side, float value) const override;
};

/** Registers the input and output clip flags of every filter slot with the main meter, so one click
    on it clears every clip indicator of the editor. */
void addSlotClipFlags (StereoMeter& mainMeter, Params& params);
