/*
 * Draws a live value as a bar growing from the vertical centre; poll stores the clamped value and
 * repaints only when it changed, so a steady value costs no redraw.
 */
#include "ui/modulation/ModulationMeter.h"

#include "ui/controls/Meters.h"

#include <cmath>

ModulationMeter::ModulationMeter (const float* liveValue, juce::Colour top, juce::Colour bottom)
    : TimerComponent (30), watchedValue (liveValue), topColour (top), bottomColour (bottom)
{
    setInterceptsMouseClicks (false, false);
    if (watchedValue != nullptr)
        poll();
}

bool ModulationMeter::poll()
{
    if (watchedValue == nullptr)
        return false;
    const float v = juce::jlimit (-1.0f, 1.0f, meterinput::readLevel (watchedValue));
    if (v == shownValue)
        return false;
    shownValue = v;
    repaint();
    return true;
}

void ModulationMeter::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    upperHalf = { 0.0f, 0.0f, w, h / 2.0f };
    lowerHalf = { 0.0f, h / 2.0f, w, h - h / 2.0f };
}

void ModulationMeter::paint (juce::Graphics& g)
{
    const int h = getHeight();
    // The 1 taken off leaves a pixel free at full scale: height 100 and value 0.5 give 49 * 0.5 =
    // 24.5.
    const float bar = ((float) h * 0.5f - 1.0f) * shownValue;
    if (bar == 0.0f)
        return;

    // The rectangle below is mirrored about the centre; clipping to one half keeps the bar square
    // there and rounded at its outer end.
    g.reduceClipRegion ((bar > 0.0f ? upperHalf : lowerHalf).toNearestInt());
    g.setGradientFill (juce::ColourGradient (topColour, 0.0f, 0.0f, bottomColour, 0.0f, (float) h, false));
    const float size = std::abs (bar);
    g.fillRoundedRectangle (0.0f, (float) (h / 2) - size, (float) getWidth(), 2.0f * size, 1.0f);
}
