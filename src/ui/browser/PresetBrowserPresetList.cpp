/*
 * Shows the filtered presets as a scrolling grid of cells. A broadcast from the filter or the
 * current preset discards all cells, creates new ones from the shared list and ends in resized,
 * which places them and scrolls to the current one. Clicks on the empty area between or below
 * cells reach mouseUp through a listener on the content component and open the actions popup
 * without a preset.
 */
#include "ui/browser/PresetBrowserPresetList.h"

#include "ui/browser/PresetBrowserPopup.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/shell/PopupDisplay.h"

PresetBrowserPresetList::CellSize PresetBrowserPresetList::cellSizeFor (int presetSize) noexcept
{
    switch (presetSize)
    {
        case 1: return { 160, 45 };
        case 2: return { 200, 100 };
        default: return { 140, 30 };
    }
}

PresetBrowserPresetList::PresetBrowserPresetList (VelaPresetManager& presetManager, PresetBrowserState& browserState)
    : VelaSkinElement<PresetBrowserSkin> (this),
      manager (presetManager),
      state (browserState),
      currentPresetListener (presetManager.currentPresetBroadcaster, [this] { rebuildPresetButtons(); }),
      filterListener (presetManager.presetFilter.broadcaster, [this] { rebuildPresetButtons(); })
{
    // The viewport must not delete the content, which is a member of this class.
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setWantsKeyboardFocus (false);
    viewport.setMouseClickGrabsKeyboardFocus (false);
    addAndMakeVisible (viewport);
    content.addMouseListener (this, false);
}

PresetBrowserPresetList::~PresetBrowserPresetList()
{
    content.removeMouseListener (this);
}

void PresetBrowserPresetList::rebuildPresetButtons()
{
    for (int i = content.getNumChildComponents(); --i >= 0;)
        content.removeChildComponent (i);
    while (! buttons.empty())
        buttons.pop_back();

    auto& list = *manager.presetList;
    for (const auto& id : manager.presetFilter.visiblePresetIds)
    {
        std::unique_ptr<PresetBtn> button;
        {
            // The lock covers the lookup and the construction of the cell, since record refers
            // directly into the shared list. An id that the list no longer holds, or holds as
            // null, gets a cell made from the default preset.
            const juce::ScopedLock sl (list.presetsLock);
            const auto it = list.presets.find (id);
            const auto& record = it != list.presets.end() && it->second != nullptr ? *it->second : list.defaultPreset;
            button = std::make_unique<PresetBtn> (record, manager, state.presetSize);
        }
        if (skin != nullptr)
            button->setSkin (skin);
        content.addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }
    resized();
}

void PresetBrowserPresetList::resized()
{
    const int w = getWidth(), h = getHeight(), n = (int) buttons.size();
    if (w < 5)
        return;

    // Read before setBounds, which may itself move the view.
    const int oldY = viewport.getViewPositionY();
    viewport.setBounds (0, 0, w, h);
    currentPresetY = 0;

    const auto cell = cellSizeFor (state.presetSize);
    const int columns = juce::jmax (1, (w - 8) / cell.width);
    // Only full rows decide whether the scroll bar takes its share of the width.
    const int usable = (n / columns) * cell.height > h ? w - 14 : w - 8;

    int x = 4, y = 4, columnsLeft = columns, widthLeft = usable;
    for (auto& button : buttons)
    {
        // Dividing what is left by the columns left spreads the rounding over the row. With w 620,
        // small cells and a scroll bar, 606 px go to 4 columns as 151, 151, 152 and 152, leaving
        // no gap at the right edge.
        const int t = widthLeft / columnsLeft;
        if (x + t > usable + 4)
        {
            y += cell.height;
            x = 4;
        }
        button->setBounds (x, y, t, cell.height);
        if (button->isCurrent)
            currentPresetY = y;

        x += t;
        widthLeft -= t;
        if (columnsLeft < 2)
        {
            columnsLeft = columns;
            widthLeft = usable;
        }
        else
        {
            --columnsLeft;
        }
    }
    content.setSize (usable + 4, y + cell.height);

    int viewY = oldY;
    // Scrolls no further than needed: with h 300 and a 30 px cell at y 334, a view at 0 moves to
    // 64, putting the cell at the bottom edge. If no cell is current, currentPresetY is still 0
    // and the view goes to the top.
    if (h < cell.height || currentPresetY < oldY)
        viewY = currentPresetY;
    else if (currentPresetY + cell.height > oldY + h)
        viewY = currentPresetY + cell.height - h;
    viewport.setViewPosition (0, viewY);
}

void PresetBrowserPresetList::paint (juce::Graphics& g)
{
    if (skin != nullptr)
        skin->drawPresetListBackground (g, getLocalBounds());
}

void PresetBrowserPresetList::mouseUp (const juce::MouseEvent& e)
{
    // The component's own clicks arrive here too, so the source is checked.
    if (e.eventComponent != &content || ! clicks::isLearnClick (e))
        return;
    showSelectionPopup (content, e, manager, nullptr);
}

void PresetBrowserPresetList::skinChanged()
{
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, skin->scrollThumbColour);
}

//==============================================================================
void showSelectionPopup (juce::Component& origin, const juce::MouseEvent& e, VelaPresetManager& manager,
                         const VelaPreset* clicked)
{
    // If no launcher is found for origin, the click opens nothing.
    if (auto* launcher = PopupDisplayLauncher::findFor (&origin))
        showPresetBrowserPopup (*launcher, e, manager, clicked);
}

void repaintGridOf (juce::Component& cell)
{
    if (auto* grid = cell.findParentComponentOfClass<PresetBrowserPresetList>())
        grid->repaint();
    else
        cell.repaint();
}
