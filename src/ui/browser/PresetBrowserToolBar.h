#pragma once

#include "core/TypedBroadcaster.h"
#include "presets/PresetBrowserState.h"
#include "presets/VelaPresetManager.h"
#include "ui/browser/PresetBrowserSkin.h"
#include "ui/shell/VelaSkinElement.h"
#include "ui/shell/VelaTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

/** A tool-bar icon drawn by the skin: one of the look-and-feel's icons, scaled to the button. */
class PresetBrowserToolbarIconButton : public juce::Button,
                                       public VelaSkinElement<PresetBrowserSkin>
{
public:
    PresetBrowserToolbarIconButton (const juce::String& buttonName, int iconIndexToUse);

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    const int iconIndex;
    juce::Path iconPath;
};

/** "Sort by: ..." caption that cycles name, author and date, and an arrow square that flips the order. */
class PresetSorter : public juce::Component,
                     public VelaSkinElement<PresetBrowserSkin>
{
public:
    explicit PresetSorter (PresetBrowserState& browserState);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Copies the filter's sort field and order into the caption. */
    void updateCaption();

    int cachedSortBy = 0;
    bool cachedAscending = true;
    std::string caption;
    int hoverZone = -1; // -1 outside, 0 caption, 1 arrow
    static constexpr float captionFontHeight = 13.0f;

private:
    PresetListFilter& filter();

    PresetBrowserState& state;
    juce::Rectangle<int> arrowZone, textZone;
    TypedListener<void> filterListener;
};

/** Three cell-size icons side by side; a press on one sets the grid's cell size. */
class PresetButtonSize : public juce::Component,
                         public VelaSkinElement<PresetBrowserSkin>
{
public:
    explicit PresetButtonSize (PresetBrowserState& browserState);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    int hoverZone = -1; // -1 outside, else the third of the width under the pointer

private:
    PresetBrowserState& state;
};

/** The strip across the top of the preset browser: a name field that saves the current sound as a
    new preset, a search field, the sort control and the cell-size chooser. */
class PresetBrowserToolBar : public juce::Component,
                             public VelaSkinElement<PresetBrowserSkin>,
                             public juce::TextEditor::Listener,
                             public juce::Button::Listener
{
public:
    PresetBrowserToolBar (PresetBrowserState& browserState, VelaPresetManager& presetManager);
    ~PresetBrowserToolBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void skinChanged() override;

    void textEditorTextChanged (juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void buttonClicked (juce::Button* button) override;

    /** Stores the current sound as a new preset under the typed name, then clears both fields. */
    void saveNewPreset();

    VelaTextEditor nameEditor, searchEditor;
    PresetBrowserToolbarIconButton saveButton { "Save", 0 }, searchButton { "Search", 8 };
    PresetSorter sorter;
    PresetButtonSize sizeChooser;
    VelaPresetManager& manager;

private:
    void setupField (VelaTextEditor& editor);
    void showFilterSearchText();
    void resetSearch();
    static void clearField (juce::TextEditor& editor);

    std::string shownSearchText; // the filter text the search field stands for

    /** Shows a search text changed elsewhere (a save, another control) in the search field. */
    TypedListener<void> filterListener;
};
