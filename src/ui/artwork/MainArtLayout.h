#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where the main window's controls sit (logical pixels), so the artwork's wells, sockets and tabs
    line up with them. */
namespace ArtworkLayout
{
constexpr float windowWidth = 960.0f, windowHeight = 514.0f;
constexpr float headerBottomY = 34.0f;
/** The filter tab strip is drawn down to here (the raised tab's body and shadow end above it) and left
    transparent below: the panel's scale labels reach up into the strip's rectangle. */
constexpr float tabStripDrawnBottomY = headerBottomY + 6.0f;
constexpr float modHeaderHeight = 22.0f;

const juce::Rectangle<float> filterPanel { 4.0f, 34.0f, 952.0f, 216.0f };
const juce::Rectangle<float> modulationArea { 1.0f, 255.0f, 958.0f, 214.0f };
const juce::Rectangle<float> parameterWell { 467.0f, 47.0f, 300.0f, 182.0f };
const std::array<juce::Rectangle<float>, 2> gainGrooves { juce::Rectangle<float> { 66.0f, 54.0f, 14.0f, 150.0f },
                                                          juce::Rectangle<float> { 880.0f, 54.0f, 14.0f, 150.0f } };
const std::array<float, 4> panelDividers { 112.0f, 459.0f, 776.0f, 856.0f };

struct Socket
{
    juce::Point<float> centre;
    float radius;
};
const std::array<Socket, 4> knobSockets { Socket { { 221.0f, 133.0f }, 72.0f }, Socket { { 388.0f, 159.0f }, 52.0f },
                                          Socket { { 821.0f, 100.0f }, 21.0f }, Socket { { 821.0f, 184.0f }, 21.0f } };

/** The three filter tabs' horizontal spans and content origins. */
const std::array<juce::Range<float>, 3> tabSpans { juce::Range<float> { 46.0f, 257.0f }, juce::Range<float> { 256.0f, 467.0f },
                                                   juce::Range<float> { 468.0f, 679.0f } };
constexpr std::array<float, 3> tabOriginX { 16.0f, 12.0f, 14.0f };

void paintHeader (juce::Graphics& g, float width);
void paintMainWindow (juce::Graphics& g);
juce::Path tabOutline (int tab, bool raised);
} // namespace ArtworkLayout
