/*
 * Drives preference-backed and free-standing text sliders with hand-made mouse events and checks
 * the number shown, the number held and the number stored. In the fixture tests a gesture changes
 * the slider's float value, the slider writes it to the preferences, and stored() reads it back as
 * an int. Events go straight to the handlers, so no window is needed, but preference loading and
 * the modified mark need the message loop pumped. The last test runs a slider without preferences,
 * on a range set by the test.
 */
#include "SyntheticMouse.h"
#include "harness/MessagePump.h"
#include "ui/controls/NonParamTextSlider.h"
#include "ui/shell/MyLnF.h"

#include <gtest/gtest.h>

namespace
{
using M = SyntheticMouse;

// Builds the chain from defaults to preferences to slider on a scratch folder, so the wheelUp
// entry starts at its default of 200 and the user's own settings stay untouched.
struct PitchWheelSliderTest : testing::Test
{
    juce::TemporaryFile tempFolder;
    juce::File file;
    std::unique_ptr<DefaultPluginPreferences> defaults;
    std::unique_ptr<PluginPreferences> prefs;
    std::unique_ptr<PreferencesTextSliderInt> slider;
    juce::SharedResourcePointer<MyLnF> lnf;
    const PreferenceEntry<int> wheelUp { "pitch-wheel-Up", 200 };

    void SetUp() override
    {
        // The temporary name serves as a folder here, and the preferences file is placed inside
        // it.
        tempFolder.getFile().createDirectory();
        file = tempFolder.getFile().getChildFile ("Morrowglade-Preferences.prf");
        defaults = std::make_unique<DefaultPluginPreferences> (file);
        // The defaults' JSON stays null until messages have been pumped, so wait for it before
        // building on it. The loop gives up after 200 rounds without failing the test.
        for (int i = 0; i < 200 && defaults->defaultPrefsJson.value.is_null(); ++i)
            pumpMessages (5);
        prefs = std::make_unique<PluginPreferences> (defaults.get());
        pumpMessages (10);
        slider = std::make_unique<PreferencesTextSliderInt> (*prefs, wheelUp, std::pair { 0.0, 2400.0 });
        slider->setLookAndFeel (&lnf.get());
        slider->setBounds (0, 0, 80, 24);
    }

    void TearDown() override
    {
        // Take down in reverse order of construction: the slider was built on prefs and prefs on
        // defaults. The look-and-feel is detached first, since JUCE wants no component still using
        // one when it is deleted.
        slider->setLookAndFeel (nullptr);
        slider.reset();
        prefs.reset();
        defaults.reset();
        tempFolder.getFile().deleteRecursively();
    }

    // Reads through the preferences rather than the slider, so a test sees whether the change was
    // really written.
    int stored() const { return prefs->getValue (wheelUp); }

    /** Press and drag in the text zone. */
    void dragUp (float pixels, int mods = M::left)
    {
        SyntheticMouse mouse (*slider);
        // x = 40 lies left of the arrow column, which starts at 66, so this is a text drag and not
        // an arrow step. Screen y grows downwards, hence 12 - pixels: 10 px up ends at y = 2.
        slider->mouseMove (mouse.at (40, 12));
        slider->mouseDown (mouse.press (40, 12, mods));
        slider->mouseDrag (mouse.drag (40, 12 - pixels, mods));
        slider->mouseUp (mouse.at (40, 12 - pixels, mods));
    }
};
} // namespace

TEST_F (PitchWheelSliderTest, ShowsTheStoredValueAndMarksADifference)
{
    EXPECT_EQ (slider->valueToText(), "200");
    // The stored 200 equals the entry's default, so there is no difference to mark yet.
    EXPECT_FALSE (slider->modified);
    EXPECT_EQ (slider->hoverTextColour, juce::Colour (0xff6ee4f3)); // slot 1.1
    EXPECT_EQ (slider->fillColour, juce::Colour (0xff0f0f13));      // slot 6.2
    EXPECT_FLOAT_EQ (slider->editor.getFont().getHeight(), 13.0f);
    // The 4 px dot spans y = 10 to 14, centred on the middle of the 24 px high slider.
    EXPECT_EQ (slider->modifiedDotPath.getBounds(), juce::Rectangle<float> (10.0f, 10.0f, 4.0f, 4.0f));

    dragUp (10); // one value unit per pixel
    EXPECT_FLOAT_EQ (slider->value, 210.0f);
    EXPECT_EQ (stored(), 210);
    // The mark is read after the message loop has run, not straight after the drag.
    pumpMessages (20);
    EXPECT_TRUE (slider->modified);
}

