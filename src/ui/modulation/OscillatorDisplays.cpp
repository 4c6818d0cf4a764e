/*
 * Draws the oscillator's waveform or noise picture and lets the mouse edit the parameters behind
 * it. OscDisplayContainer polls the table parameter and holds one of two child displays, swapped
 * when the value crosses 0.5. The child polls coarse, shape and phase into a cache, rebuilds its
 * path through oscPictures when one differs, and turns drags into parameter gestures. The
 * container also listens to the child's mouse events, so that a click without a drag steps the
 * shape through shapeStep.
 */
#include "ui/modulation/OscillatorDisplays.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"

#include <random>

namespace oscPictures
{
// s runs through four morphs, a quarter each, and neighbouring branches meet in the same shape: s
// = 0.25 is a triangle, 0.5 a falling saw and 0.75 a square. Changing a formula at one end
// therefore makes the picture jump at that border.
juce::Path wavePath (float w, float h, float s, float p)
{
    constexpr float t = lineThickness;
    // Clamped so that a component without a size gives a flat path and not a reversed one.
    const float iw = juce::jmax (0.0f, w - t), ih = juce::jmax (0.0f, h - 2.0f * t);
    const float x0 = t * 0.5f, yTop = t, yBot = t + ih, yMid = t + ih * 0.5f;
    const float S = 4.0f * s;
    const int segment = (int) S;

    juce::Path path;
    // Both ends of the path lie on the centre line, so the closing edge implied by a fill runs
    // along it and the fill covers the area between wave and centre.
    path.startNewSubPath (-3.0f, yMid);
    path.lineTo (-3.0f, yTop);
    path.lineTo (x0, yTop);

    float xs = x0;
    // The shift at the end is -3 iw at p = 0 and -iw at p = 1. Five cycles are enough to keep both
    // ends outside a view about one iw wide.
    for (int cycle = 0; cycle < 5; ++cycle, xs += iw)
    {
        const float xe = xs + iw, xq1 = xs + iw * 0.25f, xm = xs + iw * 0.5f, xq3 = xs + iw * 0.75f;
        if (segment == 0) // rounded wave to triangle
        {
            // f goes from 1/3 at S = 0 to about 1 near S = 1, where the control points fall on the
            // peaks and troughs and the curves straighten into a triangle.
            const float f = S * 0.66666f + 0.33333f, g = 1.0f - f;
            path.quadraticTo (f * xs + g * xq1, yTop, xq1, yMid);
            path.quadraticTo (g * xq1 + f * xm, yBot, xm, yBot);
            path.quadraticTo (f * xm + g * xq3, yBot, xq3, yMid);
            path.quadraticTo (g * xq3 + f * xe, yTop, xe, yTop);
        }
        else if (segment == 1) // triangle to saw
        {
            // The low point moves from mid-cycle at S = 1 towards the end of the cycle near S = 2,
            // where the rise becomes vertical.
            path.lineTo (xs + ((S - 1.0f) * 0.5f + 0.5f) * iw, yBot);
            path.lineTo (xe, yTop);
        }
        else if (segment == 2) // saw to square
        {
            // At f = 0 both middle points sit on the centre line and the saw is unbroken; near 1
            // they reach top and bottom and form a square.
            const float f = S - 2.0f;
            path.lineTo (xm, f * yTop + (1.0f - f) * yMid);
            path.lineTo (xm, f * yBot + (1.0f - f) * yMid);
            path.lineTo (xe, yBot);
            path.lineTo (xe, yTop);
        }
        else // square to narrow pulse
        {
            // The high part shrinks from 0.5 of the cycle at S = 3 to 0.05 at S = 4. s = 1 gives
            // segment 4, which also lands here.
            const float pw = ((1.0f - (S - 3.0f)) * 0.45f + 0.05f) * iw;
            path.lineTo (xs + pw, yTop);
            path.lineTo (xs + pw, yBot);
            path.lineTo (xe, yBot);
            path.lineTo (xe, yTop);
        }
    }
    path.lineTo (path.getBounds().getRight() + 3.0f, yMid);
    // One cycle of shift per turn of phase; positive phase moves the wave right.
    path.applyTransform (juce::AffineTransform::translation (-iw * (3.0f - 2.0f * p), 0.0f));
    return path;
}

// Joins 200 random jags that flatten with distance from u. The seeds depend on phase and position
// only, so changing u or s reshapes the line without reshuffling it.
juce::Path noiseLine (float w, float h, float u, float s, float p)
{
    // Whole degrees: p = 0.25 gives 90, and the jags change only when the rounded degree does.
    const auto e = (std::uint32_t) (int) (p * 360.0f + 0.5f);
    // 200 steps over w - 4 take the line from x = 2 to w - 2.
    const float step = (w - 4.0f) / 200.0f, centre = u * 200.0f;
    // The fourth power keeps the line wide until s is high: 100 points from the centre the divisor
    // is about 1.03 at s = 0 and about 31 at s = 1.
    const float q = s * s * s * s * 0.003f + 0.000003f;

    juce::Path path;
    path.startNewSubPath (2.0f, h * 0.5f);
    float x = 2.0f;
    for (std::uint32_t k = 0; k < 200; ++k)
    {
        // Without the 100, phase 0 would give each k the seed 0 and so the same random value.
        std::mt19937 generator (k * (e + 100u)); // the same jags for the same phase
        const float r = (float) ((double) generator() * (1.0 / 4294967296.0));
        const float d = (float) k - centre;
        // 4r - 2 times a quarter of the height spans half the height either way, so a jag at the
        // centre can reach the top or bottom edge.
        const float y = (4.0f * r - 2.0f) * (h * 0.25f) / (d * d * q + 1.0f) + h * 0.5f;
        x += step;
        path.lineTo (x, y);
    }
    return path;
}

std::vector<std::pair<StepTarget, float>> shapeStep (bool forward, float table, float shape)
{
    using T = StepTarget;
    // Adding 2 lifts the noise table above the whole 0..1 range of wave shapes, so one number
    // tells both apart.
    const float d = table > 0.5f ? shape + 2.0f : shape;
    if (forward)
    {
        if (d >= 2.0f)
            return { { T::shape, 0.0f }, { T::table, 0.0f } };
        if (d >= 0.875f)
            return { { T::shape, 0.0f }, { T::table, 1.0f } };
        if (d >= 0.75f)
            return { { T::shape, 0.875f } };
        if (d >= 0.5f)
            return { { T::shape, 0.75f } };
        if (d >= 0.25f)
            return { { T::shape, 0.5f } };
        return { { T::shape, 0.25f } };
    }
    if (d >= 2.0f)
        return { { T::table, 0.0f }, { T::shape, 0.875f } };
    // Strict, where the forward tests use >=, so that a shape exactly on a stop moves on: 0.5 goes
    // back to 0.25.
    if (d > 0.875f)
        return { { T::shape, 0.875f } };
    if (d > 0.75f)
        return { { T::shape, 0.75f } };
    if (d > 0.5f)
        return { { T::shape, 0.5f } };
    if (d > 0.25f)
        return { { T::shape, 0.25f } };
    if (d != 0.0f)
        return { { T::shape, 0.0f } };
    // Only a shape of exactly 0 wraps round to noise.
    return { { T::table, 1.0f }, { T::shape, 0.0f } };
}
} // namespace oscPictures

