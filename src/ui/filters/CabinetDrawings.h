#pragma once

#include <juce_graphics/juce_graphics.h>

/** Line drawings of the amplifier picture, in design units, non-zero winding, meant to be filled: ten
    amplifiers (models 0..7 about 61-67 wide, 8 and 9 about 37), one speaker grille per model with its
    origin at the top left of its box, and a stick microphone (25 x 18, head at the lower left).
    Built once per process; safe to read from any thread. */
namespace CabinetDrawings
{
constexpr int numModels = 10;

/** Model rows outside 0..9 clamp to the nearest model. */
const juce::Path& amplifier (int model);
const juce::Path& grille (int model);
const juce::Path& microphone();
} // namespace CabinetDrawings
