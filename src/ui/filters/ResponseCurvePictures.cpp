/*
 * Holds the geometry of filter pictures made from one closed curve. A picture's createCurve()
 * appends bands around the middle of the area, moves them to the cutoff and closes them;
 * updatePaths() keeps the result as the fill and strokes it for the outline. Bands form one open
 * run, so closing comes after the last band and the last move. EvilVisualizer also chooses its
 * model and image transform in createCurve(), and draw() depends on both.
 */
#include "ui/filters/ResponseCurvePictures.h"

#include "ui/artwork/Artwork.h"

#include <cmath>

namespace ResponseCurve
{
void addBandCurve (juce::Path& path, float W, float H, float passY, float q, float leftWidth, float leftLevel,
                   float rightWidth, float rightLevel, float innerSpread, float outerSpread)
{
    using P = juce::Point<float>;
    const float cx = W * 0.5f;
    const float stopY = H + 6.0f;
    const float qc = juce::jmin (q, 1.0f);
    // Falls to 0 at q = 1 or -1, which pulls the inner control points to half a unit from the
    // middle and sharpens the tip. There is no lower limit on q here, so it needs to be -1 or
    // above.
    const float k = 1.0f - std::abs (qc);

    // Levels above 1 carry on upwards: with H = 100 and passY = 50, level 1 gives 50, level 0
    // gives 106 and level 1.2 gives 38.8.
    const auto levelY = [&] (float level) { return level * passY + (1.0f - level) * stopY; };
    const auto kneeY = [&] (float level) { return H * (0.5f * level + 0.85f * (1.0f - level)); };
    const auto flankY = [&] (float level) { return H * ((0.5f * level + 0.55f * (1.0f - level)) * (1.0f - qc) + 0.27f * qc); };

    const float yL = levelY (leftLevel), yR = levelY (rightLevel);
    // One formula serves peak and notch: 0.5 H at q = 0, 0.1 H at q = 1 and 0.9 H at q = -1.
    const float peakY = H * (0.5f * (1.0f - qc) + 0.1f * qc);

    const P leftStart { cx - leftWidth, yL };
    const P leftKnee { cx - 0.5f * leftWidth, kneeY (leftLevel) };
    const P leftFlank { cx - 0.5f - 0.14f * outerSpread * k * leftWidth, flankY (leftLevel) };
    const P leftInner { cx - 0.5f - 0.1f * innerSpread * k * leftWidth, peakY };
    const P rightEnd { cx + rightWidth, yR };
    const P rightKnee { cx + 0.5f * rightWidth, kneeY (rightLevel) };
    const P rightFlank { cx + 0.5f + 0.14f * outerSpread * k * rightWidth, flankY (rightLevel) };
    const P rightInner { cx + 0.5f + 0.1f * innerSpread * k * rightWidth, peakY };
    const P peak { cx, peakY };

    // Later bands are joined by a line, which keeps a single open sub-path. The line has no length
    // when the previous band's end was shifted exactly to this point.
    if (path.isEmpty())
        path.startNewSubPath (leftStart);
    else
        path.lineTo (leftStart);

    // The cubics meet halfway between knee and flank, on the line through both control points, so
    // the slope does not break there. Both inner points share the peak's height, which makes the
    // curve level at the tip.
    path.cubicTo ({ cx - 0.75f * leftWidth, yL }, leftKnee, (leftKnee + leftFlank) * 0.5f);
    path.cubicTo (leftFlank, leftInner, peak);
    path.cubicTo (rightInner, rightFlank, (rightFlank + rightKnee) * 0.5f);
    path.cubicTo (rightKnee, { cx + 0.75f * rightWidth, yR }, rightEnd);
}

void closeCurveArea (juce::Path& path, float W, float H)
{
    // The height of the first point is needed at the end, to run level from the left edge to the
    // start of the curve.
    float firstY = 0.0f;
    juce::Path::Iterator it (path);
    if (it.next())
        firstY = it.y1;

    // The sides and bottom lie 5 units outside the area, because the outline is stroked around the
    // whole closed shape and would otherwise show them as lines.
    path.lineTo (W + 5.0f, path.getCurrentPosition().y);
    path.lineTo (W + 5.0f, H + 5.0f);
    path.lineTo (-5.0f, H + 5.0f);
    path.lineTo (-5.0f, firstY);
    path.closeSubPath();
}

float morphLookup (const float* table, int n, float x) noexcept
{
    if (n <= 0)
        return 0.0f;
    // Five entries and x = 0.3 give p = 1.2, so 0.8 of entry 1 plus 0.2 of entry 2. At x = 1 the
    // last entry is returned directly, so nothing past the table is read.
    const float p = x * (float) (n - 1);
    const int i = (int) p;
    const float f = p - (float) i;
    if (i >= 0 && i < n - 1)
        return (1.0f - f) * table[i] + f * table[i + 1];
    return table[n - 1];
}
} // namespace ResponseCurve

