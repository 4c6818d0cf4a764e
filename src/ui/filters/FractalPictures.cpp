/*
 * Turns filter values into vector pictures: a branching hexagon figure, a pair of spirals and a
 * striped pole. Each updatePaths reads its values through PictureInputs, clears the old paths and
 * returns early when there is no area, so no stale shape survives. Line work is gathered in one
 * path and then converted by strokeThin into an outline that can be filled, which is how
 * CoilsVisual::draw paints it.
 */
#include "ui/filters/FractalPictures.h"

#include "ui/filters/PictureInputs.h"

#include <cmath>

namespace
{
using P = juce::Point<float>;
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

/** The point at radius rho and angle theta (clockwise from up) about the centre. */
P polar (P centre, float rho, float theta)
{
    return { centre.x + rho * std::sin (theta), centre.y - rho * std::cos (theta) };
}

// Starts a separate sub-path, so the stroke puts no joint between this line and the one before.
void addLine (juce::Path& path, P from, P to)
{
    path.startNewSubPath (from);
    path.lineTo (to);
}

void addHexagon (juce::Path& path, P centre, float radius, float firstAngle)
{
    for (int i = 0; i < 6; ++i)
    {
        const auto p = polar (centre, radius, firstAngle + (float) i * twoPi / 6.0f);
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    // Closing makes the last corner a proper joint instead of two loose line ends.
    path.closeSubPath();
}

/** Replaces a path by its outline stroked 1 unit wide with the picture's joints and ends. */
void strokeThin (juce::PathStrokeType& stroke, juce::Path& path)
{
    // Changes the caller's stroke object, whose joint and end styles stay as they were. Call this
    // once, after the last line is added: a second call would outline the outline.
    stroke.setStrokeThickness (1.0f);
    juce::Path source;
    source.swapWithPath (path);
    stroke.createStrokedPath (path, source, {}, 1.0f);
}
} // namespace

//==============================================================================
void ZazedodedVisual::updatePaths()
{
    const PictureInputs in (*this);
    fillPath.clear();
    outlinePath.clear();
    if (! in.hasArea())
        return;

    const P centre { in.hW, in.hH };
    // The outer radius runs from 0.8 of the half width at sC = 0 to 0.5 at sC = 1. Branches and
    // twigs share what is left, so a straight chain ends exactly at the half width.
    const float d = (0.8f - 0.3f * in.sC) * in.hW;
    const float e = (in.cut + 0.5f) * 1.5f * pi;
    // The hexagons take -e and the spokes +e, so they turn in opposite directions as cut rises.
    addHexagon (outlinePath, centre, d * 0.5f, -e);
    addHexagon (fillPath, centre, d, -e);

    const int branches = PictureInputs::row (5.0f * in.sA + 1.5f, maxForks);
    const int twigs = PictureInputs::row (5.0f * in.sB + 1.5f, maxForks);
    // A full circle at sD = 0, narrowing to 36 degrees at sD = 1.
    const float fan = (1.0f - 0.9f * in.sD) * twoPi;
    const float twigFan = 0.666f * (fan * 0.5f) + 0.333f * pi * in.cut;
    const float split = 0.3333f * in.res + 0.3333f;
    const float branchLength = (1.0f - split) * (in.hW - d), twigLength = split * (in.hW - d);

    // The line count multiplies: 3 branches with 2 twigs give 6 + 18 + 36 = 60 lines.
    for (int i = 0; i < 6; ++i)
    {
        const float spoke = ((float) i + 0.5f) / 6.0f * twoPi + e - pi;
        const auto tip = polar (centre, d, spoke);
        addLine (outlinePath, polar (centre, d * 0.5f, spoke), tip);
        for (int j = 0; j < branches; ++j)
        {
            // The half step centres the branches in equal shares of the fan. A single one
            // continues the spoke, and in a full-circle fan the first and last do not coincide.
            const float branch = spoke - fan * 0.5f + ((float) j + 0.5f) / (float) branches * fan;
            const auto fork = polar (tip, branchLength, branch);
            addLine (outlinePath, tip, fork);
            for (int k = 0; k < twigs; ++k)
            {
                const float twig = branch - twigFan * 0.5f + ((float) k + 0.5f) / (float) twigs * twigFan;
                addLine (outlinePath, fork, polar (fork, twigLength, twig));
            }
        }
    }
    strokeThin (stroke, outlinePath);
}

//==============================================================================
void CoilsVisual::updatePaths()
{
    const PictureInputs in (*this);
    outlinePath.clear();
    secondCoil.clear();
    linesDrawn = 0;
    coilType = PictureInputs::row (5.0f * in.sD + 0.5f, numCoilTypes - 1);

    const auto c1 = mainColour;
    // Runs before the area test, so colours are set even for an empty picture. The first two are
    // about 75 percent opaque and the third is transparent.
    for (int i = 0; i < juce::jmin (3, gradient.getNumColours()); ++i)
    {
        const float hue = i == 0 ? 0.2f * in.sB : (i == 1 ? 0.1f * in.sB : 0.0f);
        gradient.setColour (i, c1.withRotatedHue (hue).withAlpha ((juce::uint8) (i < 2 ? 0xbf : 0)));
    }
    if (! in.hasArea())
        return;

    const auto& row = coilTable[(size_t) coilType];
    const float turnDegrees = in.sA * row.turnPerA + row.turnBase;
    const float lengthStep = (1.4f - in.res) * 50.0f / row.lengthDivisor; // > 0: res is at most 1.2
    const float angleStep = turnDegrees * pi / 180.0f;
    const int maxSteps = juce::jmax ((int) (row.stepFactor * 20.0f), 1);
    const float maxLength = 2.0f * (in.W + 8.0f);

    // A walk of straight sides, each longer by lengthStep and turned by the same angle: a spiral.
    P position { in.hW, in.hH };
    float length = 0.0f, heading = 0.0f;
    outlinePath.startNewSubPath (position);
    // Length starts at 0 and the position moves after drawing, so the first two passes add points
    // at the centre: 19 passes give at most 17 real sides.
    for (int i = 0; i < maxSteps - 1; ++i)
    {
        outlinePath.lineTo (position);
        ++linesDrawn;
        position += P (std::cos (heading), std::sin (heading)) * length;
        length += lengthStep;
        heading += angleStep;
        if (length >= maxLength)
            break;
    }
    // Stroked once, before the copy is taken; rotating and shifting keep the line width.
    strokeThin (stroke, outlinePath);

    const P centre { in.hW, in.hH };
    outlinePath.applyTransform (juce::AffineTransform::rotation (in.cut * twoPi, centre.x, centre.y));
    secondCoil = outlinePath;
    // At sC = 0 the coils coincide. At sC = 1 they are turned 90 degrees in opposite directions
    // and moved half a half-width apart from the centre, one left and one right.
    const float s = 0.5f * in.sC;
    secondCoil.applyTransform (juce::AffineTransform::rotation (-pi * s, centre.x, centre.y).translated (-s * in.hW, 0.0f));
    outlinePath.applyTransform (juce::AffineTransform::rotation (pi * s, centre.x, centre.y).translated (s * in.hW, 0.0f));
}

void CoilsVisual::draw (juce::Graphics& g)
{
    beginDraw (g);
    // secondCoil is a copy of outlinePath, so testing one covers both. endDraw stays outside the
    // test to pair with beginDraw.
    if (! g.isClipEmpty() && ! outlinePath.isEmpty())
    {
        g.setGradientFill (gradient);
        g.fillPath (outlinePath);
        g.fillPath (secondCoil);
    }
    endDraw (g);
}

//==============================================================================
void BarberPoleVisual::updatePaths()
{
    const PictureInputs in (*this);
    fillPath.clear();
    outlinePath.clear();
    if (! in.hasArea())
        return;

    const float left = in.hW - 0.2f * in.W, right = left + 0.4f * in.W;
    const float height = in.H + 8.0f;
    fillPath.addRectangle (left, -4.0f, right - left, height);

    // Doubles with every quarter of sB and drops the fraction: 0 gives 1 stripe, 0.5 gives 4, 0.6
    // gives 5 and 1 gives 16.
    numStripes = juce::jlimit (1, 16, (int) std::exp2 (4.0f * in.sB));
    const float pitch = height / (float) numStripes;
    // As cut goes from 0 to 1 the stripes rise by exactly one pitch, so both ends look alike.
    const float offset = -in.cut * pitch - 4.0f;
    // One stripe more than the count fills the bottom after the shift. With H = 100, 4 stripes and
    // cut = 1, the pitch is 27 and the fifth spans 77 to 104, the pole's lower end.
    for (int i = 0; i <= numStripes; ++i)
    {
        const float y = offset + (float) i * pitch;
        outlinePath.startNewSubPath (left, y + 0.5f * pitch);
        outlinePath.cubicTo (left, y + 0.25f * pitch, right, y + 0.25f * pitch, right, y);
        outlinePath.lineTo (right, y + 0.5f * pitch);
        outlinePath.cubicTo (right, y + 0.75f * pitch, left, y + 0.75f * pitch, left, y + pitch);
        outlinePath.closeSubPath();
    }
}
