#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/PluginPreferences.h"
#include "ui/shell/ColourSlots.h"
#include "ui/shell/settings/SettingsDrawing.h"

/** A rounded text button on the preferences as a whole, enabled while the instance document differs
    from the default document. Subclasses act in mouseUp, only while enabled. */
class PluginPrefsButton : public juce::Component
{
public:
    PluginPrefsButton (PluginPreferences& preferences, const juce::String& text);
    ~PluginPrefsButton() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** enabled = the instance document differs from the default one (matching non-empty
        "PluginVersion" strings count as equal). */
    virtual void updateEnabledState();

    ColorSlotTable colourSlots { this };
    juce::String text;
    settingsdrawing::RoundButtonShapes shapes;
    juce::Colour textColours[2];
    bool enabled = false;
    PluginPreferences& preferences;

private:
    TypedListener<void> listener;
};

/** "Revert to default": the instance document becomes a copy of a usable default document. */
class ResetPrefsToDefaultButton : public PluginPrefsButton
{
public:
    using PluginPrefsButton::PluginPrefsButton;
    void mouseUp (const juce::MouseEvent&) override;
};

/** "Save as default": a usable instance document becomes the default document and is written to
    the preferences file. An unusable one is never saved, so the file never loses its contents. */
class SavePrefsAsDefaultButton : public PluginPrefsButton
{
public:
    using PluginPrefsButton::PluginPrefsButton;
    void mouseUp (const juce::MouseEvent&) override;
};
