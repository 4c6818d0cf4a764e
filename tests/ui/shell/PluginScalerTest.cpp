/*
 * Runs the editor's zoom and screenshot features on a real processor with its editor open. The
 * stored "scale" preference drives the editor's size, the zoom keys write that same preference,
 * and the back-quote key with ctrl writes pictures into a folder that the fake dialog answers
 * with. A preference change reaches the editor through the message loop, so the helpers pump
 * messages after each change and the tests read sizes only afterwards. The failure paths of the
 * picture writer are also reached by calling it directly with made-up images.
 */
#include "SettingsTestSupport.h"

#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/shell/MorrowgladeAudioProcessorEditor.h"

#include "harness/FileSizeLimit.h"

namespace
{
/** The real plug-in with its editor open; the dialogs answer from the test. */
struct ScalerRig : testing::Test
{
    // Declared before the editor, so that it is destroyed after it.
    MorrowgladeAudioProcessor processor;
    // Not owned here: the processor takes the object over in SetUp.
    FakeFileDialogs* dialogs = nullptr;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    // Supplies an unused path only; SetUp turns that path into a folder.
    juce::TemporaryFile folderHolder;
    juce::File folder = folderHolder.getFile();

    void SetUp() override
    {
        // The editor should open on a loaded document, so this waits until the preferences are
        // usable. The wait is bounded at 400 rounds and gives up without a message.
        for (int i = 0; i < 400 && ! preferences::isUsableDocument (processor.getPluginPreferences().getDocument()); ++i)
            pumpMessages (5);
        editor.reset (processor.createEditor());
        pumpMessages (10);
        // Replaced while the editor is open: the scaler asks for the current dialogs each time.
        auto d = std::make_unique<FakeFileDialogs>();
        // Taken before the move, which leaves d empty.
        dialogs = d.get();
        processor.setFileDialogs (std::move (d));
        ASSERT_NE (scaler(), nullptr);
        folder.createDirectory();
    }

    void TearDown() override
    {
        // The editor refers to the processor, so it is closed while the processor still exists.
        editor.reset();
        folder.deleteRecursively();
    }

    // Valid only while an editor is open, because the pointer leads into the editor object.
    PluginScaler* scaler() { return &static_cast<MorrowgladeAudioProcessorEditor&> (*editor).scaler; }
    juce::Component& content() { return static_cast<MorrowgladeAudioProcessorEditor&> (*editor).mainWindow; }

    void setScale (int percent)
    {
        // Writes the preference rather than calling the scaler, so the scaler has to hear of the
        // change by itself.
        processor.getPluginPreferences().setValue ("scale", percent);
        pumpMessages (10);
    }

    int storedScale() { return processor.getPluginPreferences().getValue (PreferenceEntry<int> { "scale", 100 }); }

    bool press (int key, int mods)
    {
        // Hands the key straight to the scaler, so no window focus is needed. The result is kept
        // while the pump delivers the preference change that the key may have caused.
        const bool handled = scaler()->keyPressed (juce::KeyPress (key, juce::ModifierKeys (mods), 0), editor.get());
        pumpMessages (10);
        return handled;
    }

    // On Linux and Windows this is the same flag as JUCE's command modifier.
    static constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
    static constexpr int shift = juce::ModifierKeys::shiftModifier;
};
} // namespace

