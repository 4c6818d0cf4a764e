/*
 * Draws a rising staircase of sampled steps over sample columns and quantisation lines, with a
 * diagonal glint on top. For every step, updatePaths lets two neighbouring shape functions write
 * the same step from the same start point and blends them point by point into one ramp, which
 * works because ShapeBuilder pads the shapes to one segment count. It also picks the modes and
 * rebuilds the gradients that draw chooses from, so it has to run before draw.
 */
#include "ui/filters/DecimatePicture.h"

#include "ui/filters/PictureInputs.h"

#include <cmath>

namespace
{
using P = juce::Point<float>;

/** Appends segments to a shape from a start point; lines are cubics with their controls on the ends. */
struct ShapeBuilder
{
    DecimateVisual::Shape& shape;
    P current;

    ShapeBuilder (DecimateVisual::Shape& s, P start) : shape (s), current (start) { shape.count = 0; }
    // Runs when the shape function returns: pads the shape with zero-length curves at its end, so
    // two shapes with different segment counts can be blended index by index.
    ~ShapeBuilder()
    {
        while (shape.count < DecimateVisual::segmentsPerShape)
            curve (current, current, current);
    }

    void curve (P c1, P c2, P end)
    {
        if (shape.count >= DecimateVisual::segmentsPerShape)
            return;
        auto* p = shape.points.data() + 3 * shape.count++;
        p[0] = c1;
        p[1] = c2;
        p[2] = end;
        current = end;
    }
    void line (P end) { curve (current, end, end); }
};

// The lower and upper level of a step in area coordinates. y grows downwards, so hi is the smaller
// number; the hi of one step equals the lo of the next, which lets neighbouring steps join.
struct Levels
{
    float X, S, hs, lo, hi;
    explicit Levels (const DecimateVisual::StepInputs& s)
        : X (s.X), S (s.S), hs (s.hs), lo (s.Yb - s.Ya), hi (s.Yb - s.Yc) {}
};

// The ten reconstruction shapes, each from the previous step's end point.
void overshootBack (const DecimateVisual::StepInputs& in, P start, DecimateVisual::Shape& out)
{
    const Levels v (in);
    ShapeBuilder b (out, start);
    // Undershoots the lower level by hs, overshoots the upper one by hs, and then falls back to hs
    // above the lower level instead of settling on the upper one.
    b.line ({ v.X, v.lo + v.hs });
    b.curve ({ v.X, v.lo }, { v.X, v.lo }, { v.X, v.hi + v.hs });
    b.line ({ v.X, v.hi - v.hs });
    b.line ({ v.X + v.hs, v.hi - v.hs });
    b.line ({ v.X + v.hs, v.lo - v.hs });
}

void overshoot (const DecimateVisual::StepInputs& in, P start, DecimateVisual::Shape& out)
{
    const Levels v (in);
    ShapeBuilder b (out, start);
    b.line ({ v.X, v.lo + v.hs });
    b.curve ({ v.X, v.lo }, { v.X, v.lo }, { v.X, v.hi + v.hs });
    b.line ({ v.X, v.hi - v.hs });
    b.line ({ v.X + v.hs, v.hi });
}

void sampleAndHold (const DecimateVisual::StepInputs& in, P start, DecimateVisual::Shape& out)
{
    const Levels v (in);
    ShapeBuilder b (out, start);
    b.line ({ v.X, v.lo });
    b.curve ({ v.X, v.lo }, { v.X, v.lo }, { v.X, v.hi + v.hs });
    b.line ({ v.X, v.hi });
    b.line ({ v.X + v.hs, v.hi });
}

void softCorners (const DecimateVisual::StepInputs& in, P start, DecimateVisual::Shape& out)
{
    const Levels v (in);
    const float c = 0.1575f * v.S, e = 0.07f * v.S;
    ShapeBuilder b (out, start);
    b.curve ({ v.X - c, v.lo }, { v.X - c, v.lo }, { v.X - e, v.lo - e });
    b.curve ({ v.X, v.lo - c }, { v.X, v.lo - c }, { v.X, v.hi + v.hs });
    b.curve ({ v.X, v.hi + c }, { v.X, v.hi + c }, { v.X + e, v.hi + e });
    b.curve ({ v.X + c, v.hi }, { v.X + c, v.hi }, { v.X + v.hs, v.hi });
}

// knee sets how far the slope's bends stand off the corners. With S = 12, hs is 6 and the bends
// lie 2 units (slantedThird) or 3 units (slantedHalf) from X and from the levels.
void slanted (const DecimateVisual::StepInputs& in, P start, DecimateVisual::Shape& out, float knee)
{
    const Levels v (in);
    ShapeBuilder b (out, start);
    b.line ({ v.X - v.hs, v.lo });
    b.line ({ v.X - knee, v.lo - knee });
    b.line ({ v.X, v.hi + v.hs });
    b.line ({ v.X + knee, v.hi + knee });
    b.line ({ v.X + v.hs, v.hi });
}

void slantedThird (const DecimateVisual::StepInputs& in, P start, DecimateVisual::Shape& out)
{
    slanted (in, start, out, in.hs / 3.0f);
}

void slantedHalf (const DecimateVisual::StepInputs& in, P start, DecimateVisual::Shape& out)
{
    slanted (in, start, out, in.hs / 2.0f);
}

void roundCorners (const DecimateVisual::StepInputs& in, P start, DecimateVisual::Shape& out)
{
    const Levels v (in);
    const float q = 0.25f * v.S, e = 0.125f * v.S;
    ShapeBuilder b (out, start);
    b.curve ({ v.X - v.hs, v.lo }, { v.X - q, v.lo }, { v.X - e, v.lo - e });
    b.curve ({ v.X, v.lo - q }, { v.X, v.hi + v.hs }, { v.X, v.hi + v.hs });
    b.curve ({ v.X, v.hi + v.hs }, { v.X, v.hi + q }, { v.X + e, v.hi + e });
    b.curve ({ v.X + q, v.hi }, { v.X + v.hs, v.hi }, { v.X + v.hs, v.hi });
}

/** Rings between the two levels in an odd number of swings, ending on the upper level. */
void ringing (const DecimateVisual::StepInputs& in, P start, DecimateVisual::Shape& out, int swings)
{
    const Levels v (in);
    // Each swing is two of these units wide, so the run covers X - hs to X + hs; with 5 swings the
    // centres lie at -4, -2, 0, 2 and 4 units. An even count would end on the lower level and
    // break the join to the next step.
    const float unit = v.hs / (float) swings;
    ShapeBuilder b (out, start);
    for (int k = 0; k < swings; ++k)
    {
        const bool even = (k % 2) == 0;
        const float a = even ? v.lo : v.hi, c = even ? v.hi : v.lo;
        const float x = v.X + (float) (2 * k - (swings - 1)) * unit;
        b.curve ({ x, a }, { x, c }, { v.X + (float) (2 * k - (swings - 2)) * unit, c });
    }
}

void ringThree (const DecimateVisual::StepInputs& in, P start, DecimateVisual::Shape& out)
{
    const Levels v (in);
    ShapeBuilder b (out, start);
    b.curve ({ v.X - 0.666f * v.hs, v.lo }, { v.X - 0.666f * v.hs, v.hi }, { v.X - 0.333f * v.hs, v.hi });
    b.curve ({ v.X, v.hi }, { v.X, v.lo }, { v.X + 0.333f * v.hs, v.lo });
    b.curve ({ v.X + 0.666f * v.hs, v.lo }, { v.X + 0.666f * v.hs, v.hi }, { v.X + v.hs, v.hi });
}

void ringFive (const DecimateVisual::StepInputs& in, P start, DecimateVisual::Shape& out) { ringing (in, start, out, 5); }
void ringSeven (const DecimateVisual::StepInputs& in, P start, DecimateVisual::Shape& out) { ringing (in, start, out, 7); }

/** A gradient with the geometry of another and no colour stops yet. */
juce::ColourGradient sameGeometry (const juce::ColourGradient& shape)
{
    juce::ColourGradient g (juce::Colours::transparentBlack, shape.point1, juce::Colours::transparentBlack, shape.point2,
                            shape.isRadial);
    g.clearColours();
    return g;
}

void addLine (juce::Path& path, float x0, float x1, float y)
{
    path.addRectangle (x0, y, x1 - x0, 1.0f);
}

constexpr float glowStops[] = { 0.0f, 0.8f, 1.0f };
constexpr juce::uint8 glowAlphas[] = { 0x26, 0x1a, 0x0a };
} // namespace

