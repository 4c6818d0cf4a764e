/*
 * Drives the settings screen through a real processor and editor: gear clicks and presses go in,
 * then layout, selections and lifetime are read back. The fixture waits for the preferences
 * document before it creates the editor. Closing the screen is a posted action, so a test pumps
 * messages before it expects the screen to be gone. The last test checks a heading's outline on
 * its own, without an editor.
 */
#include "SettingsTestSupport.h"

#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/MorrowgladeAudioProcessorEditor.h"

namespace
{
struct ScreenRig : testing::Test
{
    MorrowgladeAudioProcessor processor;
    // Declared after the processor, so it is destroyed first and does not outlive the processor
    // that created it.
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    void SetUp() override
    {
        processor.setFileDialogs (std::make_unique<FakeFileDialogs>());
        // Gives up after 400 rounds without failing the test, so a document that does not arrive
        // can surface only in later checks.
        for (int i = 0; i < 400 && ! preferences::isUsableDocument (processor.getPluginPreferences().getDocument()); ++i)
            pumpMessages (5);
        editor.reset (processor.createEditor());
        pumpMessages (10);
    }

    MainWindow& content() { return static_cast<MorrowgladeAudioProcessorEditor&> (*editor).mainWindow; }
    // Null while the screen is closed. A pointer kept across a close dangles, so ask again
    // afterwards.
    SettingsScreen* screen() { return content().settingsHider.content.get(); }

    void clickGear()
    {
        // triggerClick only posts the click; the messages must run before the screen's state means
        // anything.
        content().settingsButton.triggerClick();
        pumpMessages (10);
    }

    void pressOn (juce::Component& target, juce::Point<int> at)
    {
        // Calls the handler directly and pumps nothing, so the caller can look at the state before
        // a posted close runs.
        SyntheticMouse mouse (target);
        target.mouseDown (mouse.press ((float) at.x, (float) at.y));
    }
};
} // namespace

TEST_F (ScreenRig, GearOpensAndClosesTheScreenOverTheWholeWindow)
{
    EXPECT_EQ (screen(), nullptr);
    clickGear();
    ASSERT_NE (screen(), nullptr);
    EXPECT_TRUE (content().settingsButton.getToggleState());
    EXPECT_EQ (screen()->getBounds(), juce::Rectangle<int> (0, 0, 960, 514));

    auto* s = screen();
    // The four columns share one gap of 29 px: 29 + 183 + 29 = 241, 241 + 238 + 29 = 508, 508 +
    // 184 + 29 = 721, and 721 + 210 leaves 29 to the right edge at 960.
    EXPECT_EQ (s->generalHeading.getBounds(), juce::Rectangle<int> (29, 50, 183, 21));
    EXPECT_EQ (s->tuningHeading.getBounds(), juce::Rectangle<int> (241, 50, 238, 21));
    EXPECT_EQ (s->midiHeading.getBounds(), juce::Rectangle<int> (508, 50, 184, 21));
    EXPECT_EQ (s->presetsHeading.getBounds(), juce::Rectangle<int> (721, 50, 210, 21));
    EXPECT_EQ (s->knobModeButtons.getBounds(), juce::Rectangle<int> (117, 208, 80, 48));
    EXPECT_EQ (s->wheelDownField.getBounds(), juce::Rectangle<int> (560, 124, 80, 20));
    EXPECT_EQ (s->presetSettings.getBounds(), juce::Rectangle<int> (721, 78, 210, 200));
    EXPECT_EQ (s->revertButton.getY(), 434);
    EXPECT_EQ (s->saveButton.getY(), 434);

    clickGear();
    EXPECT_EQ (screen(), nullptr);
    EXPECT_FALSE (content().settingsButton.getToggleState());
}

TEST_F (ScreenRig, BackgroundPressClosesAfterItsHandlerReturns)
{
    clickGear();
    ASSERT_NE (screen(), nullptr);

    // A press on a heading belongs to the heading: the screen stays.
    SyntheticMouse headingMouse (screen()->generalHeading);
    screen()->generalHeading.mouseDown (headingMouse.press (5, 5));
    pumpMessages (10);
    ASSERT_NE (screen(), nullptr);

    // The screen is still alive when its own handler returns; it goes on the next message.
    juce::Component::SafePointer<SettingsScreen> watched (screen());
    pressOn (*screen(), { 600, 400 });
    EXPECT_NE (watched.getComponent(), nullptr);
    EXPECT_FALSE (content().settingsButton.getToggleState()) << "the gear falls back at once";
    pumpMessages (10);
    EXPECT_EQ (watched.getComponent(), nullptr);
    EXPECT_EQ (screen(), nullptr);

    // Reopening shows the current values.
    processor.getPluginPreferences().setValue ("cpu-quality", 2);
    pumpMessages (10);
    clickGear();
    ASSERT_NE (screen(), nullptr);
    EXPECT_EQ (screen()->qualityButtons.selectedIndex(), 2);
}

TEST_F (ScreenRig, ScaleButtonZoomsTheEditorAndClosingTheEditorWithTheScreenOpenIsSafe)
{
    clickGear();
    ASSERT_NE (screen(), nullptr);
    screen()->scaleButtons.buttons[3]->triggerClick();
    pumpMessages (20);
    // 960 x 1.5 = 1440: the button at index 3 stands for 150 percent.
    EXPECT_EQ (editor->getWidth(), 1440);
    EXPECT_EQ (screen()->scaleButtons.selectedIndex(), 3);
    EXPECT_TRUE (screen()->saveButton.enabled) << "150 differs from the saved default";

    pressOn (*screen(), { 600, 400 });
    editor.reset(); // the deferred close finds nothing left
    // No check follows: the test passes if the leftover close message runs without touching the
    // deleted screen.
    pumpMessages (10);
}

TEST (SettingsHeaderShape, BracketStopsShortOfTheTitle)
{
    LookAndFeelScope lookAndFeel;
    SettingsHeader wide ("MIDI");
    wide.setBounds (0, 0, 184, 21);
    const auto b = wide.outline.getBounds();
    EXPECT_NEAR (b.getX(), 0.0f, 0.6f);
    EXPECT_NEAR (b.getRight(), 184.0f, 0.6f);
    const float tw = std::ceil (juce::Font (14.0f).getStringWidthFloat ("MIDI"));
    EXPECT_FALSE (wide.outline.contains (92.0f, 10.5f)) << "no line behind the title";
    // The stub ends 12 px outside the title, so a point 14 px out lies 2 px inside the line.
    EXPECT_TRUE (wide.outline.contains ((184.0f - tw) / 2.0f - 14.0f, 10.5f)) << "the line reaches close to the title";

    SettingsHeader narrow ("A TITLE WIDER THAN ITS HEADING");
    narrow.setBounds (0, 0, 40, 21);
    EXPECT_GT (narrow.outline.getBounds().getWidth(), 40.0f) << "the stubs sit 12 px outside the title";
}
