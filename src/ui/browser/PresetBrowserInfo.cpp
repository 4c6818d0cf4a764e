/*
 * Shows the current preset's texts, date, MIDI assignment and tags, and sends edits back through
 * the manager. updateFromCurrentPreset() fills the panel, whether the current preset was announced
 * or a field was left by return or escape. Edits go the other way: commit() and addTag() ask
 * editableStoredPreset() for a fresh copy and pass it to the manager with the change. relayout()
 * places the children and calls the owning viewport when the height has changed; the rebuilding
 * flag blocks it while the tag chips are being replaced.
 */
#include "ui/browser/PresetBrowserInfo.h"

#include "presets/VelaPresetManager.h"
#include "ui/browser/PresetTagComponent.h"

#include <cmath>
#include <ctime>

namespace
{
constexpr float nameFontHeight = 16.0f;
constexpr float authorFontHeight = 14.0f;
constexpr float dateFontHeight = 12.0f;
// A panel 60 wide still lays its date and description out at 100 - 10 = 90, so the wrapped text
// does not collapse into a very tall column.
constexpr int minimumWidth = 100;
constexpr int chipGap = 3;
constexpr int chipRowStep = 23;

int textWidth (const juce::TextEditor& editor, float fontHeight)
{
    return (int) std::ceil (juce::Font (fontHeight).getStringWidthFloat (editor.getText()));
}
} // namespace

//==============================================================================
PresetTagsEditor::PresetTagsEditor (VelaPresetManager& presetManager, AddTagEditor::Listener* listener)
    : manager (&presetManager), shownPreset (presetManager.getCurrentPresetCopy()), tagListener (listener)
{
}

PresetTagsEditor::~PresetTagsEditor()
{
    deleteChips();
}

void PresetTagsEditor::deleteChips()
{
    // The chips leave the component tree before they are destroyed, from the back of the list, so
    // the add chip goes first.
    removeAllChildren();
    while (! chips.empty())
        chips.pop_back();
}

void PresetTagsEditor::rebuild (const VelaPreset& preset)
{
    deleteChips(); // before the copy changes: the chips point at it
    shownPreset = preset;
    for (const auto& tag : shownPreset.tags)
    {
        auto chip = std::make_unique<PresetTagComponent> (manager, &shownPreset, tag);
        // The name carries the tag during a drag: a drop target such as itemDropped() reads it
        // from the source component.
        chip->setName (juce::String::fromUTF8 (tag.data(), (int) tag.size()));
        addAndMakeVisible (*chip);
        chips.push_back (std::move (chip));
    }
    // The add chip comes last, so a preset without tags still has one chip, and one with three
    // tags has four.
    auto add = std::make_unique<AddTagEditor> (&manager->nameInputFilter, tagListener);
    addAndMakeVisible (*add);
    chips.push_back (std::move (add));
}

//==============================================================================
PresetBrowserInfo::PresetBrowserInfo (VelaPresetManager& presetManager)
    : manager (&presetManager),
      descriptionInputFilter (VelaPresetManager::maxDescriptionLength, VelaPresetManager::descriptionCharacters),
      midiAssign (presetManager),
      infoLabel ("INFO", "INFO"),
      tagsLabel ("TAGS", "TAGS"),
      midiLabel ("MIDI", "MIDI"),
      tagsEditor (presetManager, this),
      favourite (&presetManager, {}),
      currentPresetListener (presetManager.currentPresetBroadcaster, [this] { updateFromCurrentPreset(); })
{
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);

    for (auto* c : std::initializer_list<juce::Component*> { &tagsEditor, &dateLabel, &midiAssign, &favourite, &infoLabel,
                                                            &tagsLabel, &midiLabel, &nameEditor, &authorEditor,
                                                            &descriptionEditor })
        addAndMakeVisible (c);

    struct Field
    {
        VelaTextEditor& editor;
        juce::Justification justification;
        juce::TextEditor::InputFilter* filter;
        // Zero keeps the editor's own font.
        float fontHeight;
    };
    for (auto& f : { Field { nameEditor, juce::Justification::centredLeft, &manager->nameInputFilter, nameFontHeight },
                     Field { authorEditor, juce::Justification::centredLeft, &manager->nameInputFilter, authorFontHeight },
                     Field { descriptionEditor, juce::Justification::topLeft, &descriptionInputFilter, 0.0f } })
    {
        f.editor.setJustification (f.justification);
        // The false leaves the filters with their owners. The name and author fields share the
        // manager's filter, so neither may delete it.
        f.editor.setInputFilter (f.filter, false);
        f.editor.setSelectAllWhenFocused (true);
        if (f.fontHeight > 0.0f)
            f.editor.setFont (juce::Font (f.fontHeight));
        f.editor.addListener (this);
    }
    descriptionEditor.setMultiLine (true, true);
    // Return must reach textEditorReturnKeyPressed() in the description too, where it commits the
    // text instead of adding a line. No scroll bars are needed, as the layout makes the field as
    // high as its text.
    descriptionEditor.setReturnKeyStartsNewLine (false);
    descriptionEditor.setScrollbarsShown (false);

    dateLabel.setFont (juce::Font (dateFontHeight));
    for (auto* label : { &dateLabel, &infoLabel, &tagsLabel, &midiLabel })
        label->setJustificationType (juce::Justification::centredLeft);

    updateFromCurrentPreset();
}

