#pragma once

#include "ui/controls/ParameterButtons.h"

/** A filter slot's polarity toggle: a circle crossed by a diagonal, lit while the phase is inverted. */
class MorrowgladePhaseButton : public BasicButton
{
public:
    explicit MorrowgladePhaseButton (VelaParam* phaseParam) : BasicButton (phaseParam, true) {}

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Path iconPath;
};
