/*
 * Checks the row that ties a preset to a MIDI controller number and a note, by typing into its
 * fields, clicking its buttons and sending notes through the processor. The fixture stores two
 * presets, shows one of them in a 200 by 20 row, and reads results from the processor's
 * id-to-number maps as well as from the field text. Key presses and button clicks take effect
 * through posted messages, so the tests pump the message loop between an action and its checks.
 * The last test builds its own harness instead, so that a note-on can travel from an audio block
 * to a loaded preset.
 */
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
        // The rig comes first: storing presets and building the row both need its processor.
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
        // The row was built on the rig's processor, so it goes before the rig is torn down.
        row.reset();
        BrowserRig::TearDown();
    }

    /** Replaces the field's text as the keyboard does (through its input filter) and presses a key. */
    static void typeAndPress (juce::TextEditor& editor, const juce::String& text, int key = juce::KeyPress::returnKey)
    {
        pumpMessages (10); // a field's own text value catches up with its last setText asynchronously
        // With everything selected the insert replaces the old text; inserting an empty string
        // just deletes it, which is how the "" cases clear a field.
        editor.selectAll();
        editor.insertTextAtCaret (text);
        editor.keyPressed (juce::KeyPress (key));
        pumpMessages (10); // the field posts its return and escape callbacks
    }

    // Gives -1 when the preset has no controller, because 0 is a valid number. It uses find, since
    // operator[] would add an entry for each id merely asked about.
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

TEST_F (MidiRow, ReturnAssignsATypedNumberOrNoteAndAnyOtherTextUnassigns)
{
    enum Field
    {
        cc,
        note
    };
    // The typed text is read as a note name first, then as a number from 0 to 127. Octaves start
    // at -1, so C4 is 12 * (4 + 1) = 60 and G9 is 12 * 10 + 7 = 127, the top of the range. G#9
    // would be 128, so only its digit counts: 9, shown as A-1.
    const struct
    {
        Field field;
        const char* typed;
        int before; // the shown preset's value before Return, -1 none
        int after;
        const char* shownText;
    } cases[] = {
        // The other preset holds 64 in both fields: typing 64 takes it over.
        { cc, "64", -1, 64, "64" },
        { cc, "0", -1, 0, "0" },
        { cc, "127", 5, 127, "127" },
        { cc, "1-", -1, 1, "1" }, // the number the text starts with
        { cc, "128", 5, -1, "--" },
        { cc, "-1", 5, -1, "--" },
        { cc, "", 5, -1, "--" },
        { cc, "-", 5, -1, "--" },
        { cc, "--", 5, -1, "--" },
        { cc, "128", -1, -1, "--" }, // nothing held, nothing changes
        { cc, "--", -1, -1, "--" },
        { note, "c4", -1, 60, "C4" },
        { note, "C4", 5, 60, "C4" },
        { note, "Db4", -1, 61, "C#4" },
        { note, "DB4", -1, 61, "C#4" },
        { note, "C#4", -1, 61, "C#4" },
        { note, "60", -1, 60, "C4" },
        { note, "E4", -1, 64, "E4" },
        { note, "G9", -1, 127, "G9" },
        { note, "C4X", -1, 4, "E-1" }, // no note name: the number its digits start with
        { note, "G#9", -1, 9, "A-1" },
        { note, "X", 5, -1, "--" },
        { note, "--", 5, -1, "--" },
        { note, "200", 5, -1, "--" },
        { note, "", 5, -1, "--" },
        { note, "X", -1, -1, "--" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.field == cc ? "cc " : "note ") + c.typed);
        // Cases must not inherit from each other: after the first one the shown preset holds 64
        // and the other holds nothing, so both presets are cleared in both fields before 64 is
        // handed out again.
        for (const auto& id : { shown, other })
        {
            proc().unassignPresetFromCC (id, false);
            proc().unassignPresetFromNote (id, false);
        }
        proc().assignPresetToCC (other, 64);
        proc().assignPresetToNote (other, 64);
        if (c.before >= 0)
            c.field == cc ? proc().assignPresetToCC (shown, c.before) : proc().assignPresetToNote (shown, c.before);
        // The assignments above went straight to the processor, so the preset is shown again to
        // bring the row up to date before typing.
        row->showPreset (shown);

        auto& editor = c.field == cc ? row->ccEditor : row->noteEditor;
        // The cast gives both arms of the conditional the common type juce::Button&.
        auto& button = c.field == cc ? static_cast<juce::Button&> (row->ccButton) : row->noteButton;
        typeAndPress (editor, c.typed);

        const auto valueOf = [&] (const std::string& id) { return c.field == cc ? ccOf (id) : noteOf (id); };
        EXPECT_EQ (valueOf (shown), c.after);
        // A number belongs to one preset at a time. The other preset loses its 64 just when the
        // shown one ends on 64, which is typed as "64" for the controller and "E4" for the note.
        EXPECT_EQ (valueOf (other), c.after == 64 ? -1 : 64);
        EXPECT_EQ (editor.getText(), c.shownText);
        EXPECT_EQ (button.getToggleState(), c.after >= 0);
        EXPECT_EQ (c.field == cc ? noteOf (shown) : ccOf (shown), -1) << "the other field is untouched";
    }
    EXPECT_FALSE (undo().canUndo()) << "MIDI assignments are not undoable";
}

