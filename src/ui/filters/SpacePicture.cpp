/*
 * Rebuilds the orb, its outline, the rays and their gradient from one set of inputs, then paints
 * the stored results on each draw. The orb's diameter s sets the ray thickness and the gradient's
 * radius, so the whole picture scales together.
 */
#include "ui/filters/SpacePicture.h"

#include "ui/filters/PictureInputs.h"

#include <cmath>

void SpaceVisualizer::updatePaths()
{
    const PictureInputs in (*this);
    fillPath.clear();
    outlinePath.clear();
    rayPath.clear();
    // The paths are already empty here, so without an area draw() finds no rays to fill.
    if (! in.hasArea())
        return;

    // Squaring makes the orb shrink from 0.5 W at cut 0 to 0.045 W at cut 1.
    const float shrink = 1.0f - 0.7f * in.cut;
    const float s = 0.5f * in.W * shrink * shrink;
    const float xo = in.hW + (0.7f * in.r + 0.1f) * in.hW;
    fillPath.addEllipse (xo - s * 0.5f, in.hH - s * 0.5f, s, s);
    stroke.createStrokedPath (outlinePath, fillPath, {}, 2.0f);

    // Ten rays and nine gaps of thickness g cover the orb's diameter; at the far end they cover
    // s (1 + 2 C), so Slider A closes the gaps and Slider C fans the rays.
    const float g = s / 19.0f, l = s * (1.0f + 2.0f * in.sC) / 19.0f;
    const float hg = 0.5f * g * in.sA, hl = 0.5f * l * in.sA;
    const float xl = xo - in.W;
    const float t0 = in.hH - s * 0.5f, m0 = t0 - in.sC * s;
    for (int j = 0; j < numRays; ++j)
    {
        const float tj = t0 + 2.0f * (float) j * g, mj = m0 + 2.0f * (float) j * l;
        // The fan's outer edges are never thickened, so it keeps to the orb's diameter. At sA = 1
        // neighbouring rays each grow by half a gap and meet.
        const bool first = j == 0, last = j == numRays - 1;
        rayPath.addQuadrilateral (xo, tj - (first ? 0.0f : hg), xo, tj + g + (last ? 0.0f : hg),
                                  xl, mj + l + (last ? 0.0f : hl), xl, mj - (first ? 0.0f : hl));
    }

    const auto M = mainColour;
    const float o = std::abs (0.13f * in.D2);
    rayGradient = juce::ColourGradient (M.withAlpha ((juce::uint8) 0), xo, in.hH, M.withAlpha ((juce::uint8) 0),
                                        xo - 6.0f * s, in.hH, true);
    // With o = 0 the ring peaks at 0.13 of the 6 s radius, 0.78 s from the centre and outside the
    // orb's own 0.5 s.
    rayGradient.addColour (0.1 + o, M.withAlpha ((juce::uint8) 0));
    rayGradient.addColour (0.13 + o, M.withAlpha ((juce::uint8) 0x66));
    rayGradient.addColour (juce::jmin (1.0f, 0.16f + o + 0.7f * in.r),
                           M.withRotatedHue (0.3f * in.sB).withAlpha ((juce::uint8) 0));
}

void SpaceVisualizer::draw (juce::Graphics& g)
{
    beginDraw (g);
    fillGlow (g);
    fillOutline (g);
    if (! rayPath.isEmpty() && ! g.isClipEmpty())
    {
        g.setGradientFill (rayGradient);
        g.fillPath (rayPath);
    }
    endDraw (g);
}
