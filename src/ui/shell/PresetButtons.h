#pragma once

#include "ui/controls/ClickModifiers.h"

#include "core/TypedBroadcaster.h"
#include "params/VelaParam.h"
#include "presets/VelaPresetManager.h"
#include "ui/controls/ParameterButtons.h"
#include "ui/shell/ColourSlots.h"
#include "ui/shell/VelaTextEditor.h"

/** A padlock beside a knob: a click locks or unlocks its parameter against preset loads. It follows
    the parameter's lock flag however it changes, redrawing on the message thread. */
class PresetLockButton : public juce::Component,
                         public juce::TooltipClient,
                         public VelaParam::LockListener,
                         public juce::AsyncUpdater
{
public:
    explicit PresetLockButton (VelaParam& paramToGuard);
    ~PresetLockButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    juce::String getTooltip() override;
    /** Any thread, with the parameter's lock held: only posts the redraw. */
    void lockChanged() override;
    virtual void updatePaths();
    void handleAsyncUpdate() override;

    ColorSlotTable colourSlots { this };
    VelaParam& param;
    bool locked = false;
    juce::Path unlockedPath, lockedPath;
    juce::Colour unlockedColour, lockedColour;
};

/** The INIT sheet icon; its owner loads the initial preset on a click. */
class PresetInitButton : public MonocolorIconButton
{
public:
    PresetInitButton();

    void resized() override;
};

/** The current preset's name beside a list icon. A click is an ordinary button click (its owner shows
    or hides the browser); a right or control press opens an empty field that saves the current state
    under the typed name on Return. */
class PresetBrowseAndEditButton : public juce::Button, public juce::TextEditor::Listener
{
public:
    explicit PresetBrowseAndEditButton (VelaPresetManager& presetManager);
    ~PresetBrowseAndEditButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    virtual void buildIconPath (juce::Rectangle<float> area);

    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { closeField(); }
    void textEditorFocusLost (juce::TextEditor&) override { closeField(); }

    void setPresetName (const juce::String& name);

    VelaPresetManager* manager;
    ColorSlotTable colourSlots { this };
    juce::String presetName;
    juce::Rectangle<float> textArea, iconArea;
    juce::Colour colours[3];
    VelaTextEditor editor;
    juce::Path bulletPath, linePath;
    TypedListener<void> currentPresetListener;

private:
    static bool opensField (const juce::MouseEvent& e) { return clicks::isLearnClick (e); }
    /** Whether the name field is over the text (a child while a name is typed). */
    bool fieldOpen() const { return editor.getParentComponent() == this; }
    void layOut();
    void closeField();
    juce::Font nameFont() const;
};

/** The bottom bar's preset-name button. */
class MorrowgladePresetBrowseButton : public PresetBrowseAndEditButton
{
public:
    using PresetBrowseAndEditButton::PresetBrowseAndEditButton;
    ~MorrowgladePresetBrowseButton() override = default;
};