PresetBrowserInfo::~PresetBrowserInfo()
{
    rebuilding = true; // an add-tag chip losing the focus while it goes must not lay out a half-torn panel
    for (auto* editor : { &nameEditor, &authorEditor, &descriptionEditor })
        editor->removeListener (this);
    tagsEditor.deleteChips();
}

//==============================================================================
bool PresetBrowserInfo::isEditable (const VelaPreset& preset) const
{
    // A preset can stay loaded after it has left the list, so its own flag is not enough.
    return preset.editable && manager->presetList->containsPreset (preset.id);
}

void PresetBrowserInfo::setEditable (bool canEdit)
{
    editable = canEdit;
    setInterceptsMouseClicks (canEdit, canEdit);

    // The veil stops clicks only: a field that kept the keyboard focus must not take typing either.
    for (auto* editor : { &nameEditor, &authorEditor, &descriptionEditor, &midiAssign.ccEditor, &midiAssign.noteEditor })
        editor->setReadOnly (! canEdit);
    // True when a child holds the focus rather than the panel itself. The panel then takes it
    // over, which JUCE permits only for a component that is showing.
    if (! canEdit && hasKeyboardFocus (true) && ! hasKeyboardFocus (false) && isShowing())
        grabKeyboardFocus();
}

juce::String PresetBrowserInfo::formatDate (const std::tm& date)
{
    char text[32] = {};
    // Gives text such as "Mar 05 '24 14:07", with the month name taken from the C locale. strftime
    // returns 0 if the result does not fit, and the label then stays empty.
    if (std::strftime (text, sizeof (text), "%b %d '%y %H:%M", &date) == 0)
        return {};
    return juce::String (text);
}

void PresetBrowserInfo::updateFromCurrentPreset()
{
    // One copy serves the whole refresh, so the fields, chips and date belong to the same preset
    // even if the current one changes meanwhile.
    const auto p = manager->getCurrentPresetCopy();
    setEditable (isEditable (p));

    // clear() also drops each field's undo history, so undo cannot bring back the text of the
    // preset shown before.
    for (auto* editor : { &nameEditor, &authorEditor, &descriptionEditor })
        editor->clear();

    midiAssign.showPreset (p.id);

    nameEditor.setText (juce::String::fromUTF8 (p.name.data(), (int) p.name.size()), true);
    authorEditor.setText (juce::String::fromUTF8 (p.author.data(), (int) p.author.size()), true);
    descriptionEditor.setText (juce::String::fromUTF8 (p.description.data(), (int) p.description.size()), true);

    // Deleting an open add chip can make it lose the focus and ask for a layout while the chip
    // list is half replaced. The layout waits for relayout() at the end.
    rebuilding = true;
    tagsEditor.rebuild (p);
    // The chips are new, so an earlier skinChanged() has not reached them. During construction
    // there may be no skin yet.
    if (skin != nullptr)
        for (auto& chip : tagsEditor.chips)
            chip->setSkin (skin);
    rebuilding = false;

    favourite.presetId = p.id;
    favourite.repaint();

    dateLabel.setText (formatDate (p.dateModified), juce::dontSendNotification);

    relayout();
}

