/*
 * Clicks and drags a DrawerHandle and checks where it leaves its drawer. The rig is the parent
 * window: it restores the handle from the drawer's bounds, passes on mouse events and counts how
 * often the handle makes it lay out again. The handle keeps its current position, whether it is
 * open and the size to reopen at. Announcements to listeners arrive later, through the message
 * loop, so a test has to pump messages to see them.
 */
#include "harness/MessagePump.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/DrawerHandle.h"

#include <gtest/gtest.h>

namespace
{
/** A 960 x 514 window holding one drawer and its handle, counting layouts and announcements. */
struct DrawerRig : juce::Component
{
    DrawerRig (int orientation, juce::Rectangle<int> drawerBounds)
        : handle ("drawer", drawer, orientation)
    {
        addAndMakeVisible (drawer);
        addAndMakeVisible (handle);
        setBounds (0, 0, 960, 514);
        drawer.setBounds (drawerBounds);
        handle.setBounds (0, 0, 12, 50);
        // The position means something different for each orientation: the top edge for 1, the
        // width for 2 and the left edge for 3.
        handle.restoreState (orientation == 1 ? drawerBounds.getY() : orientation == 2 ? drawerBounds.getWidth() : drawerBounds.getX(), true);
        // The setBounds call above has already triggered resized(), so counting starts from here.
        layouts = 0;
    }

    void resized() override { ++layouts; }

    /** A press, drags to each offset, then the release. */
    void drag (std::initializer_list<juce::Point<float>> offsets)
    {
        SyntheticMouse mouse (handle);
        handle.mouseDown (mouse.press (5, 5));
        for (auto o : offsets)
            handle.mouseDrag (mouse.drag (5 + o.x, 5 + o.y));
        // Needs at least one offset. Offsets are measured from the press at 5, 5 and not from the
        // previous drag.
        auto last = *(offsets.end() - 1);
        // Sent as a drag event, unlike the release in click(), so the handle can tell the two
        // apart.
        handle.mouseUp (mouse.drag (5 + last.x, 5 + last.y));
    }

    void click()
    {
        SyntheticMouse mouse (handle);
        handle.mouseDown (mouse.press (5, 5));
        handle.mouseUp (mouse.at (5, 5));
    }

    // Declared before the handle, which is built with a reference to it and must be destroyed
    // first.
    juce::Component drawer;
    DrawerHandle handle;
    int layouts = 0;
};
} // namespace

TEST (DrawerHandle, ClickClosesAndReopensWhereItWas)
{
    DrawerRig rig (2, { 0, 0, 200, 400 });
    int heard = 0;
    TypedListener<void> listener (rig.handle.changeBroadcaster, [&] { ++heard; });

    rig.click();
    EXPECT_FALSE (rig.handle.isOpen);
    EXPECT_EQ (rig.handle.position, 0);
    // Closing moves the position to 0 but keeps 200 here, which is what the second click restores.
    EXPECT_EQ (rig.handle.openSize, 200);
    EXPECT_EQ (rig.layouts, 1);
    EXPECT_TRUE (pumpUntil ([&] { return heard == 1; }));

    rig.click();
    EXPECT_TRUE (rig.handle.isOpen);
    EXPECT_EQ (rig.handle.position, 200);
}

TEST (DrawerHandle, DragsSnapShutAndClampToTheLargestSize)
{
    struct Case { int orientation; juce::Rectangle<int> drawer; juce::Point<float> offset; int position; bool open; int openSize; };
    // A drag that ends closed leaves openSize at its value from before the drag, while one that
    // ends open stores the held position. When closed, orientation 1 rests 10 px above the
    // parent's bottom, but orientation 3 rests exactly on its right edge.
    const Case cases[] = {
        { 2, { 0, 0, 200, 400 }, { -195, 0 }, 0, false, 200 },      // width 5 is not above 10
        { 2, { 0, 0, 200, 400 }, { 250, 0 }, 300, true, 300 },      // 450 held at the largest size
        { 3, { 700, 0, 260, 400 }, { -200, 0 }, 660, true, 660 },   // 500 held at 960 - 300
        { 3, { 700, 0, 260, 400 }, { 255, 0 }, 960, false, 700 },   // 955 closes at the parent's width
        { 1, { 0, 300, 960, 214 }, { 0, -200 }, 214, true, 214 },   // top 100 held at 514 - 300
        { 1, { 0, 300, 960, 214 }, { 0, 210 }, 504, false, 300 },   // top 510 closes at 514 - 10
    };
    for (const auto& c : cases)
    {
        DrawerRig rig (c.orientation, c.drawer);
        rig.drag ({ c.offset });
        const auto where = juce::String (c.orientation) + " by " + c.offset.toString();
        EXPECT_EQ (rig.handle.position, c.position) << where;
        EXPECT_EQ (rig.handle.isOpen, c.open) << where;
        EXPECT_EQ (rig.handle.openSize, c.openSize) << where;
    }
}

TEST (DrawerHandle, DragsWithTheSameRoundedDistanceUpdateOnce)
{
    DrawerRig rig (2, { 0, 0, 200, 400 });
    // Both distances round to 20, so the second drag and the release change nothing and cause no
    // further layout.
    rig.drag ({ { 20.2f, 0 }, { 19.8f, 0 } });
    EXPECT_EQ (rig.layouts, 1);
    EXPECT_EQ (rig.handle.position, 220);
    EXPECT_TRUE (rig.handle.isOpen) << "a drag is not a click";
}

TEST (DrawerHandle, RestoreIsSilentAndClosesAtTheParentsEdge)
{
    DrawerRig rig (3, { 700, 0, 260, 400 });
    // The closed handle goes to the parent's width of 960 and remembers 640 for the next opening.
    rig.handle.restoreState (640, false);
    EXPECT_EQ (rig.handle.position, 960);
    EXPECT_EQ (rig.handle.openSize, 640);
    EXPECT_EQ (rig.layouts, 0);
    // The second argument is false here, and no layout follows even though the position changes.
    rig.handle.setOpen (true, false);
    EXPECT_EQ (rig.handle.position, 640);
    EXPECT_EQ (rig.layouts, 0);
}
