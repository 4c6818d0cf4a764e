#pragma once

#include "ui/controls/ParamComponent.h"

/** An on/off or multi-state button on a parameter. Polls the rounded value at 60 Hz while
    visible; a click toggles between 0 and 1 (toggle mode) or steps to the next whole value,
    wrapping to the minimum (step mode). Learn clicks are left to MIDI learn. Subclasses draw. */
class BasicButton : public ParamComponent,
                    public juce::TooltipClient
{
public:
    BasicButton (VelaParam* parameter, bool toggleMode);

    juce::String getTooltip() override;
    bool update (bool force) override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** floor (value + 0.5) as an int; 0 for a value that is not finite. */
    static int roundedState (double value) noexcept;

    int cachedState = 0;
    float cachedNormalisedValue = 0.0f;
    VelaParam* const param;
    const bool toggleMode;
};

/** The main window's power button: a power icon, in a circle or rounded square. */
class BypassButton : public BasicButton
{
public:
    explicit BypassButton (VelaParam* parameter) : BasicButton (parameter, false) {}

    juce::String getTooltip() override { return "Bypass"; }
    void paint (juce::Graphics&) override;
    void resized() override;

    bool circular = true;
    bool drawBackground = false;
    juce::Path iconPath, shapePath, outlinePath;
};

/** Momentary: 1 while held, 0 when released. The panic parameter acts when it rises through 0.5. */
class PanicButton : public BasicButton
{
public:
    explicit PanicButton (VelaParam* parameter) : BasicButton (parameter, false) {}
    /** A press still held is let go. */
    ~PanicButton() override;

    juce::String getTooltip() override { return "Stop tail"; }
    void mouseDown (const juce::MouseEvent&) override;
    /** Lets go of what the press set, whatever the release's modifiers. */
    void mouseUp (const juce::MouseEvent&) override;
    /** Hidden while held: lets go. */
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Path shapePath;
    juce::Colour stateColours[2];

private:
    bool pressed = false;
};

/** A stroked cross; popups and panels close themselves with it. */
class CloseButton : public juce::Button
{
public:
    CloseButton();

    juce::String getTooltip() override { return "Close"; }
    void resized() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    ColorSlotTable colourSlots { this };
    float inset = 3.0f;
    juce::Path crossPath;
};

/** One icon outline filled in one colour per state; the owner sets icon and inset after construction. */
class MonocolorIconButton : public juce::Button
{
public:
    explicit MonocolorIconButton (const juce::String& name);

    void resized() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    ColorSlotTable colourSlots { this };
    float inset = 0.0f;
    juce::Path icon;
    juce::Colour stateColours[4]; // disabled, normal, highlighted or pressed, both
};
