/*
 * Tests the popup that ties a MIDI controller to a parameter, first alone for its layout and then
 * inside the real editor. There a press on a knob reaches the main window, which opens the popup;
 * its button starts learning, and controller events sent through the processor's audio block make
 * and use the binding. Messages are pumped after each press and each block, so the checks see the
 * finished state.
 */
#include "DesktopWindow.h"
#include "harness/ProcessorHarness.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/controls/BasicKnob.h"
#include "ui/controls/LearnRig.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/MidiLearnPopup.h"
#include "ui/shell/MorrowgladeAudioProcessorEditor.h"

#include <gtest/gtest.h>

namespace
{
using M = SyntheticMouse;
}

TEST (MidiLearnPopup, SizesToItsTitle)
{
    LearnRig rig;
    // The second argument is the label, and the popup shows that one; it is long enough to exceed
    // the minimum width.
    VelaParam longLabel ("Long", "Resonance of the second band", "long", 0.0);

    MIDIccPopup shortOne (*rig.second, rig);
    EXPECT_EQ (shortOne.titleLabel.text, "RES") << "the label in capitals, not the name or ID";
    EXPECT_EQ (shortOne.getBounds(), juce::Rectangle<int> (0, 0, 100, 100));
    EXPECT_EQ (shortOne.titleLabel.getBounds(), juce::Rectangle<int> (0, 12, 100, 20));
    // The background is inset by 12 on each side: 100 - 24 = 76. The shadow has the same size and
    // is shifted by 4.
    EXPECT_EQ (shortOne.background.getBounds(), juce::Rectangle<int> (12, 12, 76, 76));
    EXPECT_EQ (shortOne.learnButton.getBounds(), juce::Rectangle<int> (16, 33, 68, 47));
    EXPECT_EQ (shortOne.shadow.getBounds(), juce::Rectangle<int> (16, 16, 76, 76));
    // JUCE paints children in index order, so a higher index lies further in front.
    EXPECT_EQ (shortOne.getIndexOfChildComponent (&shortOne.learnButton), 3) << "the button lies on top";

    MIDIccPopup wide (longLabel, rig);
    const int w = wide.getWidth();
    // Text width plus 50, which applies only above the minimum of 100 that the short title gets.
    EXPECT_EQ (w, (int) std::ceil (juce::Font (13.0f).getStringWidthFloat ("RESONANCE OF THE SECOND BAND")) + 50);
    ASSERT_GT (w, 100);
    EXPECT_EQ (wide.background.getBounds(), juce::Rectangle<int> (12, 12, w - 24, 76));
    // Half of the button's width of 68 is 34, so it stays centred; at a width of 100 this gives
    // the 16 seen above.
    EXPECT_EQ (wide.learnButton.getBounds(), juce::Rectangle<int> (w / 2 - 34, 33, 68, 47));

    const auto& bg = shortOne.background;
    // The last 16 percent of the gradient are flat: the bottom colour is reached at 0.84 and held
    // to the end.
    EXPECT_EQ (bg.gradient.getColourAtPosition (0.84), bg.bottomColour);
    EXPECT_EQ (bg.gradient.getColourAtPosition (1.0), bg.bottomColour);
    EXPECT_EQ (bg.gradient.getColourAtPosition (0.0), bg.topColour);
}

namespace
{
/** The real processor with its editor on the desktop and one knob on a parameter in its main window. */
struct EditorLearnTest : testing::Test
{
    EditorLearnTest()
    {
        editor.reset (dynamic_cast<MorrowgladeAudioProcessorEditor*> (harness.processor().createEditor()));
        showOnDesktop (*editor);
        editor->mainWindow.mainContent.addAndMakeVisible (knob);
        knob.setBounds (100, 100, 40, 40);
    }

    ~EditorLearnTest() override
    {
        // The knob belongs to this fixture, not to the editor, so it is taken out while the editor
        // still exists.
        editor->mainWindow.mainContent.removeChildComponent (&knob);
        editor->removeFromDesktop();
    }

    /** A press on the knob as the editor, listening to its descendants, receives it. */
    void pressKnob (int mods)
    {
        SyntheticMouse mouse (knob);
        editor->mainWindow.mouseDown (mouse.press (20, 10, mods));
        pumpMessages();
    }

    // A popup that is no longer showing counts as none, and so does a popup of another type.
    MIDIccPopup* popup() const
    {
        auto& display = editor->mainWindow.popupDisplay;
        return display.isShowing() ? dynamic_cast<MIDIccPopup*> (display.getCurrentPopup()) : nullptr;
    }

    void controller (int number, int value)
    {
        juce::MidiBuffer midi;
        // The event is on channel 1 at the first sample of a silent block, so it takes effect
        // within this one block.
        midi.addEvent (juce::MidiMessage::controllerEvent (1, number, value), 0);
        harness.processBlock (testsignals::silence (2, harness.blockSize()), nullptr, midi);
        pumpMessages();
    }

