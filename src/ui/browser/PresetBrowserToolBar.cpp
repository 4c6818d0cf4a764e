/*
 * Runs the strip of controls that filter, sort and size the preset grid and save new presets.
 * Controls with zones remember the zone under the pointer in hoverZone on each move, and a press
 * acts on that zone. Changes go into the shared filter or browser state, then the filter's update
 * is called. In return, the sorter and the tool bar listen to the filter's broadcaster and refresh
 * what they show from it, so the filter stays the one source for sort order and search text.
 */
#include "ui/browser/PresetBrowserToolBar.h"

#include "ui/shell/VelaLnF.h"

namespace
{
// Bounds every use of the filter's sortBy as an index into the captions, and wraps the cycle:
// after field 2 comes (2 + 1) % 3 = 0. A new sort field needs both a caption and a higher count.
constexpr int numSortFields = 3;
const char* const sortCaptions[numSortFields] = { "Sort by: Name", "Sort by: Author", "Sort by: Date" };
} // namespace

//==============================================================================
PresetBrowserToolbarIconButton::PresetBrowserToolbarIconButton (const juce::String& buttonName, int iconIndexToUse)
    : juce::Button (buttonName), VelaSkinElement<PresetBrowserSkin> (this), iconIndex (iconIndexToUse)
{
    setRepaintsOnMouseActivity (true);
    setPaintingIsUnclipped (true);
}

// Fetches the icon afresh on each resize, because the scaling below is applied to iconPath in
// place. A button 24 wide gives a square of 24 - 10 = 14 for the icon, kept in proportion and
// centred.
void PresetBrowserToolbarIconButton::resized()
{
    if (getWidth() <= 0)
        return;

    auto* lnf = dynamic_cast<VelaLnF*> (&getLookAndFeel());
    // Under any other look-and-feel the path stays empty. Its bounds are then zero, and the size
    // check below skips a scaling that would divide by them.
    iconPath = lnf != nullptr ? lnf->getIcon (iconIndex) : juce::Path();

    const auto s = (float) juce::jmax (getWidth() - 10, 0);
    const auto box = iconPath.getBounds();
    if (s > 0.0f && box.getWidth() > 0.0f && box.getHeight() > 0.0f)
        iconPath.applyTransform (iconPath.getTransformToScaleToFit (0.0f, 0.0f, s, s, true, juce::Justification::centred));
}

void PresetBrowserToolbarIconButton::paintButton (juce::Graphics& g, bool, bool down)
{
    if (skin != nullptr)
        skin->drawToolbarIconButton (g, getLocalBounds(), iconPath, down, isMouseOverOrDragging(), isEnabled());
}

//==============================================================================
PresetSorter::PresetSorter (PresetBrowserState& browserState)
    : VelaSkinElement<PresetBrowserSkin> (this),
      state (browserState),
      filterListener (filter().broadcaster, [this] { updateCaption(); })
{
}

// The constructor calls this while it builds filterListener, so state must stay declared before
// that member, and state.filter must be set before a sorter is made.
PresetListFilter& PresetSorter::filter()
{
    return *state.filter;
}

void PresetSorter::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The arrow takes a square as wide as the control is high, at the right end. At 107 by 24 the
    // arrow starts at x = 83 and the caption gets 0 to 83.
    arrowZone = { w - h, 0, h, h };
    textZone = { 0, 0, w - h, h };
    updateCaption();
}

void PresetSorter::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // A point that is not in the arrow square counts as the caption, so after a move hoverZone is
    // 0 or 1; only mouseExit sets it back to -1.
    hoverZone = p.x < arrowZone.getX() ? 0 : (arrowZone.contains (p) ? 1 : 0);
    repaint();
}

void PresetSorter::mouseEnter (const juce::MouseEvent& e)
{
    mouseMove (e);
}

void PresetSorter::mouseExit (const juce::MouseEvent&)
{
    hoverZone = -1;
    repaint();
}

// Works on the zone stored by the last move or enter, not on the position of the press, and on the
// cached pair that updateCaption last copied from the filter.
void PresetSorter::mouseDown (const juce::MouseEvent&)
{
    int sortBy = cachedSortBy;
    bool ascending = cachedAscending;
    bool changed = false;

    // The arrow flips the order whatever the field is. The caption advances the field only when it
    // is a known one, and keeps the order as it was.
    if (hoverZone == 1)
    {
        ascending = ! cachedAscending;
        changed = true;
    }
    else if (hoverZone == 0 && cachedSortBy >= 0 && cachedSortBy < numSortFields)
    {
        sortBy = (cachedSortBy + 1) % numSortFields;
        changed = true;
    }

    if (changed)
    {
        // Both values are written before update, so the filter never runs with a new field and an
        // old order. The cached copies follow in updateCaption.
        auto& f = filter();
        f.sortBy = sortBy;
        f.sortAscending = ascending;
        f.update();
        state.saveToPreferences();
    }
    updateCaption();
}

