/*
 * Shows two channel levels as thin bars with clip indicators. timerCallback() repaints only when
 * poll() finds a changed level or flag; poll() also converts levels to bar shares. resized()
 * prepares boxes and gradient through layOut(), and paint() gets each filled part from the virtual
 * fillArea(), so the horizontal meter overrides just those two steps.
 */
#include "ui/controls/LevelMeters.h"

#include "params/Params.h"
#include "ui/shell/VelaLnF.h"

#include <cmath>

namespace
{
constexpr juce::uint32 redTop = 0xffdf7c85, orange = 0xfff4c891, track = 0x66000104;

/** A with red, green and blue scaled by 5/7 and truncated, alpha kept. */
juce::Colour darkAccent (juce::Colour a)
{
    const auto scale = [] (juce::uint8 c) { return (juce::uint8) ((float) c * 0.714285731f); };
    return juce::Colour (scale (a.getRed()), scale (a.getGreen()), scale (a.getBlue()), a.getAlpha());
}

juce::Path roundedBox (juce::Rectangle<float> r)
{
    juce::Path p;
    p.addRoundedRectangle (r, 1.0f);
    return p;
}
} // namespace

MorrowgladeLevelMeter::MorrowgladeLevelMeter (const float* leftLevel, const float* rightLevel, bool* leftClip, bool* rightClip)
    : StereoMeter (leftLevel, rightLevel, leftClip, rightClip)
{
    // The base's first poll already cached these levels: compute the bars regardless.
    poll (true);
}

float MorrowgladeLevelMeter::displayValueFor (float level) noexcept
{
    // The negated comparison also catches NaN; positive infinity gets past it and is stopped by
    // isfinite().
    if (! (level > silenceThreshold) || ! std::isfinite (level))
        return 0.0f;
    const float g = juce::jmin (1.0f, level);
    // Lifts quiet levels while keeping 0 and 1 fixed: a level of 0.25 fills sqrt (0.5 / 1.25),
    // about 0.63 of the bar.
    return std::sqrt (2.0f * g / (g + 1.0f));
}

bool MorrowgladeLevelMeter::poll (bool force)
{
    float counted[2] = { meterinput::readLevel (levelLeft), meterinput::readLevel (levelRight) };
    // Everything at or below the threshold counts as 0, so changes down there cause no repaint.
    for (auto& v : counted)
        if (! (v > silenceThreshold))
            v = 0.0f;
    const bool clips[2] = { meterinput::readFlag (clipLeft), meterinput::readFlag (clipRight) };

    if (! force && counted[0] == displayedLevels[0] && counted[1] == displayedLevels[1] && clips[0] == clipStates[0]
        && clips[1] == clipStates[1])
        return false;

    for (int i = 0; i < 2; ++i)
    {
        displayedLevels[i] = counted[i];
        clipStates[i] = clips[i];
        displayValues[i] = displayValueFor (counted[i]);
    }
    return true;
}

void MorrowgladeLevelMeter::timerCallback()
{
    if (poll())
        repaint();
}

void MorrowgladeLevelMeter::layOut (juce::Rectangle<float> clipL, juce::Rectangle<float> clipR, juce::Rectangle<float> barL,
                                    juce::Rectangle<float> barR, juce::ColourGradient gradient)
{
    trackColour = juce::Colour (track);
    clipBoxes[0] = clipL;
    clipBoxes[1] = clipR;
    barBoxes[0] = barL;
    barBoxes[1] = barR;
    for (int i = 0; i < 2; ++i)
    {
        clipIndicators[i] = roundedBox (clipBoxes[i]);
        tracks[i] = roundedBox (barBoxes[i]);
    }
    fill = std::move (gradient);
    // Colours are looked up here and cached, so a changed look-and-feel shows after the next
    // layout.
    indicatorOff = findColour (VelaLnF::levelMeterClipDark, false);
    indicatorOn = findColour (VelaLnF::levelMeterClip, false);
}

void MorrowgladeLevelMeter::resized()
{
    const float h = (float) getHeight();
    barLength = h - barStart;
    colourSlots.refreshAll();
    const auto a = colourSlots.get (1, 1);
    // The gradient covers the full height whatever the level, so a colour marks a fixed place on
    // the bar. At a height of 100, red ends at y = 13, orange sits at 25 and the accent at 52.
    juce::ColourGradient gradient (juce::Colour (redTop), 0.0f, 0.0f, darkAccent (a), 0.0f, h, false);
    gradient.addColour (0.13, juce::Colour (redTop));
    gradient.addColour (0.25, juce::Colour (orange));
    gradient.addColour (0.52, a);

    layOut ({ 7, 2, 2, 2 }, { 12, 2, 2, 2 }, { 7, barStart, 2, barLength }, { 12, barStart, 2, barLength }, gradient);
}

juce::Rectangle<float> MorrowgladeLevelMeter::fillArea (int side, float value) const
{
    const float h = (float) getHeight();
    // The bar grows up from the bottom edge: at a height of 107, a value of 0.25 gives a top of 82
    // and 25 px of fill.
    const float top = barStart + (h - barStart) * (1.0f - value);
    return { barBoxes[side].getX(), top, 2.0f, juce::jmax (0.0f, h - top) };
}

void MorrowgladeLevelMeter::paint (juce::Graphics& g)
{
    g.setColour (trackColour);
    for (auto& t : tracks)
        g.fillPath (t);

    g.setGradientFill (fill);
    for (int i = 0; i < 2; ++i)
    {
        const auto area = fillArea (i, juce::jlimit (0.0f, 1.0f, displayValues[i]));
        if (! area.isEmpty())
            g.fillRoundedRectangle (area, 1.0f);
    }

    for (int i = 0; i < 2; ++i)
    {
        g.setColour (clipStates[i] ? indicatorOn : indicatorOff);
        g.fillPath (clipIndicators[i]);
    }
}

void MorrowgladeLevelMeterMain::resized()
{
    const float w = (float) getWidth();
    // The reserved barStart pixels lie at the right end here, where the clip indicators go. The
    // gradient stops mirror the vertical ones, for example 0.48 for 0.52.
    barLength = w - barStart;

    colourSlots.refreshAll();
    const auto a = colourSlots.get (1, 1);
    juce::ColourGradient gradient (darkAccent (a), 0.0f, 0.0f, juce::Colour (redTop), w, 0.0f, false);
    gradient.addColour (0.48, a);
    gradient.addColour (0.75, juce::Colour (orange));
    gradient.addColour (0.87, juce::Colour (redTop));

    layOut ({ w - 2, 7, 2, 2 }, { w - 2, 12, 2, 2 }, { 0, 7, barLength, 2 }, { 0, 12, barLength, 2 }, gradient);
}

juce::Rectangle<float> MorrowgladeLevelMeterMain::fillArea (int side, float value) const
{
    return { 0.0f, barBoxes[side].getY(), barLength * value, 2.0f };
}

// The meter receives addresses of elements inside params, so params must live as long as the meter
// uses them.
void addSlotClipFlags (StereoMeter& mainMeter, Params& params)
{
    for (int slot = 0; slot < Params::numFilterSlots; ++slot)
        for (int side = 0; side < Params::numSides; ++side)
        {
            mainMeter.addClipFlag (&params.filterInputClip[slot][side]);
            mainMeter.addClipFlag (&params.filterOutputClip[slot][side]);
        }
}
