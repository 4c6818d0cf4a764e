#include "ui/controls/PixelChecks.h"
#include "ui/modulation/ModulationMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
/** The rows of column x drawn more than half opaque, as the first and one past the last. */
std::pair<int, int> solidRows (const juce::Image& image, int x)
{
    int first = -1, end = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y).getAlpha() > 128)
        {
            if (first < 0)
                first = y;
            end = y + 1;
        }
    return { first, end };
}
} // namespace

TEST (ModulationMeter, BarGrowsFromTheCentreTowardTheValuesSide)
{
    struct Case
    {
        float value;
        int firstRow, endRow; // solid rows of a 40-pixel meter; -1 for none
    };
    const Case cases[] = {
        { 0.5f, 11, 20 },  // 9.5 pixels above the centre: y = 10.5 .. 20
        { -1.0f, 20, 39 }, // y = 20 .. 39
        { 1.0f, 1, 20 },
        { 0.0f, -1, -1 },
    };

    float live = 0.0f;
    ModulationMeter meter (&live, juce::Colours::red, juce::Colours::blue);
    meter.setBounds (0, 0, 6, 40);
    for (const auto& c : cases)
    {
        live = c.value;
        meter.poll();
        const auto image = pixels::snapshot (meter);
        EXPECT_EQ (solidRows (image, 3), std::make_pair (c.firstRow, c.endRow)) << c.value;
    }

    // The gradient runs from the top colour at the top edge to the bottom colour at the bottom edge.
    live = 1.0f;
    meter.poll();
    EXPECT_GT (pixels::snapshot (meter).getPixelAt (3, 2).getRed(), 200);
    live = -1.0f;
    meter.poll();
    EXPECT_GT (pixels::snapshot (meter).getPixelAt (3, 37).getBlue(), 200);
}

TEST (ModulationMeter, FollowsTheLiveValueClampedAndOnlyReportsChanges)
{
    float live = 3.7f;
    ModulationMeter meter (&live, juce::Colours::white, juce::Colours::white);
    EXPECT_EQ (meter.getShownValue(), 1.0f) << "the first reading is taken at construction";
    EXPECT_FALSE (meter.poll()) << "an unchanged value repaints nothing";

    struct Step
    {
        float live, shown;
        bool changed;
    };
    const Step steps[] = {
        { 9.0f, 1.0f, false }, // still the top after the clamp
        { -0.25f, -0.25f, true },
        { -0.25f, -0.25f, false },
        { -2.0f, -1.0f, true },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f, true },
        { std::numeric_limits<float>::infinity(), 0.0f, false },
    };
    for (const auto& s : steps)
    {
        live = s.live;
        EXPECT_EQ (meter.poll(), s.changed) << s.live;
        EXPECT_EQ (meter.getShownValue(), s.shown) << s.live;
    }

    ModulationMeter unwatched (nullptr, juce::Colours::white, juce::Colours::white);
    unwatched.setBounds (0, 0, 6, 40);
    EXPECT_FALSE (unwatched.poll());
    EXPECT_EQ (pixels::solidPixels (pixels::snapshot (unwatched)), 0);
}
