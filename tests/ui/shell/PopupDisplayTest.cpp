/*
 * Exercises the layer that shows one popup at a time above a main window: who owns the popup, how
 * focus closes it, how soon it may reopen, and where it and its shadow are placed. A small window
 * on the real desktop provides genuine focus changes, while the display's clock reads a counter in
 * the fixture, so the reopening delay is tested without waiting. The display accepts a popup by
 * emptying the caller's unique_ptr, and the tests read acceptance from that pointer.
 */
#include "DesktopWindow.h"
#include "ui/shell/PopupDisplay.h"

#include <gtest/gtest.h>

namespace
{
/** A main-window stand-in on the desktop (focus needs a real window) with a focusable control. */
struct LauncherWindow : juce::Component, PopupDisplayLauncher
{
    // Component is the first base, so it is already constructed when it is handed to the launcher.
    LauncherWindow() : PopupDisplayLauncher (static_cast<juce::Component&> (*this))
    {
        outside.setWantsKeyboardFocus (true);
        addAndMakeVisible (outside);
        addAndMakeVisible (target);
        // Comes last because it runs resized(), which places the children added above.
        setSize (960, 514);
    }

    void resized() override
    {
        outside.setBounds (0, 0, 50, 20);
        target.setBounds (300, 200, 40, 40);
        // Keeps the display as large as the window; popups are confined to that area.
        layOutPopupDisplay();
    }

    juce::Component outside, target;
};

// A popup with a focusable child, so that focus can move inside it without leaving it.
struct Popup : juce::Component
{
    Popup (int w = 200, int h = 100)
    {
        setSize (w, h);
        field.setWantsKeyboardFocus (true);
        addAndMakeVisible (field);
        field.setBounds (10, 10, 50, 20);
    }
    juce::Component field;
};

struct PopupDisplayTest : testing::Test
{
    PopupDisplayTest()
    {
        showOnDesktop (window);
        // The lambda reads the member at each call, so a test moves time on by adding to now.
        display.clock = [this] { return now; };
    }

    std::unique_ptr<juce::Component> popup (int w = 200, int h = 100) { return std::make_unique<Popup> (w, h); }

    /** Shows a fresh popup; returns it when the display accepted it. */
    juce::Component* show (const juce::String& name, juce::Point<int> at = { 100, 100 }, bool shadow = false)
    {
        auto p = popup();
        auto* raw = p.get();
        display.show (name, p, at, shadow);
        // An empty p means the display took the popup over, and raw then points to a living
        // object. Otherwise p deletes the refused popup on return, so raw must not be handed out.
        return p == nullptr ? raw : nullptr;
    }

    juce::int64 now = 10000;
    LauncherWindow window;
    // Refers into window, which therefore has to be declared first.
    PopupDisplay& display = window.popupDisplay;
};
} // namespace

TEST_F (PopupDisplayTest, OnePopupAtATimeWithFocus)
{
    ASSERT_TRUE (display.isVisible());
    EXPECT_EQ (display.getBounds(), window.getLocalBounds());

    // A SafePointer turns null when its component is deleted, which is how the replacement is
    // detected below.
    juce::Component::SafePointer<juce::Component> first (show ("a"));
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (first->hasKeyboardFocus (true));

    juce::Component::SafePointer<juce::Component> second (show ("b"));
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (first, nullptr) << "the replaced popup is deleted";
    EXPECT_EQ (display.getNumChildComponents(), 1);
    EXPECT_TRUE (second->hasKeyboardFocus (true));
    EXPECT_TRUE (display.isShowing());
}

TEST_F (PopupDisplayTest, FocusInsideKeepsItFocusOutsideClosesWithoutDeleting)
{
    // The cast holds because popup() creates nothing but Popup objects.
    auto* shown = static_cast<Popup*> (show ("a"));
    ASSERT_NE (shown, nullptr);

    shown->field.grabKeyboardFocus();
    ASSERT_TRUE (shown->field.hasKeyboardFocus (false));
    EXPECT_TRUE (display.isShowing());
    EXPECT_EQ (shown->getParentComponent(), &display);

    // Real focus leaving the popup closes it. The display still owns it, so shown stays valid
    // afterwards.
    window.outside.grabKeyboardFocus();
    ASSERT_TRUE (window.outside.hasKeyboardFocus (false));
    EXPECT_FALSE (display.isShowing());
    EXPECT_EQ (display.getNumChildComponents(), 0);
    EXPECT_EQ (display.getCurrentPopup(), shown) << "closing only hides the popup";
}

