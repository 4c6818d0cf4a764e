#pragma once

#include "ui/shell/ColourSlots.h"

/** One line of text in colour slot 8.1, ellipsised when too wide; never takes mouse clicks. */
class BasicLabel : public BaseColoredComponent
{
public:
    explicit BasicLabel (const juce::String& textToShow);

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::String text;
    float fontHeight = 13.0f;
    int justification = juce::Justification::centred;

protected:
    void paintText (juce::Graphics& g, juce::Colour colour);
};

/** A caption at the look-and-feel's default height in colour slot 22.1. */
class DefaultSizeLabel : public BasicLabel
{
public:
    using BasicLabel::BasicLabel;

    void paint (juce::Graphics& g) override;
    void resized() override;
};

/** A small caption at the look-and-feel's secondary height in colour slot 8.1. */
class SecondarySizeLabel : public BasicLabel
{
public:
    using BasicLabel::BasicLabel;

    void resized() override;
};
