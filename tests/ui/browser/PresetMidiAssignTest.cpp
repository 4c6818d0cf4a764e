#include "BrowserTestSupport.h"

#include "harness/ProcessorHarness.h"
#include "ui/browser/PresetMidiAssign.h"
#include "ui/shell/DesktopWindow.h"

namespace
{
class MidiRow : public BrowserRig
{
protected:
    void SetUp() override
    {
        BrowserRig::SetUp();
        shown = storePreset ("Shown").id;
        other = storePreset ("Other").id;
        row = std::make_unique<PresetMidiAssign> (proc());
        row->setSkin (&skin);
        row->setBounds (0, 0, 200, 20);
        row->showPreset (shown);
    }

    void TearDown() override
    {
        row.reset();
        BrowserRig::TearDown();
    }

    /** Replaces the field's text as the keyboard does (through its input filter) and presses a key. */
    static void typeAndPress (juce::TextEditor& editor, const juce::String& text, int key = juce::KeyPress::returnKey)
    {
        pumpMessages (10); // a field's own text value catches up with its last setText asynchronously
        editor.selectAll();
        editor.insertTextAtCaret (text);
        editor.keyPressed (juce::KeyPress (key));
        pumpMessages (10); // the field posts its return and escape callbacks
    }

    int ccOf (const std::string& id)
    {
        const auto it = proc().ccByPresetId.find (id);
        return it == proc().ccByPresetId.end() ? -1 : it->second;
    }

    int noteOf (const std::string& id)
    {
        const auto it = proc().noteByPresetId.find (id);
        return it == proc().noteByPresetId.end() ? -1 : it->second;
    }

    std::string shown, other;
    std::unique_ptr<PresetMidiAssign> row;
};
} // namespace

TEST_F (MidiRow, TypedControllerValuesAreStoredOnlyInRangeAndOnlyAnEmptyFieldUnassigns)
{
    proc().assignPresetToCC (other, 64);

    const struct
    {
        const char* typed;
        int stored; // the shown preset's value afterwards
        const char* shownText;
    } cases[] = {
        { "64", 64, "64" }, // taken from the other preset
        { "128", 64, "64" }, // out of range: refused, the stored value stays
        { "-1", 64, "64" },
        { "-", 64, "64" },
        { "--", 64, "64" },
        { "999", 64, "64" },
        { "5", 5, "5" },
        { "0", 0, "0" },
        { "127", 127, "127" },
        { "", -1, "--" },
        { "--", -1, "--" },
        { "1-", 1, "1" }, // the number the text starts with
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        typeAndPress (row->ccEditor, c.typed);
        EXPECT_EQ (ccOf (shown), c.stored);
        EXPECT_EQ (row->ccEditor.getText(), c.shownText);
        EXPECT_EQ (row->ccButton.getToggleState(), c.stored >= 0);
        EXPECT_EQ (ccOf (other), -1) << "64 moved to the shown preset at the first entry";
        for (const auto& [value, id] : proc().presetIdByCC)
            EXPECT_TRUE (value >= 0 && value <= 127) << value;
    }
    EXPECT_FALSE (undo().canUndo()) << "MIDI assignments are not undoable";
}

