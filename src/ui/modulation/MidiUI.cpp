/*
 * Builds the MIDI / CV source and glide controls once in the base class and lays them out in two
 * sizes. The constructor creates the full set of children for either size; each derived resized()
 * places the ones it uses and collapses or hides the rest. The expanded layout also recolours its
 * buttons, labels and dividers from the slot's colours whenever it runs.
 */
#include "ui/modulation/MidiUI.h"

namespace Modulator
{
// The knob and slider take c because the colours member is declared after them and is not bound
// yet when they are constructed.
MidiUI_V2::MidiUI_V2 (VelaParam* source, VelaParam* glide, const bool* knobRotation, ModulationSlotColours& c, int slot)
    : UI (slot), note (source, "Note", 0), velocity (source, "Velocity", 1), pitchWheel (source, "Pitch Wheel", 2),
      modWheel (source, "Mod Wheel", 3), afterTouch (source, "After Touch", 4), cvInL (source, "CV In L", 7),
      cvInR (source, "CV In R", 8), sidechainL (source, "Sidechain CV L", 5), sidechainR (source, "Sidechain CV R", 6),
      glideKnob (glide, c, slot, knobRotation, 0), glideSlider (glide, c, slot), glideLabel ("Glide"), cvLabel ("CV"),
      midiLabel ("MIDI"), colours (c), compactSelector (source, c, slot, "Source"), sourceArrows (source, c, slot)
{
    glideLabel.fontHeight = 14.0f;
    for (auto* l : { &cvLabel, &midiLabel })
    {
        l->fontHeight = 13.0f;
        l->justification = juce::Justification::centredLeft;
    }
    sourceArrows.horizontal = true;

    for (auto* child : std::initializer_list<juce::Component*> {
             &note, &velocity, &pitchWheel, &modWheel, &afterTouch, &sidechainL, &sidechainR, &cvInL, &cvInR, &glideKnob,
             &glideSlider, &glideLabel, &midiLabel, &cvLabel, &midiDivider, &cvDivider, &compactSelector, &sourceArrows })
        addAndMakeVisible (child);
}

std::array<MidiCVSelectorButton*, 9> MidiUI_V2::sourceButtons() noexcept
{
    // Array positions are not source values: position 5 is cvInL with source value 7, and position
    // 7 is sidechainL with value 5. Use a button's sourceIndex for the source.
    return { &note, &velocity, &pitchWheel, &modWheel, &afterTouch, &cvInL, &cvInR, &sidechainL, &sidechainR };
}

//==============================================================================
void MidiUIExpanded_V2::placeButton (MidiCVSelectorButton& button, juce::Rectangle<int> bounds)
{
    const auto& set = colours.setFor (slotIndex);
    const float h = (float) getHeight();
    // A button at y 50 in a panel 200 high gets 0.25, a quarter of the way from primary to
    // secondary; the test avoids dividing by a zero height.
    const float position = h > 0.0f ? juce::jlimit (0.0f, 1.0f, (float) bounds.getY() / h) : 0.0f;
    button.margin = { 2.0f, 2.0f };
    button.buttonColour = set.primary[0].interpolatedWith (set.secondary[0], position);
    button.setBounds (bounds);
    button.resized(); // the fills follow the colour even when the bounds did not change
    button.repaint();
}

void MidiUIExpanded_V2::resized()
{
    const int w = getWidth(), h = getHeight();
    const auto& set = colours.setFor (slotIndex);
    const auto first = set.primary[0], second = set.secondary[0];

    // Placed first, because the slider, the label and the row heights are measured from the knob.
    glideKnob.setBounds ((w - 30) / 2, h - 30, 30, 30);
    glideSlider.hideLabel = true;
    glideSlider.setBounds (glideKnob.getX() + 30, glideKnob.getY(), 40, 30);
    glideLabel.colourSlots.setSlotColour (8, 1, second);
    glideLabel.setBounds (glideKnob.getX() - 43, glideKnob.getY(), 50, 30);

    // With w 204 and h 180, q is 98, t is 147 and rh is 24: six rows start at 2, 26, 50 and so on,
    // and the last ends at 146, above the knob at 150.
    const int u = juce::jmax (w - 4, 4), q = (u - 4) / 2, t = glideKnob.getY() - 3;
    const int rh = (juce::jmax (t, 2) - 2) / 6, y0 = t >= 0 ? 2 : t + 2;
    auto row = [y0, rh] (int i) { return y0 + i * rh; };
    auto left = [&] (int i) { return juce::Rectangle<int> (4, row (i), q, rh); };
    auto right = [&] (int i) { return juce::Rectangle<int> (u - q, row (i), q, rh); };

    midiLabel.colourSlots.setSlotColour (8, 1, first);
    midiLabel.setBounds (8, row (0), q, rh);
    midiDivider.setStops (first.withAlpha ((juce::uint8) 0x33), first.withAlpha ((juce::uint8) 0));
    // Ends short of the right column, where pitchWheel shares row 0 with the label.
    midiDivider.setBounds (40, midiLabel.getY() + midiLabel.getHeight() / 2, q - 45, 3);

    placeButton (pitchWheel, right (0));
    placeButton (note, left (1));
    placeButton (modWheel, right (1));
    placeButton (velocity, left (2));
    placeButton (afterTouch, right (2));
    placeButton (sidechainL, left (4));
    placeButton (sidechainR, right (4));
    placeButton (cvInL, left (5));
    placeButton (cvInR, right (5));

    cvLabel.colourSlots.setSlotColour (8, 1, first);
    cvLabel.setBounds (midiLabel.getX(), row (3), midiLabel.getWidth(), midiLabel.getHeight());
    cvDivider.setStops (first.withAlpha ((juce::uint8) 0x33), first.withAlpha ((juce::uint8) 0));
    cvDivider.setBounds (40, cvLabel.getY() + cvLabel.getHeight() / 2, 2 * q - 40, 1);

    // The constructor made these visible, so empty bounds are what hides them here.
    compactSelector.setBounds ({});
    sourceArrows.setBounds ({});
}

//==============================================================================
void MidiUICompact_V2::resized()
{
    const int w = getWidth();
    cvLabel.setVisible (false);
    midiLabel.setVisible (false);
    compactSelector.setBounds (8, 5, 82, 79);
    sourceArrows.setBounds (13, 5, 72, 79);
    glideKnob.setBounds ((w - 30) / 2, 108, 30, 30);
    // Half the knob's width less half the slider's keeps both on one centre line.
    glideSlider.setBounds (glideKnob.getX() + 15 - 20, glideKnob.getY() + 30, 40, 26);

    for (auto* b : sourceButtons())
        b->setBounds ({});
    for (auto* c : std::initializer_list<juce::Component*> { &glideLabel, &cvDivider, &midiDivider })
        c->setBounds ({});
}
} // namespace Modulator
