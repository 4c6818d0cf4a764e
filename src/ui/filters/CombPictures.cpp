/*
 * Turns the filter's parameters into line pictures: decaying teeth, a jointed machine and swinging
 * strings. Each updatePaths clears its paths first and leaves them empty when canDraw refuses;
 * otherwise it builds the geometry and strokes the line work into outlines, which draw then fills.
 * Paths and gradients are the state the two share, so a changed parameter shows only after
 * updatePaths has run again. HiCombVisual keeps the layout loop of CombVisual and replaces just
 * the tooth.
 */
#include "ui/filters/CombPictures.h"

#include "ui/filters/FilterPictureGuards.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr int maxTeeth = 1000; // far beyond any drawable spacing; only bounds a broken one

/** The point at radius rad and angle ang (clockwise from straight up) about a centre. */
juce::Point<float> polar (juce::Point<float> centre, float rad, float ang) noexcept
{
    return centre.getPointOnCircumference (rad, ang);
}

// Builds the result in a local path and swaps it in, so dest and source may be the same object, as
// in the comb and the strings.
void strokeInto (juce::Path& dest, const juce::Path& source, const juce::PathStrokeType& stroke, float accuracy)
{
    juce::Path stroked;
    stroke.createStrokedPath (stroked, source, {}, accuracy);
    dest.swapWithPath (stroked);
}

bool canFill (juce::Graphics& g, const juce::Path& p) { return ! p.isEmpty() && ! g.isClipEmpty(); }
} // namespace

//==============================================================================
void CombVisual::updatePaths()
{
    fillPath.clear();
    outlinePath.clear();
    spacing = 0.0f;
    teeth = 0;
    if (! FilterPicture::canDraw (*this))
        return;

    const float W = areaWidth, H = areaHeight, hW = halfWidth, hH = halfHeight;
    // e sets both the start and the height ratio of neighbouring teeth. At 1 the teeth start at
    // 0.2 hW and do not decay; at 0 they start at the centre and only the first has any height.
    const float e = juce::jmin (resonance, 1.0f);
    const float x0 = (1.0f - 0.8f * e) * hW;
    float h = 0.3f * H;

    juce::Path lower;
    fillPath.startNewSubPath (x0, hH);
    fillPath.lineTo (x0, hH - h);
    lower.startNewSubPath (x0, hH);
    lower.lineTo (x0, hH + h);

    spacing = (std::pow (1.0f - cutoff, 4.0f) + 0.04f) * hW;
    // Written as a negated comparison so that a NaN spacing is caught too, before the division and
    // the integer conversion below.
    if (! (spacing > 0.0f))
    {
        fillPath.clear();
        spacing = 0.0f;
        return;
    }
    // Below the limit, the count reaches one tooth past the right edge, so the glow does not end
    // inside the area. With W = 200, x0 = 20 and spacing 10.25, 180 / 10.25 = 17.56 gives 19
    // teeth, the last at x = 204.5.
    teeth = 2 + (int) juce::jlimit (0.0f, (float) maxTeeth, std::trunc ((W - x0) / spacing));

    for (int i = 0; i < teeth; ++i)
    {
        const float x = x0 + (float) i * spacing;
        addTooth (i, x, h);
        fillPath.lineTo (x, hH - h);
        lower.lineTo (x, hH + h);
        h *= e;
    }

    fillPath.lineTo (fillPath.getCurrentPosition().x, hH);
    fillPath.closeSubPath();
    lower.lineTo (lower.getCurrentPosition().x, hH);
    lower.closeSubPath();
    fillPath.addPath (lower);

    strokeInto (outlinePath, outlinePath, stroke, 1.0f);

    const auto toothColour = resonance > 1.0f ? secondColour : mainColour;
    toothGradient = juce::ColourGradient (toothColour, x0, 0.0f, toothColour.withRotatedHue (0.2f * paramB), W, 0.0f, false);
}

void CombVisual::addTooth (int i, float x, float h)
{
    const float s = i % 2 == 1 ? h * paramA : 0.0f;
    outlinePath.startNewSubPath (x, halfHeight + s);
    outlinePath.lineTo (x, halfHeight - h + s);
}

void CombVisual::draw (juce::Graphics& g)
{
    beginDraw (g);
    fillGlow (g);
    if (canFill (g, outlinePath))
    {
        g.setGradientFill (toothGradient);
        g.fillPath (outlinePath);
    }
    endDraw (g);
}

