/*
 * Builds the pitch detector panel and arranges it in an expanded and a compact form. The
 * constructor creates the controls for both forms once, several of them bound to the same
 * parameter, and the two resized() functions choose by visibility which ones are in use. The live
 * values go straight to the meter, which does not need the panel to pass them on.
 */
#include "ui/modulation/PitchPanel.h"

#include "ui/modulation/ModulatorConfig.h"

#include <utility>

namespace Modulator
{
namespace
{
/** A choice as text: a double-click steps it, and a drag starts only past a small dead zone. */
void makeStepping (ModTextSlider& text)
{
    text.stepOnClick = true;
    auto g = std::make_unique<CtrlGestVertWithButtonClick>();
    g->threshold = 5.0f;
    text.setGesture (std::move (g));
}
} // namespace

PitchDetectorUI::PitchDetectorUI (int slot, PitchDetector& k)
    : UI (slot), glideKnob (k.glide, k.colours, slot, k.knobRotationFlag, 0), glideText (k.glide, k.colours, slot),
      glideLabel ("Glide"), inputSelector (k.input, k.colours, slot, false),
      meter (k.liveValue, k.liveFrequency, k.liveNote, k.liveCents, k.liveActive, k.colours, slot),
      rangeText (k.range, k.colours, slot), rangeArrows (k.range, k.colours, slot), inputText (k.input, k.colours, slot),
      inputArrows (k.input, k.colours, slot), colours (k.colours)
{
    glideLabel.fontHeight = 14.0f;
    makeStepping (rangeText);
    makeStepping (inputText);
    rangeArrows.horizontal = inputArrows.horizontal = false;
    for (auto* c : std::initializer_list<juce::Component*> { &glideKnob, &glideText, &glideLabel, &inputSelector, &meter,
                                                             &rangeText, &rangeArrows, &inputText, &inputArrows })
        addAndMakeVisible (c);
}

void PitchDetectorUI::resized()
{
    const int h = getHeight();
    inputText.setVisible (false);
    inputArrows.setVisible (false);
    inputSelector.setBounds (4, 6, 38, 125);
    const auto m = juce::Rectangle<int> (69, inputSelector.getY() + 1, 160, 120);
    meter.setBounds (m);
    // The meter ends at y 127 and the range text starts 23 pixels higher, at 104, so the two
    // overlap. The text stays on top because the constructor adds it after the meter.
    rangeText.setBounds (m.getCentreX() - 20, m.getBottom() - 23, 40, 26);
    rangeArrows.setBounds (rangeText.getRight(), rangeText.getY(), 16, rangeText.getHeight());
    glideKnob.setBounds (m.getCentreX() - 16, h - 32, 33, 33);
    glideText.hideLabel = true;
    glideText.setBounds (glideKnob.getRight(), glideKnob.getY() + 1, 40, glideKnob.getHeight());
    glideLabel.colourSlots.setSlotColour (8, 1, colours.setFor (slotIndex).secondary[0]);
    glideLabel.setBounds (glideKnob.getX() - 43, glideKnob.getY(), 50, glideKnob.getHeight());
}

void PitchDetectorUICompact::resized()
{
    const int w = getWidth(), h = getHeight();
    // Without a width nothing is hidden or switched yet; that waits for real bounds.
    if (w <= 0)
        return;
    inputSelector.setVisible (false);
    glideLabel.setVisible (false);
    glideKnob.setVisible (false);
    // setBounds() calls resized() only when the size changes, so the first switch to the small
    // form lays the meter out explicitly. Later layouts find largeForm already false and skip
    // this.
    if (std::exchange (meter.largeForm, false))
        meter.resized();
    meter.setBounds (4, 7, w - 8, 64);
    const int x = (w - 40) / 2;
    inputText.setBounds (x, 70, 40, 26);
    inputArrows.setBounds (x + 40, 70, 16, 26);
    rangeText.setBounds (x, 104, 40, 26);
    rangeArrows.setBounds (x + 40, 104, 16, 26);
    glideText.hideLabel = false;
    glideText.setBounds (x, h - 26, 40, 26);
}
} // namespace Modulator
