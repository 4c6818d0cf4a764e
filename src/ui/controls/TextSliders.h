#pragma once

#include "ui/controls/BasicControl.h"
#include "ui/controls/Labels.h"

/** A parameter as text: its label in the upper half, its value in the lower half. Drags over a
    200 px tall area whatever its height; wheel and typed entry as every value control. */
class TextSlider : public BasicControl
{
public:
    explicit TextSlider (VelaParam* parameter);

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Colour textColour { juce::Colours::white };
    juce::Rectangle<int> labelArea;
};

/** Whole units of a pitch-like parameter whose normalised 0.5 means zero (semitones, or note
    names after a learn click). A drag counts steps of two pixels from the press, the wheel steps
    by one, typing a number sets the shown integer. */
class CoarseTextSlider : public ParamComponent,
                         public juce::TextEditor::Listener
{
public:
    /** unitsPerStep: shown units per unit of the parameter's real value. */
    CoarseTextSlider (VelaParam* parameter, float unitsPerStep);
    ~CoarseTextSlider() override;

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    /** value moved by delta shown units, clamped to the parameter's range. */
    virtual float stepValue (float value, float delta);

    bool update (bool force) override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool isTyping() const noexcept { return editor.getParentComponent() == this; }

    VelaParam* const param;
    int cachedStep = 0;
    juce::String valueText;
    float dragStartValue = 0.0f;
    juce::Colour textColours[2];
    float fontHeight = 10.0f;
    VelaTextEditor editor;
    SecondarySizeLabel unitLabel { "Semi" };
    const float unitsPerStep;
    const juce::String noteNames[12] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    bool showNoteNames = false;
    juce::String valueSuffix;
    bool noteNamesAllowed = true;

protected:
    /** The text for cachedStep in the current mode. */
    juce::String shownText() const;
    /** The shown integer for a unit count, 0 for anything not finite. */
    static int toStep (float units) noexcept;
    void closeEditor();
};

/** The remainder of the pitch in hundredths of a semitone (-50..49), on a grid of 1 / unitsPerStep. */
class FineTextSlider : public CoarseTextSlider
{
public:
    FineTextSlider (VelaParam* parameter, float unitsPerStep);

    bool update (bool force) override;
    float stepValue (float value, float delta) override;
    void mouseDown (const juce::MouseEvent&) override;

    float cachedSemitones = 0.0f;
};
