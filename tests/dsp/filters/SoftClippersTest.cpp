/*
 * Pins the soft-clip curves at chosen points and over a grid, then checks the crossfade that ramps
 * a gain to zero, swaps the active index and ramps back up. The curve tests call plain functions
 * and share no state. The fade tests need restart with the sample rate first, then one advance per
 * request; runFade makes those calls and records the gain and index left after each one.
 */
#include "dsp/filters/ModelCrossfade.h"
#include "dsp/filters/SoftClippers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST (SoftClippers, ValuesAtAndBeyondTheClamps)
{
    struct Case
    {
        const char* name;
        double (*curve) (double);
        double x, expected, tolerance;
    };
    // Several expected values miss 1 by a hair, and their tolerances are tighter than that gap, so
    // a curve landing on exactly 1 would fail. A tolerance of 0 demands an exact match.
    const Case cases[] = {
        { "cubic 2", softClipCubic, 2.0, 1.0000000000275, 1e-13 },
        { "cubic -7", softClipCubic, -7.0, -1.0000000000275, 1e-13 },
        { "quintic 1.25", softClipQuintic, 1.25, 0.99999997443, 1e-10 },
        { "quintic 9", softClipQuintic, 9.0, 0.99999997443, 1e-10 },
        { "rational2 5", softClipRational2, 5.0, 1.0, 0.0 },
        { "rational2 1", softClipRational2, 1.0, 0.8, 0.0 },
        { "asym 0", softClipAsymmetric, 0.0, 0.0, 0.0 },
        { "asym -2", softClipAsymmetric, -2.0, -0.99999999138, 1e-10 },
        { "asym 2", softClipAsymmetric, 2.0, 1.0000000000275, 1e-13 },
        { "septic 3", softClipSeptic, 3.0, 0.99999995656, 1e-10 },
        { "septic -1.16666666666", softClipSeptic, -1.16666666666, -0.99999995656, 1e-10 },
        { "ladder 3", softClipLadder, 3.0, 2.0, 0.0 },
        { "rational 1", softClipRational, 1.0, 0.5, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.curve (c.x), c.expected, c.tolerance) << c.name;

    EXPECT_EQ (softClipAsymmetric (-2.0), softClipAsymmetric (-1.125));
    EXPECT_LT (softClipRational (1e9), 1.0);
    EXPECT_GT (softClipRational (1e9), 0.999999998);
    // Pins the table order, since an index into it picks the curve.
    EXPECT_EQ (softClipCurves[3], &softClipAsymmetric);
}

TEST (SoftClippers, CurvesAreOddMonotonicUpToTheClampAndBounded)
{
    // The asymmetric curve is left out because it would fail the oddness check: its ends at -2 and
    // 2 differ in size by about 9e-9.
    for (auto* curve : { softClipRational, softClipCubic, softClipQuintic, softClipRational2, softClipSeptic, softClipLadder })
    {
        double previous = -std::numeric_limits<double>::infinity();
        for (double x = -4.0; x <= 4.0; x += 0.001)
        {
            const double y = curve (x);
            EXPECT_GE (y, previous - 1e-12) << x;
            EXPECT_NEAR (curve (-x), -y, 1e-15);
            // The bound is 2 because the ladder curve reaches 2 at an input of 3.
            EXPECT_LE (std::abs (y), 2.0 + 1e-12);
            previous = y;
        }
    }
}

TEST (SoftClippers, CubicScaledLimiter)
{
    // The clamp point is sqrt (1 / 2.25^-1) = 1.5 for a scale of 1; a scale of 4 halves it to
    // 0.75.
    const double limit = std::sqrt (1.0 / 0.444444444444);
    EXPECT_NEAR (softClipCubicScaled (100.0, 1.0, limit), 1.0000000000005, 1e-12);
    EXPECT_NEAR (softClipCubicScaled (-100.0, 1.0, limit), -1.0000000000005, 1e-12);
    const double inf = std::numeric_limits<double>::infinity();
    // Scale 0 with an infinite limit must pass the input through unchanged.
    for (double x : { -3.0, 0.25, 1e6 })
        EXPECT_EQ (softClipCubicScaled (x, 0.0, inf), x);
    // With s = 4 the output is limited to about 1/2 and rises up to the clamp.
    const double l4 = std::sqrt (1.0 / (0.444444444444 * 4.0));
    EXPECT_NEAR (softClipCubicScaled (9.0, 4.0, l4), 0.5, 1e-9);
    EXPECT_LT (softClipCubicScaled (0.9 * l4, 4.0, l4), softClipCubicScaled (l4, 4.0, l4));
}

namespace
{
std::vector<double> runFade (ModelCrossfade& f, const std::vector<int>& requests, std::vector<int>* active = nullptr,
                             int* switches = nullptr)
{
    std::vector<double> gains;
    for (int r : requests)
    {
        // advance stands first in the condition so that it runs even when no switch counter is
        // passed. The counter is added to, never cleared, so the caller must zero it.
        if (f.advance (r) && switches != nullptr)
            ++*switches;
        gains.push_back (f.fadeGain);
        if (active != nullptr)
            active->push_back (f.activeIndex);
    }
    return gains;
}
} // namespace

TEST (ModelCrossfade, OneChangeDipsLinearlyToSilenceAndBack)
{
    for (double sr : { 44100.0, 48000.0 })
    {
        ModelCrossfade f;
        f.restart (sr);
        std::vector<int> active;
        int switches = 0;
        const auto gains = runFade (f, std::vector<int> (1500, 3), &active, &switches);
        EXPECT_EQ (switches, 1);
        EXPECT_EQ (gains[0], 1.0); // the call that sees the request stays at full gain
        EXPECT_EQ (active[0], 0);

        int firstZero = -1;
        for (int i = 0; i < (int) gains.size(); ++i)
        {
            EXPECT_GE (gains[(size_t) i], 0.0);
            EXPECT_LE (gains[(size_t) i], 1.0);
            if (gains[(size_t) i] == 0.0 && firstZero < 0)
                firstZero = i;
        }
        // One ramp lasts 1/80 second. 44100 / 80 = 551.25 rounds up to 552, and the 1e-9 keeps
        // rounding error in an exact quotient from adding a call.
        const int rampCalls = (int) std::ceil (sr / 80.0 - 1e-9);
        EXPECT_EQ (firstZero, rampCalls) << sr; // 600 calls at 48 kHz, 552 at 44.1 kHz
        EXPECT_EQ (gains[(size_t) firstZero + 1], 0.0); // the switching call
        EXPECT_EQ (active[(size_t) firstZero], 0);
        // The index changes one call after the gain reaches zero, while the gain is still zero, so
        // the swap is silent.
        EXPECT_EQ (active[(size_t) firstZero + 1], 3);
        EXPECT_NEAR (gains[5] - gains[4], -80.0 / sr, 1e-12);
        EXPECT_EQ (gains.back(), 1.0);
        EXPECT_EQ (f.fadeState, ModelCrossfade::Steady);
        EXPECT_EQ (gains[(size_t) (firstZero + 1 + rampCalls)], 1.0);
        EXPECT_LT (gains[(size_t) (firstZero + rampCalls)], 1.0);
    }
}

TEST (ModelCrossfade, RequestReadAtTheSwitchWinsAndLaterRequestsWait)
{
    ModelCrossfade f;
    f.restart (48000.0);
    // Request 2 starts the fade but is gone by the switch near call 601, so child 2 never becomes
    // active although the gain still dips to zero.
    std::vector<int> requests (10, 2);
    requests.resize (700, 0); // back to child 0 before the fade-out ends
    std::vector<int> active;
    const auto gains = runFade (f, requests, &active);
    double minimum = 1.0;
    for (double g : gains)
        minimum = std::min (minimum, g);
    EXPECT_EQ (minimum, 0.0);
    for (int a : active)
        EXPECT_EQ (a, 0);

    // A request arriving while fading in waits for the fade to end.
    ModelCrossfade g;
    g.restart (48000.0);
    // Child 1 takes over near call 601 and fades in until about 1201. Request 4 arrives at call
    // 700, so index 899 must still show child 1.
    std::vector<int> r2 (700, 1);
    r2.resize (900, 4);
    r2.resize (2500, 4);
    std::vector<int> a2;
    runFade (g, r2, &a2);
    EXPECT_EQ (a2[899], 1);
    EXPECT_EQ (a2.back(), 4);
}

TEST (ModelCrossfade, SelectorIndexClampsToTheChildren)
{
    // The position is scaled and rounded to nearest: 0.1 x 5 = 0.5 gives 1, while 0.09 x 5 = 0.45
    // gives 0.
    EXPECT_EQ (ModelCrossfade::selectorIndex (0.1, 5.0, 6), 1);
    EXPECT_EQ (ModelCrossfade::selectorIndex (0.09, 5.0, 6), 0);
    EXPECT_EQ (ModelCrossfade::selectorIndex (1.0, 5.0, 6), 5);
    EXPECT_EQ (ModelCrossfade::selectorIndex (7.0, 5.0, 6), 5);
    EXPECT_EQ (ModelCrossfade::selectorIndex (-3.0, 5.0, 6), 0);
    // NaN must map to a valid child, as C++ leaves its conversion to int undefined.
    EXPECT_EQ (ModelCrossfade::selectorIndex (std::nan (""), 5.0, 6), 0);
    EXPECT_EQ (ModelCrossfade::selectorIndex (0.5, 6.0, 7), 3);
}
