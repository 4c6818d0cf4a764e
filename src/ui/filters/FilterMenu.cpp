/*
 * Builds and runs the overlay for choosing a filter type: a grid with one button per defined type
 * beside a pane describing one type. The menu owns a single hover index; a button writes its
 * definition position there on entry and -1 on exit, and the pane gets the same pointer. A click
 * writes the type id to the parameter of the grid's slot and closes the menu, while a drag leaves
 * the id to the drop target. The grid's mark does not move on the click but when its update next
 * finds a changed tab, type or slot.
 */
#include "ui/filters/FilterMenu.h"

#include "catalogue/FilterCatalogue.h"
#include "params/Params.h"
#include "params/VelaParamSelectors.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/controls/ControlDrawing.h"
#include "ui/filters/FiltersUI.h"
#include "ui/shell/TextFitting.h"

namespace
{
// The result is in slot order, not chain order, so a tab position has to go through the order
// table before it can index it.
FilterTypeParams typeParamsOf (Params& params)
{
    FilterTypeParams p {};
    for (size_t s = 0; s < p.size(); ++s)
        p[s] = params.selectedFilter[s];
    return p;
}

float cornerSizeOf (const juce::Component& c)
{
    auto* lnf = dynamic_cast<VelaLnF*> (&c.getLookAndFeel());
    return lnf != nullptr ? lnf->getCornerSize() : 5.0f;
}

// Menu layout at the open size 960 x 223: grid and info pane side by side, centred vertically.
constexpr int gridX = 2, gridWidth = 741, gridHeight = 205;
constexpr int paneGap = 12, paneHeight = 197;
constexpr float iconOffsetX = 106.0f, iconOffsetY = 3.0f;
} // namespace

// Missing or empty data gives an empty path, which fills nothing. The size must be positive before
// the cast, as a negative one would become a huge size_t.
juce::Path loadFilterIcon (const unsigned char* data, std::int64_t size)
{
    juce::Path p;
    if (data != nullptr && size > 0)
        p.loadPathFromData (data, (size_t) size);
    return p;
}

juce::Path loadFilterIcon (const FilterTypeRecord& record) { return loadFilterIcon (record.iconData, record.iconSize); }

//==============================================================================
FilterButton::FilterButton (int id, int index, int* hovered_, const juce::String& n, juce::Colour colour,
                            const unsigned char* data, std::int64_t size)
    : typeId (id), definitionIndex (index), hoveredIndex (hovered_), name (n), categoryColour (colour), iconData (data),
      iconSize (size), baseFill (colour.withAlpha ((juce::uint8) 0x0b))
{
    getProperties().set ("filterID", typeId);
    // FilterMenu::mouseDown checks the pressed component alone, not its parents, so each button
    // needs the property itself; without it a press would close the menu at once.
    getProperties().set (FilterMenu::menuProperty, true);
    setRepaintsOnMouseActivity (true);
}

FilterButton::~FilterButton() = default;

void FilterButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    if (hoveredIndex != nullptr)
        *hoveredIndex = definitionIndex;
}

void FilterButton::mouseMove (const juce::MouseEvent& e) { mouseEnter (e); }

void FilterButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    if (hoveredIndex != nullptr)
        *hoveredIndex = -1;
}

void FilterButton::mouseDrag (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e) || ! dragHandler.dragStartPending)
        return;

    // Cleared before the drag starts, so that further drag events of the same press return above
    // and do not start a second one.
    dragHandler.dragStartPending = false;
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging (dragDescription, this, juce::ScaledImage(), false, nullptr, &e.source);
}

void FilterButton::mouseUp (const juce::MouseEvent& e)
{
    // The handler's record of a drag lasts until the next press: a release after a drag chooses nothing.
    if (dragHandler.dragDetected)
        return;
    // A release outside the button cancels the click. The right and bottom edges are exclusive: at
    // a width of 148, x = 147 counts and 148 does not.
    if (e.x < 0 || e.y < 0 || e.x >= getWidth() || e.y >= getHeight())
        return;

    // The slot is the one the grid last polled, clamped because it indexes a three-element array.
    if (auto* grid = findParentComponentOfClass<FilterButtonGrid>())
        if (auto* param = grid->filterTypeParams[(size_t) juce::jlimit (0, 2, grid->slot)])
            param->setRealValueWithGesture ((float) typeId);

    if (auto* menu = findParentComponentOfClass<FilterMenu>())
        menu->close();
}

void FilterButton::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto light = juce::Colours::white.withBrightness (0.95f);
    textColour = light.withAlpha ((juce::uint8) juce::roundToInt (255 * 0.75));
    outlineColour = juce::Colours::white.withBrightness (0.75f);
    hoverFill = light.withAlpha ((juce::uint8) 0x0c);
    selectedFill = light.withAlpha ((juce::uint8) 0x0f);

    // In a 148 pixel cell the name runs from 8 to about 99.8, short of the icon's offset of 106.
    textArea = { 8.0f, 4.0f, 0.62f * w, h - 8.0f };
    shapePath.clear();
    shapePath.addRoundedRectangle (2.5f, 2.5f, juce::jmax (w - 5.0f, 0.0f), juce::jmax (h - 5.0f, 0.0f), cornerSizeOf (*this));
    outlinePath = controlDrawing::strokedOutline (shapePath, 1.0f);

    // Loaded afresh on each resize, since the translation changes the path itself and would add up
    // on an already moved one.
    iconPath = loadFilterIcon (iconData, iconSize);
    iconPath.applyTransform (juce::AffineTransform::translation (iconOffsetX, iconOffsetY));
}

