/*
 * Builds the meta knob panel and its smaller parts: a polarity selector with three cells, a
 * compact form that shows one icon, and a name label with an editor in place. The selectors draw
 * the choice held in cachedValue and write a new one to the parameter as a gesture. The label
 * keeps shownName as its own copy of the shared name, refreshed by a timer and by Return.
 * MetaKnobUI owns the controls and arranges them in one of two layouts.
 */
#include "ui/modulation/MetaKnobUI.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

using controlDrawing::polyline;

//==============================================================================
MetaKnobPolaritySelector::MetaKnobPolaritySelector (VelaParam* polarity, ModulationSlotColours& c, int slot)
    : BasicControl (polarity), slotIndex (slot), colours (c), icons (buildIcons())
{
}

std::array<juce::Path, 3> MetaKnobPolaritySelector::buildIcons()
{
    // The wave peaks at x = 4 and dips at x = 12, which leaves the upper right free for the plus
    // and the lower left for the minus.
    const auto wave = polyline ({ { 0, 6 }, { 4, 0 }, { 12, 12 }, { 16, 6 } }).createPathWithRoundedCorners (1.0f);
    const auto plus = [] {
        auto p = polyline ({ { 10.5f, 2 }, { 13.5f, 2 } });
        p.addPath (polyline ({ { 12, 0.5f }, { 12, 3.5f } }));
        return p;
    }();
    const auto minus = polyline ({ { 2.5f, 10 }, { 5.5f, 10 } });

    // The zero line tells the icons apart: below the wave for 0, above it for 1 and through its
    // middle for 2.
    std::array<juce::Path, 3> lines { wave, wave, wave };
    lines[0].addPath (polyline ({ { 0, 12 }, { 16, 12 } }));
    lines[0].addPath (plus);
    lines[1].addPath (polyline ({ { 0, 0 }, { 16, 0 } }));
    lines[1].addPath (minus);
    lines[2].addPath (polyline ({ { 0, 6 }, { 16, 6 } }));
    lines[2].addPath (plus);
    lines[2].addPath (minus);

    std::array<juce::Path, 3> result;
    // Turn the strokes into outlines once here, so that paint() needs no more than fillPath().
    for (size_t i = 0; i < 3; ++i)
        result[i] = controlDrawing::strokedOutline (lines[i], 1.0f);
    return result;
}

int MetaKnobPolaritySelector::shownChoice() const noexcept
{
    // An index from the parameter: anything outside the three choices draws nothing.
    const float n = std::floor (cachedValue + 0.5f);
    // The range is tested on the float, before the cast: 1.6 gives 2, 2.5 rounds to 3 and gives
    // -1, and NaN fails both tests and gives -1 as well.
    return n >= 0.0f && n <= 2.0f ? (int) n : -1;
}

void MetaKnobPolaritySelector::makeColours()
{
    const auto& set = colours.setFor (slotIndex);
    idleColour = controlDrawing::blend (set.primary[0], set.secondary[0]);
    dimColour = controlDrawing::faint (idleColour);
    hoverColour = controlDrawing::blend (set.primary[1], set.secondary[1]);
}

void MetaKnobPolaritySelector::resized()
{
    BasicControl::resized();
    makeColours();
    // Start from fresh icons: the translation below changes the paths in place, so a second resize
    // would otherwise add its offset to the first.
    icons = buildIcons();
    const float w = (float) getWidth() / 3.0f, h = (float) getHeight();
    for (size_t i = 0; i < 3; ++i)
    {
        cells[i] = { w * (float) i, 0.0f, w, h };
        // Half the 16 x 12 icon box is taken off, which centres the icon in its cell.
        icons[i].applyTransform (juce::AffineTransform::translation (cells[i].getCentreX() - 8.0f, (h - 12.0f) * 0.5f));
    }
}

void MetaKnobPolaritySelector::paint (juce::Graphics& g)
{
    const int shown = shownChoice();
    for (int i = 0; i < 3; ++i)
    {
        // Hover wins over selection, so the chosen icon also lights up under the pointer.
        g.setColour (i == hoveredCell ? hoverColour : i == shown ? idleColour : dimColour);
        g.fillPath (icons[(size_t) i]);
    }
}

void MetaKnobPolaritySelector::mouseMove (const juce::MouseEvent& e)
{
    // Cleared first, so a pointer outside the cells leaves no cell hovered and a press there
    // selects nothing.
    hoveredCell = -1;
    for (int i = 0; i < 3; ++i)
        if (cells[(size_t) i].contains (e.position))
            hoveredCell = i;
    repaint();
}

void MetaKnobPolaritySelector::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void MetaKnobPolaritySelector::mouseExit (const juce::MouseEvent&)
{
    hoveredCell = -1;
    repaint();
}

