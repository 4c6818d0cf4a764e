#pragma once

#include "core/SharedString.h"
#include "ui/controls/ModulatorButtons.h"
#include "ui/controls/ModulatorKnobs.h"
#include "ui/modulation/MetaKnobKnob.h"
#include "ui/modulation/ModulationButton.h"
#include "ui/modulation/ModulatorUI.h"

#include <array>

/** The meta knob's polarity: "Positive", "Negative", "Bipolar", each with its wave icon, side by side;
    a press selects the one under the pointer. */
class MetaKnobPolaritySelector : public BasicControl
{
public:
    MetaKnobPolaritySelector (VelaParam* polarity, ModulationSlotColours& colours, int slotIndex);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The three icons in their 16 x 12 box, as filled outlines (index = polarity). */
    static std::array<juce::Path, 3> buildIcons();

    /** The shown polarity (0..2), or -1 for a value that names none. */
    int shownChoice() const noexcept;

    int slotIndex;
    ModulationSlotColours& colours;
    juce::StringArray choiceNames { "Positive", "Negative", "Bipolar" };
    std::array<juce::Rectangle<float>, 3> cells;
    juce::Colour idleColour, dimColour, hoverColour;
    std::array<juce::Path, 3> icons;
    int hoveredCell = -1;

protected:
    /** The three colours from the slot's colour lists. */
    void makeColours();
};

/** The form on the panel: only the current polarity's icon (and optionally its name); each click
    steps to the next polarity. */
class MetaKnobPolaritySelectorCompact : public MetaKnobPolaritySelector
{
public:
    using MetaKnobPolaritySelector::MetaKnobPolaritySelector;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

    bool showLabel = false;
    juce::Rectangle<float> labelArea;
};

/** The meta knob's name; a double-click opens a field to rename it. Polls the name at 30 Hz, so a name
    changed by a preset or a slot copy shows at once. */
class MetaKnobLabel : public TimerComponent, public juce::TextEditor::Listener, public juce::TooltipClient
{
public:
    MetaKnobLabel (SharedString* knobName, ModulationSlotColours& colours, int slotIndex);
    ~MetaKnobLabel() override;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    juce::String getTooltip() override { return "Double click to change name"; }

    bool isEditing() const noexcept { return editor.getParentComponent() == this; }

    /** A typed name made fit to keep: only the allowed characters, trimmed, at most 32 long (empty: refused). */
    static juce::String cleanName (const juce::String& typed);

    SharedString* knobName;
    juce::String shownName;
    VelaTextEditor editor;
    int slotIndex;
    juce::Colour textColour;
    ModulationSlotColours& colours;

private:
    void closeEditor();
};

namespace Modulator
{
/** The meta knob panel: dial, name, polarity, quantize with step arrows, glide, and the button with
    which the slots modulate this knob. */
class MetaKnobUI : public UI
{
public:
    MetaKnobUI (VelaParam* metaKnob, VelaParam* polarity, SharedString* knobName, VelaParam* quantize, VelaParam* glide,
                const double* liveValue, VelaParam** crossModAmounts, VelaParam** powerParams, float** liveOutputs,
                std::vector<juce::String>& slotNames, const bool* knobRotation, ModulationSlotColours& colours,
                int slotIndex);

    void resized() override;

    MetaKnobKnob dial;
    MetaKnobPolaritySelectorCompact polaritySelector;
    MetaKnobLabel nameLabel;
    ModTextSlider quantizeSlider;
    ModArrowButtons quantizeArrows;
    ModTextSlider glideSlider;
    ModulationButton crossModButton;

protected:
    void layOutExpanded();
    void layOutCompact();
    /** Places the cross-modulation button; its popup then opens 232 above the panel's top edge. */
    void placeCrossModButton (juce::Rectangle<int> bounds);
};

class MetaKnobUIExpanded : public MetaKnobUI
{
public:
    using MetaKnobUI::MetaKnobUI;
    void resized() override;
};

class MetaKnobUICompact : public MetaKnobUI
{
public:
    using MetaKnobUI::MetaKnobUI;
    void resized() override;
};
} // namespace Modulator
