#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/PluginPreferences.h"
#include "ui/shell/ColourSlots.h"
#include "ui/shell/settings/SettingsDrawing.h"

#include <memory>
#include <vector>

/** One option of a span. Toggleable, but only its span sets the toggle state; a dot marks the
    option holding the saved default while another one is selected. */
class SpanButton : public juce::Button
{
public:
    SpanButton (const juce::String& caption, int optionValue);

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    bool isDefault = false;
    int value = -1;
    ColorSlotTable colourSlots { this };
    juce::String text;
    float cornerSize = 6.0f;
    settingsdrawing::RoundButtonShapes shapes;
    juce::Colour textColours[2], markerColour;
};

/** A column of mutually exclusive option buttons in equal rows. */
class ButtonSpan : public juce::Component,
                   private juce::Button::Listener
{
public:
    ButtonSpan();
    ~ButtonSpan() override;

    SpanButton& addButton (const juce::String& text, int value);
    /** Highlights option selected and marks option marked; a selected index outside the list
        changes nothing. */
    void select (int selected, int marked);
    /** Index of the highlighted option, or -1. */
    int selectedIndex() const;

    void resized() override;

    std::vector<std::unique_ptr<SpanButton>> buttons;
    int horizontalMargin = 1, verticalMargin = 2;

private:
    void buttonClicked (juce::Button* button) override = 0;
};

/** A span bound to one bool or int preference: a click stores the option's value; every announced
    change of the preferences re-reads the highlight and the default mark. */
template <typename T>
class PrefsButtonSpan : public ButtonSpan
{
public:
    PrefsButtonSpan (PluginPreferences& preferences, PreferenceEntry<T> entry);
    ~PrefsButtonSpan() override;

    /** Runs after the options are added and on every change of the preferences. */
    void readPreference();

    PluginPreferences& preferences;
    const PreferenceEntry<T> entry;

private:
    void buttonClicked (juce::Button* button) override;

    TypedListener<void> listener;
};

/** "GUI SCALE": "scale" in percent. */
class PluginScalerPreferenceButton : public PrefsButtonSpan<int>
{
public:
    explicit PluginScalerPreferenceButton (PluginPreferences& preferences);
};

/** "CPU / QUALITY": "cpu-quality" 0..2. */
class DSPQualityPreferenceButton : public PrefsButtonSpan<int>
{
public:
    explicit DSPQualityPreferenceButton (PluginPreferences& preferences);
};

/** "KNOB MODE": "knobRotation", round (true) or linear (false) dragging. */
class KnobRotationPreferenceButton : public PrefsButtonSpan<bool>
{
public:
    explicit KnobRotationPreferenceButton (PluginPreferences& preferences);
};
