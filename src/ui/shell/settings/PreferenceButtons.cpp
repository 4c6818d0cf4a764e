#include "ui/shell/settings/PreferenceButtons.h"

#include "ui/shell/settings/SettingsDrawing.h"

PluginPrefsButton::PluginPrefsButton (PluginPreferences& prefs, const juce::String& caption)
    : text (caption), preferences (prefs), listener (prefs.broadcaster, [this] { updateEnabledState(); })
{
    updateEnabledState();
    setRepaintsOnMouseActivity (true);
    setPaintingIsUnclipped (true);
}

PluginPrefsButton::~PluginPrefsButton() = default;

void PluginPrefsButton::updateEnabledState()
{
    auto mine = preferences.getDocument();
    const auto& theirs = preferences.defaults->defaultPrefsJson.value;

    auto versionOf = [] (const nlohmann::ordered_json& doc)
    {
        return preferences::read (doc, PreferenceEntry<std::string> { "PluginVersion", {} });
    };
    const auto myVersion = versionOf (mine), theirVersion = versionOf (theirs);
    if (! myVersion.empty() && ! theirVersion.empty())
        mine["PluginVersion"] = theirVersion; // replaced in place: the key order is kept

    enabled = mine != theirs;
    repaint();
}

void PluginPrefsButton::resized()
{
    if (getWidth() <= 0)
        return;
    colourSlots.refreshAll();
    fillColours[0] = colourSlots.get (6, 2);
    fillColours[1] = colourSlots.get (1, 1).withAlpha ((juce::uint8) 0x0f);
    outlineColours[0] = colourSlots.get (5, 2);
    outlineColours[1] = colourSlots.get (5, 1);
    textColours[0] = colourSlots.get (1, 2);
    textColours[1] = colourSlots.get (1, 1);

    const auto w = (float) getWidth(), h = (float) getHeight();
    fillPath.clear();
    fillPath.addRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    outlinePath = settingsdrawing::roundedOutline (w, h, 6.0f);
    markerPath = settingsdrawing::markerDot (h);
}

void PluginPrefsButton::paint (juce::Graphics& g)
{
    g.setColour (fillColours[enabled && isMouseOverOrDragging() ? 1 : 0]);
    g.fillPath (fillPath);
    g.setColour (outlineColours[enabled && isMouseButtonDown() ? 1 : 0]);
    g.fillPath (outlinePath);
    g.setColour (textColours[enabled ? 1 : 0]);
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
    if (enabled)
        g.fillPath (markerPath);
}

void ResetPrefsToDefaultButton::mouseUp (const juce::MouseEvent&)
{
    if (! enabled)
        return;
    // Refused (and nothing announced) while the defaults are not a usable document.
    preferences.replaceDocument (preferences.defaults->defaultPrefsJson.value);
}

void SavePrefsAsDefaultButton::mouseUp (const juce::MouseEvent&)
{
    if (! enabled)
        return;
    auto mine = preferences.getDocument();
    if (! preferences::isUsableDocument (mine))
        return;

    auto* defaults = preferences.defaults;
    defaults->defaultPrefsJson.value = std::move (mine);
    defaults->save();
    defaults->broadcaster.sendUpdateAsync();
}