//==============================================================================
int PresetBrowserInfo::layoutForWidth (int w)
{
    if (w < 1)
        return 20;
    const int W = w > minimumWidth ? w : minimumWidth; // the fields' width; the heart and the chips use w

    // The heart sits 40 from the right edge unless a long name or author pushes it further. At a
    // width of 200, a text 120 wide leaves it at 160, while one 190 wide moves it to 197 and gives
    // the field 192.
    const int heartX = juce::jmax (w - 40, juce::jmax (textWidth (nameEditor, nameFontHeight),
                                                       textWidth (authorEditor, authorFontHeight)) + 7);
    favourite.setBounds (heartX, 5, 40, 40);
    nameEditor.setBounds (5, 5, heartX - 5, 20);
    authorEditor.setBounds (5, nameEditor.getBottom(), heartX - 5, 20);
    dateLabel.setBounds (5, authorEditor.getBottom(), W - 10, 20);
    midiLabel.setBounds (5, dateLabel.getBottom() + 1, 30, 20);
    midiAssign.setBounds (35, dateLabel.getBottom(), W - 40, 20);
    infoLabel.setBounds (5, midiAssign.getBottom() + 10, W - 10, 20);

    // The text wraps at the new width first; the field then takes the height of its text.
    descriptionEditor.setSize (W - 10, 20);
    descriptionEditor.setBounds (5, infoLabel.getBottom(), W - 10, juce::jmax (10, descriptionEditor.getTextHeight()));
    tagsLabel.setBounds (5, descriptionEditor.getBottom() + 15, W - 10, 20);

    // Chips fill a row until the next would reach w - 3. At a width of 200, chips of 80, 60 and 70
    // go to x 3, x 86 and, since 149 + 70 is too much, x 3 of a second row at y 26. The tags area
    // is then 26 + 23 = 49 high. A chip wider than the panel gets a row of its own and is not
    // shrunk.
    int x = 0, rowTop = chipGap;
    bool first = true;
    for (auto& chip : tagsEditor.chips)
    {
        const int cw = chip->getPreferredWidth();
        if (! first && x + cw < w - chipGap)
        {
            chip->setBounds (x, rowTop, cw, TagComponent::chipHeight);
            x += cw + chipGap;
            continue;
        }
        if (! first)
            rowTop += chipRowStep;
        chip->setBounds (chipGap, rowTop, cw, TagComponent::chipHeight);
        x = cw + 2 * chipGap;
        first = false;
    }
    tagsEditor.setBounds (5, tagsLabel.getBottom(), w - 5, rowTop + chipRowStep);

    return tagsEditor.getBottom();
}

void PresetBrowserInfo::relayout()
{
    if (rebuilding)
        return;
    const int h = layoutForWidth (lastLayoutWidth);
    if (h != lastLayoutHeight)
    {
        // Stored before the viewport is called: if that leads back into relayout(), the height no
        // longer differs and the recursion ends.
        lastLayoutHeight = h;
        if (ownerViewport != nullptr)
            ownerViewport->resized();
    }
    repaint();
}

//==============================================================================
std::unique_ptr<VelaPreset> PresetBrowserInfo::editableStoredPreset() const
{
    // Asks for the stored record instead of using the panel's contents, so text typed into another
    // field but not committed cannot slip into the edit. A null result means that nothing may be
    // written.
    const auto current = manager->getCurrentPresetCopy();
    if (! isEditable (current))
        return nullptr;
    auto record = manager->presetList->copyPresetOrDefault (current.id); // the read-only default if it just went
    if (! record->editable)
        return nullptr;
    return record;
}

void PresetBrowserInfo::commit (juce::TextEditor& editor)
{
    // An empty field is refused, and so is any edit of a preset that cannot be edited (a built-in, or one
    // gone from the list): saving it would write a user file over it or bring a deleted preset back.
    const auto text = editor.getText();
    const auto stored = editableStoredPreset();
    if (text.isEmpty() || stored == nullptr)
        return;

    VelaPreset edited (*stored);
    // Chosen by the editor's address, with the description as the remaining case. The reference
    // points into the edited copy, so the other two texts keep their stored values.
    auto& field = &editor == &nameEditor ? edited.name : &editor == &authorEditor ? edited.author : edited.description;
    field = text.toStdString();
    if (edited.name == stored->name && edited.author == stored->author && edited.description == stored->description)
        return; // unchanged: no undo step, no write

    manager->overwritePreset (*stored, edited);
}

void PresetBrowserInfo::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // Must come before the refresh, which overwrites the field. The refresh then shows what is
    // really stored, so a refused empty name turns back into the old one.
    commit (editor);
    updateFromCurrentPreset();
    grabKeyboardFocus();
}

