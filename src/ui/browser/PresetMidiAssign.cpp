/*
 * Edits the controller value and the note that load one preset. showPreset copies both assignments
 * out of the manager's maps into assignedCC and assignedNote, and the fields are written from
 * those copies. Return and button presses change the manager and then call showPreset again, so
 * the row shows what was stored and not what was asked for. Escape and loss of focus just rewrite
 * the fields from the copies. The manager's maps are read under midiAssignmentLock, which is
 * released before its assign and unassign methods are called.
 */
#include "ui/browser/PresetMidiAssign.h"

#include "presets/VelaPresetManager.h"

#include <unordered_map>

namespace
{
constexpr int numberCount = 128;

/** The lowest number 0..127 that no preset holds, if any. */
std::optional<int> lowestFree (const std::unordered_map<int, std::string>& byNumber)
{
    // With 0, 1 and 3 taken this gives 2; with all 128 taken it gives nothing, and the button
    // press then assigns nothing. The map is read in place, so the caller holds the lock that
    // guards it.
    for (int n = 0; n < numberCount; ++n)
        if (byNumber.count (n) == 0)
            return n;
    return std::nullopt;
}

bool isMidiNumber (const std::optional<int>& n)
{
    return n.has_value() && *n >= 0 && *n < numberCount;
}
} // namespace

//==============================================================================
PresetAssignButton::PresetAssignButton (const juce::String& name)
    : juce::Button (name), VelaSkinElement<PresetBrowserSkin> (this)
{
    setClickingTogglesState (false);
}

void PresetAssignButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    if (skin != nullptr)
        skin->drawMidiAssignIcon (g, icon, highlighted, getToggleState());
}

void PresetAssignCCButton::resized()
{
    // A knob of radius 5 about (5, 5) with a notch from the rim to the centre; centred in the square.
    icon.clear();
    icon.startNewSubPath (5.0f, 10.0f);
    icon.cubicTo (7.76142f, 10.0f, 10.0f, 7.76142f, 10.0f, 5.0f);
    icon.cubicTo (10.0f, 3.98092f, 9.69512f, 3.03304f, 9.1716f, 2.24261f);
    icon.lineTo (6.16165f, 5.25256f);
    icon.cubicTo (5.77113f, 5.64309f, 5.13796f, 5.64309f, 4.74744f, 5.25256f);
    icon.cubicTo (4.35691f, 4.86204f, 4.35691f, 4.22887f, 4.74744f, 3.83835f);
    icon.lineTo (7.75739f, 0.828397f);
    icon.cubicTo (6.96696f, 0.304877f, 6.01908f, 0.0f, 5.0f, 0.0f);
    icon.cubicTo (2.23858f, 0.0f, 0.0f, 2.23858f, 0.0f, 5.0f);
    icon.cubicTo (0.0f, 7.76142f, 2.23858f, 10.0f, 5.0f, 10.0f);
    // One offset serves both axes because the row lays the button out square: at 40 pixels it is
    // 15, which puts the knob's centre (5, 5) at (20, 20).
    const float offset = (float) getWidth() / 2.0f - 5.0f;
    icon.applyTransform (juce::AffineTransform::translation (offset, offset));
}

void PresetAssignNoteButton::resized()
{
    static const std::vector<std::vector<juce::Point<float>>> keys = {
        { { 0, 0 }, { 0, 7 }, { 3, 7 }, { 3, 4 }, { 2, 4 }, { 2, 0 } },
        { { 5, 0 }, { 5, 4 }, { 4, 4 }, { 4, 7 }, { 7, 7 }, { 7, 4 }, { 6, 4 }, { 6, 0 } },
        { { 9, 0 }, { 9, 4 }, { 8, 4 }, { 8, 7 }, { 11, 7 }, { 11, 0 } },
    };
    juce::Path outline;
    for (const auto& key : keys)
    {
        outline.startNewSubPath (key.front());
        for (size_t i = 1; i < key.size(); ++i)
            outline.lineTo (key[i]);
        outline.closeSubPath();
    }
    // The keys fill 11 by 7 units, so this puts them at 4 to 15 across and 6 to 13 down, whatever
    // the button's size.
    outline.applyTransform (juce::AffineTransform::translation (4.0f, 6.0f));
    icon = outline.createPathWithRoundedCorners (1.0f);
}

//==============================================================================
PresetMidiAssign::PresetMidiAssign (VelaPresetManager& presetManager)
    : VelaSkinElement<PresetBrowserSkin> (this), manager (&presetManager)
{
    for (auto* c : std::initializer_list<juce::Component*> { &ccButton, &ccEditor, &noteButton, &noteEditor })
        addAndMakeVisible (c);
    ccButton.addListener (this);
    noteButton.addListener (this);

    struct Field
    {
        VelaTextEditor& editor;
        int maxLength;
        const char* allowed;
    };
    for (auto& f : { Field { ccEditor, 3, "-0123456789" },
                     Field { noteEditor, 4, "-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789#" } })
    {
        // The true hands the filter to the editor, which deletes it. Three characters are enough
        // for 127; the note field takes letters and '#' as well.
        f.editor.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (f.maxLength, f.allowed), true);
        f.editor.setJustification (juce::Justification::centredLeft);
        f.editor.setSelectAllWhenFocused (true);
        f.editor.addListener (this);
    }
    // The row takes the focus itself after Return or Escape, which ends editing; without this flag
    // grabKeyboardFocus would not give it the focus.
    setWantsKeyboardFocus (true);
    showAssignments();
}

PresetMidiAssign::~PresetMidiAssign()
{
    ccEditor.removeListener (this);
    noteEditor.removeListener (this);
    ccButton.removeListener (this);
    noteButton.removeListener (this);
}

