#pragma once

#include "core/Microtuning.h"
#include "core/NoteNumberToName.h"
#include "core/TypedBroadcaster.h"
#include "ui/controls/Labels.h"
#include "ui/controls/NonParamTextSlider.h"

class PresetFileDialogs;

/** The root note as a note name ("C-1" .. "G9"); typed names that match none give 0. */
class RootNoteSlider : public NonParamTextSliderWithArrows
{
public:
    RootNoteSlider();

    juce::String valueToText() override;
    float textToValue (const juce::String& text) override;

    NoteNumberToName names;
};

/** The root frequency in Hz with two decimals. */
class RootFreqSlider : public NonParamTextSliderWithArrows
{
public:
    RootFreqSlider();

    juce::String valueToText() override;
    float textToValue (const juce::String& text) override;
};

/** "Browse" while the tuning is chromatic, "Reset" once a scale is loaded. */
class MicroTuningLoadButton : public juce::Button
{
public:
    MicroTuningLoadButton();

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    ColorSlotTable colourSlots { this };
    juce::Colour backgroundColour;
    juce::Colour textColours[2]; // plain, hovered
    juce::Path backgroundPath;
};

/** The tuning section of the settings screen: root note and frequency, and the Scala scale, loaded
    through the chooser, dropped on the panel, or reset to chromatic. A file the tuning refuses
    leaves it as it was and says so in the panel. */
class MicrotuningUi : public juce::Component,
                      public juce::FileDragAndDropTarget,
                      public NonParamTextSlider::Listener
{
public:
    /** dialogs may be null (no chooser; drops still load). */
    MicrotuningUi (Microtuning& tuning, PresetFileDialogs* dialogs);
    ~MicrotuningUi() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void nonParamTextSliderValueChanged (NonParamTextSlider* slider) override;

    /** Sliders, labels and caption from the tuning; no slider listener is told. */
    void updateFromTuning();
    void updateScaleLabels();
    /** Reset when a scale is loaded, otherwise ask for a file. */
    void loadOrReset();
    void loadFile();
    /** Loads a Scala file around the root note slider's note; a refused file is reported in the panel. */
    bool loadScala (const juce::File& file);

    static constexpr const char* hintText = "Drag and Drop a .scl here";

    Microtuning& tuning;
    PresetFileDialogs* const dialogs;
    MicroTuningLoadButton loadButton;
    bool draggingOver = false;
    juce::ColourGradient glow;
    DefaultSizeLabel rootNoteLabel { "ROOT NOTE" }, rootFrequencyLabel { "ROOT FREQUENCY" }, scalaLabel { "SCALA" };
    DefaultSizeLabel scaleLabel { {} };
    BasicLabel descriptionLabel { {} };
    DefaultSizeLabel hintLabel { hintText };
    RootNoteSlider rootNoteSlider;
    RootFreqSlider rootFreqSlider;
    juce::Path separatorPath;
    ColorSlotTable colourSlots { this };
    /** Set while the last file asked for was refused; cleared by the next tuning change. */
    bool showingFailure = false;

private:
    TypedListener<void> tuningListener;
    juce::WeakReference<MicrotuningUi>::Master masterReference;
    friend class juce::WeakReference<MicrotuningUi>;
};
