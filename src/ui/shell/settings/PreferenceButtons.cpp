/*
 * Offers buttons that act on the preferences as a whole, one copying the default document over the
 * instance's and one the other way. The base class compares the two documents whenever the
 * instance's broadcaster announces a change, and keeps the result in enabled. Painting and both
 * mouseUp handlers go by that flag.
 */
#include "ui/shell/settings/PreferenceButtons.h"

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
    // A copy, so the version replaced below does not reach the stored preferences.
    auto mine = preferences.getDocument();
    const auto& theirs = preferences.defaults->defaultPrefsJson.value;

    auto versionOf = [] (const nlohmann::ordered_json& doc)
    {
        return preferences::read (doc, PreferenceEntry<std::string> { "PluginVersion", {} });
    };
    const auto myVersion = versionOf (mine), theirVersion = versionOf (theirs);
    // A different version alone must not enable the button. ordered_json also compares the order
    // of the keys, so a moved key would count as a difference.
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
    shapes.layOut (colourSlots, (float) getWidth(), (float) getHeight(), 6.0f);
    textColours[0] = colourSlots.get (1, 2);
    textColours[1] = colourSlots.get (1, 1);
}

void PluginPrefsButton::paint (juce::Graphics& g)
{
    shapes.paintFrame (g, enabled && isMouseOverOrDragging(), enabled && isMouseButtonDown());
    g.setColour (textColours[enabled ? 1 : 0]);
    // Clear of the marker dot on the left (and as far from the right edge); squeezed rather than cut.
    const int inset = std::min (getHeight() / 2 + 4, getWidth() / 4);
    // At 120 x 20 the inset is min(14, 30) = 14, which leaves 92 px for the text.
    g.drawFittedText (text, getLocalBounds().reduced (inset, 0), juce::Justification::centred, 1, 0.7f);
    if (enabled)
        g.fillPath (shapes.markerPath);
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
    // The new document is in place before save() and the broadcast, so neither works from the old
    // one.
    defaults->defaultPrefsJson.value = std::move (mine);
    defaults->save();
    defaults->broadcaster.sendUpdateAsync();
}
