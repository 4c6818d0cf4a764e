/*
 * Saves or restores the preset browser's layout on its own, and lays out the column that holds
 * those buttons and the author field. The buttons take painting and change listening from
 * PluginPrefsButton, but compare a single entry instead of whole documents. Saving copies that
 * entry from the instance into the defaults, and reverting copies it back.
 */
#include "ui/shell/settings/PresetSettings.h"

SaveBroswerStateAsDefaultButton::SaveBroswerStateAsDefaultButton (PluginPreferences& prefs, const juce::String& text)
    : PluginPrefsButton (prefs, text)
{
    updateEnabledState(); // the base ran its own version while this one was not yet in place
}

void SaveBroswerStateAsDefaultButton::updateEnabledState()
{
    enabled = preferences.differsFromDefault (entry.key);
    repaint();
}

void SaveBroswerStateAsDefaultButton::mouseUp (const juce::MouseEvent&)
{
    if (! enabled)
        return;
    auto* defaults = preferences.defaults;
    // Edited as a copy, so the defaults stay untouched if either check below fails.
    auto copy = defaults->defaultPrefsJson.value;
    // Neither side may be empty: an unusable instance has no layout of its own to save.
    if (! preferences::isUsableDocument (copy) || ! preferences::isUsableDocument (preferences.getDocument()))
        return;

    // Just this key is replaced; the other defaults keep their values even where the instance
    // differs.
    copy[entry.key] = preferences.getValue (entry);
    defaults->defaultPrefsJson.value = std::move (copy);
    defaults->save();
    defaults->broadcaster.sendUpdateAsync();
}

void ResetBroswerStateToDefaultButton::mouseUp (const juce::MouseEvent&)
{
    if (! enabled)
        return;
    const auto& theirs = preferences.defaults->defaultPrefsJson.value;
    // Without this key in the defaults there is nothing to go back to, and the click leaves the
    // instance as it is.
    if (theirs.is_object() && theirs.contains (entry.key))
        preferences.setValue (entry.key, theirs.at (entry.key));
}

VelaPresetSettings::VelaPresetSettings (PluginPreferences& prefs, const std::string& defaultAuthor)
    : authorField (prefs, { "PresetAuthor", defaultAuthor }),
      saveLayoutButton (prefs, "Save as default"),
      revertLayoutButton (prefs, "Revert to default")
{
    setWantsKeyboardFocus (true);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &authorLabel, &authorField, &layoutLabel, &saveLayoutButton,
                                                                          &revertLayoutButton })
        addAndMakeVisible (c);
}

void VelaPresetSettings::resized()
{
    // Leaves a 2 px margin on both sides.
    const int w = getWidth() - 4;
    authorLabel.setBounds (2, 0, w, 20);
    authorField.setBounds (2, 24, w, 20);
    layoutLabel.setBounds (2, 60, w, 20);
    saveLayoutButton.setBounds (2, 84, w, 20);
    revertLayoutButton.setBounds (2, 108, w, 20);
}
