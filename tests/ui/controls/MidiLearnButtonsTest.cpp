/*
 * Exercises the MIDI learn button against a LearnRig, whose table links controller numbers to
 * parameter indices and uses -1 for none. A click on the caption starts a learn, cancels a running
 * one or removes a binding, depending on the button's state, while the number field binds a typed
 * controller. Changes made elsewhere reach the button through pumped messages or its own timer
 * poll, so the tests pump, call the timer or advance a test display before they read what it
 * shows.
 */
#include "SyntheticMouse.h"
#include "harness/MessagePump.h"
#include "harness/TestDisplay.h"
#include "LearnRig.h"
#include "ui/controls/MidiLearnButtons.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using M = SyntheticMouse;

// Holds one button on the first parameter. Tests that need a second button construct it on the
// same rig and pass it to layOut, since clicks and field positions depend on the 68 by 47 size.
struct LearnButtonTest : testing::Test
{
    LearnButtonTest() { layOut (button); }

    static void layOut (LearnMidiCCButtonV2& b)
    {
        b.setBounds (0, 0, 68, 47);
        b.setVisible (true);
    }

    /** A click on the caption half. */
    void click (LearnMidiCCButton& b)
    {
        SyntheticMouse mouse (b);
        b.mouseDown (mouse.press (30, 10));
    }

    void type (LearnMidiCCButton& b, const juce::String& text)
    {
        // The false argument suppresses the change notification, so the return key handler alone
        // takes over the text. Calling it directly avoids the need for keyboard focus.
        b.editor.setText (text, false);
        b.textEditorReturnKeyPressed (b.editor);
    }

    juce::String caption() const { return button.actionLabels[button.learnState]; }
    juce::String field() const { return button.editor.getText(); }

    // Declared before button, which takes references to the rig and to its first parameter while
    // it is constructed.
    LearnRig rig;
    LearnMidiCCButtonV2 button { rig, *rig.first };
};

// Goes through CharPointer_UTF8 because juce::String expects plain ASCII from an ordinary char
// literal.
const juce::String dots = juce::CharPointer_UTF8 ("\xc2\xb7 \xc2\xb7 \xc2\xb7");
} // namespace

TEST_F (LearnButtonTest, LearnsTheNextSuitableController)
{
    EXPECT_EQ (caption(), " Learn");
    EXPECT_EQ (field(), "- -");
    EXPECT_EQ (button.getTooltip(), "Learn Midi CC");

    click (button);
    EXPECT_EQ (caption(), "  Rec");
    EXPECT_EQ (field(), dots);
    EXPECT_EQ (rig.getLearnTarget(), 0);

    // None of these may end the learn. Messages are pumped before the checks so that a wrongly
    // accepted controller would have had time to show.
    for (int unsuitable : { 64, 120, 118 })
        rig.handleControllerMessage (unsuitable, 10);
    pumpMessages();
    EXPECT_EQ (button.learnState, LearnMidiCCButton::learning);
    EXPECT_EQ (button.findBoundController(), -1);

    // The message that completes the learn also sets the parameter: 127 is the top of the
    // controller range and gives 1.0.
    rig.handleControllerMessage (7, 127);
    pumpMessages();
    EXPECT_EQ (caption(), "Unmap");
    EXPECT_EQ (field(), "CC 7");
    EXPECT_EQ (rig.getLearnTarget(), -1);
    EXPECT_FLOAT_EQ (rig.first->getValue(), 1.0f) << "the learning controller's value applies at once";

    // No pump is needed here, because a bound controller changes the parameter within the call.
    rig.handleControllerMessage (7, 0);
    EXPECT_FLOAT_EQ (rig.first->getValue(), 0.0f);

    click (button); // unmap
    EXPECT_EQ (caption(), " Learn");
    EXPECT_EQ (rig.getBinding (7), -1);
}

TEST_F (LearnButtonTest, FindsABindingItWasNeverToldAbout)
{
    // The audio thread drops its notification while the editor changes the listener set.
    rig.setBinding (9, 0);
    // No messages are pumped, so the field can only change through this poll.
    button.timerCallback();
    EXPECT_EQ (field(), "CC 9");
}

