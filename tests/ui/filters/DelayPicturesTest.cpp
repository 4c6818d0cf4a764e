/*
 * Checks the delay pictures by drawing them from chosen knob settings and reading back what they
 * decided: note symbol, opacities, placement, echo pattern and bar positions. The getters are read
 * after a render, since the knobs reach the visual through it. One test looks for colours in the
 * finished image instead, and another takes a single visual through several sizes.
 */
#include "FilterPictureChecks.h"
#include "ui/controls/PixelChecks.h"
#include "ui/filters/DelayPictures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace pictures;

TEST (DelayPictures, CrossFadingSymbolFollowsTheTimeAndTheDivision)
{
    struct Case
    {
        float cut, d;
        int symbol;
        float current, next, triplet, dot;
    };
    // The rows fit cut times 8, split into a whole part (the symbol) and a fraction f. A cut of
    // 0.53125 gives 4.25: symbol 4, f 0.25, next at 2f = 0.5. At cut 1 the symbol stays at 7 with
    // f at 1, so only the next symbol shows.
    const Case cases[] = {
        { 0.5f, 0.5f, 4, 1.0f, 0.0f, 0.0f, 0.0f },     // an eighth note alone
        { 0.5625f, 0.5f, 4, 1.0f, 1.0f, 0.0f, 0.0f },  // half-way to the sixteenth: both at full
        { 0.53125f, 0.75f, 4, 1.0f, 0.5f, 0.5f, 0.0f }, // a quarter of the way, half a triplet
        { 1.0f, 0.5f, 7, 0.0f, 1.0f, 0.0f, 0.0f },     // the hundred-twenty-eighth note alone
        { 0.0f, 0.0f, 0, 1.0f, 0.0f, 0.0f, 1.0f },     // breve, dotted
        { 0.25f, 1.0f, 2, 1.0f, 0.0f, 1.0f, 0.0f },    // half note, triplet
    };
    const std::function<std::unique_ptr<CrossFadingDelayVisual>()> makers[] = {
        [] { return std::make_unique<PingPongVisual>(); },
        [] { return std::make_unique<PitchDelayVisual>(); },
        [] { return std::make_unique<ReverseDelayVisual>(); },
    };
    for (const auto& make : makers)
        for (const auto& c : cases)
        {
            auto visual = make();
            // A typeid of this reference names the class really made, so a failure tells which of
            // the three visuals it came from.
            const auto& drawn = *visual;
            renderChecked (*visual, snapshotFor ({ c.cut, 0.5f, 0.0f, 0.0f, 0.0f, c.d }));
            SCOPED_TRACE (testing::Message() << typeid (drawn).name() << " at cut " << c.cut << ", D " << c.d);
            EXPECT_EQ (visual->getSymbolIndex(), c.symbol);
            const auto& o = visual->getOpacities();
            EXPECT_FLOAT_EQ (o.current, c.current);
            EXPECT_FLOAT_EQ (o.next, c.next);
            EXPECT_FLOAT_EQ (o.triplet, c.triplet);
            EXPECT_FLOAT_EQ (o.dot, c.dot);
        }
}

TEST (DelayPictures, SwitchingSymbolTopsOutInAFermataThatTakesNoDivision)
{
    struct Case
    {
        float cut, d;
        int symbol;
        bool dot, triplet;
    };
    // Cuts 0.93 and 0.9375 lie either side of the change to symbol 8: times 8 they give 7.44 and
    // 7.5. At symbol 8 even D at 0 or 1 shows neither dot nor triplet.
    const Case cases[] = {
        { 0.5f, 0.5f, 4, false, false }, { 0.5f, 0.0f, 4, true, false },    { 0.5f, 1.0f, 4, false, true },
        { 0.93f, 0.0f, 7, true, false }, { 0.9375f, 0.0f, 8, false, false }, { 1.0f, 1.0f, 8, false, false },
        { 0.0f, 0.24f, 0, true, false }, { 0.0f, 0.76f, 0, false, true },
    };
    for (const auto& c : cases)
    {
        GranularTempoDelayVisual visual;
        renderChecked (visual, snapshotFor ({ c.cut, 0.5f, 0.0f, 0.0f, 0.0f, c.d }));
        EXPECT_EQ (visual.getSymbolIndex(), c.symbol) << c.cut << ", " << c.d;
        EXPECT_EQ (visual.showsDot(), c.dot) << c.cut << ", " << c.d;
        EXPECT_EQ (visual.showsTriplet(), c.triplet) << c.cut << ", " << c.d;
    }
}

