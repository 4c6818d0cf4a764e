#pragma once

#include "ui/controls/ParameterButtons.h"

#include <array>

/** The "M/S" text button of a filter slot (its "Mid Side Mode" parameter). */
class MidSideToggleButton : public BasicButton
{
public:
    explicit MidSideToggleButton (VelaParam* param) : BasicButton (param, false) {}

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::String text;
};

/** Two beamed notes, with dots below (retrigger) or a slur (legato); on " Voice Retrig". */
class LegatoButton : public BasicButton
{
public:
    explicit LegatoButton (VelaParam* param) : BasicButton (param, false) {}

    void paint (juce::Graphics&) override;
    void resized() override;

    std::array<juce::Path, 2> pictures;
    juce::Colour normalColour, hoverColour;
};

/** The round clipping button of the bottom bar: cycles " Clipping Style" through its three states. */
class MorrowgladeClipButton : public BasicButton
{
public:
    explicit MorrowgladeClipButton (VelaParam* param) : BasicButton (param, false) {}

    void paint (juce::Graphics&) override;
    void resized() override;

    std::array<juce::Path, 3> pictures;
    juce::Path background;
    juce::ColourGradient backgroundGradient;
};

/** The picture of state in pictures, or null for a state outside the list (presets can hold anything). */
template <size_t N>
const juce::Path* pictureFor (const std::array<juce::Path, N>& pictures, int state) noexcept
{
    return state >= 0 && (size_t) state < N ? &pictures[(size_t) state] : nullptr;
}
