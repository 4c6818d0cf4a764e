/*
 * Tests the controls of the settings page: option buttons, save and revert buttons, a text
 * preference, the microtuning panel and the gear button. The preference tests work with three
 * copies of the data: the instance's own document, the shared defaults in memory and the file they
 * are saved to. A control writes one of them, and the displays follow once messages are delivered,
 * so checks come after a pump. The tuning tests replace the dialogs with a fake and count how
 * often the tuning is recalculated.
 */
#include "SettingsTestSupport.h"

#include "core/Microtuning.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/shell/SettingsButton.h"
#include "ui/shell/settings/ButtonSpans.h"
#include "ui/shell/settings/MicrotuningUi.h"
#include "ui/shell/settings/PreferenceButtons.h"
#include "ui/shell/settings/PreferenceEditor.h"
#include "ui/shell/settings/PresetSettings.h"

namespace
{
struct Settings : testing::Test
{
    LookAndFeelScope lookAndFeel;
    PreferencesRig rig;

    void click (juce::Button& b)
    {
        // triggerClick only posts the click; the pump below carries it out.
        b.triggerClick();
        pumpMessages (10);
    }

    // Press and release at the same point, for controls that handle the mouse themselves. The
    // position (5, 5) lies inside each control tested with it.
    void release (juce::Component& c)
    {
        SyntheticMouse mouse (c);
        c.mouseDown (mouse.press (5, 5));
        c.mouseUp (mouse.at (5, 5));
        pumpMessages (10);
    }
};

/** A document the defaults hold no more: what an instance has before the file was read. */
struct BlankInstance
{
    // Copies the defaults, blanks them while the new PluginPreferences is constructed, and puts
    // them back. The instance thus begins with a null document while the shared defaults look
    // untouched to everyone else.
    explicit BlankInstance (DefaultPluginPreferences& d) : defaults (d), saved (d.defaultPrefsJson.value)
    {
        defaults.defaultPrefsJson.value = nullptr;
        prefs = std::make_unique<PluginPreferences> (&defaults);
        defaults.defaultPrefsJson.value = saved;
    }

    DefaultPluginPreferences& defaults;
    nlohmann::ordered_json saved;
    std::unique_ptr<PluginPreferences> prefs;
};

struct TestTuning : Microtuning
{
    // Counts the recalculations, so a test can tell a refused change from an applied one.
    void retune() override { ++retunes; }
    int retunes = 0;
};
} // namespace

//==============================================================================
TEST_F (Settings, SpanClickWritesThePreferenceAndTheHighlightFollows)
{
    PluginScalerPreferenceButton span (rig.prefs);
    span.setBounds (0, 0, 80, 120);
    // Five options share the height of 120, so each row is 24 high. A button leaves 1 pixel at the
    // sides and 2 above and below, which puts the fifth at 4 x 24 + 2 = 98.
    EXPECT_EQ (span.buttons[0]->getBounds(), juce::Rectangle<int> (1, 2, 78, 20));
    EXPECT_EQ (span.buttons[4]->getBounds(), juce::Rectangle<int> (1, 98, 78, 20));
    EXPECT_EQ (span.selectedIndex(), 2) << "100 % without a stored scale";
    EXPECT_FALSE (span.buttons[1]->isDefault);

    click (*span.buttons[3]);
    EXPECT_EQ (rig.prefs.getValue (PreferenceEntry<int> { "scale", 100 }), 150);
    EXPECT_EQ (span.selectedIndex(), 3);
    // The click changed only the instance; the defaults still hold no scale, so the mark stays at
    // 100 %.
    EXPECT_TRUE (span.buttons[2]->isDefault) << "the saved default is marked while another is selected";

    rig.prefs.setValue ("scale", 125); // matches no option
    pumpMessages (10);
    EXPECT_EQ (span.selectedIndex(), 3) << "the highlight stays";

    DSPQualityPreferenceButton quality (rig.prefs);
    EXPECT_EQ (quality.selectedIndex(), 1) << "Mid";
    click (*quality.buttons[2]);
    // The quality is stored as a number: the third button, index 2, writes 2.
    EXPECT_EQ (rig.prefs.getDocument()["cpu-quality"], 2);
}

