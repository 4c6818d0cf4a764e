/*
 * Draws a mouth from four closed cubic paths: two lips, the opening between them and a tongue in
 * fillPath. updatePaths() computes the shapes in units relative to the mouth's centre and derives
 * the colours and shading from the same inputs. draw() paints the lips first, then clips to the
 * opening so that the tongue cannot spill over them.
 */
#include "ui/filters/VowelPicture.h"

#include "ui/filters/PictureInputs.h"

namespace
{
using P = juce::Point<float>;

/** A closed path of cubics given in mouth units, mapped by the mouth's centre and scale. */
struct MouthPen
{
    juce::Path& path;
    P centre;
    float m;

    // One unit is m pixels on both axes and v grows downwards. With centre (100, 50) and m = 200,
    // the point (0.1, -0.17) lands on (120, 16).
    P at (float u, float v) const { return { centre.x + m * u, centre.y + m * v }; }

    // The constructor empties the path and starts it, and the destructor closes it. Each pen
    // therefore needs its own scope, and its path is finished only when that scope ends.
    MouthPen (juce::Path& p, P c, float scale, P start) : path (p), centre (c), m (scale)
    {
        path.clear();
        path.startNewSubPath (at (start.x, start.y));
    }
    ~MouthPen() { path.closeSubPath(); }

    void curve (P c1, P c2, P end) { path.cubicTo (at (c1.x, c1.y), at (c2.x, c2.y), at (end.x, end.y)); }
};

juce::ColourGradient vertical (juce::Rectangle<float> bounds, juce::Colour top, juce::Colour bottom)
{
    // Both end points share one x, so the colour changes with height alone.
    return juce::ColourGradient (top, bounds.getX(), bounds.getY(), bottom, bounds.getX(), bounds.getBottom(), false);
}
} // namespace

VowelVisual::VowelVisual()
{
    // With this rule a path that overlaps itself in the same direction stays filled there instead
    // of showing a hole.
    for (auto* p : { &upperLip, &lowerLip, &opening })
        p->setUsingNonZeroWinding (true);
}

std::pair<float, float> VowelVisual::shadingAlphas (float sD) noexcept
{
    // Slider D runs over three segments between neighbouring table entries: 0.5 gives position
    // 1.5, an equal mix of entries 1 and 2.
    const float position = 3.0f * PictureInputs::unit (sD);
    const int i = PictureInputs::row (position, 3);
    const float f = position - (float) i;
    const auto i0 = (size_t) i, i1 = (size_t) i + 1;
    return { (1.0f - f) * upperAlphas[i0] + f * upperAlphas[i1], (1.0f - f) * lowerAlphas[i0] + f * lowerAlphas[i1] };
}

