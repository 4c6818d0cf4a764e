/*
 * Checks filter response pictures in two ways: by asking which points a fill path contains, and by
 * reading pixels of rendered images. Knob values go into a snapshot, which a visual turns into
 * paths or the painter into an image. Path y grows downwards, so a higher level has a smaller y.
 * Images have a 4 px margin, so path point (x, y) lies at pixel (x + 4, y + 4).
 */
#include "FilterPictureChecks.h"
#include "ui/controls/PixelChecks.h"
#include "ui/filters/FilterVisualPainter.h"
#include "ui/filters/SingleBandCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float W = 100.0f, H = 100.0f, passY = 50.0f;
// Infinity lies beyond any limit, so a place with no fill passes a "stop" check such as top > 70
// and fails a comparison with a finite level.
constexpr float hidden = std::numeric_limits<float>::infinity();

/** The highest filled y of the path at x (inf when nothing is filled there). */
float topAt (const juce::Path& path, float x)
{
    // The scan starts above the area and ends 10 below it, so it also finds curves that have
    // dropped just under the bottom edge. Steps of 0.25 are exact in binary, so y does not drift;
    // the result can be up to one step below the real edge.
    for (float y = -20.0f; y <= H + 10.0f; y += 0.25f)
        if (path.contains (x, y))
            return y;
    return hidden;
}

using pictures::Knobs;
using pictures::snapshotFor; // a W + 8 square painter by default

juce::Path curveOf (FilterVisualBase& visual, const Knobs& k)
{
    // The snapshot has to be applied first, as updatePaths works from the knobs and size it
    // brings. The path is returned by value, so a later call on the same visual does not alter it.
    visual.applySnapshot (snapshotFor (k));
    visual.updatePaths();
    return visual.fillPath;
}
} // namespace

TEST (ResponseCurve, MorphLookupInterpolatesAndHoldsTheLastEntry)
{
    // Three entries sit at 0, 0.5 and 1. At 0.25 the lookup is half way from 1 to 3, giving 2; at
    // 0.75 it is half way from 3 to -1, giving 1. At 1 there is no next entry to blend with, so
    // the last one is held.
    const std::array<float, 3> table { 1.0f, 3.0f, -1.0f };
    const std::pair<float, float> cases[] = { { 0.0f, 1.0f }, { 0.25f, 2.0f }, { 0.5f, 3.0f }, { 0.75f, 1.0f }, { 1.0f, -1.0f } };
    for (const auto& [x, expected] : cases)
        EXPECT_FLOAT_EQ (ResponseCurve::morphLookup (table, x), expected) << x;
    EXPECT_FLOAT_EQ (ResponseCurve::morphLookup (nullptr, 0, 0.5f), 0.0f);
}

TEST (ResponseCurve, BandPeakAndSideLevelsFollowQAndLevels)
{
    struct Case
    {
        float q, leftLevel, rightLevel;
        float peakY, endY;
    };
    // The peak is at 50 - 40 q with q capped at 1: 0.5 gives 30 and -1 gives 90. The end level
    // runs from 106 at level 0 to 50 at level 1, so 1.2 gives 106 - 56 * 1.2 = 38.8.
    const Case cases[] = {
        { 0.0f, 1.0f, 0.0f, 50.0f, H + 6.0f }, // flat top, stop side below the area
        { 1.0f, 1.0f, 1.0f, 10.0f, passY },
        { 2.0f, 1.0f, 1.0f, 10.0f, passY },    // q above 1 acts as 1
        { 0.5f, 0.0f, 1.2f, 30.0f, 38.8f },    // a level above 1 sits above the pass line
        { -1.0f, 1.0f, 1.0f, 90.0f, passY },   // notch
    };
    for (const auto& c : cases)
    {
        juce::Path p;
        ResponseCurve::addBandCurve (p, W, H, passY, c.q, 40.0f, c.leftLevel, 40.0f, c.rightLevel, 1.0f, 1.0f);
        // The current position is the right end of the band, the centre 50 plus the width 40. It
        // has to be read before the area is closed, since closing adds more lines.
        EXPECT_NEAR (p.getCurrentPosition().x, 90.0f, 1e-4f);
        EXPECT_NEAR (p.getCurrentPosition().y, c.endY, 1e-3f) << c.q;

        ResponseCurve::closeCurveArea (p, W, H);
        EXPECT_NEAR (topAt (p, W * 0.5f), c.peakY, 0.5f) << c.q;
        EXPECT_FLOAT_EQ (p.getBounds().getX(), -5.0f);
        EXPECT_FLOAT_EQ (p.getBounds().getRight(), W + 5.0f);
        EXPECT_GE (p.getBounds().getBottom(), H + 5.0f) << "closed along the bottom";
    }

    // Closing a path without a curve still gives the full rectangle, 5 wider on the left, the
    // right and the bottom.
    juce::Path empty;
    ResponseCurve::closeCurveArea (empty, W, H);
    EXPECT_EQ (empty.getBounds(), juce::Rectangle<float> (-5.0f, 0.0f, W + 10.0f, H + 5.0f));
}

