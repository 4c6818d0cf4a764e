/*
 * Covers three buttons around presets: a padlock that keeps a parameter out of preset loads, an
 * init button with a fitted icon, and a name button that turns into a text field for saving. Two
 * fixtures provide a real processor and install MyLnF as the default look and feel, and mouse
 * presses are synthetic events handed straight to the component. Redraws and name changes arrive
 * later on the message thread, so the tests flush the pending update or pump messages before they
 * check.
 */
#include "harness/MessagePump.h"
#include "harness/ProcessorHarness.h"
#include "harness/TemporaryHome.h"
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/MyLnF.h"
#include "ui/shell/PresetButtons.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class PresetLock : public testing::Test
{
protected:
    void SetUp() override
    {
        // Setting the default passes no ownership, so TearDown withdraws it before the fixture
        // releases lnf.
        juce::LookAndFeel::setDefaultLookAndFeel (&lnf.get());
        padlock.setBounds (0, 0, 16, 16);
        padlock.setVisible (true);
    }
    void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    void press (int mods)
    {
        SyntheticMouse mouse (padlock);
        // Called through juce::Component, where mouseDown is public whatever access the button
        // gives its override.
        static_cast<juce::Component&> (padlock).mouseDown (mouse.press (8, 8, mods));
        // Runs a pending redraw update at once, without a message loop.
        padlock.handleUpdateNowIfNeeded();
    }

    /** A preset that differs from the current state in both parameters. */
    std::unique_ptr<VelaPreset> presetMoving (float lockedTo, float freeTo)
    {
        // Starts from the current state, so the two values set here are the only ones the load can
        // change.
        auto preset = processor.captureCurrentPreset ("Elsewhere");
        preset->parameters[guarded.paramID.toStdString()] = lockedTo;
        preset->parameters[free.paramID.toStdString()] = freeTo;
        return preset;
    }

    juce::SharedResourcePointer<MyLnF> lnf;
    ProcessorHarness harness;
    MorrowgladeAudioProcessor& processor = harness.morrowglade();
    // Two different parameters inside the processor; the harness must therefore be declared
    // earlier. The tests derive their targets from the current values, so it does not matter which
    // parameters these are.
    VelaParam& guarded = *processor.getFlatParameterList()[3];
    VelaParam& free = *processor.getFlatParameterList()[4];
    PresetLockButton padlock { guarded };
};
} // namespace

TEST_F (PresetLock, ClickedPadlockKeepsItsParameterOverAPresetLoad)
{
    ASSERT_FALSE (guarded.isLocked());
    const float kept = guarded.getValue();
    // Each target lies on the other side of the middle, so a load that changes nothing cannot
    // pass. A kept value of 0.7 gives 0.1, and 0.3 gives 0.9.
    const float lockedTo = kept > 0.5f ? 0.1f : 0.9f, freeTo = free.getValue() > 0.5f ? 0.2f : 0.8f;

    press (SyntheticMouse::left);
    ASSERT_TRUE (guarded.isLocked());
    EXPECT_TRUE (padlock.locked);

    processor.loadPresetWithUndo (*presetMoving (lockedTo, freeTo));
    // The locked parameter ignores the preset while its unlocked neighbour follows it.
    EXPECT_FLOAT_EQ (guarded.getValue(), kept);
    EXPECT_NEAR (free.getValue(), freeTo, 1e-3f);

    press (SyntheticMouse::left);
    EXPECT_FALSE (guarded.isLocked());
    EXPECT_FALSE (padlock.locked);
    // The same load again, now unlocked: it moves the parameter, so the lock alone had held it
    // back.
    processor.loadPresetWithUndo (*presetMoving (lockedTo, freeTo));
    EXPECT_NEAR (guarded.getValue(), lockedTo, 1e-3f);
}

TEST_F (PresetLock, PopupClickChangesNothing)
{
    press (SyntheticMouse::right);
    EXPECT_FALSE (guarded.isLocked());
    // ctrl is the command key on Linux, not a popup click: an ordinary press.
    press (SyntheticMouse::left | SyntheticMouse::ctrl);
    EXPECT_TRUE (guarded.isLocked());
    EXPECT_EQ (padlock.getTooltip(), guarded.getLabel() + " preset Lock");
}

TEST_F (PresetLock, FollowsALockSetOnAnotherThread)
{
    std::thread restore ([this] { guarded.setLocked (true); });
    // After the join the lock is certainly set, so a padlock still shown open is only waiting for
    // its update.
    restore.join();
    EXPECT_FALSE (padlock.locked) << "the redraw waits for the message thread";
    padlock.handleUpdateNowIfNeeded();
    EXPECT_TRUE (padlock.locked);

    // Taken while locked; the second picture follows after the unlock has been flushed to the
    // button.
    const auto closed = padlock.createComponentSnapshot (padlock.getLocalBounds());
    guarded.setLocked (false);
    padlock.handleUpdateNowIfNeeded();
    const auto open = padlock.createComponentSnapshot (padlock.getLocalBounds());
    int differing = 0;
    // The picture is 16 x 16 like the bounds from SetUp; a single differing pixel is enough.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            differing += closed.getPixelAt (x, y) != open.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 0) << "open and closed padlocks look different";
}