void PresetBrowserInfo::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    editor.moveCaretToEnd();
    // Without a commit, the refresh throws the typed text away.
    updateFromCurrentPreset();
    grabKeyboardFocus();
}

void PresetBrowserInfo::textEditorFocusLost (juce::TextEditor& editor)
{
    // Only the field that lost the focus gets its stored text back: a full refresh would rebuild the tag
    // chips and close the add-tag field the focus may just have gone to.
    editor.moveCaretToEnd();
    // Leaving a field without return discards the edit. The change message sent with the text
    // matters for the description, whose height may shrink back and need a new layout.
    const auto stored = manager->getCurrentPresetCopy();
    const auto& text = &editor == &nameEditor ? stored.name : &editor == &authorEditor ? stored.author : stored.description;
    editor.setText (juce::String::fromUTF8 (text.data(), (int) text.size()), true);
}

void PresetBrowserInfo::textEditorTextChanged (juce::TextEditor& editor)
{
    // Typing in the description can change the panel's height. A longer name or author moves the
    // heart only at the next layout.
    if (&editor == &descriptionEditor)
        relayout();
}

//==============================================================================
bool PresetBrowserInfo::isInterestedInDragSource (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    // The panel's own chips are refused, since their tags already belong to the shown preset.
    return details.description.toString() == "tag" && source != this && ! isParentOf (source);
}

void PresetBrowserInfo::itemDragEnter (const SourceDetails&)
{
    dragHovering = true;
    repaint();
}

void PresetBrowserInfo::itemDragExit (const SourceDetails&)
{
    dragHovering = false;
    repaint();
}

void PresetBrowserInfo::itemDropped (const SourceDetails& details)
{
    // Tag chips are named after their tag; a chip rebuilt away during the drag adds nothing.
    if (auto* source = details.sourceComponent.get(); source != nullptr && details.description.toString() == "tag")
        addTag (source->getName().toStdString());
    // A drop arrives instead of itemDragExit(), so the highlight is cleared here as well.
    dragHovering = false;
    repaint();
}

void PresetBrowserInfo::tagEntered (const std::string& tag)
{
    addTag (tag);
}

void PresetBrowserInfo::addTag (const std::string& tag)
{
    // Typed and dropped tags both end here, and for a preset that cannot be edited they are
    // silently ignored.
    if (const auto stored = editableStoredPreset())
        manager->addTagToPreset (*stored, tag);
}

void PresetBrowserInfo::tagEditorResized()
{
    // The add chip grows with its text, so a keystroke can push it into a new row and make the
    // panel higher.
    relayout();
}

//==============================================================================
void PresetBrowserInfo::paint (juce::Graphics& g)
{
    if (skin == nullptr)
        return;
    const int top = infoLabel.getY();
    // Spans from the INFO label to the end of the description: with the label at 95 and a text 40
    // high, it covers 95 to 155. The lower bound of 0 prevents a negative height.
    const juce::Rectangle<int> section (0, top, getWidth(), juce::jmax (0, descriptionEditor.getBottom() - top));
    skin->drawInfoPanel (g, getLocalBounds(), dragHovering, section);
}

void PresetBrowserInfo::paintOverChildren (juce::Graphics& g)
{
    if (! editable)
        g.fillAll (juce::Colour (0x80000000));
}

void PresetBrowserInfo::skinChanged()
{
    const struct
    {
        VelaTextEditor& editor;
        juce::Colour colour;
        const char* placeholder;
    } fields[] = { { nameEditor, skin->textColour, "Preset Name" },
                   { authorEditor, skin->secondaryTextColour, "Author" },
                   { descriptionEditor, skin->textColour, "Description" } };
    for (const auto& f : fields)
    {
        f.editor.setColour (juce::TextEditor::textColourId, f.colour);
        f.editor.setColour (juce::TextEditor::highlightColourId, f.colour);
        // Setting the text colour affects newly inserted text alone, so the text already in the
        // field is recoloured separately.
        f.editor.applyColourToAllText (f.colour);
        f.editor.setTextToShowWhenEmpty (f.placeholder, skin->dateTextColour);
    }
    dateLabel.setColour (juce::Label::textColourId, skin->dateTextColour);
    for (auto* label : { &infoLabel, &tagsLabel, &midiLabel })
        label->setColour (juce::Label::textColourId, skin->secondaryTextColour);

    favourite.setSkin (skin);
    midiAssign.setSkin (skin);
    for (auto& chip : tagsEditor.chips)
        chip->setSkin (skin);
    repaint();
}