//==============================================================================
void ClassicFilterVisual::updatePaths()
{
    fillPath = createCurve();
    outlinePath.clear();
    stroke.createStrokedPath (outlinePath, fillPath, {}, 2.0f);
}

juce::Path ClassicFilterVisual::finishBand (juce::Path path, float yShift) const
{
    path.applyTransform (juce::AffineTransform::translation (cutoff * areaWidth - areaWidth * 0.5f, yShift));
    ResponseCurve::closeCurveArea (path, areaWidth, areaHeight);
    return path;
}

//==============================================================================
EvilVisualizer::EvilVisualizer()
{
    for (int m = 0; m < numModels; ++m)
        schematics[(size_t) m] = Artwork::circuitSchematic (m);
}

juce::Path EvilVisualizer::createCurve()
{
    const float W = areaWidth, H = areaHeight, r = resonanceNorm;
    // Adding 0.5 before truncating picks the nearest model: paramB = 0.25 gives 1 and 0.5 gives 3.
    modelIndex = juce::jlimit (0, numModels - 1, (int) (5.0f * paramB + 0.5f));
    blendFillByC = true;
    secondColourOutline = true;

    struct Model
    {
        float passLevel, leftWidthFactor, innerSpread;
    };
    const float dipped = 1.0f - 0.2f * r;
    const Model models[numModels] = {
        { dipped, 1.0f, 0.5f }, { dipped, 1.0f, 2.0f }, { 1.0f, 0.5f, 1.0f },
        { dipped, 1.0f, 2.0f }, { 1.2f, 1.0f, 1.0f },   { 1.0f, 1.0f, 2.0f },
    };
    const auto& model = models[modelIndex];
    const float u = (1.0f - 0.5f * paramB) * W;

    // With paramA at 0 just the left side passes (low-pass), at 0.5 neither side does (band-pass),
    // and at 1 just the right side does (high-pass).
    leftLevels = { model.passLevel, 0.0f, 0.0f };
    rightLevels = { 0.0f, 0.0f, dipped };

    juce::Path path;
    ResponseCurve::addBandCurve (path, W, H, H * 0.5f, r, model.leftWidthFactor * u,
                                 ResponseCurve::morphLookup (leftLevels, paramA), u,
                                 ResponseCurve::morphLookup (rightLevels, paramA), model.innerSpread, 1.0f);

    schematicTransform = juce::AffineTransform::scale (0.25f).translated (-4.0f, 0.0f);
    // A negative bipolarD shows the schematic turned by a quarter about the centre of the area.
    if (bipolarD < 0.0f)
        schematicTransform = schematicTransform.rotated (juce::MathConstants<float>::halfPi, W * 0.5f, H * 0.5f)
                                 .translated (4.0f, 0.0f);

    return finishBand (std::move (path));
}

void EvilVisualizer::draw (juce::Graphics& g)
{
    beginDraw (g);
    fillGlow (g);
    const auto& schematic = schematics[(size_t) juce::jlimit (0, numModels - 1, modelIndex)];
    // The distance of bipolarD from 0 sets the strength, up to 0.71 at either end of -1..1; at 0
    // the image is skipped.
    const float opacity = std::abs (0.71f * bipolarD);
    if (schematic.isValid() && opacity > 0.0f && ! g.isClipEmpty())
    {
        // The schematic shows only under the curve. Filling the curve with the image, clipped to the image's
        // own square, avoids intersecting two path clips (JUCE's edge-table intersection overruns there).
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (schematic.getBounds().toFloat().transformedBy (schematicTransform).getSmallestIntegerContainer());
        g.setFillType (juce::FillType (schematic, schematicTransform));
        g.setOpacity (opacity);
        g.fillPath (fillPath);
    }
    fillOutline (g);
    endDraw (g);
}