    ProcessorHarness harness;
    MorrowgladeAudioProcessor& processor = harness.morrowglade();
    VelaParam& cutoff = *processor.getParams().filterCutoff[0];
    bool rotary = true;
    BasicKnob knob { &cutoff, &rotary };
    // Declared last and so destroyed first: an editor must be gone before its processor.
    std::unique_ptr<MorrowgladeAudioProcessorEditor> editor;
};
} // namespace

TEST_F (EditorLearnTest, LearnClickOpensThePopupForTheParameter)
{
    // Neither a plain left press nor a right press with ctrl may open the popup.
    for (int mods : { M::left, M::right | M::ctrl })
    {
        pressKnob (mods);
        EXPECT_EQ (popup(), nullptr) << mods;
    }

    pressKnob (M::right);
    auto* shown = popup();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (editor->mainWindow.popupDisplay.getLastPopupName(), "MidiCC" + juce::String (cutoff.getParameterIndex()));
    // The knob is at (100, 100) and the press at (20, 10) within it, which gives (120, 110) in the
    // content.
    EXPECT_EQ (shown->getPosition(), juce::Point<int> (120 - shown->getWidth() / 2, 110)) << "centred under the pointer";
    EXPECT_EQ (shown->titleLabel.text, cutoff.getLabel().toUpperCase());

    juce::Component plain;
    editor->mainWindow.mainContent.addAndMakeVisible (plain);
    SyntheticMouse mouse (plain);
    EXPECT_FALSE (midilearn::openPopupFor (mouse.press (1, 1, M::right), processor)) << "no pIndex, no popup";
    editor->mainWindow.mainContent.removeChildComponent (&plain);
}

TEST_F (EditorLearnTest, LearnTypeAndUnbindDriveTheProcessor)
{
    pressKnob (M::right);
    ASSERT_NE (popup(), nullptr);
    // This refers into the open popup and is valid only as long as the popup exists.
    auto& button = popup()->learnButton;
    SyntheticMouse mouse (button);

    button.mouseDown (mouse.press (30, 10)); // learn
    controller (7, 127);
    EXPECT_EQ (button.editor.getText(), "CC 7");
    // Controller values are scaled by their range: 127 gives 1.0 and 0 gives 0.0.
    EXPECT_FLOAT_EQ (cutoff.getValue(), 1.0f);
    controller (7, 0);
    EXPECT_FLOAT_EQ (cutoff.getValue(), 0.0f) << "the parameter follows its controller";

    // The text is set without a change notice; the return key handler is what applies it. The
    // binding moves: 21 is taken and 7 is released, shown as -1.
    button.editor.setText ("21", false);
    button.textEditorReturnKeyPressed (button.editor);
    EXPECT_EQ (processor.getBinding (21), cutoff.getParameterIndex());
    EXPECT_EQ (processor.getBinding (7), -1);
    // Leave the parameter at 1.0, so that a 0 still getting through after the unbinding would be
    // seen.
    controller (21, 127);
    EXPECT_FLOAT_EQ (cutoff.getValue(), 1.0f);

    button.mouseDown (mouse.press (30, 10)); // unmap
    EXPECT_EQ (processor.getBinding (21), -1);
    controller (21, 0);
    EXPECT_FLOAT_EQ (cutoff.getValue(), 1.0f) << "an unbound controller changes nothing";
}

TEST_F (EditorLearnTest, ReopensOnlyAfterTheGuardAndShowsTheBindingAsItIs)
{
    juce::int64 now = 50000;
    // The display reads its time from here, so the test steps over the guard without waiting.
    editor->mainWindow.popupDisplay.clock = [&now] { return now; };
    pressKnob (M::right);
    ASSERT_NE (popup(), nullptr);
    // Bound behind the popup's back while it is open, so the text seen after reopening must be
    // read from the processor.
    processor.setBinding (33, cutoff.getParameterIndex());

    juce::Component elsewhere; // a click away: something else takes the focus
    elsewhere.setWantsKeyboardFocus (true);
    editor->mainWindow.mainContent.addAndMakeVisible (elsewhere);
    elsewhere.setBounds (0, 0, 10, 10);
    elsewhere.grabKeyboardFocus();
    ASSERT_EQ (popup(), nullptr);
    // 50 ms after the popup closed, which is still within the guard.
    now += 50;
    pressKnob (M::right);
    EXPECT_EQ (popup(), nullptr) << "the closing click does not reopen it";

    // Now 101 ms after closing, past the guard, so the same press opens the popup again.
    now += 51;
    pressKnob (M::right);
    ASSERT_NE (popup(), nullptr);
    EXPECT_EQ (popup()->learnButton.editor.getText(), "CC 33");
    editor->mainWindow.mainContent.removeChildComponent (&elsewhere);
}
