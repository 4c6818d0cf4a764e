#include "FilterPictureChecks.h"
#include "ui/filters/MultiBandCurves.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pictures;

namespace
{
constexpr float W = 100.0f, H = 100.0f;

/** Each band is four cubic segments; the closing of the area adds only lines. */
int bandsIn (const juce::Path& p)
{
    int cubics = 0;
    juce::Path::Iterator it (p);
    while (it.next())
        cubics += it.elementType == juce::Path::Iterator::cubicTo ? 1 : 0;
    return cubics / 4;
}

juce::Path curveOf (FilterVisualBase& visual, const Knobs& k)
{
    visual.applySnapshot (snapshotFor (k, W + 8.0f, H + 8.0f));
    visual.updatePaths();
    return visual.fillPath;
}

/** The highest filled y of the path at x (infinity when nothing is filled there). */
float topAt (const juce::Path& path, float x)
{
    for (float y = -20.0f; y <= H + 10.0f; y += 0.25f)
        if (path.contains (x, y))
            return y;
    return std::numeric_limits<float>::infinity();
}
} // namespace

TEST (MultiBandCurves, BandCountFollowsItsSlider)
{
    struct Case
    {
        int type;
        Knobs k;
        int bands;
    };
    const Case cases[] = {
        { 8, { 0.5f, 0.5f, 0.0f, 0.0f }, 2 },  { 8, { 0.5f, 0.5f, 0.0f, 0.5f }, 4 },  { 8, { 0.5f, 0.5f, 1.0f, 1.0f }, 6 },
        { 9, { 0.5f, 0.5f, 0.0f, 0.0f }, 4 },  { 9, { 0.5f, 0.5f, 0.5f, 1.0f }, 8 },
        // The phaser's row: 2 n - 1 bands between two shoulders, n from 2 to 8 stages.
        { 16, { 0.5f, 0.5f, 0.0f }, 5 },       { 16, { 0.5f, 0.5f, 0.5f }, 11 },      { 16, { 0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f }, 17 },
    };
    for (const auto& c : cases)
    {
        auto visual = makeFilterVisual (c.type);
        EXPECT_EQ (bandsIn (curveOf (*visual, c.k)), c.bands) << c.type << ", A " << c.k.a << ", B " << c.k.b;
    }
}

TEST (MultiBandCurves, RipplesEndInTheirNarrowestBandAtTheCutoff)
{
    // Six bands; the narrowest (2 steps of 1.4) peaks at the cutoff, its stop side falls below the area.
    RipplesVisualizer ripples;
    const float peakY = 0.5f * H * (1.0f - 0.5f) + 0.1f * H * 0.5f; // r = 0.5
    for (const float a : { 0.49f, 0.5f })
    {
        const bool highPass = a >= 0.5f;
        const auto curve = curveOf (ripples, { 0.4f, 0.6f, a, 1.0f });
        EXPECT_FLOAT_EQ (ripples.paramA, highPass ? 1.0f : 0.0f);
        EXPECT_NEAR (topAt (curve, 40.0f), peakY, 1.0f) << a;
        const float stopSide = highPass ? 40.0f - 4.0f : 40.0f + 4.0f;
        const float passSide = highPass ? 40.0f + 12.0f : 40.0f - 12.0f;
        EXPECT_GT (topAt (curve, stopSide), H) << a;
        EXPECT_LT (topAt (curve, passSide), 0.7f * H) << a;
    }
}

TEST (MultiBandCurves, PhaserRowIsCentredOnTheCutoff)
{
    PhaserVisualizer phaser;
    for (const Knobs k : { Knobs { 0.4f, 0.6f, 0.0f, 0.5f, 0.0f, 0.0f }, Knobs { 0.6f, 0.6f, 1.0f, 0.0f, 0.0f, 0.0f } })
    {
        const auto curve = curveOf (phaser, k);
        float left = W, right = 0.0f; // where the row rises above the middle of its shoulders' fall
        for (float x = -4.0f; x <= W + 4.0f; x += 0.25f)
            if (topAt (curve, x) < 0.75f * H)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }
        EXPECT_NEAR (0.5f * (left + right), k.cut * W, 0.6f) << k.cut;
    }
}

TEST (MultiBandCurves, DoubleSlitSetsCancelWhereTheyOverlap)
{
    DoubleSlitVisualizer slit;
    // Band-pass sets. Slider D at the middle: both widest bands at the cutoff, cut out of the fill.
    EXPECT_FALSE (curveOf (slit, { 0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.5f }).contains (50.0f, 60.0f));
    // Pulled apart: the first set's widest band alone at (cut - 0.25) W is filled.
    EXPECT_TRUE (curveOf (slit, { 0.75f, 0.0f, 0.5f, 0.0f, 0.0f, 0.75f }).contains (50.0f, 60.0f));
}
