#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/PluginPreferences.h"
#include "ui/shell/ColourSlots.h"

#include <string>
#include <unordered_set>

/** A text slider on a value of its own (not a plug-in parameter): vertical drags and typed entry,
    clamped to its range; listeners hear every change the user makes. No host, no gestures. */
class NonParamTextSlider : public juce::Component,
                           public juce::TextEditor::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void nonParamTextSliderValueChanged (NonParamTextSlider* slider) = 0;
    };

    NonParamTextSlider();
    ~NonParamTextSlider() override;

    virtual juce::String valueToText();
    virtual float textToValue (const juce::String& text);
    /** Called first after every change the user makes. */
    virtual void valueChanged() {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

    void addListener (Listener* listener) { listeners.insert (listener); }
    void removeListener (Listener* listener) { listeners.erase (listener); }

    /** Sets the range (doubles and their float images). */
    void setRange (double newMinimum, double newMaximum) noexcept;
    /** Anything not above the minimum (NaN included) becomes the minimum. */
    float clampValue (float v) const noexcept;
    /** Sets the value clamped, then valueChanged, the listeners and a repaint. */
    void setValueByUser (float v);

    bool isTyping() const noexcept { return editor.getParentComponent() == this; }

    float value = 0.0f;
    float dragStartValue = 0.0f, downY = 0.0f, centreX = 0.0f;
    float sensitivity = 0.01f; // value units per pixel of drag
    juce::TextEditor editor;
    int hoverState = -1;
    juce::Colour textColour, hoverTextColour, outlineColour, fillColour, faintArrowColour;
    juce::Path outlinePath, fillPath;
    double minimum = 0.0, maximum = 1.0, range = 1.0;
    float minimumF = 0.0f, maximumF = 1.0f, rangeF = 1.0f;
    ColorSlotTable colourSlots { this };

private:
    std::unordered_set<Listener*> listeners;
};

/** The same with an up and a down arrow at its right edge that step the value by exactly 1. */
class NonParamTextSliderWithArrows : public NonParamTextSlider
{
public:
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // hoverState: 0 the text, 1 the up arrow, 2 the down arrow, -1 outside
    juce::Path upArrowPath, downArrowPath;
    juce::Rectangle<int> upArrowArea, downArrowArea;
};

/** An integer preference with arrows: shows the stored value, writes every change back, follows
    changes made elsewhere and shows a dot while it differs from the default preferences. */
class PreferencesTextSliderInt : public NonParamTextSliderWithArrows
{
public:
    PreferencesTextSliderInt (PluginPreferences& preferences, const PreferenceEntry<int>& entry, std::pair<double, double> range);

    juce::String valueToText() override;
    float textToValue (const juce::String& text) override;
    void valueChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Re-reads the stored value and the modified mark. */
    void refresh();

    PluginPreferences& preferences;
    const std::string key;
    const int defaultValue;
    juce::Path modifiedDotPath;
    bool modified = false;

private:
    TypedListener<void> listener;
};