namespace
{
float normalised (const VelaParam* p) noexcept { return controlDrawing::sanitised (p->getValue(), 0.0f, 1.0f); }

/** Reads three normalised values into the cache; true when any differs (or when forced). */
bool refresh (bool force, const VelaParam* const (&params)[3], float* const (&cache)[3]) noexcept
{
    // There is no early exit: all three entries are stored even after a difference is found, or
    // the next poll would report a change again.
    bool changed = force;
    for (int i = 0; i < 3; ++i)
    {
        const float v = normalised (params[i]);
        changed = changed || v != *cache[i];
        *cache[i] = v;
    }
    return changed;
}

// Returns 1 for the right half and 0 for the left; the exact centre counts as left.
int sideOf (const juce::Component& c, const juce::MouseEvent& e) noexcept
{
    return e.position.x > (float) c.getWidth() * 0.5f ? 1 : 0;
}
} // namespace

//==============================================================================
OscillatorXYDisplaySlider::OscillatorXYDisplaySlider (ModulationSlotColours& c, int slot, VelaParam* coarseParam,
                                                      VelaParam* shapeParam, VelaParam* phaseParam)
    : ParamComponent (60), coarse (coarseParam), shape (shapeParam), phase (phaseParam), colours (c), slotIndex (slot)
{
    drag.setSensitivity (0.25f);
    // Forced, so that cache and paths are filled from the start; the size is still zero here, and
    // resized rebuilds the paths.
    update (true);
}

bool OscillatorXYDisplaySlider::update (bool force)
{
    if (! refresh (force, { coarse, shape, phase }, { &cachedCoarse, &cachedShape, &cachedPhase }))
        return false;
    rebuildWavePath();
    return true;
}

void OscillatorXYDisplaySlider::rebuildWavePath()
{
    fillPath = oscPictures::wavePath ((float) getWidth(), (float) getHeight(), cachedShape, cachedPhase);
    outlinePath = controlDrawing::strokedOutline (fillPath, oscPictures::lineThickness);
}