void FilterButton::paint (juce::Graphics& g)
{
    g.setColour (baseFill);
    g.fillPath (shapePath);
    if (selected || hovered)
    {
        g.setColour (selected ? selectedFill : hoverFill);
        g.fillPath (shapePath);
    }
    if (selected)
    {
        g.setColour (outlineColour);
        g.fillPath (outlinePath);
    }

    g.setColour (selected ? selectedTextColour : textColour);
    g.setFont (12.0f);
    textfit::drawLine (g, name, textArea, juce::Justification::centredLeft, true);

    g.setColour (categoryColour);
    g.fillPath (iconPath);
}

//==============================================================================
FilterButtonGrid::FilterButtonGrid (const FilterCatalogue& cat, VelaParam* selectedTab, const FilterTypeParams& typeParams,
                                    const FilterOrderTable& orderTable, int* hovered)
    : ParamComponent (60), catalogue (&cat), selectedTabParam (selectedTab), filterTypeParams (typeParams),
      order (orderTable), hoveredIndex (hovered)
{
    const auto now = SelectedSlotReading::read (selectedTabParam, order, filterTypeParams);
    lastTab = now.tab;
    slot = now.slot;

    for (size_t i = 0; i < catalogue->definedTypes.size(); ++i)
    {
        const auto& r = catalogue->definedTypes[i];
        auto button = std::make_unique<FilterButton> (r.id, (int) i, hoveredIndex, r.name, r.colour, r.iconData, r.iconSize);
        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }

    // currentType still holds its initial 0 here; the first update that reads another type moves
    // the mark.
    setSelectedFilter (currentType);
    getProperties().set (FilterMenu::menuProperty, true);
}

FilterButtonGrid::~FilterButtonGrid() = default;

FilterButton* FilterButtonGrid::buttonFor (int typeId) const noexcept
{
    for (auto& b : buttons)
        if (b->typeId == typeId)
            return b.get();
    return nullptr;
}

void FilterButtonGrid::setSelectedFilter (int typeId)
{
    auto* old = buttonFor (currentType);
    auto* next = buttonFor (typeId);

    // With no button at one end of the move, the marks are swept from the whole grid, and only
    // buttons that had one are repainted.
    if (old == nullptr || next == nullptr)
        for (auto& b : buttons)
            if (std::exchange (b->selected, false))
                b->repaint();

    // The old mark goes before the new one is set: when typeId equals currentType both pointers
    // are the same button, and the reverse order would leave it unmarked.
    if (old != nullptr)
    {
        old->selected = false;
        old->repaint();
    }
    if (next != nullptr)
    {
        next->selected = true;
        next->repaint();
    }
    currentType = typeId;
}

bool FilterButtonGrid::update (bool force)
{
    const auto now = SelectedSlotReading::read (selectedTabParam, order, filterTypeParams);
    // The slot is compared too, because a new chain order can put another slot of the same type
    // under the same tab.
    if (! force && now.tab == lastTab && now.type == currentType && now.slot == slot)
        return false;

    lastTab = now.tab;
    setSelectedFilter (now.type);
    slot = now.slot;
    return true;
}

void FilterButtonGrid::resized()
{
    // Integer division: 741 x 205 gives cells of 148 x 29, with 1 pixel left over at the right and
    // 2 at the bottom. Button 9 lands in row 2 of column 1, at x = 148, y = 58.
    const int cellWidth = getWidth() / columns, cellHeight = getHeight() / rows;
    int column = 0;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const int row = (int) i % rows;
        buttons[i]->setBounds (column * cellWidth, row * cellHeight, cellWidth, cellHeight);
        if (row == rows - 1)
            ++column;
    }
}

//==============================================================================
FilterMenu::FilterMenu (Params& params, const FilterCatalogue& catalogue, const FilterOrderTable& orderTable)
    : background (Artwork::filterMenuBackground(), true),
      grid (catalogue, params.selectedTab, typeParamsOf (params), orderTable, &hoveredIndex),
      infoPane (params.selectedTab, typeParamsOf (params), &orderTable, &hoveredIndex, catalogue)
{
    addAndMakeVisible (background);
    addAndMakeVisible (grid);
    addAndMakeVisible (infoPane);
    setWantsKeyboardFocus (true);
    getProperties().set (menuProperty, true);
}

FilterMenu::~FilterMenu() = default;

void FilterMenu::setOpen (bool open)
{
    // Set before setBounds, which calls resized when the size changes; resized reads it to give
    // the background the full area or none.
    isOpen = open;
    if (open)
    {
        setBounds (openBounds);
        grabKeyboardFocus();
        if (filtersUI != nullptr)
            filtersUI->setVisible (false);
    }
    else
    {
        if (filtersUI != nullptr)
            filtersUI->setVisible (true);
        setBounds (0, 0, 0, 0);
    }
}

void FilterMenu::mouseDown (const juce::MouseEvent& e)
{
    // Also heard for every press inside the window: judge the component the press went to.
    auto* target = e.originalComponent;
    // Filter tabs carry the property as well, so a press on one leaves the menu alone and the
    // tab's release can still see whether it was open.
    if (target != nullptr && target->getProperties().contains (menuProperty))
        return;
    close();
}

void FilterMenu::resized()
{
    const int w = getWidth(), h = getHeight();
    background.setBounds (isOpen ? juce::Rectangle<int> (0, 0, w, h) : juce::Rectangle<int>());
    // 102.5 is half of gridHeight: a height of 223 gives 111.5 - 102.5 = 9. The pane is 8 pixels
    // shorter and shares the grid's top edge.
    const int y = juce::roundToInt (h * 0.5 - 102.5);
    grid.setBounds (gridX, y, gridWidth, gridHeight);
    infoPane.setBounds (gridX + gridWidth + paneGap, y, juce::roundToInt ((double) w - gridWidth - paneGap), paneHeight);
}