// The last shape is entered twice so that the blend at the top row still has a following shape to
// read.
DecimateVisual::DecimateVisual()
    : shapes { overshootBack, overshoot, sampleAndHold, softCorners, slantedThird,
               slantedHalf,   roundCorners, ringThree, ringFive,    ringSeven, ringSeven }
{
}

void DecimateVisual::writeShape (int k, const StepInputs& in, juce::Point<float> start, Shape& out) const
{
    shapes[(size_t) juce::jlimit (0, numShapes, k)](in, start, out);
}

void DecimateVisual::updatePaths()
{
    const PictureInputs in (*this);
    fillPath.clear();
    outlinePath.clear();
    quantisePath.clear();

    const float x0 = in.hW - 0.8f * in.W, x1 = in.hW + 0.8f * in.W;
    const float y0 = in.hH - 0.8f * in.H, y1 = in.hH + 0.8f * in.H;
    const float L = 1.6f * in.W, HB = 1.6f * in.H;

    positionMode = PictureInputs::row ((in.D2 + 1.0f) * 2.5f + 0.5f, 5);
    sampleMode = PictureInputs::row (3.0f * in.sB + 0.5f, 3);
    const bool oddPosition = (positionMode % 2) == 1;

    if (in.hasArea())
    {
        // The step width S comes out as 1 / (0.98 cut^3 + 0.02), whatever the area: 50 units at
        // cut 0, about 7 at 0.5 and 1 at full cut.
        const float cnt = (0.98f * in.cut * in.cut * in.cut + 0.02f) * L; // > 0 with an area
        const int n = (int) cnt;
        step.S = L / cnt;
        step.hs = step.S * 0.5f;
        const float dy = HB / cnt;
        // The phase puts one step exactly on the centre of the area, so the staircase spreads from
        // there as the cutoff moves. With cnt = 45.6 the phase is 22.8 - 22 = 0.8, and step 22
        // lies at 22.8 S, half of L.
        const float phase = cnt * 0.5f - std::trunc (cnt * 0.5f);
        step.Yb = y1 - dy * phase;

        const float columnWidth = sampleMode < 2 ? 1.0f : step.S + 1.0f;
        // half makes the centre step, i = n / 2, always one of the drawn bars, so the alternating
        // pattern does not swap when n changes: for n = 45, half is 23 and 23 + 22 is odd.
        const int half = (n + 2) / 2;
        const int k = PictureInputs::row (9.0f * in.sA, numShapes - 1);
        // sA = 0.4 gives 3.6: shape 3 with weight 0.4 blended with shape 4 at 0.6.
        const float t = juce::jlimit (0.0f, 1.0f, 9.0f * in.sA - (float) k);

        juce::Path ramp;
        ramp.preallocateSpace ((n + 2) * segmentsPerShape * 7);
        ramp.startNewSubPath (x0, y1);
        Shape a, b;
        for (int i = 0; i <= n; ++i)
        {
            step.X = x0 + step.S * ((float) i + phase);
            step.Ya = ((float) i - 0.5f) * dy;
            step.Yc = step.Ya + dy;

            if (sampleMode < 2 || ((half + i) % 2) == 1)
                fillPath.addRectangle (step.X - 0.5f, y0, columnWidth, y1 - y0);

            // Both shapes start from the blended end of the previous step, so the ramp stays
            // connected at any t.
            const auto start = ramp.getCurrentPosition();
            writeShape (k, step, start, a);
            writeShape (k + 1, step, start, b);
            for (int s = 0; s < segmentsPerShape; ++s)
            {
                const auto blend = [&] (int j) { return a.points[(size_t) j] * (1.0f - t) + b.points[(size_t) j] * t; };
                ramp.cubicTo (blend (3 * s), blend (3 * s + 1), blend (3 * s + 2));
            }
        }
        stroke.createStrokedPath (outlinePath, ramp, {}, 1.0f);

        if (in.sC > 0.0f)
        {
            // The level count falls from nearly 256 at a small sC to 2 at 1. With sC = 0.5 and R =
            // 160 it is 2^2.75 = 6.7 and d = 23.8; odd positions cut d to 5.9 and widen each
            // further gap by 1.25, so the lines crowd near the centre.
            const float levels = std::exp2 ((1.0f - in.sC) * (1.0f - in.sC) * 7.0f + 1.0f);
            const float R = 0.8f * in.H;
            float d = R / levels;
            if (oddPosition)
                d *= in.sC * in.sC;
            // At least one unit between lines; without this a tiny sC at an odd position would
            // keep the loop below running almost endlessly.
            d = juce::jmax (d, 1.0f);

            addLine (quantisePath, x0, x1, in.hH - 0.5f);
            if (d < R)
            {
                const float growth = oddPosition ? 1.0f + in.sC * in.sC : 1.0f;
                float increment = d;
                for (float o = d; o < R; o += increment)
                {
                    addLine (quantisePath, x0, x1, in.hH - o - 0.5f);
                    addLine (quantisePath, x0, x1, in.hH + o - 0.5f);
                    increment *= growth;
                }
            }
        }
    }

    // Odd sample modes turn the hue by a quarter at the gradient's start, fading to none at its
    // end; the complement turns the other way.
    const float sigma = (sampleMode == 1 || sampleMode == 3) ? 0.25f : 0.0f;
    const auto c1 = mainColour;
    const auto complement = c1.withRotatedHue (0.5f);
    const juce::Colour mainStops[] = { c1.withRotatedHue (sigma), c1.withRotatedHue (0.25f * sigma), c1 };
    const juce::Colour complementStops[] = { complement.withRotatedHue (-sigma), complement.withRotatedHue (-0.25f * sigma),
                                             complement };

    complementGradient = sameGeometry (gradient);
    gradient.clearColours();
    for (int i = 0; i < 3; ++i)
    {
        gradient.addColour (glowStops[i], mainStops[i].withAlpha (glowAlphas[i]));
        complementGradient.addColour (glowStops[i], complementStops[i].withAlpha (glowAlphas[i]));
    }

    // v widens the glint as the cutoff falls: its outer stops lie at 0.42 and 0.58 for cut 1 and
    // at 0.12 and 0.88 for cut 0, with the five stops staying in ascending order.
    const float v = (1.0f - in.cut) * (1.0f - in.cut);
    const auto q1 = c1.withRotatedHue (0.5f * sigma).withRotatedHue (0.15f);
    const auto q2 = c1.withRotatedHue (0.5f * sigma).withRotatedHue (0.3f);
    const auto faint = q1.withAlpha (PictureInputs::alphaByte (0.11f * in.r));
    glintGradient = juce::ColourGradient (c1.withAlpha ((juce::uint8) 0), x0, y0, c1.withAlpha ((juce::uint8) 0), x1, y1, false);
    glintGradient.addColour (0.42 - 0.3 * v, q2.withAlpha ((juce::uint8) 0));
    glintGradient.addColour (0.45 - 0.15 * v, faint);
    glintGradient.addColour (0.5, c1.withAlpha (PictureInputs::alphaByte (0.5f * in.r)));
    glintGradient.addColour (0.55 + 0.15 * v, faint);
    glintGradient.addColour (0.58 + 0.3 * v, q2.withAlpha ((juce::uint8) 0));
}

void DecimateVisual::draw (juce::Graphics& g)
{
    beginDraw (g);
    if (! g.isClipEmpty() && areaWidth > 0.0f && areaHeight > 0.0f)
    {
        // Modes 0 and 1 use the plain gradient for columns and lines, 2 and 3 the complement for
        // both, 4 and 5 plain columns with complement lines.
        const bool complementColumns = positionMode == 2 || positionMode == 3;
        g.setGradientFill (complementColumns ? complementGradient : gradient);
        g.fillPath (fillPath);
        g.setGradientFill (positionMode <= 1 ? gradient : complementGradient);
        g.fillPath (quantisePath);
        g.setColour (mainColour);
        g.fillPath (outlinePath);
        g.setGradientFill (glintGradient);
        g.fillAll();
    }
    endDraw (g);
}