TEST_F (PitchWheelSliderTest, FineDragShowsRoundedAndStoresTruncated)
{
    // Shift cuts the rate to a hundredth: 10 px add 0.1 instead of 10, giving 200.1, while the
    // text and the stored int stay at 200.
    dragUp (10, M::left | M::shift);
    EXPECT_NEAR (slider->value, 200.1f, 1.0e-3f);
    EXPECT_EQ (slider->valueToText(), "200");
    EXPECT_EQ (stored(), 200);
}

TEST_F (PitchWheelSliderTest, ArrowsStepByOneAndLearnClicksOnlyStepThere)
{
    SyntheticMouse mouse (*slider);
    struct Case { float x, y; int mods; int expected; };
    // Arrow column from x = 80 - 12 - 2 = 66; the up arrow is the top 12 px.
    const Case cases[] = {
        { 70, 3, M::left, 201 },
        { 70, 20, M::left, 200 },
        { 70, 20, M::right, 199 }, // a right-click on an arrow steps too
        { 20, 12, M::right, 199 }, // in the text zone it does nothing
    };
    // The cases build on each other, 200 to 201 to 200 to 199, so their order matters. The 30 px
    // drag after each press must add nothing: the expected numbers hold the press's step alone.
    for (const auto& c : cases)
    {
        slider->mouseMove (mouse.at (c.x, c.y));
        slider->mouseDown (mouse.press (c.x, c.y, c.mods));
        slider->mouseDrag (mouse.drag (c.x, c.y - 30, c.mods));
        slider->mouseUp (mouse.at (c.x, c.y - 30, c.mods));
        EXPECT_EQ (stored(), c.expected) << c.x << "," << c.y;
    }

    // A full wheel notch over the text zone leaves the value as it was.
    slider->mouseWheelMove (mouse.wheelEvent (20, 12), M::wheel (1.0f));
    EXPECT_EQ (stored(), 199);
}

TEST_F (PitchWheelSliderTest, UpArrowAtTheMaximumStaysButNotifies)
{
    struct Counter : NonParamTextSlider::Listener
    {
        void nonParamTextSliderValueChanged (NonParamTextSlider*) override { ++calls; }
        int calls = 0;
    } counter;
    slider->addListener (&counter);
    // Registered twice on purpose: the single call expected below shows that a duplicate is
    // ignored.
    slider->addListener (&counter);

    // Setting the field directly puts the slider at the top of its range, so the one call counted
    // comes from the arrow press.
    slider->value = 2400.0f;
    SyntheticMouse mouse (*slider);
    slider->mouseMove (mouse.at (70, 3));
    slider->mouseDown (mouse.press (70, 3));
    EXPECT_FLOAT_EQ (slider->value, 2400.0f);
    EXPECT_EQ (counter.calls, 1);
    // The counter is local and dies before the fixture's slider, so it has to be removed here.
    slider->removeListener (&counter);
}

TEST_F (PitchWheelSliderTest, TypedTextIsRoundedThenClamped)
{
    SyntheticMouse mouse (*slider);
    // 2500 is cut to the maximum 2400, 12.6 rounds to 13 and -3 is raised to the minimum 0. Return
    // must close the editor, or the next pass would start while still typing.
    for (auto [text, expected] : { std::pair { "2500", 2400 }, std::pair { "12.6", 13 }, std::pair { "-3", 0 } })
    {
        slider->mouseMove (mouse.at (20, 12));
        slider->mouseDoubleClick (mouse.at (20, 12, M::left, 2));
        ASSERT_TRUE (slider->isTyping());
        slider->editor.setText (text, false);
        slider->textEditorReturnKeyPressed (slider->editor);
        EXPECT_FALSE (slider->isTyping());
        EXPECT_EQ (stored(), expected) << text;
    }
}

TEST (NonParamTextSlider, OwnRangeAndSensitivity)
{
    NonParamTextSliderWithArrows root;
    root.setRange (20.0, 20000.0);
    root.value = 440.0f;
    root.setBounds (0, 0, 80, 24);
    SyntheticMouse mouse (root);
    root.mouseMove (mouse.at (70, 3));
    root.mouseDown (mouse.press (70, 3));
    EXPECT_FLOAT_EQ (root.value, 441.0f); // 1 Hz whatever the sensitivity

    root.mouseMove (mouse.at (20, 12));
    root.mouseDown (mouse.press (20, 12));
    root.mouseDrag (mouse.drag (20, 2)); // 10 px at 0.01 per pixel
    EXPECT_NEAR (root.value, 441.1f, 1.0e-3f);
    // The sensitivity changes in mid-drag, with the press still at y = 12. Moving to y = 1000 is
    // 988 px down, far more than the 421 or so needed to reach 20, so the lower limit decides the
    // result.
    root.sensitivity = 1.0f;
    root.mouseDrag (mouse.drag (20, 1000)); // clamped to the slider's own range
    EXPECT_FLOAT_EQ (root.value, 20.0f);
}