TEST (ResponseCurve, EmptyPictureIsTransparent)
{
    EmptyVisualizer visual;
    const auto image = FilterVisualPainter::render (visual, snapshotFor ({ 0.5f, 1.2f, 0.5f, 0.5f, 1.0f, 1.0f }));
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (pixels::solidPixels (image), 0);
    // This is path point (50, 76), a spot in the middle that a curve on the pass line would fill.
    EXPECT_EQ (image.getPixelAt (54, 80).getAlpha(), 0);
}

TEST (SingleBandCurves, LevelAtTheCutoffAndSidesFollowTheType)
{
    // Sides are sampled 45 % of the width either side of the cutoff: "pass" on the pass line, "stop"
    // well below it (or nothing drawn), "boost" clearly above it.
    enum Side
    {
        pass,
        stop,
        boost
    };
    struct Case
    {
        const char* what;
        int type;
        Knobs k;
        // Highest filled y at the cutoff: 50 is the pass line, 10 a full peak and 90 a full notch.
        float atCutoff;
        Side left, right;
        // Differs from the default just for the resonant ladder, whose pass band sinks by 10 to
        // 60.
        float passLine = passY;
    };
    // The peak height follows resonance as a share of 1.2: in the off-centre case 0.6 / 1.2 = 0.5
    // lifts it by half of 40, from 50 to 30. The brick wall pair sits right at its switch point,
    // 0.49 against 0.5.
    const Case cases[] = {
        { "svf low-pass", 0, { 0.5f, 0.0f, 0.0f }, 50.0f, pass, stop },
        { "svf low-pass resonant", 0, { 0.5f, 1.2f, 0.0f }, 10.0f, pass, stop },
        { "svf notch", 0, { 0.5f, 0.0f, 0.25f }, 90.0f, pass, pass },
        { "svf band-pass", 0, { 0.5f, 0.0f, 0.5f }, 50.0f, stop, stop },
        { "svf peak", 0, { 0.5f, 1.2f, 0.75f }, 10.0f, pass, pass },
        { "svf high-pass", 0, { 0.5f, 0.0f, 1.0f }, 50.0f, stop, pass },
        { "svf low-pass off centre", 0, { 0.3f, 0.6f, 0.0f }, 30.0f, pass, stop },
        { "ladder low-pass", 1, { 0.5f, 0.0f, 0.0f }, 50.0f, pass, stop },
        { "ladder sinks with resonance", 1, { 0.5f, 1.2f, 0.0f }, 20.0f, pass, stop, passY + 10.0f },
        { "ladder high-pass", 1, { 0.5f, 0.0f, 1.0f }, 50.0f, stop, pass },
        { "butterworth low-pass", 3, { 0.5f, 0.0f, 0.0f, 0.5f }, 50.0f, pass, stop },
        { "butterworth band-pass", 3, { 0.5f, 0.0f, 0.5f, 1.0f }, 50.0f, stop, stop },
        { "butterworth high-pass", 3, { 0.5f, 0.0f, 1.0f }, 50.0f, stop, pass },
        { "brick wall just below half is low-pass", 4, { 0.5f, 0.0f, 0.49f }, 50.0f, pass, stop },
        { "brick wall at half is high-pass", 4, { 0.5f, 0.0f, 0.5f }, 50.0f, stop, pass },
        { "eq flat low shelf", 6, { 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f }, 50.0f, pass, pass },
        { "eq flat bell", 6, { 0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f }, 50.0f, pass, pass },
        { "eq flat high shelf", 6, { 0.5f, 1.2f, 1.0f, 0.0f, 0.0f, 0.5f }, 50.0f, pass, pass },
        { "eq low shelf up", 6, { 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f }, 50.0f, boost, pass },
        { "eq high shelf up", 6, { 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f }, 50.0f, pass, boost },
        { "eq bell up", 6, { 0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 1.0f }, 12.05f, pass, pass },
        { "eq bell down", 6, { 0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f }, 87.95f, pass, pass },
        { "clear glass low-pass", 7, { 0.5f, 0.0f, 0.0f }, 50.0f, pass, stop },
        { "clear glass flat", 7, { 0.5f, 0.0f, 0.5f }, 50.0f, pass, pass },
        { "clear glass high-pass", 7, { 0.5f, 0.0f, 1.0f }, 50.0f, stop, pass },
        { "clear glass low-pass opens at the top", 7, { 1.0f, 0.0f, 0.0f }, 50.0f, pass, pass },
        { "clear glass high-pass opens at the bottom", 7, { 0.0f, 0.0f, 1.0f }, 50.0f, pass, pass },
        { "evil low-pass", 2, { 0.5f, 0.0f, 0.0f }, 50.0f, pass, stop },
        { "evil high-pass", 2, { 0.5f, 0.0f, 1.0f }, 50.0f, stop, pass },
    };

    for (const auto& c : cases)
    {
        auto visual = makeFilterVisual (c.type);
        const auto path = curveOf (*visual, c.k);
        const float x = c.k.cut * W;
        // Cutoffs at 0 or 1 are sampled 1 inside the area, so cut = 1 reads x = 99 and not the
        // very edge.
        EXPECT_NEAR (topAt (path, juce::jlimit (1.0f, W - 1.0f, x)), c.atCutoff, 1.0f) << c.what;

        const auto checkSide = [&] (Side side, float sx, const char* name) {
            // A sample outside the area is pulled in: cut = 0.3 would read 30 - 45 = -15 on the
            // left and reads 2 instead. For cut = 1 the right sample becomes 98, which is still on
            // the pass side.
            sx = juce::jlimit (2.0f, W - 2.0f, sx);
            const float top = topAt (path, sx);
            if (side == pass)
                EXPECT_NEAR (top, c.passLine, 4.0f) << c.what << ", " << name;
            else if (side == stop)
                EXPECT_GT (top, 70.0f) << c.what << ", " << name;
            else
                EXPECT_LT (top, 35.0f) << c.what << ", " << name;
        };
        checkSide (c.left, x - 0.45f * W, "left");
        checkSide (c.right, x + 0.45f * W, "right");
    }
}