// The delay includes its last millisecond: closed at 10000, the popup is refused at 10100 and
// accepted at 10101. It depends on the name, so "other" opens without any time passing.
TEST_F (PopupDisplayTest, SamePopupStaysClosedForAHundredMilliseconds)
{
    ASSERT_NE (show ("a"), nullptr);
    window.outside.grabKeyboardFocus();
    ASSERT_FALSE (display.isShowing());

    now += 100;
    // Calls the display directly instead of show(), because the refused popup has to stay alive
    // for the check.
    auto refused = popup();
    display.show ("a", refused, { 0, 0 }, false);
    EXPECT_NE (refused, nullptr) << "a refused popup stays with the caller";
    EXPECT_FALSE (display.isShowing());

    now += 1;
    EXPECT_NE (show ("a"), nullptr);
    EXPECT_TRUE (display.isShowing());

    window.outside.grabKeyboardFocus();
    EXPECT_NE (show ("other"), nullptr) << "another popup opens at once";
}

TEST_F (PopupDisplayTest, KeepsPopupsInsideAndPutsTheShadowBehind)
{
    struct Case { juce::Point<int> at, expected; };
    // A 200 x 100 popup in a 960 x 514 display may start at x 0 to 760 and y 0 to 414. So (-10,
    // 500) becomes (0, 414), and (900, 20) becomes (760, 20).
    for (auto c : { Case { { -10, 500 }, { 0, 414 } }, Case { { 900, 20 }, { 760, 20 } }, Case { { 5, -3 }, { 5, 0 } } })
    {
        // A name of its own for each case keeps the reopening delay out of the way.
        auto* shown = show ("p" + c.at.toString(), c.at);
        ASSERT_NE (shown, nullptr);
        EXPECT_EQ (shown->getPosition(), c.expected) << c.at.toString();
    }

    auto* shadowed = show ("shadowed", { 100, 50 }, true);
    ASSERT_NE (shadowed, nullptr);
    ASSERT_EQ (display.getNumChildComponents(), 2);
    // Child 0 is painted first and so lies behind the popup.
    auto* shadow = display.getChildComponent (0);
    EXPECT_EQ (display.getChildComponent (1), shadowed);
    EXPECT_EQ (shadow->getBounds(), shadowed->getBounds().translated (4, 4));
    // Both start as true, so a false result can only come from the call.
    bool self = true, children = true;
    shadow->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "the shadow never takes clicks";

    // A popup that moves itself takes its shadow along; hiding it leaves it owned but detached.
    display.movePopup ({ 300, 200 });
    EXPECT_EQ (shadowed->getPosition(), juce::Point<int> (300, 200));
    EXPECT_EQ (shadow->getBounds(), shadowed->getBounds().translated (4, 4));
    display.hide();
    EXPECT_FALSE (display.isShowing());
    EXPECT_EQ (display.getNumChildComponents(), 0);
    EXPECT_EQ (display.getCurrentPopup(), shadowed);
}

TEST_F (PopupDisplayTest, LaunchPlacesRelativeToTheTargetAndIgnoresMisuse)
{
    auto p = popup (40, 30);
    auto* raw = p.get();
    // The offset counts from the target's top left corner at (300, 200): 300 - 5 = 295 and 200 +
    // 10 = 210.
    display.launch ("l", p, { -5, 10 }, &window.target);
    EXPECT_EQ (p, nullptr);
    EXPECT_EQ (display.getCurrentPopup(), raw);
    EXPECT_EQ (raw->getPosition(), juce::Point<int> (295, 210));

    // Misuse asserts in debug builds (a log line outside a debugger) and never throws.
    std::unique_ptr<juce::Component> none;
    display.launch ("none", none, {}, &window.target); // nothing to show: returns quietly
    EXPECT_EQ (display.getCurrentPopup(), raw);

    // An invisible display takes the popup from the caller and drops it, unlike the refusal in
    // show(), where the caller keeps it. The earlier popup remains the current one.
    display.setVisible (false);
    auto hidden = popup();
    display.launch ("hidden", hidden, {}, &window.target);
    EXPECT_EQ (hidden, nullptr) << "deleted, never shown";
    EXPECT_EQ (display.getCurrentPopup(), raw);
}

TEST (PopupDisplayLookup, FindsTheNearestLauncherAmongTheAncestors)
{
    LauncherWindow window;
    juce::Component inner, leaf, stray;
    window.addAndMakeVisible (inner);
    inner.addAndMakeVisible (leaf);
    // The search climbs from the parent of the given component: leaf, then inner, then the window.
    // The window has no ancestor of its own and stray has no parent, so both give null.
    EXPECT_EQ (PopupDisplay::findFor (&leaf), &window.popupDisplay);
    EXPECT_EQ (PopupDisplay::findFor (&window), nullptr) << "the component itself does not count";
    EXPECT_EQ (PopupDisplay::findFor (&stray), nullptr);
}