TEST (DelayPictures, SymbolsTurnToTheSecondColourAboveFullFeedback)
{
    // Only the symbols can be blue: every figure is drawn in hues of the red main colour here.
    for (const int id : { 41, 42, 45, 46 })
        for (const float res : { 1.0f, 1.2f })
        {
            const auto visual = makeFilterVisual (id);
            const auto rendered = renderChecked (*visual, snapshotFor ({ 0.5f, res }, 108.0f, 108.0f, 2.0f));
            // A resonance of exactly 1 must show no blue, so the limit itself still belongs to the
            // first colour.
            EXPECT_EQ (pixels::hasColour (rendered.image, juce::Colours::blue), res > 1.0f) << id << " at " << res;
            EXPECT_TRUE (pixels::hasColour (rendered.image, juce::Colours::red)) << id << " at " << res;
        }
}

TEST (DelayPictures, SymbolsArePlacedAgainForANewSize)
{
    // The design box (56 x 112) takes 55 % of the height, centred across, slightly above the middle.
    PingPongVisual visual;
    // The first size returns at the end, so a placement kept from the size before would fail.
    for (const auto& [w, h] : { std::pair { 108.0f, 108.0f }, { 208.0f, 88.0f }, { 108.0f, 108.0f } })
    {
        renderChecked (visual, snapshotFor ({}, w, h));
        const float W = w - 8.0f, H = h - 8.0f;
        const auto& t = visual.getPlacement();
        // The point (28, 0) is the middle of the design box's top edge. With H at 100 the box
        // becomes 55 high and its top lies at 0.45 * 45 = 20.25.
        const auto top = juce::Point<float> (28.0f, 0.0f).transformedBy (t);
        const auto bottom = juce::Point<float> (28.0f, 112.0f).transformedBy (t);
        EXPECT_NEAR (top.x, W * 0.5f, 1e-3f) << w;
        EXPECT_NEAR (bottom.y - top.y, 0.55f * H, 1e-3f) << w;
        EXPECT_NEAR (top.y, 0.45f * (H - (bottom.y - top.y)), 1e-3f) << w;
    }
}

TEST (DelayPictures, EchoPatternAndStereoSpreadFollowSlidersAAndC)
{
    struct Case
    {
        float a, c;
        int pattern;
        float fraction, leftStart, rightStart, width;
    };
    // Painter 108 wide: half 54.
    const Case cases[] = {
        { 0.0f, 0.0f, 0, 0.0f, 0.0f, 54.0f, 54.0f },   // left echoes left, right echoes right
        { 1.0f, 0.5f, 7, 0.0f, 0.0f, 0.0f, 108.0f },   // the last pattern, both across the whole width
        { 0.5f, 1.0f, 3, 0.5f, 54.0f, 0.0f, 54.0f },   // half-way between two patterns, sides swapped
    };
    for (const auto& c : cases)
    {
        PingPongVisual visual;
        const auto rendered = renderChecked (visual, snapshotFor ({ 0.5f, 0.6f, c.a, 0.0f, c.c }));
        EXPECT_EQ (rendered.nonFinite, 0);
        // The rows fit A times 7: 0.5 gives 3.5, so pattern 3 and fraction 0.5.
        EXPECT_EQ (visual.getPattern(), c.pattern) << c.a;
        EXPECT_NEAR (visual.getPatternFraction(), c.fraction, 1e-5f) << c.a;
        EXPECT_FLOAT_EQ (visual.getLeftStart(), c.leftStart) << c.c;
        EXPECT_FLOAT_EQ (visual.getRightStart(), c.rightStart) << c.c;
        EXPECT_FLOAT_EQ (visual.getBarWidth(), c.width) << c.c;
    }
}
