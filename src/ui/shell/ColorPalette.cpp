/*
 * Fills the look-and-feel's colours from a palette. After the base colours, apply runs three hooks
 * whose order matters: the main colours write the numbered slots, and the app colours then copy
 * some of those into other ids. Slot writes go through setEntryColour, which keeps the owner's
 * table and the palette's own cache equal, while the remaining ids are written to the owner alone.
 */
#include "ui/shell/ColorPalette.h"

#include "ui/shell/PaletteColours.h"
#include "ui/shell/VelaLnF.h"

ColorPalette::ColorPalette (VelaLnF& ownerLookAndFeel) : owner (ownerLookAndFeel) {}

void ColorPalette::apply()
{
    reset();
    applyMainColours();
    applyAppColours();
    applyExtraColours();
}

juce::Colour ColorPalette::baseColour (int group, int entry) noexcept
{
    using namespace Palette::Base;
    if (group == 8 || group == 22)
        return juce::Colour (white);
    if (group == 9)
        return juce::Colour (black);
    if (group == 11 && entry == 1)
        return juce::Colour (alert);
    if (group == 11 && entry == 2)
        return juce::Colour (alertDim);
    return juce::Colour (unassigned);
}

void ColorPalette::reset()
{
    for (int g = 1; g <= ColourSlots::numGroups; ++g)
        for (int e = 1; e <= ColourSlots::entriesPerGroup; ++e)
            setEntryColour (g, e, baseColour (g, e));
}

void ColorPalette::setEntryColour (int group, int entry, juce::Colour colour)
{
    const auto i = ColourSlots::indexFor (group, entry);
    if (i < 0)
        return;

    // Written directly, because a palette's table has no target and setSlotColour would do
    // nothing.
    auto& s = table.slot (i);
    owner.setColour (s.colourId, colour);
    s.colour = colour;
}

// Copies values, so it has to run after the slots are written and again when they change. The ten
// ids draw on eight slots, as 17.1 and 20.1 serve two each.
void applyModulationColours (VelaLnF& lookAndFeel, const ColorPalette& palette)
{
    using Id = VelaLnF::ColourIds;
    lookAndFeel.setColour (Id::modShade, palette.colour (20, 1));
    lookAndFeel.setColour (Id::modTranslucent, palette.colour (21, 1));
    lookAndFeel.setColour (Id::modOutline, palette.colour (16, 1));
    lookAndFeel.setColour (Id::modPanelDark, palette.colour (17, 1));
    lookAndFeel.setColour (Id::modPanel, palette.colour (20, 1));
    lookAndFeel.setColour (Id::modHighlight, palette.colour (18, 1));
    lookAndFeel.setColour (Id::modDeep, palette.colour (19, 1));
    lookAndFeel.setColour (Id::modAreaDark, palette.colour (17, 1));
    lookAndFeel.setColour (Id::modAreaDim, palette.colour (1, 2));
    lookAndFeel.setColour (Id::modText, palette.colour (10, 2));
}

void MorrowgladeColorPalette::applyMainColours()
{
    using namespace Palette::Shipped;
    for (const auto& s : slots)
    {
        setEntryColour (s.group, s.entry, juce::Colour (s.colour));
        // The value is read back through colour, so the shipped table has to list 2.1 before 2.2.
        // Hue and saturation stay; brightness becomes 0.2.
        if (s.group == 2 && s.entry == 2) // slot 2.3 follows 2.1 and 2.2 in the writing order
            setEntryColour (2, 3, colour (2, 1).withBrightness (0.2f));
    }

    owner.setColour (juce::CaretComponent::caretColourId, juce::Colour (textEditorCaret));
    owner.setColour (juce::TextEditor::highlightColourId, juce::Colour (textEditorHighlight));
    owner.setColour (juce::TextEditor::textColourId, juce::Colour (textEditorText));
    owner.setColour (juce::TextEditor::highlightedTextColourId, colour (9, 1));
    owner.setColour (VelaLnF::ColourIds::statusBar, juce::Colour (statusBar));
}

MorrowgladeColorPalette::ModSlotIds MorrowgladeColorPalette::modSlotIds (int slot) noexcept
{
    // Program ids count their last two hexadecimal digits like decimal numbers.
    const auto id = [] (int family, int n) { return family + (n / 10) * 16 + n % 10; };
    // Out-of-range slots share the nearest valid one's ids: 9 gives those of slot 7.
    slot = juce::jlimit (0, 7, slot);

    if (slot < 4)
    {
        // Slot 2 has b = 19: base ids 0x2222019, 0x2223003 and 0x2222020 to 0x2222022, dark
        // 0x2223015, translucent 0x2223016 and 0x2223017, backgrounds 0x2222024 and 0x2223007.
        const int b = 7 + 6 * slot; // 0x2222007, 0x2222013, 0x2222019, 0x2222025
        return { { id (0x2222000, b), id (0x2223000, 1 + slot), id (0x2222000, b + 1), id (0x2222000, b + 2),
                   id (0x2222000, b + 3) },
                 id (0x2223000, 9 + 3 * slot),
                 { id (0x2223000, 10 + 3 * slot), id (0x2223000, 11 + 3 * slot) },
                 id (0x2222000, b + 5),
                 id (0x2223000, 5 + slot) };
    }

    // These slots take ten consecutive numbers each, with the backgrounds ahead of dark and
    // translucent. Slot 5 has b = 11, so dark is 0x2304018 and the last translucent id, number 20,
    // is 0x2304020.
    const int b = 1 + 10 * (slot - 4); // 0x2304001, 0x2304011, ...
    const auto n = [&] (int k) { return id (0x2304000, b + k); };
    return { { n (0), n (1), n (2), n (3), n (4) }, n (7), { n (8), n (9) }, n (5), n (6) };
}

void MorrowgladeColorPalette::applyAppColours()
{
    applyModulationColours (owner, *this);

    for (int s = 0; s < 8; ++s)
    {
        const auto& c = Palette::Shipped::modSlots[s];
        const auto base = juce::Colour (c.a).interpolatedWith (juce::Colour (c.b), 0.5f);
        const auto ids = modSlotIds (s);
        for (auto id : ids.base)
            owner.setColour (id, base);
        owner.setColour (ids.dark, base.darker (0.6f));
        // The cast selects the 0 to 255 overload of withAlpha; 0x66 is 40 percent opacity.
        for (auto id : ids.translucent)
            owner.setColour (id, base.withAlpha ((juce::uint8) 0x66));
        owner.setColour (ids.firstBackground, juce::Colour (c.firstBackground));
        owner.setColour (ids.secondBackground, juce::Colour (c.secondBackground));
    }
}

void MorrowgladeColorPalette::applyExtraColours()
{
    using namespace Palette::Shipped;
    const int bandIds[] = { VelaLnF::ColourIds::knobBand0, VelaLnF::ColourIds::knobBand1, VelaLnF::ColourIds::knobBand2,
                            VelaLnF::ColourIds::knobBand3 };
    // bandIds and knobBand are matched by position, so both must keep the same order.
    for (int i = 0; i < 4; ++i)
        owner.setColour (bandIds[i], juce::Colour (knobBand[i]));
    owner.setColour (VelaLnF::ColourIds::knobFace0, juce::Colour (knobFace[0]));
    owner.setColour (VelaLnF::ColourIds::knobFace1, juce::Colour (knobFace[1]));
}