void OscillatorXYDisplaySlider::resized()
{
    const auto& set = colours.setFor (slotIndex);
    const float h = (float) getHeight();
    lineGradient = juce::ColourGradient::vertical (set.primary[0], 0.0f, set.secondary[0], h);
    hoverLineGradient = juce::ColourGradient::vertical (set.primary[1], 0.0f, set.secondary[1], h);
    const auto m = lineGradient.getColourAtPosition (0.5);
    // Alpha 76 at the edges and 0 in the middle make the fill fade out towards the centre line.
    fillGradient = juce::ColourGradient::vertical (m.withAlpha ((juce::uint8) 76), 0.0f, m.withAlpha ((juce::uint8) 76), h);
    fillGradient.addColour (0.5, m.withAlpha ((juce::uint8) 0));
    rebuildWavePath();
    repaint();
}

void OscillatorXYDisplaySlider::paint (juce::Graphics& g)
{
    if (! fillPath.isEmpty())
    {
        g.setGradientFill (fillGradient);
        g.fillPath (fillPath);
    }
    if (! outlinePath.isEmpty())
    {
        g.setGradientFill (hoverSide < 0 ? lineGradient : hoverLineGradient);
        g.fillPath (outlinePath);
    }
}

void OscillatorXYDisplaySlider::mouseMove (const juce::MouseEvent& e)
{
    hoverSide = sideOf (*this, e);
    repaint();
}

void OscillatorXYDisplaySlider::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void OscillatorXYDisplaySlider::mouseExit (const juce::MouseEvent&)
{
    hoverSide = -1;
    repaint();
}

void OscillatorXYDisplaySlider::mouseDown (const juce::MouseEvent& e)
{
    // Ends a gesture that is still open before another can begin. mouseDrag then acts only if drag
    // accepted this press.
    openGesture.end();
    if (drag.mouseDown (e, *shape, getLocalBounds()))
        openGesture.began (*shape, &drag);
}

void OscillatorXYDisplaySlider::mouseDrag (const juce::MouseEvent& e)
{
    if (openGesture.isOpen())
        drag.mouseDrag (e, *shape, false);
}

void OscillatorXYDisplaySlider::mouseUp (const juce::MouseEvent&) { openGesture.end(); }

//==============================================================================
NoiseDisplaySlider::NoiseDisplaySlider (ModulationSlotColours& c, int slot, VelaParam* coarseParam, VelaParam* shapeParam,
                                        VelaParam* phaseParam)
    : ParamComponent (60), coarse (coarseParam), shape (shapeParam), phase (phaseParam), colours (c), slotIndex (slot),
      drag (*coarseParam, *shapeParam)
{
    update (true);
}

bool NoiseDisplaySlider::update (bool force)
{
    if (! refresh (force, { coarse, shape, phase }, { &cachedCoarse, &cachedShape, &cachedPhase }))
        return false;
    rebuildNoisePath();
    return true;
}

// Moves only the ends of the gradient and keeps the stops set by resized. With width 200, coarse
// 0.5 and shape 1, half is 20 and the ends are 80 and 120, so the bright part narrows together
// with the jags.
void NoiseDisplaySlider::rebuildNoisePath()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float half = (1.0f - 0.9f * cachedShape) * w, centre = cachedCoarse * w;
    gradient.point1 = { centre - half, 0.0f };
    gradient.point2 = { centre + half, 0.0f };
    noisePath = controlDrawing::strokedOutline (oscPictures::noiseLine (w, h, cachedCoarse, cachedShape, cachedPhase));
    repaint();
}

void NoiseDisplaySlider::resized()
{
    const auto b = colours.setFor (slotIndex).primary[0];
    // Assigning a new gradient resets its end points, so rebuildNoisePath has to run after this.
    gradient = juce::ColourGradient (b.withAlpha ((juce::uint8) 0x80), 0.0f, 0.0f, b.withAlpha ((juce::uint8) 0x80), 1.0f, 0.0f, false);
    const std::pair<double, int> stops[] = { { 0.25, 0xbf }, { 0.75, 0xbf }, { 0.4, 0xff }, { 0.6, 0xff } };
    for (const auto& [position, alpha] : stops)
        gradient.addColour (position, b.withAlpha ((juce::uint8) alpha));
    gradient.addColour (0.5, juce::Colours::white);
    rebuildNoisePath();
}

void NoiseDisplaySlider::paint (juce::Graphics& g)
{
    // At zero width the two points coincide and leave no direction to shade along.
    if (noisePath.isEmpty() || gradient.point1 == gradient.point2)
        return;
    g.setGradientFill (gradient);
    g.fillPath (noisePath);
}

