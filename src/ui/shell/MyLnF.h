#pragma once

#include "ui/shell/VelaLnF.h"

/** The product's look-and-feel, one per process: editors hold it through
    juce::SharedResourcePointer<MyLnF> (created by the first, deleted with the last). */
class MyLnF : public VelaLnF
{
public:
    MyLnF();

    float getCornerSize() const override { return 5.0f; }
    std::shared_ptr<void> getEmptyResource() const override { return {}; }
    /** The product accent; the colours the base scheme derived at construction keep the base accent. */
    juce::Colour getAccentColour() const override;

    /** The product palette; its colours are in this look-and-feel's table. */
    const MorrowgladeColorPalette& getColourPalette() const noexcept { return colourPalette; }

private:
    MorrowgladeColorPalette colourPalette { *this };
};
