/*
 * Sends synthetic mouse events to a SidechainSelector and checks the value it stores in its
 * parameter and the boxes it lights. Each test wraps a parameter from the rig, sets the selector's
 * bounds and only then takes pointer positions from its areas or fixed coordinates. Clicks, drags
 * and wheel turns write to the parameter directly, while the lit boxes are read after a call to
 * update(). Boxes are numbered from the top, and that order differs from the order of the stored
 * values.
 */
#include "PanelRig.h"
#include "ui/modulation/SidechainSelector.h"

namespace
{
using M = SyntheticMouse;

struct SelectorTest : PanelRig
{
    /** The lit segments as a string of 0 and 1 per segment. */
    static std::string lit (const SidechainSelector& s)
    {
        std::string out;
        for (int i = 0; i < s.numSegments(); ++i)
            out += s.isLit (i) ? '1' : '0';
        return out;
    }

    // Reads the laid-out area, so bounds must be set first; the index is not range-checked here.
    static float centreY (const SidechainSelector& s, int segment) { return s.segmentAreas[(size_t) segment].getCentreY(); }
};
} // namespace

TEST_F (SelectorTest, ClicksStoreTheSegmentsValueAndLightItsChannels)
{
    auto* input = params.followerInput[1];
    SidechainSelector selector (input, params.modSlotColours, 1, true);
    selector.setBounds (0, 0, 38, 190);
    // Fatal on failure, because the cases below index areas up to 8.
    ASSERT_EQ (selector.segmentAreas.size(), 9u);
    SyntheticMouse mouse (selector);

    struct Case
    {
        int segment;
        float value;
        const char* lit;
    };
    // Boxes 1, 4 and 7 each light themselves and both neighbours, so value 4 in box 1 gives
    // 111000000; the other boxes light alone.
    const Case cases[] = { { 0, 0, "100000000" }, { 1, 4, "111000000" }, { 2, 1, "001000000" },
                           { 3, 2, "000100000" }, { 4, 5, "000111000" }, { 5, 3, "000001000" },
                           { 6, 6, "000000100" }, { 7, 8, "000000111" }, { 8, 7, "000000001" } };
    for (const auto& c : cases)
    {
        // A new recorder for each case starts with an empty list, so exactly one begin and one end
        // must come from this click.
        ScopedRecorder rec (*input);
        const float y = centreY (selector, c.segment);
        selector.mouseMove (mouse.at (19, y));
        selector.mouseDown (mouse.press (19, y));
        selector.mouseUp (mouse.at (19, y));
        EXPECT_DOUBLE_EQ (input->get(), c.value) << c.segment;
        EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false })) << c.segment;
        selector.update (false);
        EXPECT_EQ (lit (selector), c.lit) << c.segment;
    }

    // A value set elsewhere lights on the next poll; one outside the table keeps what was lit.
    input->value = 8.0;
    // The last click left 7, so the poll has a change to report.
    EXPECT_TRUE (selector.update (false));
    EXPECT_EQ (lit (selector), "000000111");
    input->value = 42.0;
    selector.update (false);
    EXPECT_EQ (lit (selector), "000000111");

    // A learn click changes nothing and opens no gesture.
    input->value = 0.0;
    // Box 4 would store 5, so a value still at 0 proves that the right press wrote nothing.
    selector.mouseDown (mouse.press (19, centreY (selector, 4), M::right));
    selector.mouseUp (mouse.at (19, centreY (selector, 4)));
    EXPECT_DOUBLE_EQ (input->get(), 0.0);
    EXPECT_FALSE (selector.isGestureOpen());
}