TEST_F (Settings, BoolSpanMarksTheSavedDefaultAndIgnoresClicksOnAnUnusableDocument)
{
    // Default and current value are set to opposites, so that mark and highlight must fall on
    // different buttons.
    rig.defaults.defaultPrefsJson.value["knobRotation"] = false;
    rig.prefs.setValue ("knobRotation", true);
    pumpMessages (10);

    KnobRotationPreferenceButton span (rig.prefs);
    span.setBounds (0, 0, 80, 48);
    // Two rows of 24 in a height of 48, so the second button starts at 24 + 2 = 26.
    EXPECT_EQ (span.buttons[1]->getBounds(), juce::Rectangle<int> (1, 26, 78, 20));
    EXPECT_EQ (span.selectedIndex(), 0) << "Round";
    EXPECT_TRUE (span.buttons[1]->isDefault) << "Linear holds the saved default";

    click (*span.buttons[1]);
    EXPECT_EQ (rig.prefs.getDocument()["knobRotation"], false) << "a JSON boolean";
    EXPECT_EQ (span.selectedIndex(), 1);

    BlankInstance blank (rig.defaults);
    KnobRotationPreferenceButton blankSpan (*blank.prefs);
    // A null document is not a usable one; the click must not turn it into a document with a
    // single member.
    click (*blankSpan.buttons[1]);
    EXPECT_TRUE (blank.prefs->getDocument().is_null()) << "nothing written";
}

//==============================================================================
TEST_F (Settings, PreferenceButtonsEnableOnlyWhileTheDocumentsDiffer)
{
    // Both buttons compare the instance's document with the defaults, so they become enabled and
    // disabled together here.
    ResetPrefsToDefaultButton revert (rig.prefs, "Revert to default");
    SavePrefsAsDefaultButton save (rig.prefs, "Save as default");
    EXPECT_FALSE (revert.enabled) << "a fresh instance equals the defaults";

    auto doc = rig.prefs.getDocument();
    // The version is left out of the comparison, so this change alone must not offer a save.
    doc["PluginVersion"] = "9.9.9";
    rig.prefs.replaceDocument (doc);
    pumpMessages (10);
    EXPECT_FALSE (save.enabled) << "another version alone is no difference";

    // An ordered_json keeps its members in insertion order and compares them in that order, so the
    // reversed copy counts as different although each value is the same.
    nlohmann::ordered_json reordered;
    for (auto it = doc.rbegin(); it != doc.rend(); ++it)
        reordered[it.key()] = it.value();
    rig.prefs.replaceDocument (reordered);
    pumpMessages (10);
    EXPECT_TRUE (save.enabled) << "the same members in another order";

    rig.prefs.setValue ("scale", 150);
    pumpMessages (10);
    // Replaces the whole document with the defaults, which undoes both the new scale and the
    // reversed order.
    release (revert);
    EXPECT_EQ (rig.prefs.getDocument(), rig.defaults.defaultPrefsJson.value);
    EXPECT_FALSE (revert.enabled);
    EXPECT_FALSE (save.enabled);

    // A press on a disabled button does nothing.
    const auto before = rig.defaults.defaultPrefsJson.value;
    // The documents are equal at this point, so the button is disabled and the defaults must stay
    // as they are.
    release (save);
    EXPECT_EQ (rig.defaults.defaultPrefsJson.value, before);
}

