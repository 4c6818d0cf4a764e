#pragma once

#include "ui/browser/PresetBrowserSkin.h"
#include "ui/shell/VelaSkinElement.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class PresetListFilter;
class VelaPreset;
class VelaPresetManager;

/** The base of every chip in the browser: a skinned component that knows the width it needs in a flow
    of 20-pixel-high rows. */
class TagComponent : public juce::Component,
                     public VelaSkinElement<PresetBrowserSkin>
{
public:
    static constexpr int chipHeight = 20;

    TagComponent() : VelaSkinElement<PresetBrowserSkin> (this) {}

    /** The width the chip needs; its owner asks just before giving it its bounds. */
    virtual int getPreferredWidth() = 0;
};

/** The chip of one tag in the tags panel: a click includes the tag in the grid's filter or clears it, a
    shift- or command-click excludes it, a popup-menu click narrows the filter to the tag alone and opens
    the tag's import / export popup. On a pinned chip a click on the count box unpins the tag (undoable).
    Dragging carries the tag ("tag", read from the chip's name); presets dropped on it get the tag, or lose
    it while alt is held. The tags panel rebuilds every chip after each filter change, so the flags and the
    count are fixed for the chip's life. */
class TagFilterBtn : public TagComponent,
                     public juce::DragAndDropTarget
{
public:
    /** A press becomes a drag once the pointer is more than this many pixels (rounded) away. */
    static constexpr int dragThreshold = 5;

    TagFilterBtn (juce::String tag, int count, VelaPresetManager& manager);

    int getPreferredWidth() override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void modifierKeysChanged (const juce::ModifierKeys& mods) override;
    void resized() override;

    VelaPresetManager& manager;
    PresetListFilter& filter;
    bool dragStarted = false;
    juce::String tag;
    juce::String countText;
    float count;
    bool pinned = false;
    bool included = false;
    bool excluded = false;
    int countTextWidth = 0;
    int hoverState = -1;
    juce::Rectangle<float> countBox;
    juce::Path unpinGlyph;

protected:
    /** Width of text at the chips' font (height 14), rounded up. */
    static int textWidth (const juce::String& text);

    /** countBox at the right end, countTextWidth + 16 wide. */
    void placeCountBox();

    /** Starts a drag of this chip with description once per press, beyond the threshold. The press counts
        as dragged even when there is no drag container above the chip. */
    void dragChip (const juce::MouseEvent& e, const char* description);

    /** The dropped preset of a "preset" drag when it is editable, else null (vanished source, read-only). */
    std::unique_ptr<VelaPreset> editableDroppedPreset (const SourceDetails& details) const;

    /** Whether id is in the manager's selection. */
    bool isSelected (const std::string& id) const;

    /** After a drop or a release: no hover, normal cursor. */
    void clearHover();

    /** The chip's painting without the unpin cross when hoverZone is not 1. */
    void paintChip (juce::Graphics& g, int hoverZone);

private:
    void openTagPopup (const juce::MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE (TagFilterBtn)
};

/** The MIDI controller chip: filters the grid by whether a preset is assigned to a controller value.
    A plain click shows only assigned presets (or switches that off), a popup-menu click only unassigned
    ones (or switches that off); shift and command play no part. It starts no drags and takes no drops. */
class MIDICCFilterBtn : public TagFilterBtn
{
public:
    /** count and state (1 only with, -1 only without, 0 off) are the filter's for this chip. */
    MIDICCFilterBtn (int count, int state, VelaPresetManager& manager);

    void skinChanged() override;
    int getPreferredWidth() override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The state a click leads to from the state the chip shows. */
    static int nextState (bool included, bool excluded, bool popupClick);

    juce::Path icon;
    juce::Colour iconColour;

protected:
    /** The filter's state field this chip drives. */
    virtual std::int32_t& stateField();

    /** Writes the state the click leads to and updates the filter. */
    void applyClick (const juce::MouseEvent& e);

    /** Takes the skin's icon moved by offset, in the skin's text colour. */
    void showIcon (const juce::Path& path, juce::Point<float> offset);

private:
    JUCE_DECLARE_NON_COPYABLE (MIDICCFilterBtn)
};

/** The MIDI note chip: as the controller chip, for presets assigned to a note. */
class MIDINoteFilterBtn : public MIDICCFilterBtn
{
public:
    MIDINoteFilterBtn (int count, int state, VelaPresetManager& manager);

    void skinChanged() override;

protected:
    std::int32_t& stateField() override;

private:
    JUCE_DECLARE_NON_COPYABLE (MIDINoteFilterBtn)
};

/** The favourites chip: filters the grid three ways by favourites, drags "fav" onto preset buttons, and
    makes dropped presets favourites (alt: no longer favourites). Its heart is fitted into the chip's left
    square, inset by iconMargin. */
class FavFilterBtn : public MIDICCFilterBtn
{
public:
    FavFilterBtn (int count, int state, VelaPresetManager& manager);

    void skinChanged() override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    float iconMargin = 4.0f;

protected:
    std::int32_t& stateField() override;

private:
    void fitIcon();

    JUCE_DECLARE_NON_COPYABLE (FavFilterBtn)
};
