/*
 * Covers the browser's loading overlay and the frame that scrolls a panel's content. The overlay
 * is checked for its centred layout, for a timer that runs only while it has a parent, and for the
 * wrap of its angle. The frame is checked through a stub content that records each width it is
 * asked to lay out for.
 */
#include "ui/browser/PresetBrowserLoading.h"
#include "ui/browser/PresetBrowserViewport.h"

#include <gtest/gtest.h>

TEST (PresetBrowserLoading, LaysOutAroundTheCentre)
{
    PresetBrowserLoading overlay;
    overlay.setBounds (0, 0, 960, 177);
    // Centred in 960 by 177: x is (960 - 260) / 2 = 350, and y is (177 - 120) / 2 = 28.5, cut to
    // 28.
    EXPECT_EQ (overlay.panelArea, juce::Rectangle<float> (350, 28, 260, 120));
    EXPECT_EQ (overlay.anim.getBounds(), juce::Rectangle<int> (440, 62, 80, 80));
    ASSERT_EQ (overlay.loadingText.getNumGlyphs(), 15);
    EXPECT_EQ (overlay.loadingText.getGlyph (0).getBaselineY(), 58.0f);
    EXPECT_TRUE (overlay.anim.isOpaque());

    PresetBrowserLoading narrow;
    narrow.setBounds (0, 0, 0, 177);
    EXPECT_TRUE (narrow.anim.getBounds().isEmpty());
    EXPECT_EQ (narrow.loadingText.getNumGlyphs(), 0);
}

TEST (PresetBrowserLoading, AnimatesOnlyWhileItHasAParent)
{
    juce::Component parent;
    PresetBrowserLoading overlay;
    EXPECT_FALSE (overlay.isTimerRunning());
    // addChildComponent() does not make the overlay visible, so it is gaining a parent that starts
    // the timer.
    parent.addChildComponent (overlay);
    EXPECT_TRUE (overlay.isTimerRunning());
    EXPECT_EQ (overlay.getTimerInterval(), 30);
    parent.removeChildComponent (&overlay);
    EXPECT_FALSE (overlay.isTimerRunning());
    parent.addChildComponent (overlay);
    EXPECT_TRUE (overlay.isTimerRunning());
    parent.removeChildComponent (&overlay);
}

TEST (PresetBrowserLoading, AngleWrapsAfterHalfATurn)
{
    PresetBrowserLoadingAnim anim;
    anim.setBounds (0, 0, 80, 80);
    anim.advance();
    EXPECT_FALSE (anim.rays.isEmpty());
    EXPECT_TRUE (juce::Rectangle<float> (10, 10, 60, 60).expanded (0.5f).contains (anim.rays.getBounds()));

    // Starts at 2 because one tick was made above; the loop ends on tick 10472, the last before
    // the wrap.
    for (int tick = 2; tick <= 10472; ++tick)
        anim.advance();
    EXPECT_GT (anim.angle, 3.14f);
    anim.advance();
    EXPECT_EQ (anim.angle, 0.0f) << "the 10473rd tick";
}

namespace
{
/** A panel content of a fixed height per width, counting its layouts. */
struct FixedContent : PresetBrowserViewportComponent
{
    // Returns the height the content needs at this width; the frame decides the final bounds from
    // it.
    int layoutForWidth (int width) override
    {
        widths.push_back (width);
        return needed;
    }
    int needed = 100;
    std::vector<int> widths;
};
} // namespace

TEST (PresetBrowserViewport, SizesTheContentForItsNeed)
{
    struct Case
    {
        int needed;
        juce::Rectangle<int> bounds;
        std::vector<int> widthsAsked;
    };
    // A need of 500 exceeds the frame's 177, so the content is asked again at 192, 8 narrower, and
    // keeps its full height. A need of 100 fits, so one layout is enough and the content is
    // stretched to 177.
    const Case cases[] = {
        { 500, { 0, 0, 192, 500 }, { 200, 192 } },
        { 100, { 0, 0, 200, 177 }, { 200 } },
    };
    for (const auto& c : cases)
    {
        FixedContent content;
        content.needed = c.needed;
        PresetBrowserViewport frame (content);
        EXPECT_EQ (content.ownerViewport, &frame);
        frame.setBounds (0, 0, 200, 177);
        EXPECT_EQ (content.getBounds(), c.bounds) << c.needed;
        EXPECT_EQ (content.widths, c.widthsAsked) << c.needed;
        if (c.widthsAsked.size() == 1)
        {
            frame.setBounds (0, 0, 200, 150);
            EXPECT_EQ (content.widths, c.widthsAsked) << "the same width is not laid out again";
        }
    }

    FixedContent content;
    PresetBrowserViewport frame (content);
    // With no width there is nothing to lay out for, so the content is never asked.
    frame.setBounds (0, 0, 0, 177);
    EXPECT_TRUE (content.widths.empty());
}

TEST (PresetBrowserViewport, ScrollPositionSurvivesResizing)
{
    FixedContent content;
    content.needed = 500;
    PresetBrowserViewport frame (content);
    frame.setBounds (0, 0, 200, 177);
    // Only possible once the frame has bounds: the content is then 500 high and can be scrolled to
    // 50.
    frame.viewport.setViewPosition (0, 50);

    frame.setBounds (0, 0, 200, 200);
    EXPECT_EQ (frame.viewport.getViewPositionY(), 50);

    content.needed = 230; // too short for that position now: the view stops at the end
    // The width stays at 200, so without this reset the frame would keep the old layout and never
    // learn of the new height.
    content.lastLayoutWidth = 0;
    frame.setBounds (0, 0, 200, 190);
    // The furthest position is 230 - 190 = 40, so 50 is pulled back to it.
    EXPECT_EQ (frame.viewport.getViewPositionY(), 40);

    // Returning false leaves the keys unconsumed, free for other components to handle.
    EXPECT_FALSE (frame.viewport.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_FALSE (frame.viewport.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 'a')));
}
