#pragma once

#include "ui/browser/TagFilterChips.h"
#include "ui/shell/VelaTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

/** The plus chip at the end of a row of tags: a click opens a text field in place, return (or a click on
    the right circle) hands the typed tag, trimmed and lower case, to the owner. Escape, focus loss or a
    click with an empty field closes it again. */
class AddTagEditor : public TagComponent,
                     public juce::TextEditor::Listener
{
public:
    /** The chip's owner: pins or adds committed tags, and lays its chips out again when the chip's
        preferred width may have changed. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void tagEntered (const std::string& tag) = 0;
        virtual void tagEditorResized() = 0;
    };

    /** The input filter stays owned by the caller. */
    AddTagEditor (juce::TextEditor::InputFilter* inputFilter, Listener* owner);
    ~AddTagEditor() override;

    /** 20 while closed; open, the text width at height 14 (at least 20) plus 30. */
    int getPreferredWidth() override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    VelaTextEditor editor;
    juce::Path plusGlyph, confirmGlyph, pillShape, confirmShape;
    bool isOpen = false;
    Listener* listener;

    /** A typed tag in the form the store keeps: trimmed, lower case; empty when nothing is left. */
    static std::string normaliseTag (const juce::String& text);

private:
    void open();
    void close();
    void commit();

    JUCE_DECLARE_NON_COPYABLE (AddTagEditor)
};
