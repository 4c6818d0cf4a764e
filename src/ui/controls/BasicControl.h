#pragma once

#include "ui/controls/ControlGesture.h"
#include "ui/controls/ParamComponent.h"
#include "ui/controls/ScrollHandler.h"
#include "ui/shell/VelaTextEditor.h"

#include <memory>

/** The text from its start up to and including its last character among "0123456789.,"
    (a value text without its unit); empty when it holds none of them. */
juce::String getNumericPart (const juce::String& text);

/** A value control bound to one parameter by pointer. Polls it at 60 Hz while visible; edits by
    drag (through a replaceable strategy), wheel, double-click reset and restore, and typed text.
    Learn clicks are left to the main window's MIDI learn. Draws nothing itself. */
class BasicControl : public ParamComponent,
                     public juce::TextEditor::Listener,
                     public juce::TooltipClient
{
public:
    explicit BasicControl (VelaParam* parameter);
    ~BasicControl() override;

    /** Normalised value (0..1) for a typed text; the parameter's own parser. */
    virtual float valueFromText (const juce::String& text);
    juce::String getTooltip() override;
    /** The text shown and put into the typing field. */
    virtual juce::String getValueText();
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    /** Rebuilds what the control draws from the cached values (after a change). */
    virtual void updatePaths() {}

    bool update (bool force) override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void resized() override;

    /** Replaces the drag strategy, passing the old one's sensitivity on; a gesture the old one holds open is ended. */
    void setGesture (std::unique_ptr<ControlGesture> newGesture);

    /** Whether the typing field is open. */
    bool isTyping() const noexcept { return editor.getParentComponent() == this; }

    /** Clamps a typed real value and writes it (one gesture, or part of an open drag). */
    void applyTypedValue (const juce::String& text);
    /** The same for another parameter the control edits, through that parameter's own parser. */
    void applyTypedValue (VelaParam& target, const juce::String& text);

    VelaParam* const param;
    float cachedValue = 0.0f;
    float cachedNormalisedValue = 0.0f;
    float defaultValue = 0.0f;
    float rememberedValue = 0.0f;
    bool useCustomValueTextArea = false;
    juce::Rectangle<int> customValueTextArea;
    VelaTextEditor editor;
    int hoverState = -1; // -1 outside, 0 over the control, 1 over the value text
    juce::String valueText;
    std::unique_ptr<ControlGesture> gesture;
    juce::Rectangle<int> gestureArea;
    ScrollHandler scrollHandler;
    juce::int64 lastWheelEventTime = 0;

    /** Characters the typing field accepts (at most 64 of them). */
    static const char* const typingCharacters;

protected:
    juce::Rectangle<int> valueTextArea() const;
    /** Presses strategy g over area on target (the bound parameter when null); a press that begins a
        change gesture records it for the release. */
    void pressGesture (ControlGesture& g, const juce::MouseEvent& e, juce::Rectangle<int> area, VelaParam* target = nullptr);
    /** One wheel event (the first of a repeated timestamp only) moved by steps, clamped, written to
        target (the bound parameter when null), in the opposite direction when inverted. */
    void applyWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, const ScrollHandler& steps,
                     VelaParam* target = nullptr, bool inverted = false);
    /** Forwards a drag on target (the bound parameter when null) to g while a press's gesture is open. */
    void dragGesture (ControlGesture& g, const juce::MouseEvent& e, bool inverted, VelaParam* target = nullptr);
    /** Double-click reset of p: its default, or back to the value remembered before the last reset. */
    void toggleDefault (VelaParam& p, float& remembered);
    /** Opens the typing field (or another field of this control) with text, all selected. */
    void openEditor (const juce::String& text, juce::TextEditor* field = nullptr);
    void closeEditor();

    JUCE_DECLARE_NON_COPYABLE (BasicControl)
};