void PresetSorter::updateCaption()
{
    const auto& f = filter();
    cachedSortBy = f.sortBy;
    cachedAscending = f.sortAscending;
    // A field outside the table leaves the previous caption standing instead of reading past the
    // array.
    if (cachedSortBy >= 0 && cachedSortBy < numSortFields)
        caption = sortCaptions[cachedSortBy];
    repaint();
}

void PresetSorter::paint (juce::Graphics& g)
{
    if (skin == nullptr)
        return;

    // The skin writes the caption in the current font: squeeze it into the caption area rather than cut it.
    const auto text = juce::String::fromUTF8 (caption.c_str());
    juce::Font font (captionFontHeight);
    const auto width = font.getStringWidthFloat (text);
    // A caption 100 wide in a zone of 80 gets a scale of 0.8. The test for a positive zone width
    // keeps the scale from becoming zero or negative.
    if (width > (float) textZone.getWidth() && textZone.getWidth() > 0)
        font.setHorizontalScale ((float) textZone.getWidth() / width);
    g.setFont (font);
    skin->drawSorter (g, textZone, text, cachedAscending, hoverZone);
}

//==============================================================================
PresetButtonSize::PresetButtonSize (PresetBrowserState& browserState)
    : VelaSkinElement<PresetBrowserSkin> (this), state (browserState)
{
}

void PresetButtonSize::mouseMove (const juce::MouseEvent& e)
{
    const int zoneWidth = getWidth() / 3;
    // A control narrower than 3 has a zone width of 0, which the division below could not take.
    if (zoneWidth <= 0)
        return;
    // A width that is no multiple of 3 leaves a sliver past the third zone: it belongs to the last one.
    hoverZone = juce::jlimit (0, 2, e.getPosition().x / zoneWidth);
    repaint();
}

void PresetButtonSize::mouseEnter (const juce::MouseEvent& e)
{
    mouseMove (e);
}

void PresetButtonSize::mouseExit (const juce::MouseEvent&)
{
    hoverZone = -1;
    repaint();
}

void PresetButtonSize::mouseDown (const juce::MouseEvent&)
{
    // Zone numbers are the cell sizes themselves, 0 to 2. Pressing the size already in use skips
    // both the filter update and the write to the preferences.
    if (hoverZone < 0 || hoverZone == state.presetSize)
        return;
    state.presetSize = hoverZone;
    // The cell size is not a field of the filter, but calling its update is how this control
    // passes the change on.
    state.filter->update();
    state.saveToPreferences();
}

void PresetButtonSize::paint (juce::Graphics& g)
{
    if (skin != nullptr)
        skin->drawCellSizeChooser (g, state.presetSize, hoverZone);
}

//==============================================================================
PresetBrowserToolBar::PresetBrowserToolBar (PresetBrowserState& browserState, VelaPresetManager& presetManager)
    : VelaSkinElement<PresetBrowserSkin> (this),
      sorter (browserState),
      sizeChooser (browserState),
      manager (presetManager),
      filterListener (presetManager.presetFilter.broadcaster, [this] { showFilterSearchText(); })
{
    setName ("Preset Browser ToolBar");

    setupField (nameEditor);

    // Save is enabled from textEditorTextChanged once a name is typed. Search gets no listener
    // here and stays disabled: it serves as the icon inside its field, which filters as the user
    // types.
    for (auto* b : { &saveButton, &searchButton })
    {
        addAndMakeVisible (*b);
        b->setEnabled (false);
        // A click on Save must leave the focus in the name field: taking it would clear the name first.
        b->setWantsKeyboardFocus (false);
        b->setMouseClickGrabsKeyboardFocus (false);
    }
    saveButton.addListener (this);

    setupField (searchEditor);
    // Recorded together with the silent setText, so the field and shownSearchText agree before the
    // first filter notification is compared with them.
    shownSearchText = manager.presetFilter.searchText;
    searchEditor.setText (juce::String::fromUTF8 (shownSearchText.c_str()), false);

    addAndMakeVisible (sorter);
    addAndMakeVisible (sizeChooser);
}

PresetBrowserToolBar::~PresetBrowserToolBar()
{
    saveButton.removeListener (this);
    nameEditor.removeListener (this);
    searchEditor.removeListener (this);
}

void PresetBrowserToolBar::setupField (VelaTextEditor& editor)
{
    addAndMakeVisible (editor);
    editor.setJustification (juce::Justification::centredLeft);
    editor.setSelectAllWhenFocused (true);
    editor.addListener (this);
    // Both fields share the one filter that belongs to the manager; false keeps the editors from
    // taking ownership and deleting it.
    editor.setInputFilter (&manager.nameInputFilter, false);
    editor.setIndents (8, 0);
}