TEST (SingleBandCurves, KnobsThatMoveInStepsAreQuantisedForTheRender)
{
    ButterVisualizer butter;
    curveOf (butter, { 0.5f, 0.0f, 0.0f, 0.5f });
    // The knob's 0.5 is not kept: it lands on the step at 0.6.
    EXPECT_FLOAT_EQ (butter.paramB, 0.6f);

    BrickwallVisualizer brick;
    curveOf (brick, { 0.5f, 0.0f, 0.49f, 0.5f });
    // A just below half falls to 0, while B at exactly half goes up to 1.
    EXPECT_FLOAT_EQ (brick.paramA, 0.0f);
    EXPECT_FLOAT_EQ (brick.paramB, 1.0f);
}

TEST (SingleBandCurves, DuellingBandsCancelWhereTheyOverlap)
{
    ContraryBandsVisualizer bands;
    // The distance between the bands is 0.02 plus B: 0.2 gives 0.22, so they sit 0.11 either side
    // of the cutoff.
    const auto apart = curveOf (bands, { 0.5f, 0.0f, 0.5f, 0.2f }); // bands at 0.39 W and 0.61 W
    EXPECT_NEAR (topAt (apart, 39.0f), passY, 1.0f);
    EXPECT_NEAR (topAt (apart, 61.0f), passY, 1.0f);
    EXPECT_TRUE (apart.contains (39.0f, 60.0f)) << "one band alone is filled";
    EXPECT_FALSE (apart.contains (50.0f, 90.0f)) << "under both bands the fill cancels";

    // The centres are now at 49 and 51, so the overlap, which cancels, reaches up past y = 60 in
    // the middle.
    const auto close = curveOf (bands, { 0.5f, 0.0f, 0.5f, 0.0f }); // 0.02 W apart
    EXPECT_FALSE (close.contains (50.0f, 60.0f));
}

