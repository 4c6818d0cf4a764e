#pragma once

#include "params/VelaParam.h"
#include "ui/shell/ColourSlots.h"

#include <cmath>

namespace filterui
{
/** A cached slot colour by its colour id (0x099gg00e). */
inline juce::Colour slotColour (const ColorSlotTable& table, int colourId) noexcept
{
    return table.get ((colourId - 0x09900000) / 0x1000, (colourId - 0x09900000) % 0x1000);
}

/** floor (value + 0.5) of a parameter, or fallback for a missing, NaN or huge value. */
inline int roundedIndex (const VelaParam* p, int fallback) noexcept
{
    const double v = p != nullptr ? p->get() : 0.0;
    return v == v && std::abs (v) < 1.0e9 ? (int) std::floor (v + 0.5) : fallback;
}
} // namespace filterui
