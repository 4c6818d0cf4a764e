#pragma once

#include "ui/shell/ColourSlots.h"

class VelaLnF;

/** Writes the 132 slot colours into its owner look-and-feel's colour table and remembers them.
    Applying: reset, then the three fill hooks in order (empty here; a program palette overrides them). */
class ColorPalette
{
public:
    explicit ColorPalette (VelaLnF& ownerLookAndFeel);
    virtual ~ColorPalette() = default;

    virtual void applyMainColours() {}
    virtual void applyAppColours() {}
    virtual void applyExtraColours() {}

    /** reset and the three hooks. */
    void apply();

    /** Writes the base colour of every slot. */
    void reset();

    /** Writes one slot into the owner's table and into this palette. */
    void setEntryColour (int group, int entry, juce::Colour colour);

    /** The colour this palette last wrote for slot g.e (the slot fallback outside the table). */
    juce::Colour colour (int group, int entry) const noexcept { return table.get (group, entry); }

    /** The base colour a reset writes for slot g.e. */
    static juce::Colour baseColour (int group, int entry) noexcept;

protected:
    VelaLnF& owner;

private:
    ColorSlotTable table { nullptr };

    JUCE_DECLARE_NON_COPYABLE (ColorPalette)
};

/** Copies ten palette colours into the colour ids of the modulation area. */
void applyModulationColours (VelaLnF& lookAndFeel, const ColorPalette& palette);

/** The product's palette: the shipped slot colours, the modulation slot colours and the knob gradients. */
class MorrowgladeColorPalette : public ColorPalette
{
public:
    using ColorPalette::ColorPalette;

    void applyMainColours() override;
    void applyAppColours() override;
    void applyExtraColours() override;

    /** The ten ids of modulation slot s (0..7): five base ids, dark, two translucent, two backgrounds. */
    struct ModSlotIds
    {
        int base[5], dark, translucent[2], firstBackground, secondBackground;
    };
    static ModSlotIds modSlotIds (int slot) noexcept;
};