TEST_F (LearnButtonTest, SecondClickCancelsAndAnotherParameterTakesTheLearnOver)
{
    click (button);
    click (button);
    EXPECT_EQ (rig.getLearnTarget(), -1);
    EXPECT_EQ (caption(), " Learn");

    LearnMidiCCButtonV2 other (rig, *rig.second);
    layOut (other);
    // The rig holds a single learn target. The second button's click moves it from 0 to 1, and the
    // first button has to fall back to unassigned without being clicked again.
    click (button);
    click (other);
    pumpMessages();
    EXPECT_EQ (rig.getLearnTarget(), 1);
    EXPECT_EQ (button.learnState, LearnMidiCCButton::unassigned) << "the first learn was replaced";
    EXPECT_EQ (other.learnState, LearnMidiCCButton::learning);
}

TEST_F (LearnButtonTest, TypedNumbers)
{
    struct Case { const char* text; int boundTo; const char* shown; };
    // The rows run in order on one button and build on each other: the first binds 12, the
    // rejected entries must leave 12 in place, and the last one moves the binding to 118.
    const Case cases[] = {
        { "cc12", 12, "CC 12" }, // letters are dropped
        { "64", 12, "CC 12" },   // reserved: binding and text unchanged
        { "119", 12, "CC 12" },
        { "300", 12, "CC 12" },
        { "", 12, "CC 12" },     // empty or 0 never pretends to unmap
        { "0", 12, "CC 12" },
        { "118", 118, "CC 118" }, // only typing reaches 118
    };
    for (const auto& c : cases)
    {
        type (button, c.text);
        EXPECT_EQ (button.findBoundController(), c.boundTo) << c.text;
        EXPECT_EQ (field(), c.shown) << c.text;
        // Checks the table itself as well as the button, so a field that shows the right text over
        // a wrong binding is caught.
        EXPECT_EQ (rig.getBinding (c.boundTo), 0) << c.text;
    }
    EXPECT_EQ (rig.getBinding (12), -1) << "a new number replaces the parameter's earlier binding";
}

TEST_F (LearnButtonTest, OneControllerBindsOneParameter)
{
    type (button, "12");
    LearnMidiCCButtonV2 other (rig, *rig.second);
    layOut (other);
    // The table gives each controller one parameter index, so binding 12 here overwrites index 0
    // with 1. The pump then lets the first button notice its loss.
    type (other, "12");
    pumpMessages();
    EXPECT_EQ (rig.getBinding (12), 1);
    EXPECT_EQ (field(), "- -") << "the first parameter lost the controller";
    EXPECT_EQ (other.editor.getText(), "CC 12");
}

TEST_F (LearnButtonTest, EscapeRestoresAndNoTypingWhileLearning)
{
    type (button, "9");
    // Puts unconfirmed text in the field. Both escape and loss of focus must throw it away; of the
    // handlers called here, only return commits.
    button.editor.setText ("33", false);
    button.textEditorEscapeKeyPressed (button.editor);
    EXPECT_EQ (field(), "CC 9");
    button.editor.setText ("33", false);
    button.textEditorFocusLost (button.editor);
    EXPECT_EQ (field(), "CC 9");

    // The first click removes CC 9 and only the second starts a learn, because a bound button
    // unmaps first.
    click (button); // unmap
    click (button); // learn
    bool self = true, children = true;
    button.editor.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
}

TEST_F (LearnButtonTest, ShowsTheLowestOfTwoBindingsAndUnmapsBoth)
{
    // The higher number is bound first, so the result cannot come from taking the earliest
    // binding. The new button is constructed afterwards and has to find both in the table.
    rig.setBinding (40, 0);
    rig.setBinding (20, 0);
    LearnMidiCCButtonV2 restored (rig, *rig.first);
    layOut (restored);
    EXPECT_EQ (restored.editor.getText(), "CC 20");
    click (restored);
    EXPECT_EQ (rig.getBinding (20), -1);
    EXPECT_EQ (rig.getBinding (40), -1);
}

