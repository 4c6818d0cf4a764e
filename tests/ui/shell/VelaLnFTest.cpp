/*
 * Checks that a text field's caret keeps its blink timer running only while that field holds the
 * keyboard focus. Two editors share one window styled by MyLnF; the focus goes to the first, then
 * the second, then back, and after each change the test reads the carets' timers, and at the
 * middle step their visibility too.
 */
#include "DesktopWindow.h"
#include "ui/shell/MyLnF.h"

namespace
{
// Searches depth first and returns the first caret at any depth, or nullptr when there is none;
// the field itself is not tested.
juce::CaretComponent* caretOf (juce::Component& field)
{
    for (auto* c : field.getChildren())
    {
        if (auto* caret = dynamic_cast<juce::CaretComponent*> (c))
            return caret;
        if (auto* inner = caretOf (*c))
            return inner;
    }
    return nullptr;
}

// The caret's blink timer is a private base of it; a C-style cast may name it.
bool blinking (juce::CaretComponent* caret) { return ((juce::Timer*) caret)->isTimerRunning(); }
} // namespace

TEST (VelaLnFCaret, BlinksOnlyWhileItsFieldHasTheFocus)
{
    // Declared before the window and the editors, so it is destroyed after them.
    MyLnF lnf;
    juce::Component window;
    window.setLookAndFeel (&lnf);
    juce::TextEditor first, second;
    window.setSize (220, 30);
    window.addAndMakeVisible (first);
    window.addAndMakeVisible (second);
    first.setBounds (0, 0, 100, 20);
    second.setBounds (110, 0, 100, 20);
    showOnDesktop (window);

    auto* firstCaret = caretOf (first);
    auto* secondCaret = caretOf (second);
    ASSERT_NE (firstCaret, nullptr);
    ASSERT_NE (secondCaret, nullptr);

    first.grabKeyboardFocus();
    pumpMessages (20);
    ASSERT_TRUE (first.hasKeyboardFocus (false));
    EXPECT_TRUE (blinking (firstCaret));
    EXPECT_TRUE (pumpUntil ([&] { return ! blinking (secondCaret); }, 3000)) << "an unfocused field keeps no timer";

    // The focus moves: the new field blinks, the old one's caret hides and its timer stops.
    second.grabKeyboardFocus();
    EXPECT_TRUE (pumpUntil ([&] { return ! blinking (firstCaret); }, 3000));
    EXPECT_FALSE (firstCaret->isVisible());
    EXPECT_TRUE (blinking (secondCaret));
    // Seen visible, then hidden: the caret really toggles, which a running timer alone would not
    // show.
    EXPECT_TRUE (pumpUntil ([&] { return secondCaret->isVisible(); }, 3000)) << "the focused caret still blinks";
    EXPECT_TRUE (pumpUntil ([&] { return ! secondCaret->isVisible(); }, 3000));

    // And back.
    first.grabKeyboardFocus();
    pumpMessages (20);
    EXPECT_TRUE (blinking (firstCaret));

    window.removeFromDesktop();
    window.setLookAndFeel (nullptr);
}