// The content keeps its 960 x 514 layout and is only drawn larger or smaller. The editor size is
// that base times the scale, cut to whole pixels: 75 % of 514 is 385.5 and gives 385. Scales below
// 50 are shown as 50, so 30 gives 480 x 257.
TEST_F (ScalerRig, EachScaleGivesItsEditorSizeAndKeepsTheLayoutUnderATransform)
{
    struct Case
    {
        int scale, width, height;
    };
    for (const auto c : { Case { 100, 960, 514 }, Case { 150, 1440, 771 }, Case { 75, 720, 385 }, Case { 200, 1920, 1028 },
                          Case { 50, 480, 257 }, Case { 30, 480, 257 } })
    {
        setScale (c.scale);
        EXPECT_EQ (editor->getWidth(), c.width) << c.scale;
        EXPECT_EQ (editor->getHeight(), c.height) << c.scale;
        EXPECT_EQ (content().getBounds(), juce::Rectangle<int> (0, 0, 960, 514)) << c.scale;
        // For a stored 30 the factor is 50 / 100 = 0.5, while currentScale below still reads 30.
        EXPECT_FLOAT_EQ (content().getTransform().mat00, (float) std::max (c.scale, 50) / 100.0f) << c.scale;
        EXPECT_EQ (scaler()->currentScale, c.scale) << "remembered as read";
        auto& popups = static_cast<MorrowgladeAudioProcessorEditor&> (*editor).mainWindow.popupDisplay;
        // Measured in editor coordinates: at 150 % the 960 wide popup layer covers 1440.
        EXPECT_EQ (editor->getLocalArea (&popups, popups.getLocalBounds()).getWidth(), c.width) << "popups zoom too";
    }
}

// The levels are 50, 75, 100, 150 and 200, and a step beyond either end stays there. A stored
// value that is no level steps as if it were 100: 30 goes to 150 or 75, and 125 goes up to 150.
TEST_F (ScalerRig, ZoomKeysStepThroughTheLevels)
{
    struct Case
    {
        int from, key, expected;
    };
    for (const auto c : { Case { 100, '=', 150 }, Case { 100, '+', 150 }, Case { 150, '=', 200 }, Case { 200, '=', 200 },
                          Case { 50, '=', 75 }, Case { 100, '-', 75 }, Case { 75, '-', 50 }, Case { 50, '-', 50 },
                          Case { 200, '-', 150 }, Case { 30, '=', 150 }, Case { 30, '-', 75 }, Case { 125, '=', 150 } })
    {
        setScale (c.from);
        EXPECT_TRUE (press (c.key, ctrl)) << c.from << " " << (char) c.key;
        EXPECT_EQ (storedScale(), c.expected) << c.from << " " << (char) c.key;
    }
    EXPECT_EQ (editor->getWidth(), 1440) << "the last step (to 150 %) is shown";
}

TEST_F (ScalerRig, OnlyCommandAloneIsAShortcut)
{
    setScale (100);
    for (const int mods : { 0, shift | ctrl, ctrl | juce::ModifierKeys::altModifier, shift })
    {
        // Returning false matters as much as the unchanged scale, since it leaves the key to other
        // handlers.
        EXPECT_FALSE (press ('=', mods)) << mods;
        EXPECT_EQ (storedScale(), 100) << mods;
    }
    // The right modifier with a key that has no meaning here is refused too.
    EXPECT_FALSE (press ('a', ctrl));
    EXPECT_EQ (editor->getWidth(), 960);
}

TEST_F (ScalerRig, ScreenshotsWriteSixSizesIntoTheChosenFolder)
{
    setScale (150); // the pictures do not depend on the zoom
    // Plain text is no picture, so loading full_size.png below succeeds only if the old file was
    // replaced.
    folder.getChildFile ("full_size.png").replaceWithText ("old");
    dialogs->answer = folder;
    EXPECT_TRUE (press ('`', ctrl));
    EXPECT_EQ (dialogs->lastTitle, "Select folder to save screenshots");
    EXPECT_TRUE (dialogs->failures.isEmpty());

    struct Shot
    {
        const char* name;
        int width, height;
    };
    // Here 75 % of 514 is rounded up to 386, whereas the editor's own height at that scale is 385.
    for (const auto s : { Shot { "half_size.png", 480, 257 }, Shot { "75percent_size.png", 720, 386 },
                          Shot { "full_size.png", 960, 514 }, Shot { "150percent_size.png", 1440, 771 },
                          Shot { "double_size.png", 1920, 1028 }, Shot { "Quad_size.png", 3840, 2056 } })
    {
        const auto image = juce::ImageFileFormat::loadFrom (folder.getChildFile (s.name));
        ASSERT_TRUE (image.isValid()) << s.name;
        EXPECT_EQ (image.getWidth(), s.width) << s.name;
        EXPECT_EQ (image.getHeight(), s.height) << s.name;
    }
}