void MetaKnobPolaritySelector::mouseDown (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    // Find the cell again from the press itself, since hoveredCell may be stale if no move came
    // before it.
    mouseMove (e);
    if (hoveredCell >= 0)
        param->setRealValueWithGesture ((float) hoveredCell);
}

//==============================================================================
void MetaKnobPolaritySelectorCompact::resized()
{
    BasicControl::resized();
    makeColours();
    // Rebuilt for the same reason as in the base class. All three icons get the same place,
    // because paint() draws just one of them.
    icons = buildIcons();
    const float w = (float) getWidth(), h = (float) getHeight();
    const float x0 = showLabel ? 4.0f : (w - 16.0f) * 0.5f;
    for (auto& icon : icons)
        icon.applyTransform (juce::AffineTransform::translation (x0, (h - 16.0f) * 0.5f));
    labelArea = { 28.0f, (h - 16.0f) * 0.5f - 2.0f, w - 12.0f, 16.0f };
}

void MetaKnobPolaritySelectorCompact::paint (juce::Graphics& g)
{
    const int n = shownChoice();
    // This also guards the two index uses below, as -1 is no valid index into icons or
    // choiceNames.
    if (n < 0)
        return;
    // The hover state comes from JUCE here: the mouse handlers that would set hoveredCell are
    // overridden as empty.
    g.setColour (isMouseOverOrDragging() ? hoverColour : idleColour);
    g.fillPath (icons[(size_t) n]);
    if (showLabel)
    {
        g.setFont (controlDrawing::secondaryFontHeight (*this));
        textfit::drawLine (g, choiceNames[n], labelArea, juce::Justification::centredLeft, true);
    }
}

// Acts on release. The empty mouseDown() keeps the base class from selecting a cell on the press.
void MetaKnobPolaritySelectorCompact::mouseUp (const juce::MouseEvent& e)
{
    if (! clicks::isLearnClick (e))
        param->setRealValueWithGesture (ModTextSlider::stepUpWrapped (*param));
}

//==============================================================================
MetaKnobLabel::MetaKnobLabel (SharedString* name, ModulationSlotColours& c, int slot)
    : TimerComponent (30), knobName (name), slotIndex (slot), colours (c)
{
    jassert (knobName != nullptr);
    shownName = knobName->get();
    editor.setJustification (juce::Justification::centred);
    editor.setFont (juce::Font (13.0f));
    editor.addListener (this);
}

// Detached before the members are destroyed, so that the editor cannot call back into a
// half-destroyed label.
MetaKnobLabel::~MetaKnobLabel() { editor.removeListener (this); }

// Filters first, then trims, then cuts: "  Lead#1 " becomes "Lead1". Text made up of spaces or
// characters outside the list ends up empty, which the Return handler refuses.
juce::String MetaKnobLabel::cleanName (const juce::String& typed)
{
    static const juce::String allowed (" ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/,-01234567890.!?*()");
    return typed.retainCharacters (allowed).trim().substring (0, 32);
}

void MetaKnobLabel::timerCallback()
{
    // A preset load or a state restore may replace the name on another thread: read a copy.
    if (auto name = knobName->get(); name != shownName)
    {
        shownName = std::move (name);
        repaint();
    }
}

void MetaKnobLabel::paint (juce::Graphics& g)
{
    // The editor covers the whole label, so the name is not drawn behind it.
    if (isEditing())
        return;
    g.setColour (textColour);
    g.setFont (controlDrawing::defaultFontHeight (*this));
    textfit::drawLine (g, shownName, getLocalBounds(), juce::Justification::centred, true);
}

void MetaKnobLabel::resized()
{
    if (getHeight() < 2)
        return;
    const auto& set = colours.setFor (slotIndex);
    textColour = controlDrawing::blend (set.primary[0], set.secondary[0]);
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::highlightColourId, textColour);
    editor.setColour (juce::CaretComponent::caretColourId, textColour);
    editor.setBounds (getLocalBounds());
}

void MetaKnobLabel::mouseDoubleClick (const juce::MouseEvent&)
{
    // Becoming a child of the label is what makes isEditing() true. It also has to come before the
    // focus call, as a component that is not showing cannot take the keyboard focus.
    addAndMakeVisible (editor);
    // Read from the shared name, since shownName can lag behind it by one timer tick.
    editor.setText (knobName->get(), true);
    editor.grabKeyboardFocus();
    editor.selectAll();
    repaint();
}

void MetaKnobLabel::closeEditor()
{
    // Taking the editor out ends the editing state. A loss of focus caused by this may call
    // closeEditor() again; removing a component that is no longer a child does nothing.
    removeChildComponent (&editor);
    repaint();
}

