#include "FilterPictureChecks.h"
#include "ui/filters/CombPictures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pictures;

namespace
{
// A 208 x 108 painter drawn at scale 2: area 200 x 100, half width 100, centre line at y 50.
constexpr float paintW = 208.0f, paintH = 108.0f, scale = 2.0f, hW = 100.0f, hH = 50.0f;

/** Teeth standing more than 15 pixels above the centre line, as painter x positions. */
std::vector<float> teethAbove (FilterVisualBase& comb, const Knobs& k)
{
    const auto rendered = renderChecked (comb, snapshotFor (k, paintW, paintH, scale));
    std::vector<float> xs;
    for (const float c : runCentres (rendered.image, (int) ((4.0f + hH - 15.0f) * scale)))
        xs.push_back ((c + 0.5f) / scale);
    return xs;
}
} // namespace

TEST (CombPictures, ToothSpacingFollowsTheDelayAndHeightsDecayWithTheResonance)
{
    struct Case
    {
        Knobs k;
        float firstX; // painter x of the first tooth
        float pitch;  // distance between the teeth seen (0: only one)
        int count;    // teeth seen, -1: as many as fit in the picture
    };
    const auto spacing = [] (float cut) { return (std::pow (1.0f - cut, 4.0f) + 0.04f) * hW; };
    const Case cases[] = {
        // Full resonance: no decay, first tooth at a fifth of the half width.
        { { 0.0f, 1.0f }, 24.0f, spacing (0.0f), 2 },
        { { 0.3f, 1.0f }, 24.0f, spacing (0.3f), -1 },
        { { 0.5f, 1.0f }, 24.0f, spacing (0.5f), -1 },
        { { 0.8f, 1.0f }, 24.0f, spacing (0.8f), -1 },
        { { 1.0f, 1.0f }, 24.0f, spacing (1.0f), -1 },
        // Slider A lifts every second tooth below the line.
        { { 0.5f, 1.0f, 1.0f }, 24.0f, 2.0f * spacing (0.5f), -1 },
        // No resonance: one tooth in the middle, every later one flat.
        { { 0.5f, 0.0f }, 4.0f + hW, 0.0f, 1 },
        // Teeth 30, 18, 10.8 ... high: two reach 15 above the line.
        { { 0.5f, 0.6f }, 4.0f + 0.52f * hW, spacing (0.5f), 2 },
    };
    for (const auto& c : cases)
    {
        CombVisual comb;
        const auto xs = teethAbove (comb, c.k);
        SCOPED_TRACE (testing::Message() << "cut " << c.k.cut << ", res " << c.k.res << ", A " << c.k.a);
        ASSERT_FALSE (xs.empty());
        EXPECT_NEAR (xs.front(), c.firstX, 0.5f);
        if (c.count >= 0)
            EXPECT_EQ ((int) xs.size(), c.count);
        else
            EXPECT_GT ((int) xs.size(), 3);
        for (size_t i = 1; i < xs.size(); ++i)
            EXPECT_NEAR (xs[i] - xs[i - 1], c.pitch, 0.5f) << "between teeth " << i - 1 << " and " << i;
    }
}

TEST (CombPictures, HiCombAddsHalfQuarterAndEighthTeethBySliderA)
{
    // Widest spacing (104): the first tooth stands up at x 24, the second hangs below the line at 128,
    // so everything seen above the line belongs to the first spacing.
    const std::pair<float, int> cases[] = { { 0.0f, 1 }, { 1.0f / 3.0f, 2 }, { 2.0f / 3.0f, 4 }, { 1.0f, 8 } };
    for (const auto& [a, teeth] : cases)
    {
        HiCombVisual comb;
        const auto xs = teethAbove (comb, { 0.0f, 1.0f, a });
        ASSERT_EQ ((int) xs.size(), teeth) << "A " << a;
        for (size_t i = 1; i < xs.size(); ++i)
            EXPECT_NEAR (xs[i] - xs[i - 1], 104.0f / (float) teeth, 0.5f) << "A " << a;
    }
}

TEST (CombPictures, RobocombTopologyFollowsSliderA)
{
    struct Case
    {
        float a;
        int topology, combs, teeth;
    };
    const Case cases[] = { { 0.0f, 0, 1, 2 }, { 0.3f, 6, 2, 3 }, { 0.5f, 10, 3, 3 }, { 0.97f, 18, 5, 6 }, { 1.0f, 19, 6, 6 } };
    for (const auto& c : cases)
    {
        RobocombVisual robot;
        EXPECT_EQ (renderChecked (robot, snapshotFor ({ 0.5f, 0.6f, c.a })).nonFinite, 0);
        EXPECT_EQ (robot.getTopology(), c.topology) << c.a;

        int blades = 0, tipCurves = 0;
        juce::Path::Iterator it (robot.getBlades());
        while (it.next())
        {
            blades += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
            tipCurves += it.elementType == juce::Path::Iterator::quadraticTo ? 1 : 0;
        }
        EXPECT_EQ (blades, c.combs) << c.a;
        EXPECT_EQ (tipCurves, 2 * c.combs * c.teeth) << c.a;
    }
}