TEST_F (ScalerRig, CancelledScreenshotWritesNothingAndAnUnwritableFolderIsReported)
{
    // An empty File is the answer of a cancelled dialog. The key still counts as handled.
    dialogs->answer = juce::File();
    EXPECT_TRUE (press ('`', ctrl));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_TRUE (dialogs->failures.isEmpty());

    // A folder in the way of one file: the others are written, the user hears about the one.
    folder.getChildFile ("double_size.png").createDirectory();
    dialogs->answer = folder;
    press ('`', ctrl);
    EXPECT_TRUE (folder.getChildFile ("full_size.png").existsAsFile());
    // One message is expected, and it names just the file that could not be written.
    ASSERT_EQ (dialogs->failures.size(), 1);
    EXPECT_TRUE (dialogs->failures[0].contains ("double_size.png"));
    EXPECT_FALSE (dialogs->failures[0].contains ("full_size.png"));

    std::array<juce::Image, 6> small;
    small.fill (juce::Image (juce::Image::ARGB, 4, 4, true));
    // The result lists the pictures that failed, here all six.
    EXPECT_EQ (PluginScaler::writeScreenshots (folder.getChildFile ("missing"), small).size(), 6) << "a folder that does not exist";
}

#if JUCE_LINUX || JUCE_MAC
// A disk that fills mid-write cuts a file short without an error from the stream: no cut picture may take a
// screenshot's name, and an older picture of that name stays as it was. The process's file-size limit
// stands in for the full disk.
TEST (PluginScaler, AScreenshotCutShortNeverTakesItsName)
{
    juce::TemporaryFile folderHolder;
    const auto folder = folderHolder.getFile();
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("full_size.png").replaceWithText ("old"));

    // Random pixels hardly compress: 64 x 64 x 4 bytes are 16384 raw, so the PNG stays far above
    // the limit. The fixed seed gives the same picture on each run, and the image need not be
    // cleared because the loop sets every pixel.
    juce::Image noise (juce::Image::ARGB, 64, 64, false);
    juce::Random random (1);
    for (int y = 0; y < noise.getHeight(); ++y)
        for (int x = 0; x < noise.getWidth(); ++x)
            noise.setPixelAt (x, y, juce::Colour (static_cast<juce::uint32> (random.nextInt())));
    std::array<juce::Image, 6> images;
    images.fill (noise);

    FileSizeLimit limit (1000); // well below one picture
    ASSERT_TRUE (limit.isApplied());
    const auto failed = PluginScaler::writeScreenshots (folder, images);
    // The limit holds for the whole process, so it is lifted before anything else runs.
    limit.lift();

    EXPECT_EQ (failed.size(), 6);
    EXPECT_EQ (folder.getChildFile ("full_size.png").loadFileAsString(), "old");
    // Lists everything in the folder, so a leftover partial or temporary file would fail the
    // count.
    const auto left = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ (left.size(), 1);
    EXPECT_EQ (left[0].getFileName(), "full_size.png");
    folder.deleteRecursively();
}
#endif

TEST_F (ScalerRig, ClosingTheEditorLeavesNoListenerBehind)
{
    editor.reset();
    // Deliveries after the editor is gone must not reach its scaler (the sanitizer build sees it).
    setScale (150);
    // This last change happens with no editor open; the new editor must pick it up from the
    // preference, 960 x 0.75 = 720.
    setScale (75);
    editor.reset (processor.createEditor());
    pumpMessages (10);
    EXPECT_EQ (editor->getWidth(), 720) << "a new editor opens at the stored scale";
}