void VowelVisual::updatePaths()
{
    const PictureInputs in (*this);
    fillPath.clear();
    upperLip.clear();
    lowerLip.clear();
    opening.clear();

    // The colours are set before the area check, so they stay current even when no shape is built.
    lipColour = in.res > 1.0f ? secondColour : mainColour;
    openingColour = mainColour.interpolatedWith (secondColour, in.sC).withAlpha (PictureInputs::unit (0.3f * in.r));
    const juce::uint8 tongueAlphas[] = { 0x40, 0x33, 0x0a };
    // The limit keeps i inside both the alpha table and the gradient. withAlpha replaces
    // openingColour's own alpha, so resonance does not fade the tongue.
    for (int i = 0; i < juce::jmin (3, gradient.getNumColours()); ++i)
        gradient.setColour (i, openingColour.withAlpha (tongueAlphas[i]));

    if (! in.hasArea())
        return;

    const P centre { in.hW, in.hH };
    // The square keeps the mouth large over the lower cutoff range: cut 0.5 still gives 0.8 W, cut
    // 1 gives 0.2 W.
    const float m = (1.0f - 0.8f * in.cut * in.cut) * in.W;
    const float a = 0.25f * in.sA * in.sA; // lips part with the square of Slider A
    const float b = in.sB;
    // Slider B stretches the corners most and the inner points less. At b = 1 the outermost
    // control points reach 0.25 + 0.25 = 0.5 units, exactly half the width at full scale.
    const float corner = 0.25f * b, inner = 0.1f * b, middle = 0.0333f * b;

    {
        MouthPen pen (fillPath, centre, m, { -0.12f - 0.13f * b, 0.07f + a });
        // The tongue's top sinks as the mouth opens or widens, while its base stays at 0.07 + a,
        // level with the middle of the lower lip's upper edge.
        const float top = 0.175f * in.sA * in.sA + 0.1f * b;
        pen.curve ({ -0.23f, -0.095f + top }, { -0.03f, -0.125f + top }, { 0.0f, -0.075f + top });
        pen.curve ({ 0.03f, -0.125f + top }, { 0.23f, -0.095f + top }, { 0.12f + 0.13f * b, 0.07f + a });
    }
    {
        MouthPen pen (upperLip, centre, m, { -0.24f - corner, -0.04f });
        // Runs over the top edge from left to right, then back along the lower edge. Left and
        // right points mirror each other, so a change on one side needs its twin.
        pen.curve ({ -0.23f - corner, -0.05f }, { -0.18f - inner, -0.17f - a }, { -0.1f - inner, -0.17f - a });
        pen.curve ({ -0.02f - inner, -0.17f - a }, { -0.06f, -0.1633f - a + middle }, { 0.0f, -0.1633f - a + middle });
        pen.curve ({ 0.06f, -0.1633f - a + middle }, { 0.02f + inner, -0.17f - a }, { 0.1f + inner, -0.17f - a });
        pen.curve ({ 0.18f + inner, -0.17f - a }, { 0.23f + corner, -0.05f }, { 0.24f + corner, -0.04f });
        pen.curve ({ 0.25f + corner, -0.03f }, { 0.24f + corner, -0.02f }, { 0.23f + corner, -0.02f });
        pen.curve ({ 0.22f + corner, -0.02f }, { 0.18f + inner, -0.03f - a }, { 0.1f + inner, -0.03f - a });
        pen.curve ({ 0.02f + inner, -0.03f - a }, { 0.08f, -0.0233f - a + middle }, { 0.0f, -0.0233f - a + middle });
        pen.curve ({ -0.08f, -0.0233f - a + middle }, { -0.02f - inner, -0.03f - a }, { -0.1f - inner, -0.03f - a });
        pen.curve ({ -0.18f - inner, -0.03f - a }, { -0.22f - corner, -0.02f }, { -0.23f - corner, -0.02f });
        pen.curve ({ -0.24f - corner, -0.02f }, { -0.25f - corner, -0.03f }, { -0.24f - corner, -0.04f });
    }
    {
        MouthPen pen (lowerLip, centre, m, { -0.23f - corner, 0.01f });
        // Here the inner edge comes first and the outer edge returns. Its + a against the upper
        // lip's - a parts the lips: at b = 0 the middle gap grows from 0.0933 to 0.5933 units.
        pen.curve ({ -0.22f - corner, 0.01f }, { -0.2f, 0.07f + a }, { 0.0f, 0.07f + a });
        pen.curve ({ 0.2f, 0.07f + a }, { 0.22f + corner, 0.01f }, { 0.23f + corner, 0.01f });
        pen.curve ({ 0.24f + corner, 0.01f }, { 0.25f + corner, 0.02f }, { 0.24f + corner, 0.03f });
        pen.curve ({ 0.23f + corner, 0.04f }, { 0.26f, 0.23f + a }, { 0.0f, 0.23f + a });
        pen.curve ({ -0.26f, 0.23f + a }, { -0.23f - corner, 0.04f }, { -0.24f - corner, 0.03f });
        pen.curve ({ -0.25f - corner, 0.02f }, { -0.24f - corner, 0.01f }, { -0.23f - corner, 0.01f });
    }
    {
        MouthPen pen (opening, centre, m, { 0.23f + corner, -0.02f });
        // These points repeat the upper lip's lower edge and then the lower lip's upper edge,
        // joined at the corners. Change them together with the lips, or gaps and overlaps appear.
        pen.curve ({ 0.22f + corner, -0.02f }, { 0.18f + inner, -0.03f - a }, { 0.1f + inner, -0.03f - a });
        pen.curve ({ 0.02f + inner, -0.03f - a }, { 0.08f, -0.0233f - a + middle }, { 0.0f, -0.0233f - a + middle });
        pen.curve ({ -0.08f, -0.0233f - a + middle }, { -0.02f - inner, -0.03f - a }, { -0.1f - inner, -0.03f - a });
        pen.curve ({ -0.18f - inner, -0.03f - a }, { -0.22f - corner, -0.02f }, { -0.23f - corner, -0.02f });
        pen.curve ({ -0.24f - corner, -0.02f }, { -0.24f - corner, 0.01f }, { -0.23f - corner, 0.01f });
        pen.curve ({ -0.22f - corner, 0.01f }, { -0.2f, 0.07f + a }, { 0.0f, 0.07f + a });
        pen.curve ({ 0.2f, 0.07f + a }, { 0.22f + corner, 0.01f }, { 0.23f + corner, 0.01f });
        pen.curve ({ 0.24f + corner, 0.01f }, { 0.24f + corner, -0.02f }, { 0.23f + corner, -0.02f });
    }

    const auto [upperAlpha, lowerAlpha] = shadingAlphas (in.sD);
    const auto shade = mainColour.withRotatedHue (0.2f);
    // The bounds are read after the pens have closed the lips. Each shade is strongest at the
    // lip's outer edge and fades to nothing towards the opening.
    upperGradient = vertical (upperLip.getBounds(), shade.withAlpha (upperAlpha), shade.withAlpha (0.0f));
    lowerGradient = vertical (lowerLip.getBounds(), shade.withAlpha (0.0f), shade.withAlpha (lowerAlpha));
}

void VowelVisual::draw (juce::Graphics& g)
{
    if (upperLip.isEmpty())
        return;

    juce::Graphics::ScopedSaveState saved (g);
    // The offset applies to paths, gradients and clip alike, and the saved state undoes it on
    // every return.
    g.setOrigin (4, 4);
    g.setColour (lipColour);
    g.fillPath (upperLip);
    g.fillPath (lowerLip);
    g.setGradientFill (upperGradient);
    g.fillPath (upperLip);
    g.setGradientFill (lowerGradient);
    g.fillPath (lowerLip);

    // The clip must follow the lips, which lie outside the opening and would be cut away by it.
    g.reduceClipRegion (opening);
    if (g.isClipEmpty())
        return;
    g.setColour (openingColour);
    g.fillPath (opening);
    g.setGradientFill (gradient);
    g.fillPath (fillPath);
}
