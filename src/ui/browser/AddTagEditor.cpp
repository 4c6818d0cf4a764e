/*
 * Runs a chip that switches between a small plus and an inline text field. A click or return hands
 * the typed text on through commit(), and escape or a lost focus closes the field. The isOpen flag
 * decides the preferred width, the painted shapes and the meaning of the next click, so open() and
 * close() set it before they tell the owner to lay out again.
 */
#include "ui/browser/AddTagEditor.h"

#include "ui/controls/ControlDrawing.h"

#include <cmath>

namespace
{
constexpr juce::uint32 chipColourOver = 0x20ffffff;
constexpr juce::uint32 chipColourIdle = 0x10ffffff;

/** A plus inset 3 pixels in a side x side square whose left edge is at x. */
juce::Path plusAt (float x, float side)
{
    // A side of 20 gives arms 14 long crossing at x + 10, y 10; a side under 6 gives arms of
    // length zero. The segments have no thickness, so the path must be stroked before it is
    // filled.
    const float f = juce::jmax (0.0f, side - 6.0f), g = f / 2.0f;
    juce::Path p;
    p.addLineSegment ({ g + x + 3.0f, 3.0f, g + x + 3.0f, f + 3.0f }, 0.0f);
    p.addLineSegment ({ x + 3.0f, g + 3.0f, x + 3.0f + f, g + 3.0f }, 0.0f);
    return p;
}

juce::Path pill (float x, float w, float h)
{
    juce::Path p;
    p.addRoundedRectangle (x, 0.0f, w, h, h / 2.0f, h / 2.0f, true, true, true, true);
    return p;
}
} // namespace

AddTagEditor::AddTagEditor (juce::TextEditor::InputFilter* inputFilter, Listener* owner) : listener (owner)
{
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
    editor.setJustification (juce::Justification::centredLeft);
    editor.addListener (this);
    editor.setInputFilter (inputFilter, false);
}

AddTagEditor::~AddTagEditor()
{
    // The field may still hold the focus: its focus loss while we are torn down must not reach us.
    editor.removeListener (this);
}

std::string AddTagEditor::normaliseTag (const juce::String& text)
{
    return text.trim().toLowerCase().toStdString();
}

int AddTagEditor::getPreferredWidth()
{
    if (! isOpen)
        return 20;
    const auto textWidth = (int) std::ceil (juce::Font (14.0f).getStringWidthFloat (editor.getText()));
    // Empty text gives 50, and text 41.2 wide gives 42 + 30 = 72.
    return juce::jmax (textWidth, 20) + 30;
}

void AddTagEditor::resized()
{
    const int w = getWidth(), h = getHeight();
    const auto fw = (float) w, fh = (float) h;
    // While closed the chip can be as narrow as it is high, which makes this width negative;
    // setBounds turns that into zero.
    editor.setBounds (8, 0, w - h - 8, h);
    pillShape = pill (0.0f, fw, fh);
    confirmShape = pill (fw - fh, fh, fh);
    plusGlyph = controlDrawing::strokedOutline (plusAt (0.0f, fh), 2.0f);
    confirmGlyph = controlDrawing::strokedOutline (plusAt (fw - fh, fh), 2.0f);
}

void AddTagEditor::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (isMouseOverOrDragging (true) ? chipColourOver : chipColourIdle));
    auto fill = [&g] (const juce::Path& p)
    {
        if (! p.isEmpty())
            g.fillPath (p);
    };
    if (isOpen)
    {
        // Layered on purpose: the circle and its plus show through the translucent pill.
        fill (pillShape);
        fill (confirmShape);
        fill (confirmGlyph);
    }
    else
    {
        fill (plusGlyph);
    }
}

void AddTagEditor::mouseUp (const juce::MouseEvent&)
{
    if (! isOpen)
        open();
    else if (editor.getText().isNotEmpty())
        commit(); // stays open: the owner's rebuild replaces the chip
    else
        close();
    repaint();
}

void AddTagEditor::textEditorTextChanged (juce::TextEditor&)
{
    const auto text = editor.getText();
    const auto lower = text.toLowerCase();
    if (lower != text)
    {
        const auto caret = editor.getCaretPosition();
        // Set without a change message, which would call this method again. The caret is then put
        // back so that typing in the middle of the text carries on there.
        editor.setText (lower, false);
        editor.setCaretPosition (caret);
    }
    if (listener != nullptr)
        listener->tagEditorResized();
}

void AddTagEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (editor.getText().isNotEmpty())
        commit();
}

void AddTagEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    close();
}

void AddTagEditor::textEditorFocusLost (juce::TextEditor&)
{
    // A press on the chip itself takes the focus first; its release decides.
    if (isMouseButtonDown (true))
        return;
    close();
}

void AddTagEditor::open()
{
    isOpen = true;
    addAndMakeVisible (editor);
    editor.grabKeyboardFocus();
    if (listener != nullptr)
        listener->tagEditorResized();
}

void AddTagEditor::close()
{
    if (! isOpen)
        return;
    // Cleared before the field is emptied and removed: the text change then asks for a layout at
    // the closed width, and a focus loss caused by the removal stops at the check above.
    isOpen = false;
    editor.setText ({}, true);
    removeChildComponent (&editor);
    if (listener != nullptr)
        listener->tagEditorResized();
    repaint();
}

void AddTagEditor::commit()
{
    // Text made of spaces alone passes the callers' checks but is empty here, so nothing is sent.
    const auto tag = normaliseTag (editor.getText());
    if (! tag.empty() && listener != nullptr)
        listener->tagEntered (tag);
}
