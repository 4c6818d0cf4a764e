#pragma once

#include "params/VelaParam.h"
#include "ui/controls/ParameterButtons.h"
#include "ui/shell/ColourSlots.h"

/** A padlock beside a knob: a click locks or unlocks its parameter against preset loads. It follows
    the parameter's lock flag however it changes, redrawing on the message thread. */
class PresetLockButton : public juce::Component,
                         public juce::TooltipClient,
                         public VelaParam::LockListener,
                         public juce::AsyncUpdater
{
public:
    explicit PresetLockButton (VelaParam& paramToGuard);
    ~PresetLockButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    juce::String getTooltip() override;
    /** Any thread, with the parameter's lock held: only posts the redraw. */
    void lockChanged() override;
    virtual void updatePaths();
    void handleAsyncUpdate() override;

    ColorSlotTable colourSlots { this };
    VelaParam& param;
    bool locked = false;
    juce::Path unlockedPath, lockedPath;
    juce::Colour unlockedColour, lockedColour;
};

/** The INIT sheet icon; its owner loads the initial preset on a click. */
class PresetInitButton : public MonocolorIconButton
{
public:
    PresetInitButton();

    void resized() override;
};
