/*
 * Draws a gear that gains a cross and a second caption while it is toggled on. The paths, caption
 * box and cross colour are prepared in resized; the gear colour is chosen at each paint from the
 * mouse state.
 */
#include "ui/shell/SettingsButton.h"

#include "ui/shell/TextFitting.h"

SettingsButton::SettingsButton() : juce::Button ("settings")
{
    setClickingTogglesState (true);
    setRepaintsOnMouseActivity (true);
    setPaintingIsUnclipped (true);
}

void SettingsButton::resized()
{
    colourSlots.refreshAll();
    crossColour = colourSlots.get (10, 3);
    // At a height of 30 or less the box is empty and drawLine draws no caption.
    captionArea = { 0, 30, getWidth(), std::max (getHeight() - 30, 0) };
    updatePaths();
}

void SettingsButton::updatePaths()
{
    const float cx = (float) getWidth() * 0.5f, cy = 13.0f;

    juce::Path cross;
    cross.startNewSubPath (cx - 3.0f, 10.0f);
    cross.lineTo (cx + 3.0f, 16.0f);
    cross.startNewSubPath (cx + 3.0f, 10.0f);
    cross.lineTo (cx - 3.0f, 16.0f);
    crossPath.clear();
    juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (crossPath, cross);

    // Angles start straight up and grow clockwise: at (11, 90) is the point (cx + 11, cy).
    auto at = [cx, cy] (float radius, float degrees)
    {
        const float a = juce::degreesToRadians (degrees);
        return juce::Point<float> (cx + radius * std::sin (a), cy - radius * std::cos (a));
    };
    juce::Path outline;
    outline.startNewSubPath (at (8.8f, 0.0f));
    // Each pass adds a tooth and a gap of 15 degrees each: for i = 1 the outline runs at radius 11
    // from 30 to 45 degrees, then at 8.8 from 45 to 60.
    for (int i = 0; i < 12; ++i)
    {
        const float a = 30.0f * (float) i;
        outline.lineTo (at (11.0f, a));
        outline.lineTo (at (11.0f, a + 15.0f));
        outline.lineTo (at (8.8f, a + 15.0f));
        outline.lineTo (at (8.8f, a + 30.0f));
    }
    outline.closeSubPath();

    gearPath = outline.createPathWithRoundedCorners (2.0f);
    gearPath.addEllipse (cx - 6.16f, cy - 6.16f, 12.32f, 12.32f);
    gearPath.setUsingNonZeroWinding (false); // the circle is a hole
}

void SettingsButton::paintButton (juce::Graphics& g, bool, bool)
{
    const bool on = getToggleState();
    // While disabled, the gear keeps the colour of its last enabled paint.
    if (isEnabled())
        gearColour = isMouseButtonDown() ? colourSlots.get (1, 3)
                     : isMouseOver()     ? colourSlots.get (10, 3)
                                         : colourSlots.get (1, 1);
    g.setColour (gearColour);
    g.fillPath (gearPath);

    if (on)
    {
        g.setColour (crossColour);
        g.fillPath (crossPath);
        g.setColour (gearColour);
    }

    g.setFont (10.0f);
    textfit::drawLine (g, captions[on ? 1 : 0], captionArea, juce::Justification::centredTop, true);
}