TEST_F (MidiRow, EscapeAndFocusLossDropTheTypedText)
{
    proc().assignPresetToNote (shown, 61);
    row->showPreset (shown);

    row->noteEditor.selectAll();
    row->noteEditor.insertTextAtCaret ("C#-1X"); // four characters at most
    EXPECT_EQ (row->noteEditor.getText(), "C#-1");
    // Escape brings back the name of the note still held, 61, which is C#4.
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
    // Keyboard focus needs a real desktop window, so the row moves into one beside a second field
    // that can take the focus away.
    showOnDesktop (window);
    clickThroughPeer (window, row->ccEditor);
    // Without the focus here, the later click elsewhere would not be a focus loss and the checks
    // would prove nothing.
    ASSERT_TRUE (row->ccEditor.hasKeyboardFocus (false));
    row->ccEditor.selectAll();
    row->ccEditor.insertTextAtCaret ("12");
    clickThroughPeer (window, elsewhere);
    pumpMessages (10);
    EXPECT_TRUE (elsewhere.hasKeyboardFocus (false));
    // The typed 12 was never assigned, so the field returns to the text for no controller.
    EXPECT_EQ (row->ccEditor.getText(), "--");
    EXPECT_EQ (ccOf (shown), -1);
    window.removeFromDesktop();
}

TEST_F (MidiRow, ButtonsTakeTheLowestFreeNumberAndToggleItOff)
{
    // Made-up ids take 0 to 9, which leaves 10 as the lowest free number.
    for (int v = 0; v < 10; ++v)
        proc().assignPresetToCC ("held by " + std::to_string (v), v);

    row->ccButton.triggerClick();
    // triggerClick only posts the click, so nothing has changed until messages are pumped.
    pumpMessages (10);
    EXPECT_EQ (ccOf (shown), 10);
    EXPECT_EQ (row->ccEditor.getText(), "10");
    EXPECT_TRUE (row->ccButton.getToggleState());

    row->ccButton.triggerClick();
    pumpMessages (10);
    EXPECT_EQ (ccOf (shown), -1);
    // Switching off frees only the shown preset's number; the ten made-up holders keep theirs.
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
    // Both ways in are tried, typing and the button. The fixture assigns nothing itself, so a
    // single entry in either map would come from this row.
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
    // At height 20 the buttons are 20 by 20 squares and the fields 28 wide, packed from the left:
    // 0, 20, 20 + 28 = 48 and 48 + 20 = 68. The row ends at 96 and leaves the rest of its 200
    // pixels free.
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
    // Pixel (5, 12) lies just inside the left edge (4) and the bottom edge (13) of the keys
    // checked above.
    const auto pixel = row->noteButton.createComponentSnapshot (row->noteButton.getLocalBounds()).getPixelAt (5, 12);
    EXPECT_NEAR (pixel.getGreen(), skin.activeColour.getGreen(), 8);
    EXPECT_NEAR (pixel.getBlue(), skin.activeColour.getBlue(), 8);
}

//==============================================================================
TEST (PresetMidiAssignment, AssignedByTypingAndByButtonANoteOnLoadsThePresetOnTheMessageThread)
{
    // Locals are destroyed in reverse order, so the home folder outlives the processor, and the
    // row declared further down goes before both.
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
        // The id is read before the preset is moved into the list, after which the pointer is
        // empty.
        const auto id = preset->id;
        proc.presetList->savePreset (std::move (preset));
        return id;
    };
    // The two presets differ in this one parameter, so its value tells which of them has been
    // loaded.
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
    // D#3 is 12 * (3 + 1) + 3 = 51. The button gives 1, since 0 is already held.
    ASSERT_EQ (proc.noteByPresetId.at (typed), 51);
    ASSERT_EQ (proc.noteByPresetId.at (clicked), 1);

    const auto audio = testsignals::silence (2, 256);
    const auto sendNote = [&] (int note)
    {
        juce::MidiBuffer midi;
        // Sample 17 puts the note inside the 256-sample block rather than at its start.
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 17);
        harness.processBlock (audio, nullptr, midi);
    };

    for (const auto& [note, id, value] : { std::tuple { 51, typed, 0.61f }, std::tuple { 1, clicked, 0.33f } })
    {
        SCOPED_TRACE (note);
        sendNote (note);
        // This runs before any message is pumped, so a value that had already changed would mean
        // the load happened inside processBlock.
        EXPECT_NE (target->getValue(), value) << "nothing is applied on the audio thread";
        // The value is copied into the capture because C++17 lambdas cannot capture a structured
        // binding by name.
        EXPECT_TRUE (pumpUntil ([&, v = value] { return target->getValue() == v; }));
        EXPECT_TRUE (proc.isCurrentPreset (id));
    }
    waitForJobs (*proc.presetList);
}
