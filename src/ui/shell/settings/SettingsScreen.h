#pragma once

#include "ui/controls/Labels.h"
#include "ui/controls/NonParamTextSlider.h"
#include "ui/shell/ImageLayers.h"
#include "ui/shell/settings/ButtonSpans.h"
#include "ui/shell/settings/MicrotuningUi.h"
#include "ui/shell/settings/PreferenceButtons.h"
#include "ui/shell/settings/PresetSettings.h"

class PresetFileDialogs;

/** What holds the settings screen: the screen asks it to close the overlay on a background press. */
class SettingsScreenHost
{
public:
    virtual ~SettingsScreenHost() = default;
    /** Deletes the screen later, never inside the handler that asked, and sets the gear off. */
    virtual void closeSettingsScreen() = 0;
};

/** A column heading: the title centred in a thin bracket open at the bottom. */
class SettingsHeader : public juce::Component
{
public:
    explicit SettingsHeader (const juce::String& title);

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::String text;
    juce::Colour textColour, lineColour;
    juce::Path outline;
};

/** The settings overlay over the main window: four columns of preference controls and the global
    revert and save pair. It holds no value itself; a press on its background closes it. */
class SettingsScreen : public juce::Component
{
public:
    SettingsScreen (PluginPreferences& preferences, Microtuning& tuning, const std::string& defaultAuthor,
                    PresetFileDialogs* dialogs);
    ~SettingsScreen() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    ColorSlotTable colourSlots { this };
    ImageBinary background;
    VelaPresetSettings presetSettings;
    MicrotuningUi tuningPanel;
    KnobRotationPreferenceButton knobModeButtons;
    PluginScalerPreferenceButton scaleButtons;
    DSPQualityPreferenceButton qualityButtons;
    PreferencesTextSliderInt wheelUpField;
    PreferencesTextSliderInt wheelDownField;
    ResetPrefsToDefaultButton revertButton;
    SavePrefsAsDefaultButton saveButton;
    SettingsHeader generalHeading { "GENERAL" }, tuningHeading { "TUNING" }, midiHeading { "MIDI" }, presetsHeading { "PRESETS" };
    DefaultSizeLabel scaleLabel { "GUI SCALE" }, qualityLabel { "CPU / QUALITY" }, knobModeLabel { "KNOB MODE" };
    DefaultSizeLabel pitchWheelLabel { "PITCH WHEEL" }, upLabel { "UP" }, downLabel { "DOWN" };
};
