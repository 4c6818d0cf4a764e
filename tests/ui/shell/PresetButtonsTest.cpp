#include "harness/ProcessorHarness.h"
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
        juce::LookAndFeel::setDefaultLookAndFeel (&lnf.get());
        padlock.setBounds (0, 0, 16, 16);
        padlock.setVisible (true);
    }
    void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    void press (int mods)
    {
        SyntheticMouse mouse (padlock);
        static_cast<juce::Component&> (padlock).mouseDown (mouse.press (8, 8, mods));
        padlock.handleUpdateNowIfNeeded();
    }

    /** A preset that differs from the current state in both parameters. */
    std::unique_ptr<VelaPreset> presetMoving (float lockedTo, float freeTo)
    {
        auto preset = processor.captureCurrentPreset ("Elsewhere");
        preset->parameters[guarded.paramID.toStdString()] = lockedTo;
        preset->parameters[free.paramID.toStdString()] = freeTo;
        return preset;
    }

    juce::SharedResourcePointer<MyLnF> lnf;
    ProcessorHarness harness;
    MorrowgladeAudioProcessor& processor = harness.morrowglade();
    VelaParam& guarded = *processor.getFlatParameterList()[3];
    VelaParam& free = *processor.getFlatParameterList()[4];
    PresetLockButton padlock { guarded };
};
} // namespace

TEST_F (PresetLock, ClickedPadlockKeepsItsParameterOverAPresetLoad)
{
    ASSERT_FALSE (guarded.isLocked());
    const float kept = guarded.getValue();
    const float lockedTo = kept > 0.5f ? 0.1f : 0.9f, freeTo = free.getValue() > 0.5f ? 0.2f : 0.8f;

    press (SyntheticMouse::left);
    ASSERT_TRUE (guarded.isLocked());
    EXPECT_TRUE (padlock.locked);

    processor.loadPresetWithUndo (*presetMoving (lockedTo, freeTo));
    EXPECT_FLOAT_EQ (guarded.getValue(), kept);
    EXPECT_NEAR (free.getValue(), freeTo, 1e-3f);

    press (SyntheticMouse::left);
    EXPECT_FALSE (guarded.isLocked());
    EXPECT_FALSE (padlock.locked);
    processor.loadPresetWithUndo (*presetMoving (lockedTo, freeTo));
    EXPECT_NEAR (guarded.getValue(), lockedTo, 1e-3f);
}

TEST_F (PresetLock, RightOrControlPressChangesNothing)
{
    for (int mods : { SyntheticMouse::right, SyntheticMouse::left | SyntheticMouse::ctrl })
    {
        press (mods);
        EXPECT_FALSE (guarded.isLocked()) << mods;
    }
    EXPECT_EQ (padlock.getTooltip(), guarded.getLabel() + " preset Lock");
}

TEST_F (PresetLock, FollowsALockSetOnAnotherThread)
{
    std::thread restore ([this] { guarded.setLocked (true); });
    restore.join();
    EXPECT_FALSE (padlock.locked) << "the redraw waits for the message thread";
    padlock.handleUpdateNowIfNeeded();
    EXPECT_TRUE (padlock.locked);

    const auto closed = padlock.createComponentSnapshot (padlock.getLocalBounds());
    guarded.setLocked (false);
    padlock.handleUpdateNowIfNeeded();
    const auto open = padlock.createComponentSnapshot (padlock.getLocalBounds());
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            differing += closed.getPixelAt (x, y) != open.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 0) << "open and closed padlocks look different";
}

TEST (PresetInitButton, FitsTheInitSheetInsideItsMargin)
{
    juce::SharedResourcePointer<MyLnF> lnf;
    PresetInitButton init;
    init.setLookAndFeel (&lnf.get());
    init.inset = 7.0f;
    init.setBounds (0, 0, 40, 30);
    EXPECT_EQ (init.getName(), "Initialize Preset");
    const auto box = init.icon.getBounds();
    ASSERT_FALSE (box.isEmpty());
    EXPECT_TRUE (juce::Rectangle<float> (7.0f, 7.0f, 26.0f, 16.0f).expanded (0.01f).contains (box));
    EXPECT_NEAR (box.getCentreX(), 20.0f, 0.01f);
    EXPECT_NEAR (box.getCentreY(), 15.0f, 0.01f);
    EXPECT_EQ (init.stateColours[1], init.colourSlots.get (1, 1));
    EXPECT_EQ (init.stateColours[3], init.colourSlots.get (22, 1));
    init.setLookAndFeel (nullptr);
}
