#pragma once

#include "params/ModulationSlotColours.h"
#include "ui/controls/BasicKnob.h"

#include <array>

/** The meta knob's dial: a 270-degree track, a value arc that grows from where the polarity puts zero
    and stops short of the pointer, and the live (cross-modulated) value as a thin inner arc. Its
    parameter's range follows the polarity: 0..1 positive, -1..0 negative, -1..1 bipolar. */
class MetaKnobKnob : public BasicKnob
{
public:
    MetaKnobKnob (VelaParam* metaKnob, const bool* knobRotation, VelaParam* polarity, const double* liveValue,
                  ModulationSlotColours& colours, int slotIndex);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;
    void updatePaths() override;

    /** Polarity 0, 1 or 2 for any value (anything but 0 and 1 counts as bipolar). */
    static int polarityIndex (double polarityValue) noexcept;
    /** Gives the meta knob parameter the range of polarity p without touching its stored value. */
    static void applyPolarityRange (VelaParam& metaKnob, int p) noexcept;
    /** The knob's position 0..1 on its track for value v under polarity p. */
    static float positionFor (float v, int p) noexcept;

    int slotIndex;
    juce::ColourGradient idleGradient, hoverGradient;
    ModulationSlotColours& colours;
    juce::Colour trackColour;
    VelaParam* polarityParam;
    int shownPolarity = 0;
    static constexpr std::array<float, 3> startAngles { 0.0f, 4.712389f, 2.3561945f };
    const double* liveValue;
    float shownLive = 0.0f;
    float gapDegrees = 6.0f;
    float strokeWidth = 2.0f;
    juce::Path valueArc, trackArc, pointer, liveDot, liveArc;
};