TEST_F (LearnButtonTest, LearnClicksAreLeftAlone)
{
    SyntheticMouse mouse (button);
    // Uses the same point as click(), so the right mouse button is the only reason for the press
    // to have no effect.
    button.mouseDown (mouse.press (30, 10, M::right));
    EXPECT_EQ (button.learnState, LearnMidiCCButton::unassigned);
    EXPECT_EQ (rig.getLearnTarget(), -1);
}

TEST_F (LearnButtonTest, LaysOutThePopupButton)
{
    EXPECT_EQ (button.editor.getBounds(), juce::Rectangle<int> (0, 23, 68, 23));
    EXPECT_EQ (button.textArea, juce::Rectangle<int> (22, 0, 46, 24));
    // The icon is centred on (12, 12) and ends at 17.5, clear of the text area that starts at 22.
    EXPECT_EQ (button.recordIcon.getBounds(), juce::Rectangle<float> (6.5f, 6.5f, 11.0f, 11.0f));
}

// Every change of a table entry marks the shared timer, as display values do: the button's 10 Hz table
// poll then runs on full-rate ticks and shows the change within about 100 ms (six frames), whatever the
// audio thread's notice met, even on an idle window whose ticks were thinned. No messages are pumped
// here: the poll is the only road.
TEST_F (LearnButtonTest, EveryTableWriterShowsWithinThePollOfAnIdleWindow)
{
    juce::SharedResourcePointer<GlobalTimer> sharedTimer;
    TestDisplay display (sharedTimer.get());
    // Joins before returning, so the write comes from another thread but is complete when the
    // frame count starts.
    const auto onAnotherThread = [] (std::function<void()> f) { std::thread (std::move (f)).join(); };

    // Shared by the writers, which raise it before binding so that each new binding shows a new
    // text. It climbs from 20 to 38, below the reserved 64.
    int cc = 20;
    struct Case
    {
        const char* what;
        std::function<void()> write;
        // A function and not a string, because the expected number is known only after write has
        // raised cc.
        std::function<juce::String()> expected;
    };
    const Case cases[] = {
        { "a restored table", [&] { onAnotherThread ([&] {
              rig.clearBindings();
              rig.setBinding (++cc, 0);
          }); },
          [&] { return "CC " + juce::String (cc); } },
        { "a typed number", [&] { onAnotherThread ([&] { // the parameter's earlier entry goes, the new one is set
              // The old entry has to go: the button shows the lowest of several bindings, so with
              // 21 still bound, 22 would never appear.
              rig.setBinding (cc, -1);
              rig.setBinding (++cc, 0);
          }); },
          [&] { return "CC " + juce::String (cc); } },
        { "a cleared entry", [&] { onAnotherThread ([&] { rig.setBinding (cc, -1); }); }, [] { return juce::String ("- -"); } },
        { "a learn on the audio thread", [&] {
              rig.setLearnTarget (0);
              onAnotherThread ([&] { rig.handleControllerMessage (++cc, 64); });
          },
          [&] { return "CC " + juce::String (cc); } },
    };

    for (const auto& c : cases)
        for (int phase = 0; phase < 6; ++phase) // every tick of the button's six-tick poll cycle
        {
            SCOPED_TRACE (juce::String (c.what) + ", phase " + juce::String (phase));
            display.settle();
            for (int i = 0; i < phase; ++i)
                display.untilTick();
            c.write();
            int frames = 0;
            // The limit of 40 ends the loop if the change never shows; the check below is the real
            // requirement of six frames.
            while (field() != c.expected() && frames < 40)
            {
                display.frame();
                ++frames;
            }
            EXPECT_EQ (field(), c.expected());
            EXPECT_LE (frames, 6);
            // The clearing case runs for six phases, and without a new binding the later ones
            // would start with the field already empty.
            if (c.expected() == "- -")
                onAnotherThread ([&] { rig.setBinding (cc, 0); }); // bound again for the next case
        }

    // Writing an entry's own value again changes nothing and marks nothing.
    display.settle();
    onAnotherThread ([&] { rig.setBinding (cc, rig.getBinding (cc)); });
    EXPECT_FALSE (display.frame()) << "the idle window stays thinned";
}
