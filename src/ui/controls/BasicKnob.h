#pragma once

#include "ui/controls/BasicControl.h"

/** sin (pi v) by a parabolic approximation (error below 0.001), for knob pointer directions. */
float parabolicSinPi (float v) noexcept;

/** The base of every knob: drags by angle or vertically, following the knob-rotation preference
    (read on every event) and where the drag starts. Draws a plain default knob. */
class BasicKnob : public BasicControl
{
public:
    /** rotaryPreferenceFlag: true for rotary dragging; not owned, never null. */
    BasicKnob (VelaParam* parameter, const bool* rotaryPreferenceFlag);
    ~BasicKnob() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The strategy for the next event: rotary on the ring (or anywhere with rotaryOverValueText), else vertical. */
    ControlGesture& chooseGesture() const noexcept;

    /** Replaces the rotary strategy; a gesture the old one holds open is ended. */
    void setRotaryGesture (std::unique_ptr<ControlGesture> newGesture);

    const bool* rotaryPreference;
    std::unique_ptr<ControlGesture> rotaryGesture;
    bool rotaryOverValueText = false;
};