void NoiseDisplaySlider::mouseDown (const juce::MouseEvent& e)
{
    openGesture.end();
    // Both axes take the width as full scale.
    if (drag.mouseDown (e, *coarse, { 0, 0, getWidth(), getWidth() }))
        openGesture.began (*coarse, &drag);
}

void NoiseDisplaySlider::mouseDrag (const juce::MouseEvent& e)
{
    if (openGesture.isOpen())
        drag.mouseDrag (e, *coarse, false);
}

void NoiseDisplaySlider::mouseUp (const juce::MouseEvent&) { openGesture.end(); }

//==============================================================================
OscDisplayContainer::OscDisplayContainer (ModulationSlotColours& c, int slot, VelaParam* tableParam, VelaParam* coarseParam,
                                          VelaParam* shapeParam, VelaParam* phaseParam)
    : ParamComponent (60), colours (c), slotIndex (slot), table (tableParam), coarse (coarseParam), shape (shapeParam),
      phase (phaseParam)
{
    jassert (table != nullptr && coarse != nullptr && shape != nullptr && phase != nullptr);
    // Set before rebuildDisplay, which reads it to choose the child.
    noise = table->get() > 0.5;
    rebuildDisplay();
}

OscDisplayContainer::~OscDisplayContainer()
{
    if (display != nullptr)
        display->removeMouseListener (this);
}

bool OscDisplayContainer::update (bool force)
{
    const bool nowNoise = table->get() > 0.5;
    if (force || nowNoise != noise)
    {
        noise = nowNoise;
        rebuildDisplay();
    }
    // The container draws nothing that depends on a parameter value; the child polls for itself.
    return false;
}

void OscDisplayContainer::rebuildDisplay()
{
    // The old child is detached and stops reporting here before the assignment below deletes it.
    removeAllChildren();
    if (display != nullptr)
        display->removeMouseListener (this);
    if (noise)
        display = std::make_unique<NoiseDisplaySlider> (colours, slotIndex, coarse, shape, phase);
    else
        display = std::make_unique<OscillatorXYDisplaySlider> (colours, slotIndex, coarse, shape, phase);
    display->setBounds (getLocalBounds());
    // The child covers the whole container, so without this the container's mouse methods would
    // not be called for events over it.
    display->addMouseListener (this, false);
    addAndMakeVisible (*display);
}

void OscDisplayContainer::resized()
{
    if (display != nullptr)
        display->setBounds (getLocalBounds());
    const float w = (float) getWidth(), m = (float) getHeight() * 0.5f;
    using controlDrawing::polyline;
    // Chevrons 6 wide and 8 high, with their tips 5 from the edge.
    leftArrow = controlDrawing::strokedOutline (polyline ({ { 11.0f, m - 4.0f }, { 5.0f, m }, { 11.0f, m + 4.0f } }), 1.5f);
    rightArrow = controlDrawing::strokedOutline (polyline ({ { w - 11.0f, m - 4.0f }, { w - 5.0f, m }, { w - 11.0f, m + 4.0f } }), 1.5f);
    arrowColour = colours.setFor (slotIndex).primary[1];
}

// Drawn over the children because the display fills the container and paint would run beneath it.
void OscDisplayContainer::paintOverChildren (juce::Graphics& g)
{
    if (hoverSide < 0)
        return;
    g.setColour (arrowColour);
    g.fillPath (hoverSide == 0 ? leftArrow : rightArrow);
}

void OscDisplayContainer::mouseMove (const juce::MouseEvent& e)
{
    // The event may come from the child, so its position is converted to this component first.
    hoverSide = sideOf (*this, e.getEventRelativeTo (this));
    repaint();
}

void OscDisplayContainer::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void OscDisplayContainer::mouseExit (const juce::MouseEvent&)
{
    hoverSide = -1;
    repaint();
}

void OscDisplayContainer::mouseDrag (const juce::MouseEvent&)
{
    hoverSide = -1;
    repaint();
}

void OscDisplayContainer::mouseUp (const juce::MouseEvent& e)
{
    // A drag has already edited parameters through the child, so it must not step the shape as
    // well.
    if (clicks::isLearnClick (e) || e.mouseWasDraggedSinceMouseDown())
        return;
    // Each write is its own undo step; the picture follows on the next poll.
    for (const auto& [target, value] : oscPictures::shapeStep (hoverSide == 1, (float) table->get(), (float) shape->get()))
        (target == oscPictures::StepTarget::table ? table : shape)->setRealValueWithGesture (value);
}