void PresetMidiAssign::showPreset (const std::string& id)
{
    presetId = id;
    bool hasCC = false, hasNote = false;
    {
        // The iterators are used only while the lock is held; the plain numbers copied here serve
        // the fields and buttons afterwards.
        const juce::ScopedLock sl (manager->midiAssignmentLock);
        const auto cc = manager->ccByPresetId.find (id);
        const auto note = manager->noteByPresetId.find (id);
        hasCC = cc != manager->ccByPresetId.end();
        hasNote = note != manager->noteByPresetId.end();
        assignedCC = hasCC ? cc->second : -1;
        assignedNote = hasNote ? note->second : -1;
    }
    showAssignments();
    // With a notification JUCE would report a click, and buttonClicked would change the assignment
    // that is just being shown.
    ccButton.setToggleState (hasCC, juce::dontSendNotification);
    noteButton.setToggleState (hasNote, juce::dontSendNotification);
}

void PresetMidiAssign::showAssignments()
{
    ccEditor.setText (assignedCC < 0 ? juce::String ("--") : juce::String (assignedCC), true);
    // The upper bound protects the index into sharpNames; the controller value is merely printed,
    // so its sign is enough.
    noteEditor.setText (assignedNote < 0 || assignedNote >= numberCount ? juce::String ("--") : sharpNames[assignedNote],
                        true);
}

std::optional<int> PresetMidiAssign::leadingNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // A '-' alone is no number, so "--" and an empty text both end here, while "-5" gives -5 and
    // "12-3" gives 12.
    if (! juce::CharacterFunctions::isDigit (*p))
        return std::nullopt;

    int value = 0;
    // The cap is applied at each digit, so the sum stays at or below 10,000,009 and can't overflow
    // an int.
    for (; juce::CharacterFunctions::isDigit (*p); ++p)
        value = juce::jmin (value * 10 + (int) (*p - '0'), 1000000); // a long run of digits stays out of range
    return negative ? -value : value;
}

std::optional<int> PresetMidiAssign::typedNote (const juce::String& text) const
{
    // A negative result means no note name. The fallback joins the digits before reading them, so
    // "1X2", if it names no note, gives 12.
    if (const int n = noteNameToNumber (text); n >= 0)
        return n;
    // No note name: the number its digits make ("C4X" gives 4).
    return leadingNumber (text.retainCharacters ("-0123456789"));
}

bool PresetMidiAssign::canAssign() const
{
    return ! presetId.empty() && manager->presetList->containsPreset (presetId);
}

void PresetMidiAssign::commitCC()
{
    const auto text = ccEditor.getText();
    if (! canAssign())
        return;
    // "127" assigns 127, while "128" and "-5" are read as numbers but fail the range check and
    // unassign.
    if (const auto n = leadingNumber (text); isMidiNumber (n))
        manager->assignPresetToCC (presetId, *n);
    else
        manager->unassignPresetFromCC (presetId, true);
}

void PresetMidiAssign::commitNote()
{
    const auto text = noteEditor.getText();
    if (! canAssign())
        return;
    if (const auto n = typedNote (text); isMidiNumber (n))
        manager->assignPresetToNote (presetId, *n);
    else
        manager->unassignPresetFromNote (presetId, true);
}

void PresetMidiAssign::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Text that gives no number 0..127 (or note) unassigns, "--" and an empty field included; the
    // fields then show the stored state.
    if (&editor == &ccEditor)
        commitCC();
    else if (&editor == &noteEditor)
        commitNote();
    // Committing has to come before the focus moves: losing focus runs textEditorFocusLost, which
    // overwrites the typed text.
    showPreset (presetId);
    grabKeyboardFocus();
}

void PresetMidiAssign::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    // The copies from the last showPreset bring the old text back without asking the manager.
    showAssignments();
    editor.moveCaretToEnd();
    grabKeyboardFocus();
}

void PresetMidiAssign::textEditorFocusLost (juce::TextEditor& editor)
{
    // Typed text counts only after Return; leaving the field in another way drops it.
    showAssignments();
    editor.moveCaretToEnd();
}

void PresetMidiAssign::buttonClicked (juce::Button* button)
{
    if (! canAssign())
        return;

    const bool cc = button == &ccButton;
    if (! cc && button != &noteButton)
        return;

    std::optional<int> freeNumber;
    bool assigned = false;
    {
        // One lock covers both lookups, so the assigned state and the free number come from the
        // same moment.
        const juce::ScopedLock sl (manager->midiAssignmentLock);
        assigned = (cc ? manager->ccByPresetId : manager->noteByPresetId).count (presetId) > 0;
        if (! assigned)
            freeNumber = lowestFree (cc ? manager->presetIdByCC : manager->presetIdByNote);
    }

    if (assigned)
        cc ? manager->unassignPresetFromCC (presetId, true) : manager->unassignPresetFromNote (presetId, true);
    else if (freeNumber.has_value())
        cc ? manager->assignPresetToCC (presetId, *freeNumber) : manager->assignPresetToNote (presetId, *freeNumber);
    showPreset (presetId);
}

void PresetMidiAssign::resized()
{
    // At height 24 the buttons start at 0 and 52, the fields at 24 and 76, and the row ends at
    // 104.
    const int h = getHeight();
    ccButton.setBounds (0, 0, h, h);
    ccEditor.setBounds (h, 0, fieldWidth, h);
    noteButton.setBounds (h + fieldWidth, 0, h, h);
    noteEditor.setBounds (2 * h + fieldWidth, 0, fieldWidth, h);
}

void PresetMidiAssign::skinChanged()
{
    ccButton.setSkin (skin);
    noteButton.setSkin (skin);
}