TEST_F (MidiRow, TypedNotesTakeNamesInAnyCaseOrNumbers)
{
    const struct
    {
        const char* typed;
        int stored;
        const char* shownText;
    } cases[] = {
        { "c4", 60, "C4" },   { "Db4", 61, "C#4" }, { "DB4", 61, "C#4" }, { "C#4", 61, "C#4" }, { "60", 60, "C4" },
        { "c-1", 0, "C-1" },  { "G9", 127, "G9" },
        // No note name: the number its digits and minus signs start with.
        { "C4X", 4, "E-1" },  { "G#9", 9, "A-1" },  { "A10", 10, "A#-1" }, { "#5", 5, "F-1" }, { "X-2Y", 5, "F-1" },
        // Refused, the stored note stays: no number, out of range.
        { "X", 5, "F-1" },    { "200", 5, "F-1" },  { "-12", 5, "F-1" },   { "--", 5, "F-1" },
        // Only an empty field unassigns.
        { "", -1, "--" },     { "--", -1, "--" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        typeAndPress (row->noteEditor, c.typed);
        EXPECT_EQ (noteOf (shown), c.stored);
        EXPECT_EQ (row->noteEditor.getText(), c.shownText);
        EXPECT_EQ (row->noteButton.getToggleState(), c.stored >= 0);
    }
}

TEST_F (MidiRow, EscapeAndFocusLossDropTheTypedText)
{
    proc().assignPresetToNote (shown, 61);
    row->showPreset (shown);

    row->noteEditor.selectAll();
    row->noteEditor.insertTextAtCaret ("C#-1X"); // four characters at most
    EXPECT_EQ (row->noteEditor.getText(), "C#-1");
    row->noteEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pumpMessages (10);
    EXPECT_EQ (row->noteEditor.getText(), "C#4");
    EXPECT_EQ (noteOf (shown), 61);

    // A click into another field: the typed controller value goes, the focus stays where it went.
    juce::Component window;
    juce::TextEditor elsewhere;
    window.setSize (300, 60);
    window.addAndMakeVisible (*row);
    window.addAndMakeVisible (elsewhere);
    elsewhere.setBounds (0, 30, 100, 20);
    showOnDesktop (window);
    clickThroughPeer (window, row->ccEditor);
    ASSERT_TRUE (row->ccEditor.hasKeyboardFocus (false));
    row->ccEditor.selectAll();
    row->ccEditor.insertTextAtCaret ("12");
    clickThroughPeer (window, elsewhere);
    pumpMessages (10);
    EXPECT_TRUE (elsewhere.hasKeyboardFocus (false));
    EXPECT_EQ (row->ccEditor.getText(), "--");
    EXPECT_EQ (ccOf (shown), -1);
    window.removeFromDesktop();
}

TEST_F (MidiRow, ButtonsTakeTheLowestFreeNumberAndToggleItOff)
{
    for (int v = 0; v < 10; ++v)
        proc().assignPresetToCC ("held by " + std::to_string (v), v);

    row->ccButton.triggerClick();
    pumpMessages (10);
    EXPECT_EQ (ccOf (shown), 10);
    EXPECT_EQ (row->ccEditor.getText(), "10");
    EXPECT_TRUE (row->ccButton.getToggleState());

    row->ccButton.triggerClick();
    pumpMessages (10);
    EXPECT_EQ (ccOf (shown), -1);
    EXPECT_EQ (proc().presetIdByCC.size(), 10u);
    EXPECT_FALSE (row->ccButton.getToggleState());

    for (int n = 0; n < 128; ++n)
        proc().assignPresetToNote ("held by " + std::to_string (n), n);
    row->noteButton.triggerClick();
    pumpMessages (10);
    EXPECT_EQ (noteOf (shown), -1) << "every note is taken: nothing happens";
    EXPECT_EQ (proc().presetIdByNote.size(), 128u);
}

TEST_F (MidiRow, APresetOutsideTheListTakesNoAssignment)
{
    row->showPreset (list().initPreset.id); // a built-in: MIDI could never load it
    typeAndPress (row->ccEditor, "7");
    typeAndPress (row->noteEditor, "C4");
    row->noteButton.triggerClick();
    pumpMessages (10);
    EXPECT_TRUE (proc().presetIdByCC.empty());
    EXPECT_TRUE (proc().presetIdByNote.empty());
    EXPECT_EQ (row->ccEditor.getText(), "--");
}

TEST_F (MidiRow, LayoutAndIconsFollowTheRowHeight)
{
    EXPECT_EQ (row->ccButton.getBounds(), juce::Rectangle<int> (0, 0, 20, 20));
    EXPECT_EQ (row->ccEditor.getBounds(), juce::Rectangle<int> (20, 0, 28, 20));
    EXPECT_EQ (row->noteButton.getBounds(), juce::Rectangle<int> (48, 0, 20, 20));
    EXPECT_EQ (row->noteEditor.getBounds(), juce::Rectangle<int> (68, 0, 28, 20));

    // The knob is centred in its square button; the keys sit at (4, 6) whatever the size.
    EXPECT_TRUE (row->ccButton.icon.getBounds().expanded (0.01f).contains ({ 5, 5, 10, 10 }));
    EXPECT_NEAR (row->ccButton.icon.getBounds().getCentreX(), 10.0f, 0.05f);
    EXPECT_NEAR (row->noteButton.icon.getBounds().getX(), 4.0f, 0.05f);
    EXPECT_NEAR (row->noteButton.icon.getBounds().getBottom(), 13.0f, 0.05f);

    // An assigned button lights in the active colour.
    proc().assignPresetToNote (shown, 60);
    row->showPreset (shown);
    const auto pixel = row->noteButton.createComponentSnapshot (row->noteButton.getLocalBounds()).getPixelAt (5, 12);
    EXPECT_NEAR (pixel.getGreen(), skin.activeColour.getGreen(), 8);
    EXPECT_NEAR (pixel.getBlue(), skin.activeColour.getBlue(), 8);
}

//==============================================================================
TEST (PresetMidiAssignment, AssignedByTypingAndByButtonANoteOnLoadsThePresetOnTheMessageThread)
{
    TemporaryHome home;
    LookAndFeelScope lookAndFeel;
    MyPresetBrowserSkin skin;
    ProcessorHarness harness (48000.0, 256);
    auto& proc = harness.morrowglade();
    waitForJobs (*proc.presetList);

    auto* target = proc.getFlatParameterList()[3];
    const auto store = [&] (const std::string& name, float value)
    {
        auto preset = proc.captureCurrentPreset (name);
        preset->parameters[target->paramID.toStdString()] = value;
        const auto id = preset->id;
        proc.presetList->savePreset (std::move (preset));
        return id;
    };
    const auto typed = store ("Typed", 0.61f), clicked = store ("Clicked", 0.33f);
    waitForJobs (*proc.presetList);
    proc.assignPresetToNote ("held by another", 0); // the button skips it

    PresetMidiAssign row (proc);
    row.setSkin (&skin);
    row.setBounds (0, 0, 200, 20);

    row.showPreset (typed);
    pumpMessages (10);
    row.noteEditor.selectAll();
    row.noteEditor.insertTextAtCaret ("d#3");
    row.noteEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (10);
    row.showPreset (clicked);
    row.noteButton.triggerClick();
    pumpMessages (10);
    ASSERT_EQ (proc.noteByPresetId.at (typed), 51);
    ASSERT_EQ (proc.noteByPresetId.at (clicked), 1);

    const auto audio = testsignals::silence (2, 256);
    const auto sendNote = [&] (int note)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 17);
        harness.processBlock (audio, nullptr, midi);
    };

    for (const auto& [note, id, value] : { std::tuple { 51, typed, 0.61f }, std::tuple { 1, clicked, 0.33f } })
    {
        SCOPED_TRACE (note);
        sendNote (note);
        EXPECT_NE (target->getValue(), value) << "nothing is applied on the audio thread";
        EXPECT_TRUE (pumpUntil ([&, v = value] { return target->getValue() == v; }));
        EXPECT_TRUE (proc.isCurrentPreset (id));
    }
    waitForJobs (*proc.presetList);
}