// The three weights come on one after another as paramA rises: at 0.5, p = 1.5 gives half teeth at
// full height, quarter teeth at half height and eighth teeth shrunk to a point. The extra teeth
// are placed by the member spacing, so it must be set before this is called.
void HiCombVisual::addTooth (int i, float x, float h)
{
    const float p = 3.0f * paramA;
    const float halfWeight = juce::jmin (p, 1.0f);
    const float quarterWeight = juce::jlimit (0.0f, 1.0f, p - 1.0f);
    const float eighthWeight = juce::jlimit (0.0f, 1.0f, p - 2.0f);
    const float s = i % 2 == 1 ? h : 0.0f; // odd teeth hang below the line

    const auto tooth = [&] (float at, float weight) {
        outlinePath.startNewSubPath (x + at * spacing, halfHeight + s * weight);
        outlinePath.lineTo (x + at * spacing, halfHeight - (h - s) * weight);
    };
    tooth (0.0f, 1.0f);
    tooth (0.5f, halfWeight);
    for (const float at : { 0.25f, 0.75f })
        tooth (at, quarterWeight);
    for (const float at : { 0.125f, 0.375f, 0.625f, 0.875f })
        tooth (at, eighthWeight);
}

//==============================================================================
void RobocombVisual::updatePaths()
{
    fillPath.clear();
    bladePath.clear();
    outlinePath.clear();
    bladeOutline.clear();
    if (! FilterPicture::canDraw (*this))
        return;

    const float W = areaWidth, H = areaHeight;
    const juce::Point<float> centre { W * 0.5f, H * 0.5f };
    topology = FilterPicture::tableIndex (19.0f * paramA + 0.5f, numTopologies);
    const int n = topologyCombs[(size_t) topology], m = topologyTeeth[(size_t) topology];

    // Hub gear, turning anticlockwise by one and a half turns over the cutoff range.
    fillPath.addStar (centre, 9, 0.02f * W, 0.05f * W, 0.0f);
    fillPath = fillPath.createPathWithRoundedCorners (2.0f);
    fillPath.applyTransform (juce::AffineTransform::rotation (-3.0f * pi * cutoff, centre.x, centre.y));

    const float d = 0.075f * W;
    fillPath.addEllipse (centre.x - d, centre.y - d, 2.0f * d, 2.0f * d);

    const float S = 1.5f * pi / (float) n; // the combs share the upper three quarters of the circle
    // Each comb fills half of its share S and starts a quarter in, which centres it. For n = 3 and
    // m = 3, S is 90 degrees, the first comb runs from -112.5 to -67.5 degrees and each tooth
    // takes g = 15 degrees.
    const float a0 = 0.375f * pi / (float) n - 0.75f * pi;
    const float g = S * 0.5f / (float) m;
    const float Rt = 0.35f * W + 0.15f * resonanceNorm * W;
    const float e = paramC - 0.5f;
    const float k = 0.3f * bipolarD;
    const float u = 0.03f * W;
    const auto circle = [&] (juce::Path& p, juce::Point<float> c, float radius) {
        p.addEllipse (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius);
    };
    const auto line = [&] (juce::Path& p, juce::Point<float> from, juce::Point<float> to) {
        p.startNewSubPath (from);
        p.lineTo (to);
    };

    for (int i = 0; i < n; ++i)
    {
        const float ai = a0 + (float) i * S;
        bladePath.startNewSubPath (polar (centre, 0.3f * W, ai));
        for (int j = 0; j < m; ++j)
        {
            // Both sides of a tooth share one control point at root radius, so they bow inwards to
            // a sharp tip; k moves only the tip, which leans the tooth.
            const float b = ai + ((float) j + 0.5f) * g;
            const auto control = polar (centre, 0.3f * W, b);
            bladePath.quadraticTo (control, polar (centre, Rt, b + k));
            bladePath.quadraticTo (control, polar (centre, 0.3f * W, ai + (float) (j + 1) * g));
        }
        bladePath.addCentredArc (centre.x, centre.y, 0.27f * W, 0.27f * W, 0.0f, ai + S * 0.5f, ai, false);
        bladePath.closeSubPath();

        // The arm aims at the comb's middle, ci. Its joint sits at 0.17 W with radius 0.03 W, so
        // the two lines stop on the circle's rim at 0.14 W and 0.2 W. e bends the arm and is 0 at
        // paramC = 0.5.
        const float ci = ai + S * 0.25f;
        line (fillPath, polar (centre, d, ci), polar (centre, 0.14f * W, ci + e));
        line (fillPath, polar (centre, 0.2f * W, ci + e), polar (centre, 0.27f * W, ci));
        circle (fillPath, polar (centre, 0.17f * W, ci + e), u);
    }

    const juce::Point<float> legJoint { centre.x, centre.y + 0.27f * W };
    circle (fillPath, legJoint, u);
    line (fillPath, { centre.x, centre.y + d }, { legJoint.x, legJoint.y - u });

    const float phi = (cutoff - 0.5f) * pi * 0.5f;
    const auto tilt = juce::AffineTransform::rotation (phi, centre.x, centre.y);
    bladePath.applyTransform (tilt);
    fillPath.applyTransform (tilt);

    // The stand stays upright under the tilted machine.
    const float xs = centre.x - 0.27f * W * (cutoff - 0.5f);
    // polar finds the tilted leg joint again: straight down is pi, turned by phi. The stand must
    // be added after fillPath has been tilted, or it would turn as well.
    line (fillPath, polar (centre, 0.27f * W, phi + pi) + juce::Point<float> (0.0f, u), { xs, H - 2.0f * u });
    fillPath.addCentredArc (xs, H, 2.0f * u, 2.0f * u, 1.5f * pi, 0.0f, pi, true);
    line (fillPath, { centre.x - 0.19f * W, H }, { centre.x + 0.19f * W, H });

    strokeInto (outlinePath, fillPath, stroke, 2.0f);
    strokeInto (bladeOutline, bladePath, stroke, 2.0f);

    bladeGradient = juce::ColourGradient (mainColour, centre.x, centre.y, mainColour.withRotatedHue (0.2f * paramB),
                                          centre.x - Rt, centre.y, true);
    bladeGradient.addColour (0.6, mainColour);
}

