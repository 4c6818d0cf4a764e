#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's one text field: frameless, no indents, no right-click menu. Its owner places it,
    filters its input and listens to it; colours come from the look-and-feel's text-editor ids. */
class VelaTextEditor : public juce::TextEditor
{
public:
    VelaTextEditor() : juce::TextEditor (juce::String())
    {
        setBorder (juce::BorderSize<int> (0));
        setPopupMenuEnabled (false);
        setIndents (0, 0);
    }
};