TEST_F (SelectorTest, DragWalksTheColumnAndNeverWritesPastTheLastBox)
{
    // With outputs there are nine boxes in 190 px, without them six in 125 px.
    for (bool outputs : { true, false })
    {
        auto* input = outputs ? params.followerInput[0] : params.pitchDetectorInput;
        SidechainSelector selector (input, params.modSlotColours, 0, outputs);
        selector.setBounds (0, 0, 38, outputs ? 190 : 125);
        SyntheticMouse mouse (selector);

        // Holds a value only when it differs from the one before, so a box that was skipped or
        // entered twice would show up in the order.
        std::vector<double> seen;
        selector.mouseMove (mouse.at (19, 10));
        selector.mouseDown (mouse.press (19, 10));
        seen.push_back (input->get());
        // One pixel at a time so that no box is jumped over, and 40 px beyond the bottom to show
        // that the last box's value stays.
        for (float y = 10; y < (float) selector.getHeight() + 40; y += 1)
        {
            selector.mouseDrag (mouse.drag (19, y));
            if (input->get() != seen.back())
                seen.push_back (input->get());
        }
        selector.mouseUp (mouse.at (19, 400));
        const std::vector<double> order = outputs ? std::vector<double> { 0, 4, 1, 2, 5, 3, 6, 8, 7 }
                                                  : std::vector<double> { 0, 4, 1, 2, 5, 3 };
        EXPECT_EQ (seen, order) << outputs;
        EXPECT_FALSE (selector.isGestureOpen());

        // A press in the gap between two boxes takes the band under the pointer.
        selector.mouseMove (mouse.at (19, 20.5f));
        // The drag left 7 or 3, so reading 0 afterwards means this press was taken by the first
        // box.
        selector.mouseDown (mouse.press (19, 20.5f));
        selector.mouseUp (mouse.at (19, 20.5f));
        EXPECT_DOUBLE_EQ (input->get(), 0.0);

        // A band below the last box (a parameter with more values than boxes) selects nothing.
        input->value = 3.0;
        const double maximum = input->maximum;
        // Raised only for this click, then put back before the check so the parameter keeps its
        // own range.
        input->maximum = 20.0;
        selector.mouseMove (mouse.at (19, (float) selector.getHeight() - 1));
        selector.mouseDown (mouse.press (19, (float) selector.getHeight() - 1));
        selector.mouseUp (mouse.at (19, (float) selector.getHeight() - 1));
        input->maximum = maximum;
        EXPECT_DOUBLE_EQ (input->get(), 3.0);
    }
}

TEST_F (SelectorTest, WheelStepsInNumericOrderAndHoverClearsOnExit)
{
    auto* input = params.followerInput[2];
    SidechainSelector selector (input, params.modSlotColours, 2, true);
    selector.setBounds (0, 0, 38, 190);
    SyntheticMouse mouse (selector);

    input->value = 3.0;
    // Value 3 sits in box 5 and value 4 in box 1, so the wheel follows the numbers and not the
    // column.
    selector.mouseWheelMove (mouse.wheelEvent (19, 50, 0, 1000), M::wheel (0.5f));
    EXPECT_DOUBLE_EQ (input->get(), 4.0);
    input->value = 8.0;
    // 8 is the highest value, and a further step up must not wrap round to 0.
    selector.mouseWheelMove (mouse.wheelEvent (19, 50, 0, 1001), M::wheel (0.5f));
    EXPECT_DOUBLE_EQ (input->get(), 8.0);

    selector.mouseMove (mouse.at (19, 100));
    // Even ninths of 190 px are about 21.1 px high, and y 100 falls in the fifth, which has index
    // 4.
    EXPECT_EQ (selector.hoveredSegment, 4);
    selector.mouseExit (mouse.at (60, 100));
    EXPECT_EQ (selector.hoveredSegment, -1);

    // Without outputs nothing is drawn below y 118.
    SidechainSelector small (params.pitchDetectorInput, params.modSlotColours, 2, false);
    small.setBounds (0, 0, 38, 190);
    // Starts empty, and JUCE's getUnion returns the other rectangle in that case, so the origin
    // does not pull the top edge to 0.
    juce::Rectangle<float> drawn;
    for (const auto& p : small.segmentPaths)
        drawn = drawn.getUnion (p.getBounds());
    // The component is 190 px high here, so the six boxes keep their size instead of stretching to
    // fill it.
    EXPECT_LE (drawn.getBottom(), 118.5f);
    EXPECT_GE (drawn.getY(), 2.5f);
}