void RobocombVisual::draw (juce::Graphics& g)
{
    beginDraw (g);
    FilterPicture::setGlowStops (gradient, mainColour);
    if (canFill (g, bladePath))
    {
        g.setGradientFill (gradient);
        g.fillPath (bladePath);
    }
    if (canFill (g, outlinePath))
    {
        g.setColour (mainColour);
        g.fillPath (outlinePath);
    }
    if (canFill (g, bladeOutline))
    {
        g.setGradientFill (bladeGradient);
        g.fillPath (bladeOutline);
    }
    endDraw (g);
}

//==============================================================================
void StringsVisual::updatePaths()
{
    outlinePath.clear();
    fillPath.clear();
    if (! FilterPicture::canDraw (*this))
        return;

    const float W = areaWidth, H = areaHeight;
    const float m = 0.1f * W, xe = W - m, L = xe - m;
    const float yT = H * 0.5f - 0.13f * H, yM = H * 0.5f, yB = H * 0.5f + 0.13f * H;
    const float amp = (0.9f * resonanceNorm + 0.1f) * 0.13f * H * 0.5f;

    const float fM = cutoff + 0.2f;
    const float fT = fM * std::exp2 (bipolarD), fB = fM * std::exp2 (-bipolarD);
    const bool shaped = paramC > 0.5f;
    // Both branches meet at paramC = 0.5 with s = 0 and hs = 0.25, so there is no jump. At 0 and
    // at 1 hs is 0 and the cosine no longer shapes the string.
    const float s = shaped ? W * (paramC - 0.5f) : 0.0f;
    const float hs = shaped ? (1.0f - paramC) * 0.5f : paramC * 0.5f;

    const std::pair<float, float> strings[] = { { yT, fT }, { yM, fM }, { yB, fB } };
    for (const auto& [y0, f] : strings)
    {
        outlinePath.startNewSubPath (m, y0);
        int n = 1;
        // One point per unit of x. The first sine is near zero at both ends and holds the string
        // there: for W = 200, n runs from 1 to 159 with L = 160.
        for (float x = std::trunc (m) + 1.0f; x < xe; x += 1.0f, ++n)
            outlinePath.lineTo (x, y0 + amp * std::sin ((float) n * pi / L) * std::sin ((x - W * 0.5f) * f)
                                        * std::cos ((x - s) * hs));
    }
    strokeInto (outlinePath, outlinePath, stroke, 1.0f);

    for (const float y0 : { yT, yM, yB })
    {
        fillPath.startNewSubPath (m, y0);
        // A quadratic curve rises half as far as its control point, so 2.3 amp gives an envelope
        // of 1.15 amp, just outside the swing.
        fillPath.quadraticTo (W * 0.5f, y0 - 2.3f * amp, xe, y0);
        fillPath.quadraticTo (W * 0.5f, y0 + 2.3f * amp, m, y0);
    }

    const float k = std::cos (0.45f * pi * paramA);
    const float xm = W * 0.5f + 0.45f * L * paramA;
    const float hb = 0.12f * H + k * amp;
    juce::Path markers;
    markers.addTriangle (xm, yT - hb + 0.09f * H, xm - 0.06f * W, yT - hb, xm + 0.06f * W, yT - hb);
    markers.addTriangle (xm, yB + hb - 0.09f * H, xm - 0.06f * W, yB + hb, xm + 0.06f * W, yB + hb);
    // Added after the stroking, so the markers are filled solid rather than outlined.
    outlinePath.addPath (markers.createPathWithRoundedCorners (0.05f * W));

    stringGradient = juce::ColourGradient (mainColour, m, 0.0f, mainColour.withRotatedHue (0.2f * paramB), xe, 0.0f, false);
}

void StringsVisual::draw (juce::Graphics& g)
{
    beginDraw (g);
    if (canFill (g, fillPath))
    {
        g.setGradientFill (gradient);
        g.fillPath (fillPath);
    }
    if (canFill (g, outlinePath))
    {
        g.setGradientFill (stringGradient);
        g.fillPath (outlinePath);
    }
    endDraw (g);
}
