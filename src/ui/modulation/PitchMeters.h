#pragma once

#include "params/ModulationSlotColours.h"
#include "ui/controls/ParamComponent.h"

#include <array>

/** A needle instrument from -1 (left end) to +1 (right end): a fan-shaped face, a rim with ticks, and a
    needle pivoting about a point far below the component. */
class AnalogMeter : public juce::Component
{
public:
    AnalogMeter();

    void resized() override;
    void paint (juce::Graphics&) override;
    void rebuildNeedle();

    float value = -1.0f;
    float needleLengthRatio = 0.33f;
    float gap = 6.0f;
    float theta = 0.0f, cx = 0.0f, cy = 0.0f, needleTop = 0.0f, needleLength = 0.0f;
    bool detected = false;
    juce::Colour colour;
    juce::Path facePath, rimPath, needlePath;
    juce::ColourGradient faceGradient, needleDim, needleBright;
};

/** What the shared pitch detector hears: the deviation from the nearest note on the needle (-50 to +50
    cents), the note name, the frequency and a lamp following the input level. Large and small forms. */
class PitchDetectMeter : public ParamComponent
{
public:
    PitchDetectMeter (const float* level, const float* frequency, const int* note, const int* cents, const bool* detected,
                      ModulationSlotColours& colours, int slotIndex);

    /** "C-1" for 0 … "G9" for 127; empty outside 0..127. */
    static juce::String noteName (int note);
    /** The frequency with two decimals below 100 Hz, one from 100 Hz up, and "Hz". */
    static juce::String frequencyText (float hz);

    bool update (bool force) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    bool largeForm = true;
    const float* levelSource;
    const float* frequencySource;
    const int* noteSource;
    const int* centsSource;
    const bool* detectedSource;
    float level = 0.0f, frequency = 0.0f;
    int note = 0, cents = 0;
    bool detected = false;
    float lampFactor = 0.0f;
    ModulationSlotColours& colours;
    int slotIndex;
    AnalogMeter meter;
    juce::Rectangle<float> labelRow, frequencyArea, noteArea, lampArea;
    juce::Path lampPath;
    juce::String noteText, frequencyString;
    juce::Colour textColour, noteColour;

private:
    /** Brings the needle's value and lamp up to date with the cached cents and detected flag. */
    void syncNeedle();
};
