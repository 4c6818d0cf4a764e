#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/PluginPreferences.h"
#include "ui/controls/ParameterButtons.h"
#include "ui/shell/ColourSlots.h"
#include "ui/shell/VelaTextEditor.h"

/** A one-line field on a string preference with a save icon at its right end. Return or the icon
    stores a non-empty text; Escape or focus going anywhere else puts the stored text back. A dot at
    the left shows that the stored value differs from the default preferences. */
class PerferenceEditor : public BaseColoredComponent,
                         public juce::Button::Listener,
                         public juce::TextEditor::Listener
{
public:
    static constexpr int maxLength = 24;
    static const char* const allowedCharacters;

    PerferenceEditor (PluginPreferences& preferences, PreferenceEntry<std::string> entry);
    ~PerferenceEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    /** Re-reads the stored value and the difference mark, and shows the value. */
    void read();
    /** Stores the field's text when it is not empty and the document is usable; ends the edit. */
    void store();

    /** The save icon: a 12 x 12 floppy with a cut corner, a shutter and a label. */
    static juce::Path saveIcon();

    PluginPreferences* const preferences;
    VelaTextEditor field;
    const PreferenceEntry<std::string> entry;
    std::string currentValue;
    juce::Colour backgroundColour, markerColour;
    MonocolorIconButton saveButton { "save" };
    juce::Path markerPath;
    bool differs = false;

private:
    TypedListener<void> listener;
};
