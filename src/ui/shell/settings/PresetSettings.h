#pragma once

#include "ui/controls/Labels.h"
#include "ui/shell/settings/PreferenceButtons.h"
#include "ui/shell/settings/PreferenceEditor.h"

/** "Save as default" for the preset browser's layout alone: enabled while the instance's
    "PresetBrowser" differs from the default document's. */
class SaveBroswerStateAsDefaultButton : public PluginPrefsButton
{
public:
    SaveBroswerStateAsDefaultButton (PluginPreferences& preferences, const juce::String& text);

    void mouseUp (const juce::MouseEvent&) override;
    void updateEnabledState() override;

    const PreferenceEntry<nlohmann::ordered_json> entry { "PresetBrowser", nullptr };
};

/** "Revert to default" for the preset browser's layout alone. */
class ResetBroswerStateToDefaultButton : public SaveBroswerStateAsDefaultButton
{
public:
    using SaveBroswerStateAsDefaultButton::SaveBroswerStateAsDefaultButton;

    void mouseUp (const juce::MouseEvent&) override;
};

/** The "PRESETS" column of the settings screen: the author of new presets and the browser layout. */
class VelaPresetSettings : public juce::Component
{
public:
    VelaPresetSettings (PluginPreferences& preferences, const std::string& defaultAuthor);

    void resized() override;

    DefaultSizeLabel authorLabel { "AUTHOR" };
    PerferenceEditor authorField;
    DefaultSizeLabel layoutLabel { "BROWSER LAYOUT" };
    SaveBroswerStateAsDefaultButton saveLayoutButton;
    ResetBroswerStateToDefaultButton revertLayoutButton;
};
