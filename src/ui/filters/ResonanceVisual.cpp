/*
 * Paints three concentric radial gradients whose strength comes from one live value. resized()
 * builds the ellipses and three-stop gradients and then forces update(), which gives the stops
 * their real colours; paint() just fills. update() addresses the stops by index, so their order in
 * resized() matters.
 */
#include "ui/filters/ResonanceVisual.h"

#include "ui/controls/KnobGeometry.h"

namespace
{
/** Ring geometry: inset of the ellipse and radius of the gradient, both in halves of the width;
    position of the gradient's middle stop. */
struct RingShape
{
    float inset, radius, middleStop;
};

constexpr RingShape ringShapes[ResonanceVisual::numRings] = {
    { 0.45f, 0.55f, 0.6f }, // inner
    { 0.2f, 0.8f, 0.7f },   // middle
    { 0.0f, 1.0f, 0.8f },   // outer
};

juce::uint8 alphaByte (float x) noexcept
{
    return (juce::uint8) juce::roundToInt (255.0f * juce::jlimit (0.0f, 1.0f, x));
}
} // namespace

// The pointer is kept and read again at each update, so the value must outlive this component.
ResonanceVisual::ResonanceVisual (const double* r) : ParamComponent (60), resonance (r)
{
    jassert (resonance != nullptr);
    setInterceptsMouseClicks (false, false);
}

void ResonanceVisual::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (getWidth() == 0)
        return;

    colourSlots.refreshAll();
    colourA = colourSlots.get (1, 1);  // the picture's main colour
    colourB = colourSlots.get (11, 1); // its second colour

    const float half = w * 0.5f;
    const juce::Point<float> centre (half, half);
    for (int i = 0; i < numRings; ++i)
    {
        const auto& shape = ringShapes[i];
        const float inset = shape.inset * half;
        rings[(size_t) i].clear();
        rings[(size_t) i].addEllipse (inset, inset, juce::jmax (w - 2.0f * inset, 0.0f), juce::jmax (h - 2.0f * inset, 0.0f));

        const auto clear = colourA.withAlpha ((juce::uint8) 0);
        // The gradient ends at the ellipse's left edge: at width 100 the middle ring has an inset
        // of 10 and a radius of 40. addColour then slots the middle stop in at index 1.
        juce::ColourGradient g (i == inner ? colourA : clear, centre, colourA, { inset, half }, true);
        g.addColour (shape.middleStop, clear);
        gradients[(size_t) i] = g;
    }

    // The new gradients hold placeholder colours, so the update is forced even if the value has
    // not moved.
    update (true);
    repaint();
}

bool ResonanceVisual::update (bool force)
{
    const float v = controlDrawing::readLive (resonance, 0.0f, maxResonance);
    if (! force && v == lastValue)
        return false;
    lastValue = v;

    const auto base = v <= 1.0f ? colourA : colourB;
    // Stays 0 up to v = 1 and reaches 1 at 1.2. At 1.1 it is 0.5, and its powers 0.25 and 0.0625
    // make the outer rings change colour later.
    const float over = 5.0f * (juce::jmax (v, 1.0f) - 1.0f);
    const float u = juce::jmin (v, 1.0f);
    // Higher powers hold the outer rings back: v = 0.5 gives rim alphas of 32, 4 and 0 from the
    // inner ring to the outer.
    const float u3 = u * u * u, u6 = u3 * u3;

    const auto k1 = colourA.interpolatedWith (colourB, over);
    const auto k2 = colourA.interpolatedWith (colourB, over * over);
    const auto k3 = colourA.interpolatedWith (colourB, over * over * over * over);

    // Stops by index: 0 the centre, 1 the middle stop, 2 the rim.
    auto& in = gradients[inner];
    auto& mid = gradients[middle];
    auto& out = gradients[outer];
    // Before the first layout the gradients have no stops to set. The value is still recorded, and
    // resized() applies it later.
    if (in.getNumColours() == 3 && mid.getNumColours() == 3 && out.getNumColours() == 3)
    {
        in.setColour (0, base.withAlpha (alphaByte (u)));
        in.setColour (1, base.withAlpha ((juce::uint8) 0));
        in.setColour (2, k1.withAlpha (alphaByte (u3)));
        mid.setColour (1, k2.withAlpha ((juce::uint8) 0));
        mid.setColour (2, k2.withAlpha (alphaByte (u6)));
        out.setColour (1, k3.withAlpha ((juce::uint8) 0));
        out.setColour (2, k3.withAlpha (alphaByte (u6 * u6)));
    }
    return true;
}

void ResonanceVisual::paint (juce::Graphics& g)
{
    // The largest ring goes first, so the smaller ones lie on top of it.
    for (int i : { outer, middle, inner })
    {
        if (rings[(size_t) i].isEmpty())
            continue;
        g.setGradientFill (gradients[(size_t) i]);
        g.fillPath (rings[(size_t) i]);
    }
}