TEST (PresetInitButton, FitsTheInitSheetInsideItsMargin)
{
    juce::SharedResourcePointer<MyLnF> lnf;
    PresetInitButton init;
    // This test installs no default look and feel, so the button gets one directly and gives it
    // back at the end.
    init.setLookAndFeel (&lnf.get());
    init.inset = 7.0f;
    init.setBounds (0, 0, 40, 30);
    EXPECT_EQ (init.getName(), "Initialize Preset");
    const auto box = init.icon.getBounds();
    ASSERT_FALSE (box.isEmpty());
    // A margin of 7 on each side of 40 x 30 leaves 26 x 16 at (7, 7), with its centre at (20, 15).
    // The slack of 0.01 allows for float rounding.
    EXPECT_TRUE (juce::Rectangle<float> (7.0f, 7.0f, 26.0f, 16.0f).expanded (0.01f).contains (box));
    EXPECT_NEAR (box.getCentreX(), 20.0f, 0.01f);
    EXPECT_NEAR (box.getCentreY(), 15.0f, 0.01f);
    EXPECT_EQ (init.stateColours[1], init.colourSlots.get (1, 1));
    EXPECT_EQ (init.stateColours[3], init.colourSlots.get (22, 1));
    init.setLookAndFeel (nullptr);
}

namespace
{
class PresetNameButton : public testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lnf.get());
        processor = std::make_unique<MorrowgladeAudioProcessor>();
        button = std::make_unique<MorrowgladePresetBrowseButton> (*processor);
        button->setBounds (0, 0, 200, 24);
        button->setVisible (true);
        button->onClick = [this] { ++clicks; };
    }

    void TearDown() override
    {
        // The button refers to the processor and goes first. Then the preset list finishes its
        // jobs, so that none is still running when the processor is destroyed.
        button.reset();
        pumpUntil ([this] { return processor->presetList->getNumJobs() == 0; });
        processor.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    void press (int mods)
    {
        SyntheticMouse mouse (*button);
        auto& c = static_cast<juce::Component&> (*button);
        c.mouseDown (mouse.press (50, 10, mods));
        // A JUCE button normally clicks on release, so a press alone would not count a click.
        c.mouseUp (mouse.at (50, 10, mods));
    }

    // The editor is a member that exists all the time; being a child of the button is what makes
    // it open.
    bool fieldOpen() const { return button->editor.getParentComponent() == button.get(); }

    juce::SharedResourcePointer<MyLnF> lnf;
    TemporaryHome home;
    std::unique_ptr<MorrowgladeAudioProcessor> processor;
    std::unique_ptr<MorrowgladePresetBrowseButton> button;
    int clicks = 0;
};
} // namespace

TEST_F (PresetNameButton, RightOrControlPressOpensAnEmptyFieldInsteadOfClicking)
{
    // The text starts 29 pixels in and takes the rest of the width: 200 - 29 = 171.
    EXPECT_EQ (button->textArea, juce::Rectangle<float> (29.0f, 0.0f, 171.0f, 24.0f));
    press (SyntheticMouse::left);
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (fieldOpen());

    press (SyntheticMouse::right);
    ASSERT_TRUE (fieldOpen());
    EXPECT_TRUE (button->editor.isEmpty()) << "never pre-filled with the current name";
    // The field filters what is typed: "#" and "?" are dropped.
    button->editor.insertTextAtCaret ("Deep#Bass?");
    EXPECT_EQ (button->editor.getText(), "DeepBass");

    // Text already in the field shows that the second press neither clears nor reopens it.
    press (SyntheticMouse::right);
    EXPECT_EQ (button->editor.getText(), "DeepBass") << "a second press while open changes nothing";
    EXPECT_EQ (clicks, 1);

    // Escape drops the typed text, and the button goes on showing the processor's current preset
    // name.
    button->textEditorEscapeKeyPressed (button->editor);
    EXPECT_FALSE (fieldOpen());
    EXPECT_EQ (button->presetName, juce::String::fromUTF8 (processor->getCurrentPresetCopy().name.c_str()));
}

TEST_F (PresetNameButton, ReturnSavesUnderTheTypedNameAndTheNameFollows)
{
    press (SyntheticMouse::right);
    button->textEditorReturnKeyPressed (button->editor);
    EXPECT_TRUE (fieldOpen()) << "an empty field saves nothing and stays open";

    button->editor.insertTextAtCaret ("Night Drive");
    button->textEditorReturnKeyPressed (button->editor);
    EXPECT_FALSE (fieldOpen());
    // The button learns the new name through messages, so this pumps until it appears.
    EXPECT_TRUE (pumpUntil ([this] { return button->presetName == "Night Drive"; }));
    EXPECT_EQ (processor->getCurrentPresetCopy().name, "Night Drive");
}