void PresetBrowserToolBar::resized()
{
    // Each control is placed from the bounds of an earlier one, so the order matters. The name
    // field spans 10 to 190 with Save inside its right end at 166, search spans 200 to 380, the
    // sorter 570 to 677 and the size chooser 687 to 774. The tool bar's own width plays no part.
    nameEditor.setBounds (10, 6, 180, 24);
    const auto fieldHeight = nameEditor.getHeight(), buttonSide = juce::jmax (fieldHeight, 0);
    saveButton.setBounds (nameEditor.getRight() - fieldHeight, nameEditor.getY(), buttonSide, fieldHeight);
    searchEditor.setBounds (saveButton.getRight() + 10, nameEditor.getY(), nameEditor.getWidth(), fieldHeight);
    searchButton.setBounds (searchEditor.getRight() - searchEditor.getHeight(), searchEditor.getY(),
                            juce::jmax (searchEditor.getHeight(), 0), searchEditor.getHeight());
    sorter.setBounds (saveButton.getRight() + 380, 6, 107, 24);
    sizeChooser.setBounds (sorter.getRight() + 10, 6, 87, 24);
}

void PresetBrowserToolBar::paint (juce::Graphics& g)
{
    if (skin == nullptr)
        return;
    const juce::Rectangle<int> nameArea (juce::jmin (nameEditor.getX(), saveButton.getRight()), nameEditor.getY(),
                                         juce::jmax (0, saveButton.getRight() - nameEditor.getX()), nameEditor.getHeight());
    skin->drawToolBar (g, getLocalBounds(), nameArea, searchEditor.getBounds());
}

void PresetBrowserToolBar::skinChanged()
{
    for (auto* editor : { &nameEditor, &searchEditor })
    {
        editor->setColour (juce::TextEditor::textColourId, skin->textColour);
        editor->setColour (juce::TextEditor::highlightColourId, skin->textColour);
    }
    // JUCE's caret looks its colour up through its parents, so setting it once on the tool bar
    // serves both fields.
    setColour (juce::CaretComponent::caretColourId, skin->textColour);
    nameEditor.setTextToShowWhenEmpty ("Name", skin->secondaryTextColour);
    searchEditor.setTextToShowWhenEmpty ("Search", skin->secondaryTextColour);
}

//==============================================================================
void PresetBrowserToolBar::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor == &nameEditor)
    {
        // A name of spaces alone does not count, so Save stays disabled for it.
        saveButton.setEnabled (nameEditor.getText().trim().isNotEmpty());
        return;
    }

    // The lower-case text is remembered before update runs, so showFilterSearchText finds it equal
    // and leaves the field alone. Typing "Bass" filters by "bass" while the field still reads
    // "Bass".
    shownSearchText = PresetListFilter::toLowerCopy (editor.getText().toStdString());
    manager.presetFilter.searchText = shownSearchText;
    manager.presetFilter.update();
}

void PresetBrowserToolBar::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &nameEditor)
        saveNewPreset();
}

void PresetBrowserToolBar::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    // Clearing sends no text change, so what textEditorTextChanged would have done has to be done
    // here for either field.
    clearField (editor);
    if (&editor == &searchEditor)
        resetSearch();
    else
        saveButton.setEnabled (false);
}

void PresetBrowserToolBar::textEditorFocusLost (juce::TextEditor& editor)
{
    // Only an unsaved name is dropped when the focus leaves; a search stays in force while the
    // user works in the grid.
    if (&editor != &nameEditor)
        return;
    clearField (nameEditor);
    saveButton.setEnabled (false);
}

void PresetBrowserToolBar::buttonClicked (juce::Button*)
{
    saveNewPreset();
}

void PresetBrowserToolBar::saveNewPreset()
{
    // The name must be read before its field is emptied.
    manager.saveCurrentAsNewPreset (nameEditor.getText());
    clearField (nameEditor);
    clearField (searchEditor);
    saveButton.setEnabled (false);
    resetSearch();
}

void PresetBrowserToolBar::clearField (juce::TextEditor& editor)
{
    // Through setText, so the editor's text value is emptied too: clear() leaves it holding the old
    // text, which the editor puts back when that value announces itself after a focus loss.
    editor.setText ({}, false);
}

// Leaves the search field itself to the caller: with both stored texts emptied,
// showFilterSearchText sees no difference and will not clear it.
void PresetBrowserToolBar::resetSearch()
{
    shownSearchText.clear();
    manager.presetFilter.searchText.clear();
    manager.presetFilter.update();
}

void PresetBrowserToolBar::showFilterSearchText()
{
    // Only a text written by someone else replaces the field: what the user is typing stays.
    const auto& searchText = manager.presetFilter.searchText;
    if (searchText == shownSearchText)
        return;
    // Remembered first and set without a change message, so the text is not sent back to the
    // filter as if it had been typed.
    shownSearchText = searchText;
    searchEditor.setText (juce::String::fromUTF8 (searchText.c_str()), false);
}
