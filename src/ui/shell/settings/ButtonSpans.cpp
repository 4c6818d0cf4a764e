/*
 * Shows a preference as a column of option buttons, one of them highlighted and the stored default
 * marked. A click only writes the option's value to the preferences; the broadcaster then triggers
 * readPreference, which looks up the matching button and calls select. The highlight therefore
 * follows the stored value, not the click. Buttons carry values, while select works with
 * positions, and readPreference translates between the two.
 */
#include "ui/shell/settings/ButtonSpans.h"

#include "ui/shell/TextFitting.h"


//==============================================================================
SpanButton::SpanButton (const juce::String& caption, int optionValue)
    : juce::Button (caption), value (optionValue), text (caption)
{
    // A click must not switch the highlight by itself; select does that.
    setClickingTogglesState (false);
}

// Computes shapes and colours once per size, for paintButton to reuse. A colour changed later
// shows only after the next resized, which JUCE doesn't call when the bounds are set to the same
// size.
void SpanButton::resized()
{
    if (getWidth() <= 0)
        return;
    colourSlots.refreshAll();
    shapes.layOut (colourSlots, (float) getWidth(), (float) getHeight(), cornerSize);
    textColours[0] = colourSlots.get (10, 1).withMultipliedBrightness (1.4f);
    textColours[1] = colourSlots.get (1, 1);
    markerColour = colourSlots.get (1, 1);
}

void SpanButton::paintButton (juce::Graphics& g, bool, bool)
{
    const int on = getToggleState() ? 1 : 0;
    shapes.paintFrame (g, on != 0, on != 0);

    // Hovering borrows the selected text colour, but the frame still shows the real state.
    g.setColour (textColours[(on != 0 || isMouseOverOrDragging()) ? 1 : 0]);
    textfit::drawLine (g, text, getLocalBounds(), juce::Justification::centred, true);

    // The marker appears only while another option is selected.
    if (on == 0 && isDefault)
    {
        g.setColour (markerColour);
        g.fillPath (shapes.markerPath);
    }
}

//==============================================================================
ButtonSpan::ButtonSpan()
{
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
    setPaintingIsUnclipped (true);
}

ButtonSpan::~ButtonSpan()
{
    // Last first, as they were stacked.
    while (! buttons.empty())
        buttons.pop_back();
}

// The returned reference stays valid as more buttons are added, because the vector holds pointers.
// The new button is stored before resized runs, since the cell height depends on the count.
SpanButton& ButtonSpan::addButton (const juce::String& text, int value)
{
    buttons.push_back (std::make_unique<SpanButton> (text, value));
    auto& b = *buttons.back();
    b.addListener (this);
    addAndMakeVisible (b);
    resized();
    return b;
}

void ButtonSpan::select (int selected, int marked)
{
    // A position outside the list leaves the previous highlight and marker as they are. For
    // marked, -1 is fine and simply marks nothing.
    if (selected < 0 || selected >= (int) buttons.size())
        return;
    for (int i = 0; i < (int) buttons.size(); ++i)
    {
        auto& b = *buttons[(size_t) i];
        // Without notification, so updating the display can't be mistaken for a click and write
        // the preference again.
        b.setToggleState (i == selected, juce::dontSendNotification);
        b.isDefault = i == marked;
        b.repaint();
    }
    repaint();
}

int ButtonSpan::selectedIndex() const
{
    for (int i = 0; i < (int) buttons.size(); ++i)
        if (buttons[(size_t) i]->getToggleState())
            return i;
    return -1;
}

void ButtonSpan::resized()
{
    if (getWidth() <= 0 || buttons.empty())
        return;
    // Integer division: 3 buttons in a height of 100 get 33 each, and the last pixel stays empty.
    const int cell = getHeight() / (int) buttons.size();
    for (int i = 0; i < (int) buttons.size(); ++i)
        buttons[(size_t) i]->setBounds (horizontalMargin, i * cell + verticalMargin, std::max (getWidth() - 2 * horizontalMargin, 0),
                                        std::max (cell - 2 * verticalMargin, 0));
}

//==============================================================================
template <typename T>
PrefsButtonSpan<T>::PrefsButtonSpan (PluginPreferences& prefs, PreferenceEntry<T> e)
    : preferences (prefs), entry (std::move (e)), listener (prefs.broadcaster, [this] { readPreference(); })
{
}

template <typename T>
PrefsButtonSpan<T>::~PrefsButtonSpan() = default;

template <typename T>
void PrefsButtonSpan<T>::readPreference()
{
    const int current = (int) preferences.getValue (entry);
    const int storedDefault = (int) preferences::read (preferences.defaults->defaultPrefsJson.value, entry);

    // Returns -1 for a value no button offers: as the current value it leaves the display
    // unchanged, as the default it removes the marker.
    auto indexOf = [this] (int v)
    {
        for (int i = 0; i < (int) buttons.size(); ++i)
            if (buttons[(size_t) i]->value == v)
                return i;
        return -1;
    };
    const int selected = indexOf (current);
    // With scale options 50, 75, 100, 150 and 200, a current value of 150 and a stored default of
    // 100 give select (3, 2).
    select (selected, current == storedDefault ? selected : indexOf (storedDefault));
}

template <typename T>
void PrefsButtonSpan<T>::buttonClicked (juce::Button* button)
{
    auto* option = dynamic_cast<SpanButton*> (button);
    if (option == nullptr)
        return;
    // Dropped while the instance document is unusable; the highlight moves when the change is delivered.
    if constexpr (std::is_same_v<T, bool>)
        preferences.setValue (entry.key, option->value != 0);
    else
        preferences.setValue (entry.key, option->value);
}

// The template's bodies are in this source file, so each type used elsewhere has to be
// instantiated here, or linking fails.
template class PrefsButtonSpan<bool>;
template class PrefsButtonSpan<int>;

//==============================================================================
PluginScalerPreferenceButton::PluginScalerPreferenceButton (PluginPreferences& prefs)
    : PrefsButtonSpan<int> (prefs, { "scale", 100 })
{
    for (int percent : { 50, 75, 100, 150, 200 })
        addButton (juce::String (percent) + "%", percent);
    // Has to follow the addButton calls: with no buttons there is nothing to match and select
    // would return at once.
    readPreference();
}

DSPQualityPreferenceButton::DSPQualityPreferenceButton (PluginPreferences& prefs)
    : PrefsButtonSpan<int> (prefs, { "cpu-quality", 1 })
{
    addButton ("Low", 0);
    addButton ("Mid", 1);
    addButton ("High", 2);
    readPreference();
}

KnobRotationPreferenceButton::KnobRotationPreferenceButton (PluginPreferences& prefs)
    : PrefsButtonSpan<bool> (prefs, { "knobRotation", true })
{
    // Bool options use 1 and 0, the values readPreference gets when it casts the stored bool to
    // int.
    addButton ("Round", 1);
    addButton ("Linear", 0);
    readPreference();
}
