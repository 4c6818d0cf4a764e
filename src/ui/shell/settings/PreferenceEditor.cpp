/*
 * Edits one string preference in a text field, and keyboard focus decides when an edit ends.
 * Return and the save icon both go through store(), which writes the text and then moves the focus
 * to the editor itself; Escape moves the focus without writing. Focus loss puts currentValue back
 * into the field, and read() renews that value on each announcement from the preferences.
 */
#include "ui/shell/settings/PreferenceEditor.h"

#include "ui/shell/settings/SettingsDrawing.h"

const char* const PerferenceEditor::allowedCharacters =
    "-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ#.?()' ";

PerferenceEditor::PerferenceEditor (PluginPreferences& prefs, PreferenceEntry<std::string> e)
    : preferences (&prefs), entry (std::move (e)), listener (prefs.broadcaster, [this] { read(); })
{
    addAndMakeVisible (field);
    field.addListener (this);
    field.setJustification (juce::Justification::centredLeft);
    field.setSelectAllWhenFocused (true);
    field.setInputRestrictions (maxLength, allowedCharacters);
    field.setIndents (0, 0);

    saveButton.icon = saveIcon();
    saveButton.inset = 3.0f;
    saveButton.addListener (this);
    saveButton.setWantsKeyboardFocus (true); // so the field sees where its focus went
    addAndMakeVisible (saveButton);

    setWantsKeyboardFocus (true);
    read();
}

PerferenceEditor::~PerferenceEditor()
{
    saveButton.removeListener (this);
    field.removeListener (this);
}

juce::Path PerferenceEditor::saveIcon()
{
    juce::Path icon;
    icon.setUsingNonZeroWinding (true);

    // Body, clockwise, with the top-right corner cut by a curve.
    icon.startNewSubPath (1.0f, 0.0f);
    icon.lineTo (9.0f, 0.0f);
    icon.quadraticTo (12.0f, 0.0f, 12.0f, 3.0f);
    icon.lineTo (12.0f, 11.0f);
    icon.quadraticTo (12.0f, 12.0f, 11.0f, 12.0f);
    icon.lineTo (1.0f, 12.0f);
    icon.quadraticTo (0.0f, 12.0f, 0.0f, 11.0f);
    icon.lineTo (0.0f, 1.0f);
    icon.quadraticTo (0.0f, 0.0f, 1.0f, 0.0f);
    icon.closeSubPath();

    // Holes run the other way round, so the non-zero rule leaves them empty.
    auto addHole = [&icon] (float x0, float y0, float x1, float y1)
    {
        icon.startNewSubPath (x0 + 1.0f, y0);
        icon.quadraticTo (x0, y0, x0, y0 + 1.0f);
        icon.lineTo (x0, y1 - 1.0f);
        icon.quadraticTo (x0, y1, x0 + 1.0f, y1);
        icon.lineTo (x1 - 1.0f, y1);
        icon.quadraticTo (x1, y1, x1, y1 - 1.0f);
        icon.lineTo (x1, y0 + 1.0f);
        icon.quadraticTo (x1, y0, x1 - 1.0f, y0);
        icon.closeSubPath();
    };
    addHole (1.5f, 1.0f, 9.0f, 5.0f);   // shutter
    addHole (1.5f, 6.0f, 10.5f, 11.0f); // label

    // Within the shutter hole, body and hole cancel to a winding count of 0. This further outline
    // makes the count non-zero again, so the bar is filled.
    icon.addRoundedRectangle (6.5f, 1.5f, 1.0f, 3.0f, 0.5f); // the bar inside the shutter
    return icon;
}

void PerferenceEditor::read()
{
    currentValue = preferences->getValue (entry);
    differs = preferences->differsFromDefault (entry.key);
    // Replaces whatever is in the field, so a preferences change in the middle of an edit discards
    // the typed text.
    field.setText (juce::String::fromUTF8 (currentValue.c_str()), true);
    repaint();
}

void PerferenceEditor::store()
{
    const auto text = field.getText();
    // An empty field stores nothing; the focus loss that follows brings the last read value back.
    if (text.isNotEmpty())
        preferences->setValue (entry.key, text.toStdString()); // dropped while the document is unusable
    // JUCE expects a component to be on screen when it grabs the focus.
    if (isShowing())
        grabKeyboardFocus(); // ends the edit
}

void PerferenceEditor::buttonClicked (juce::Button*) { store(); }

void PerferenceEditor::textEditorReturnKeyPressed (juce::TextEditor&) { store(); }

void PerferenceEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    if (isShowing())
        grabKeyboardFocus(); // the field's focus loss puts the stored text back
}

void PerferenceEditor::textEditorFocusLost (juce::TextEditor&)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // The click on the icon has yet to read the typed text in store(), so focus moving there must
    // not restore the old one. No focused component at all counts as leaving the field.
    if (focused != nullptr && (focused == &saveButton || saveButton.isParentOf (focused)))
        return;
    // The click on the save icon arrives after the focus moved: keep the edit while the pointer is on it.
    if (saveButton.isMouseButtonDown())
        return;
    field.setHighlightedRegion ({});
    field.setText (juce::String::fromUTF8 (currentValue.c_str()), true);
}

void PerferenceEditor::resized()
{
    if (getWidth() <= 0)
        return;
    colourSlots.refreshAll();
    backgroundColour = colourSlots.get (6, 2);
    markerColour = colourSlots.get (1, 1);

    const int h = getHeight();
    // The icon takes a square at the right, and the field leaves an equal one free at the left for
    // the marker dot. At 100 x 20 the field spans 20 to 80 and the icon 80 to 100.
    saveButton.setBounds (getWidth() - h, 0, h, h);
    field.setBounds (h, 0, getWidth() - 2 * h, h);

    field.setColour (juce::TextEditor::textColourId, colourSlots.get (10, 1).withMultipliedBrightness (1.4f));
    // JUCE's editor applies a text colour to text as it is inserted, so the text is put in again
    // to take the new one. It is cleared first because setText skips text equal to the present
    // one; false keeps the listeners from being told.
    const auto text = field.getText();
    field.clear();
    field.setText (text, false);

    markerPath = settingsdrawing::markerDot ((float) h);
}

void PerferenceEditor::paint (juce::Graphics& g)
{
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    if (differs)
    {
        g.setColour (markerColour);
        g.fillPath (markerPath);
    }
}
