#pragma once

#include "core/MidiCCManager.h"
#include "ui/controls/ParamComponent.h"
#include "ui/shell/VelaTextEditor.h"

#include <atomic>

class VelaParam;

/** Binds one parameter to a MIDI controller in the processor's learn table. The upper half is a
    button whose caption says what a click does (" Learn", "  Rec" to cancel, "Unmap"); the lower half
    is a field showing the binding ("- -", "· · ·" while learning, "CC n") that takes a typed number.
    Table changes from any thread reach the display through an async update; a slow poll of the
    table catches a notification the audio thread had to drop. */
class LearnMidiCCButton : public TimerComponent,
                          public juce::TooltipClient,
                          public juce::TextEditor::Listener,
                          public MidiCCManager::Listener,
                          public juce::AsyncUpdater
{
public:
    enum State
    {
        unassigned = 0,
        learning = 1,
        assigned = 2
    };

    LearnMidiCCButton (MidiCCManager& manager, VelaParam& param);
    ~LearnMidiCCButton() override;

    /** Re-reads the table and sets the state. */
    virtual void updateFromManager();
    juce::String getTooltip() override { return "Learn Midi CC"; }
    virtual void updateColours();
    /** Any thread: remembers the learn target and schedules a display update. */
    void midiMappingChanged (int learnTarget) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    void mouseDown (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void timerCallback() override;

    void setLearnState (int state);

    /** The lowest controller bound to the parameter, -1 when none. */
    int findBoundController() const noexcept;

    /** The typed-number rule: 1..118 except 64. */
    static bool isTypeableController (int number) noexcept { return number >= 1 && number <= 118 && number != 64; }

    int learnState = unassigned;
    juce::String actionLabels[3] { " Learn", "  Rec", "Unmap" };
    juce::Colour textColours[3] { juce::Colours::grey, juce::Colours::red, juce::Colours::green };
    juce::Colour hoverColours[3];
    juce::Colour fillColours[3];
    const int parameterIndex;
    int cachedCC = -2;
    std::atomic<int> lastNotifiedTarget { -1 };
    VelaTextEditor editor;
    juce::Rectangle<int> textArea;
    juce::Path learnIcon, recordIcon, unmapIcon, topShape, bottomShape, topOutline, bottomOutline;

protected:
    virtual float cornerRadius() const { return 2.5f; }
    /** Whether the upper outline lights in the hover colour with the icon. */
    virtual bool upperOutlineFollowsHover() const { return false; }
    const juce::Path& iconFor (int state) const;

    MidiCCManager& manager;

private:
    /** Tells every listener of the table, with the current learn target. */
    void tellListeners();
    void applyTable (bool repaintAfter);

    JUCE_DECLARE_NON_COPYABLE (LearnMidiCCButton)
};

/** The learn button coloured from the editor's colour slots: the one the MIDI-learn popup shows. */
class LearnMidiCCButtonV2 : public LearnMidiCCButton
{
public:
    using LearnMidiCCButton::LearnMidiCCButton;

    void updateColours() override;

protected:
    float cornerRadius() const override;
    bool upperOutlineFollowsHover() const override { return true; }
};