TEST (ResponseCurve, EvilPicksItsModelAndTurnsTheSchematicBelowHalfD)
{
    EvilVisualizer evil;
    // The index is B * 5 rounded to nearest, halves upwards: 0.09 gives 0.45 and model 0, 0.1
    // gives 0.5 and model 1, 0.5 gives 2.5 and model 3.
    const std::pair<float, int> models[] = { { 0.0f, 0 }, { 0.09f, 0 }, { 0.1f, 1 }, { 0.5f, 3 }, { 1.0f, 5 } };
    for (const auto& [b, model] : models)
    {
        curveOf (evil, { 0.5f, 0.0f, 0.0f, b });
        EXPECT_EQ (evil.modelIndex, model) << b;
    }
    EXPECT_TRUE (evil.blendFillByC);
    EXPECT_TRUE (evil.secondColourOutline);
    for (const auto& image : evil.schematics)
        EXPECT_EQ (image.getWidth(), 352);

    curveOf (evil, { 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.75f });
    // Above half the image stays upright at a quarter of its size: 352 px become 88, starting at
    // the left margin, x = -4.
    EXPECT_EQ (evil.schematicTransform, juce::AffineTransform (0.25f, 0.0f, -4.0f, 0.0f, 0.25f, 0.0f));

    curveOf (evil, { 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f });
    // Below half the image is turned by a quarter: its x axis runs down and its y axis runs left.
    // Its origin lands on (104, -4), the top right corner of the area with its margin. The
    // rotation may leave tiny rounding errors, hence the tolerances.
    const auto& t = evil.schematicTransform;
    EXPECT_NEAR (t.mat00, 0.0f, 1e-6f);
    EXPECT_NEAR (t.mat01, -0.25f, 1e-6f);
    EXPECT_NEAR (t.mat02, W / 2 + H / 2 + 4.0f, 1e-3f);
    EXPECT_NEAR (t.mat10, 0.25f, 1e-6f);
    EXPECT_NEAR (t.mat11, 0.0f, 1e-6f);
    EXPECT_NEAR (t.mat12, H / 2 - W / 2 - 4.0f, 1e-3f);
}

TEST (ResponseCurve, OutlineTurnsToTheSecondColourOnlyAboveResonanceOne)
{
    struct Case
    {
        int type;
        float res;
        bool second;
    };
    // Resonance of exactly 1 still keeps the first colour. Types 4, 6 and 7 keep it even at 1.2.
    const Case cases[] = {
        { 0, 1.0f, false }, { 0, 1.05f, true }, { 1, 1.2f, true }, { 10, 1.2f, true },
        { 4, 1.2f, false }, { 6, 1.2f, false }, { 7, 1.2f, false },
    };
    for (const auto& c : cases)
    {
        auto visual = makeFilterVisual (c.type);
        const auto image = FilterVisualPainter::render (*visual, snapshotFor ({ 0.5f, c.res, 0.5f, 0.0f, 0.0f, 0.5f }));
        // Red is the first colour and blue the second. Checking both proves that the outline
        // changes colour and is not drawn in the two at once.
        EXPECT_EQ (pixels::hasColour (image, juce::Colours::blue), c.second) << c.type << " at " << c.res;
        EXPECT_EQ (pixels::hasColour (image, juce::Colours::red), ! c.second) << c.type << " at " << c.res;
    }
}

TEST (ResponseCurve, FillGlowBlendsTowardsTheSecondColourBySliderC)
{
    SVFVisualizer visual;
    for (const float c : { 0.0f, 1.0f })
    {
        const auto image = FilterVisualPainter::render (visual, snapshotFor ({ 0.5f, 0.0f, 0.0f, 0.0f, c, 0.5f }));
        const auto glow = image.getPixelAt (30, 70); // under the curve, inside the ellipse
        // On a transparent pixel blue and red would both be 0, and the c = 0 case would pass
        // without any glow.
        ASSERT_GT (glow.getAlpha(), 0);
        EXPECT_EQ (glow.getBlue() > glow.getRed(), c == 1.0f) << c;
    }
}

TEST (ResponseCurve, EvilSchematicShowsOnlyUnderTheCurveAndNotAtHalfD)
{
    EvilVisualizer evil;
    // The two renders differ in slider D alone, so a pixel that changes between them comes from
    // the schematic.
    const Knobs hiddenSchematic { 0.5f, 0.6f, 0.0f, 0.0f, 0.0f, 0.5f };
    auto shown = hiddenSchematic;
    shown.d = 1.0f;
    const auto plain = FilterVisualPainter::render (evil, snapshotFor (hiddenSchematic));
    const auto withSchematic = FilterVisualPainter::render (evil, snapshotFor (shown));
    const auto curve = evil.fillPath;

    int inside = 0, outside = 0;
    for (int y = 0; y < plain.getHeight(); ++y)
        for (int x = 0; x < plain.getWidth(); ++x)
            if (plain.getPixelAt (x, y) != withSchematic.getPixelAt (x, y))
            {
                // Takes off the 4 px margin to get from image pixels to path coordinates.
                const juce::Rectangle<float> pixel ((float) x - 4.0f, (float) y - 4.0f, 1.0f, 1.0f);
                // A changed pixel whose centre is outside but whose diagonal crosses the curve is
                // counted in neither total, because antialiasing can colour it partly.
                if (curve.contains (pixel.getCentre()))
                    ++inside;
                else if (! curve.intersectsLine ({ pixel.getTopLeft(), pixel.getBottomRight() }))
                    ++outside;
            }
    EXPECT_GT (inside, 20);
    EXPECT_EQ (outside, 0);
}
