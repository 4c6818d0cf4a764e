#include "PanelTextSliders.h"

namespace
{
/** The panel's read-outs: value text 13 high, centred in the whole slider, in the caption colour. */
void layOutFullHeight (CoarseTextSlider& s)
{
    s.fontHeight = 13.0f;
    s.editor.applyFontToAllText (juce::Font (13.0f));
    s.editor.setFont (juce::Font (13.0f));
    s.editor.setBounds (s.getLocalBounds());
    s.textColours[0] = s.colourSlots.get (22, 1);
}
} // namespace

void MorrowgladeCoarseTextSlider::resized()
{
    colourSlots.refreshAll();
    CoarseTextSlider::resized();
    layOutFullHeight (*this);
}

void MorrowgladeFineTextSlider::resized()
{
    colourSlots.refreshAll();
    FineTextSlider::resized();
    layOutFullHeight (*this);
}