TEST_F (Settings, SaveAsDefaultWritesTheFileAndIsRefusedForAnUnusableDocument)
{
    SavePrefsAsDefaultButton save (rig.prefs, "Save as default");
    rig.prefs.setValue ("scale", 150);
    pumpMessages (10);
    ASSERT_TRUE (save.enabled);
    release (save);
    EXPECT_EQ (rig.defaults.defaultPrefsJson.value["scale"], 150);
    // Memory and file are checked separately: the first shows that the defaults changed, the
    // second that they reached the disk. The text is compared without spaces, as the file is
    // written compactly.
    EXPECT_TRUE (rig.fileTextAfterSave().contains ("\"scale\":150"));
    EXPECT_FALSE (save.enabled);

    // An instance whose document is still empty differs from the defaults, but saving it would
    // leave the shared file with nothing.
    BlankInstance blank (rig.defaults);
    SavePrefsAsDefaultButton blankSave (*blank.prefs, "Save as default");
    ResetPrefsToDefaultButton blankRevert (*blank.prefs, "Revert to default");
    EXPECT_TRUE (blankSave.enabled);
    release (blankSave);
    EXPECT_TRUE (preferences::isUsableDocument (rig.defaults.defaultPrefsJson.value));
    // The refused save must leave the earlier file content in place too.
    EXPECT_TRUE (rig.fileTextAfterSave().contains ("\"scale\":150"));

    // Revert refuses defaults that are not a usable document.
    rig.defaults.defaultPrefsJson.value = nlohmann::ordered_json::object();
    ResetPrefsToDefaultButton revert (rig.prefs, "Revert to default");
    ASSERT_TRUE (revert.enabled);
    release (revert);
    EXPECT_EQ (rig.prefs.getDocument()["scale"], 150);
}

TEST_F (Settings, BrowserLayoutButtonsMoveOnlyTheLayout)
{
    VelaPresetSettings panel (rig.prefs, "");
    panel.setBounds (0, 0, 210, 200);
    EXPECT_EQ (panel.revertLayoutButton.getBounds(), juce::Rectangle<int> (2, 108, 206, 20));
    // Two documents without a layout count as equal, so there is nothing to save.
    EXPECT_FALSE (panel.saveLayoutButton.enabled) << "neither document holds a layout";

    nlohmann::ordered_json layout { { "pBrws-Y", 300 } };
    rig.prefs.setValue ("PresetBrowser", layout);
    // A second difference outside the layout, to show that saving and reverting leave it alone.
    rig.prefs.setValue ("scale", 150);
    pumpMessages (10);
    ASSERT_TRUE (panel.saveLayoutButton.enabled);
    release (panel.saveLayoutButton);
    EXPECT_EQ (rig.defaults.defaultPrefsJson.value["PresetBrowser"], layout);
    EXPECT_FALSE (rig.defaults.defaultPrefsJson.value.contains ("scale")) << "only the layout moves";
    EXPECT_TRUE (rig.fileTextAfterSave().contains ("\"pBrws-Y\":300"));
    // These buttons compare the layout only: the scale still differs from the defaults, but the
    // button is disabled.
    EXPECT_FALSE (panel.revertLayoutButton.enabled);

    // The instance moves to 100 while the defaults keep 300; the revert brings 300 back and leaves
    // the scale at 150.
    rig.prefs.setValue ("PresetBrowser", nlohmann::ordered_json { { "pBrws-Y", 100 } });
    pumpMessages (10);
    release (panel.revertLayoutButton);
    EXPECT_EQ (rig.prefs.getDocument()["PresetBrowser"], layout);
    EXPECT_EQ (rig.prefs.getDocument()["scale"], 150);

    // An instance without a document of its own differs (only the defaults hold a layout), but has no
    // layout to save: the saved one stays.
    BlankInstance blank (rig.defaults);
    SaveBroswerStateAsDefaultButton blankSave (*blank.prefs, "Save as default");
    ASSERT_TRUE (blankSave.enabled);
    release (blankSave);
    EXPECT_EQ (rig.defaults.defaultPrefsJson.value["PresetBrowser"], layout);
}

