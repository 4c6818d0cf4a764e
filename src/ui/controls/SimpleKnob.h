#pragma once

#include "ui/controls/BasicKnob.h"

/** A small half-circle gauge over the top of its bounds (nine o'clock through twelve to three):
    a track, the value as a band (from the left end, or from twelve o'clock when bipolar), a dot,
    thin lines to the engine's modulated values and the value text across the middle. */
class MorrowgladeSimpleKnob : public BasicKnob
{
public:
    /** liveA, liveB: the engine's modulated values in the parameter's units (never null). */
    MorrowgladeSimpleKnob (VelaParam* param, const double* liveA, const double* liveB, const bool* knobRotation,
                           bool isBipolar);

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;
    void updatePaths() override;

    /** A value text without the blank between number and unit ("50 %" shows as "50%"). */
    static juce::String compactValueText (const juce::String& text);

    const double* const liveValueA;
    const double* const liveValueB;
    float lastLiveA = 0.0f, lastLiveB = 0.0f; // over the parameter's maximum
    juce::Path valuePath, trackPath, dotPath, dotOutlinePath;
    juce::PathStrokeType dotStroke { 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt };
    juce::PathStrokeType liveStroke;
    juce::Point<float> centre;
    float trackWidth = 5.0f;
    float trackRadius = 0.0f;
    float liveRadiusA = 0.0f, liveRadiusB = 0.0f;
    float bandOuterRadius = 0.0f, bandInnerRadius = 0.0f;
    juce::String displayText;
    const bool isBipolar;
    juce::Rectangle<int> hitArea;

private:
    juce::Font textFont;
    juce::String polledText; // the value's text, formatted when the value last moved
    float textNormalised = -1.0f;
    double textPlain = 0.0;
};
