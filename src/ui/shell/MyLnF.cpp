/*
 * Fills the look-and-feel's colours in order, the inherited palette, the product palette, then the
 * modulation colours, and supplies the product accent.
 */
#include "ui/shell/MyLnF.h"

#include "ui/shell/PaletteColours.h"

MyLnF::MyLnF()
{
    palette.apply();
    colourPalette.apply();
    loadIconPaths(); // indices 10 to 19 repeat 0 to 9; users read 0 to 9
    applyModulationColours (*this, colourPalette);
    setColour (ColourIds::modulationBase, juce::Colour (Palette::Shipped::modulationBase));
}

juce::Colour MyLnF::getAccentColour() const { return juce::Colour (Palette::LnF::productAccent); }