void MetaKnobLabel::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // Written on the message thread straight into the slot's name; presets and state read it from there.
    if (const auto name = cleanName (editor.getText()); name.isNotEmpty())
    {
        knobName->set (name);
        // Updated here too, so the label shows the new name without waiting for the timer, which
        // then finds no difference.
        shownName = name;
    }
    // Closes after a refused name as well; the old name then stays.
    closeEditor();
}

void MetaKnobLabel::textEditorEscapeKeyPressed (juce::TextEditor&) { closeEditor(); }

// Clicking elsewhere drops the typed text, as Escape does; Return is the one way to store it.
void MetaKnobLabel::textEditorFocusLost (juce::TextEditor&) { closeEditor(); }

//==============================================================================
namespace Modulator
{
MetaKnobUI::MetaKnobUI (VelaParam* metaKnob, VelaParam* polarity, SharedString* knobName, VelaParam* quantize,
                        VelaParam* glide, const double* liveValue, VelaParam** crossModAmounts, VelaParam** powerParams,
                        float** liveOutputs, std::vector<juce::String>& slotNames, const bool* knobRotation,
                        ModulationSlotColours& colours, int slot)
    : UI (slot), dial (metaKnob, knobRotation, polarity, liveValue, colours, slot), polaritySelector (polarity, colours, slot),
      nameLabel (knobName, colours, slot), quantizeSlider (quantize, colours, slot), quantizeArrows (quantize, colours, slot),
      glideSlider (glide, colours, slot),
      crossModButton ("META" + juce::String (slot + 1), crossModAmounts, (int) slotNames.size(), powerParams, colours,
                      slotNames, -1, liveOutputs)
{
    quantizeSlider.stepOnClick = true;
    quantizeSlider.setGesture (std::make_unique<CtrlGestVertWithButtonClick>()); // threshold 5
    quantizeArrows.horizontal = false;

    // The order sets the stacking: the dial comes first because its square reaches under the name
    // label, which must stay on top to receive the double-click.
    for (auto* c : std::initializer_list<juce::Component*> { &dial, &nameLabel, &polaritySelector, &quantizeSlider,
                                                             &glideSlider, &crossModButton, &quantizeArrows })
        addAndMakeVisible (c);
}

void MetaKnobUI::placeCrossModButton (juce::Rectangle<int> b)
{
    crossModButton.setBounds (b);
    // The offset counts from the button's bottom edge, so that edge is subtracted to reach a fixed
    // height: a bottom of 137 gives -369, one of 99 gives -331, and both end at -232.
    crossModButton.popupOffset = { 0, -232 - b.getBottom() };
}

void MetaKnobUI::layOutExpanded()
{
    // The slider and its 16-wide arrows together fill a third of the width. At w = 300, s is 84
    // and p is 63: quantize takes 16 to 100, the arrows 100 to 116, polarity 118 to 181 and glide
    // 200 to 284.
    const int w = getWidth(), h = getHeight(), s = w / 3 - 16, p = (3 * s) / 4;
    // Gap and stroke are set before the bounds, because setting the bounds makes the dial build
    // its paths from them.
    dial.gapDegrees = 6.0f;
    dial.strokeWidth = 2.0f;
    dial.setBounds (w / 2 - 62, -4, 124, 124);
    nameLabel.setBounds (0, 104, w, 12);
    polaritySelector.setBounds ((w - p) / 2, h - 31, p, 26);
    quantizeSlider.setBounds (16, h - 31, s, 26);
    quantizeArrows.setBounds (16 + s, h - 31, 16, 26);
    glideSlider.setBounds (w - w / 3, h - 31, s, 26);
    placeCrossModButton ({ 112, 113, 32, 24 });
}

void MetaKnobUI::layOutCompact()
{
    const int w = getWidth(), h = getHeight();
    // A wider angle on the smaller dial keeps the gap about as long as in the expanded layout,
    // roughly 5 pixels along the track.
    dial.gapDegrees = 10.0f;
    dial.strokeWidth = 1.5f;
    dial.setBounds (w / 2 - 36, 1, 73, 73);
    nameLabel.setBounds (0, 69, w, 14);
    polaritySelector.setBounds (0, 104, w, 28);
    quantizeSlider.setBounds (19, h - 26, w - 38, 26);
    quantizeArrows.setBounds (w - 19, h - 26, 16, 26);
    // Empty bounds take the glide slider out of this layout, though it remains a visible child.
    glideSlider.setBounds ({});
    placeCrossModButton ({ w / 2 - 16, 83, 32, 16 });
}

void MetaKnobUI::resized() { layOutExpanded(); }
void MetaKnobUIExpanded::resized() { layOutExpanded(); }
void MetaKnobUICompact::resized() { layOutCompact(); }
} // namespace Modulator