//==============================================================================
TEST_F (Settings, PreferenceEditorStoresOnReturnAndRestoresOtherwise)
{
    PerferenceEditor author (rig.prefs, { "PresetAuthor", "" });
    author.setBounds (0, 0, 160, 20);
    // A row of 160 x 20 has a 20 pixel square at each end, the marker on the left and the save
    // button on the right, which leaves 120 for the field. The 4 pixel marker is centred in its
    // square: (20 - 4) / 2 = 8.
    EXPECT_EQ (author.saveButton.getBounds(), juce::Rectangle<int> (140, 0, 20, 20));
    EXPECT_EQ (author.field.getBounds(), juce::Rectangle<int> (20, 0, 120, 20));
    EXPECT_EQ (author.markerPath.getBounds(), juce::Rectangle<float> (8, 8, 4, 4));
    EXPECT_FALSE (author.differs);

    const PreferenceEntry<std::string> entry { "PresetAuthor", "" };
    author.field.setText ("Jane Doe");
    // Calls the handler directly, as no focused window is there to deliver a real Return key.
    author.textEditorReturnKeyPressed (author.field);
    pumpMessages (10);
    EXPECT_EQ (rig.prefs.getValue (entry), "Jane Doe");
    EXPECT_EQ (author.field.getText(), "Jane Doe");
    EXPECT_TRUE (author.differs) << "the defaults lack the key";

    author.field.setText ("Someone Else");
    // Only Return or the save button stores the text; losing focus puts the stored value back.
    author.textEditorFocusLost (author.field);
    EXPECT_EQ (author.field.getText(), "Jane Doe") << "focus going elsewhere discards the edit";

    author.field.setText ("");
    // The second way to store obeys the rule that an empty name is never written.
    author.buttonClicked (&author.saveButton);
    pumpMessages (10);
    EXPECT_EQ (rig.prefs.getValue (entry), "Jane Doe") << "an empty name is not stored";

    author.field.setText ({});
    // insertTextAtCaret passes through the input filter as typing does, which setText does not. Of
    // the 30 characters inserted, the first 24 remain, a to x.
    author.field.insertTextAtCaret ("abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ (author.field.getText(), "abcdefghijklmnopqrstuvwx") << "24 characters";
    author.field.setText ({});
    // The slash, the underscore and the accented letter are dropped; brackets, the apostrophe and
    // "#.?-" are kept.
    author.field.insertTextAtCaret (juce::String::fromUTF8 ("a/b_c\xc3\xa9(d)'#.?-"));
    EXPECT_EQ (author.field.getText(), "abc(d)'#.?-");
}

//==============================================================================
namespace
{
// Adds a tuning, a fake chooser and a temporary folder to the settings fixture. The panel uses the
// tuning and the dialogs, so both are declared before it and outlive it.
struct TuningPanel : Settings
{
    TestTuning tuning;
    FakeFileDialogs dialogs;
    MicrotuningUi panel { tuning, &dialogs };
    juce::TemporaryFile folderHolder;
    juce::File folder = folderHolder.getFile();

    void SetUp() override
    {
        folder.createDirectory();
        panel.setBounds (0, 0, 270, 200);
    }
    void TearDown() override { folder.deleteRecursively(); }

    // Writes any text under any name, so that a test can vary the content and the file extension
    // independently.
    juce::File scala (const juce::String& name, const juce::String& text)
    {
        auto f = folder.getChildFile (name);
        f.replaceWithText (text);
        return f;
    }
};

// A valid scale with two notes: a comment line, the description, the count, then 700.0 in cents
// and 2/1 as a ratio.
const char* const fifths = "! fifths.scl\nFifths\n 2\n 700.0\n 2/1\n";
} // namespace

TEST_F (TuningPanel, ShowsTheTuningAndLaysOutItsRows)
{
    EXPECT_EQ (panel.loadButton.getButtonText(), "Browse");
    EXPECT_EQ (panel.scaleLabel.text, "Current scale loaded: Chromatic");
    EXPECT_EQ (panel.descriptionLabel.text, "12 Note Equal tempered scale");
    // Rows follow each other at a distance of 30 pixels: 24, 54 and 84.
    EXPECT_EQ (panel.rootNoteSlider.getBounds(), juce::Rectangle<int> (160, 24, 90, 20));
    EXPECT_EQ (panel.rootFreqSlider.getBounds(), juce::Rectangle<int> (160, 54, 90, 20));
    EXPECT_EQ (panel.loadButton.getBounds(), juce::Rectangle<int> (160, 84, 90, 20));
    EXPECT_EQ (panel.rootNoteSlider.valueToText(), "A4");
    EXPECT_EQ (panel.rootFreqSlider.valueToText(), "440.00Hz");
    // Note numbers start with C-1 at 0, so C#3 is (3 + 1) x 12 + 1 = 49, in line with A4 at 69.
    EXPECT_EQ (panel.rootNoteSlider.textToValue ("C#3"), 49.0f);
    // Only the clamped result is checked, since that is what an unreadable name ends up as.
    EXPECT_EQ (panel.rootNoteSlider.clampValue (panel.rootNoteSlider.textToValue ("H2")), 0.0f) << "no such note: C-1";
}

TEST_F (TuningPanel, LoadsFromTheChooserAndResetsToChromatic)
{
    dialogs.answer = scala ("fifths.scl", fifths);
    // The same button has two roles: it opens the chooser while the chromatic scale is loaded and
    // resets the tuning once another scale is in use.
    click (panel.loadButton);
    EXPECT_EQ (dialogs.lastTitle, "Please select a .scl file");
    EXPECT_EQ (dialogs.lastPatterns, "*.scl");
    // The name comes from the file name without its extension, not from the description "Fifths"
    // inside the file.
    EXPECT_EQ (tuning.getScaleName(), "fifths");
    EXPECT_EQ (panel.loadButton.getButtonText(), "Reset");
    EXPECT_EQ (panel.scaleLabel.text, "Current scale loaded: fifths");

    // Clears the count left by loading, so that the check below sees only the reset.
    tuning.retunes = 0;
    click (panel.loadButton);
    EXPECT_EQ (tuning.getScaleName(), "Chromatic");
    EXPECT_EQ (tuning.getRootNote(), 69);
    EXPECT_EQ (tuning.getRootFrequency(), 440.0);
    EXPECT_GE (tuning.retunes, 1) << "retuned at once";
    EXPECT_EQ (panel.loadButton.getButtonText(), "Browse");

    dialogs.answer = juce::File();
    click (panel.loadButton);
    EXPECT_EQ (tuning.getScaleName(), "Chromatic") << "a cancelled chooser changes nothing";
}

TEST_F (TuningPanel, ARefusedFileLeavesTheTuningAndSaysSo)
{
    dialogs.answer = scala ("fifths.scl", fifths);
    click (panel.loadButton);
    // The ratios are kept for comparison, because an unchanged name alone would not prove an
    // unchanged tuning.
    const auto ratios = tuning.getSnapshot().ratios;
    tuning.retunes = 0;

    // The file announces three notes but holds one. It arrives by a drop, which skips the chooser.
    panel.filesDropped ({ scala ("broken.scl", "desc\n3\n100.0\n").getFullPathName() }, 10, 10);
    pumpMessages (10);
    EXPECT_EQ (tuning.getScaleName(), "fifths");
    EXPECT_EQ (tuning.getSnapshot().ratios, ratios);
    // No recalculation at all: the file is refused before anything in the tuning is touched.
    EXPECT_EQ (tuning.retunes, 0);
    EXPECT_TRUE (panel.hintLabel.text.contains ("broken.scl")) << panel.hintLabel.text;
    EXPECT_EQ (panel.loadButton.getButtonText(), "Reset");

    // A scale is still loaded, so this click resets it, and that change brings the normal hint
    // back.
    click (panel.loadButton); // any change of the tuning clears the message
    EXPECT_EQ (panel.hintLabel.text, MicrotuningUi::hintText);
}

TEST_F (TuningPanel, DropsAcceptOnlyAnExistingScalaFileFirstAndLoadAroundTheRootNote)
{
    const auto good = scala ("good.scl", fifths).getFullPathName();
    const auto upper = scala ("upper.SCL", fifths).getFullPathName();
    const auto text = scala ("notes.txt", fifths).getFullPathName();
    folder.getChildFile ("folder.scl").createDirectory();
    struct Case
    {
        juce::StringArray files;
        bool accepted;
    };
    // The first file alone decides: a scale followed by a text file is accepted, the reverse order
    // is not. It must exist as a file under an absolute path and end in lower-case ".scl", so
    // "upper.SCL", a folder of that name, a missing file and a relative path are turned down.
    for (const auto& c : { Case { { good }, true }, Case { { good, text }, true }, Case { { text, good }, false },
                           Case { { upper }, false }, Case { { folder.getChildFile ("folder.scl").getFullPathName() }, false },
                           Case { { folder.getChildFile ("missing.scl").getFullPathName() }, false }, Case { {}, false },
                           Case { { "relative.scl" }, false } })
        EXPECT_EQ (panel.isInterestedInFileDrag (c.files), c.accepted) << c.files.joinIntoString (", ");

    // Sets the slider's value directly, without a user edit. The drop reads the root note from the
    // slider and rounds it: 60.6 gives 61, which is C#4.
    panel.rootNoteSlider.value = 60.6f;
    panel.fileDragEnter ({ good }, 1, 1);
    EXPECT_TRUE (panel.draggingOver);
    panel.filesDropped ({ good }, 1, 1);
    pumpMessages (10);
    // The highlight set by fileDragEnter has to end with the drop itself.
    EXPECT_FALSE (panel.draggingOver);
    EXPECT_EQ (tuning.getScaleName(), "good");
    EXPECT_EQ (tuning.getRootNote(), 61);
    EXPECT_EQ (panel.rootNoteSlider.valueToText(), "C#4");
}

TEST_F (TuningPanel, SliderEditsMoveRootNoteAndFrequency)
{
    // Edits as a user would, so the panel passes the value on to the tuning, unlike the plain
    // assignment in the drop test.
    panel.rootFreqSlider.setValueByUser (432.0f);
    pumpMessages (10);
    EXPECT_EQ (tuning.getRootFrequency(), 432.0);
    // The root frequency belongs to the root note, which is still 69 here.
    EXPECT_NEAR (tuning.frequencyOfNote (69), 432.0, 1e-9);

    panel.rootNoteSlider.setValueByUser (60.0f);
    pumpMessages (10);
    EXPECT_EQ (tuning.getRootNote(), 60);
    // Moving the root note keeps the 432 Hz and ties them to note 60 instead.
    EXPECT_NEAR (tuning.frequencyOfNote (60), 432.0, 1e-9);
}

//==============================================================================
TEST (SettingsButtonShape, GearCaptionAndCross)
{
    LookAndFeelScope lookAndFeel;
    SettingsButton button;
    button.setBounds (0, 0, 60, 44);
    EXPECT_EQ (button.getName(), "settings");
    // The caption takes the lowest 14 of 44 pixels, so the gear sits in the space above, centred
    // near (30, 13) and at most 22 wide.
    const auto gear = button.gearPath.getBounds();
    EXPECT_NEAR (gear.getCentreX(), 30.0f, 0.5f);
    EXPECT_NEAR (gear.getCentreY(), 13.0f, 0.5f);
    EXPECT_LE (gear.getWidth(), 22.01f);
    EXPECT_GE (gear.getWidth(), 20.0f);
    EXPECT_FALSE (button.gearPath.contains (30.0f, 13.0f)) << "the hole";
    // A point 7.5 pixels above the centre is filled while the centre is not, so the hole is really
    // cut out of the path.
    EXPECT_TRUE (button.gearPath.contains (30.0f, 13.0f - 7.5f)) << "the ring";
    EXPECT_EQ (button.captionArea, juce::Rectangle<int> (0, 30, 60, 14));

    button.triggerClick();
    // The click is only posted, so the toggle state changes during this pump.
    pumpMessages (10);
    EXPECT_TRUE (button.getToggleState());
    // At a height of 30 the button gives up its caption.
    button.setBounds (0, 0, 60, 30);
    EXPECT_TRUE (button.captionArea.isEmpty());
}
