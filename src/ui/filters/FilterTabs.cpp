/*
 * Draws and runs the three tabs of the filter chain, where a tab is a fixed position and the slot
 * behind it comes from the order table. Each tab's update reads its slot's power and type and the
 * selection, and rebuilds cached paths and text when one changed; painting uses that cache. Clicks
 * select a tab, toggle the menu or step the type by writing parameters, and the look follows at
 * the next update. Dropping one tab on another swaps their places in the chain, or with Alt copies
 * one slot's settings to the other. The strip has no tabs until build has run.
 */
#include "ui/filters/FilterTabs.h"

#include "catalogue/FilterCatalogue.h"
#include "params/Params.h"
#include "params/SlotOperations.h"
#include "params/VelaParamSelectors.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/filters/FilterMenu.h"
#include "ui/filters/SlotColourIds.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

namespace
{
using filterui::slotColour;

constexpr const char* tabDragName = "filterTab";
// Has to match FilterButton::dragDescription, or the tabs would ignore drags from the menu.
constexpr const char* menuDragName = "filterMenuBtn";

// Cuts the fraction towards zero, so 2.9 gives 2. NaN fails v == v and gives -1, as does a
// magnitude of 1e9 or more, which keeps the cast within int's range; a null parameter reads as 0.
int truncatedIndex (const VelaParam* p) noexcept
{
    const double v = p != nullptr ? p->get() : 0.0;
    return v == v && std::abs (v) < 1.0e9 ? (int) v : -1;
}

// Colour slots (main palette): lit base, lit accent, dim base, dim accent, lit text.
constexpr int litBase = 0x09901001, litAccent = 0x09901003, dimBase = 0x0990a001, dimAccent = 0x0990a003,
              litText = 0x09916001;
} // namespace

// Returns two contours in one path, the second moved inwards by 2 units. The straight edges at 0
// and 48 get partners at 2 and 46, so once layoutContent has scaled the height to 25 the band is
// about 1 pixel thick (2 x 25 / 48).
juce::Path filterTabOutlineRing()
{
    // Outer contour: slanted right end, straight top, round left end, straight bottom.
    const auto contour = [] (float inset)
    {
        juce::Path p;
        const float i = inset;
        p.startNewSubPath (390.8f - i, 34.3f);
        p.lineTo (377.8f - i * 0.8f, 10.3f + i * 0.4f);
        p.quadraticTo (372.0f - i, 0.0f + i, 359.6f - i, 0.0f + i);
        p.lineTo (24.6f, 0.0f + i);
        p.cubicTo (11.0f + i * 0.5f, 0.0f + i, 0.0f + i, 10.7f, 0.0f + i, 23.9f);
        p.cubicTo (0.0f + i, 37.3f, 11.0f + i * 0.5f, 48.0f - i, 23.7f, 48.0f - i);
        p.lineTo (384.0f - i * 0.5f, 48.0f - i);
        p.quadraticTo (394.0f - i * 1.5f, 46.0f - i, 390.8f - i, 34.3f);
        p.closeSubPath();
        return p;
    };
    juce::Path ring = contour (0.0f);
    auto inner = contour (2.0f);
    // Even-odd filling leaves the inner contour's area empty.
    ring.setUsingNonZeroWinding (false);
    ring.addPath (inner);
    return ring;
}

//==============================================================================
FilterPowerButton::FilterPowerButton (const SlotParams& powers, const FilterOrderTable* table, int tab)
    : powerParams (powers), orderTable (table), slot (tab), tabIndex (tab)
{
    getProperties().set (FilterMenu::menuProperty, true);
    // The slot starts out equal to the tab number; the forced update replaces it with the one from
    // the order table.
    update (true);
}

void FilterPowerButton::resized()
{
    colourSlots.refreshAll();
    discPath.clear();
    // Centres a 15 pixel disc: at a width of 29 its left edge is 12 / 2 + 1 = 7, which leaves 7 on
    // the right as well.
    discPath.addEllipse ((float) (getWidth() - 17) / 2.0f + 1.0f, (float) (getHeight() - 17) / 2.0f + 1.0f, 15.0f, 15.0f);
    ringPath.clear();
    juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (ringPath, discPath, {}, 2.0f);
}

void FilterPowerButton::paint (juce::Graphics& g)
{
    const bool over = isMouseOver();
    // Power picks the lit or dim pair, and the pointer picks the accent within it. The full colour
    // is set last because the slot number is drawn with it too.
    const auto colour = slotColour (colourSlots, powerOn ? (over ? litAccent : litBase) : (over ? dimAccent : dimBase));
    g.setColour (colour.withAlpha ((juce::uint8) 0x4c));
    g.fillPath (discPath);
    g.setColour (colour);
    g.fillPath (ringPath);
    textfit::drawLine (g, juce::String (slot + 1), getLocalBounds(), juce::Justification::centred, true);
}

void FilterPowerButton::mouseUp (const juce::MouseEvent& e)
{
    if (clicks::isLearnClick (e))
        return;
    // Writes the opposite of the state last polled and leaves powerOn alone, so that the next
    // update sees a difference and reports the change.
    if (auto* p = powerParams[(size_t) slot])
        p->setRealValueWithGesture (powerOn ? 0.0f : 1.0f);
}

bool FilterPowerButton::update (bool force)
{
    const int s = orderTable != nullptr ? orderTable->slotAtPosition (tabIndex) : tabIndex;
    // A missing parameter counts as off, and so does a value of exactly 0.5.
    const bool on = powerParams[(size_t) s] != nullptr && powerParams[(size_t) s]->get() > 0.5;
    if (! force && s == slot && on == powerOn)
        return false;
    slot = s;
    powerOn = on;
    return true;
}

//==============================================================================
FilterTab::FilterTab (VelaParam* selectedTab, int tab, const FilterCatalogue& cat, const SlotParams& powers,
                      const SlotParams& types, const FilterOrderTable* table, FilterMenu* menu, const juce::Image& litTab,
                      Params& p)
    : catalogue (&cat), selectedTabParam (selectedTab), powerParams (powers), filterTypeParams (types),
      orderTable (table), filterMenu (menu), params (p), typeId (truncatedIndex (types[(size_t) juce::jlimit (0, 2, tab)])),
      tabIndex (juce::jlimit (0, 2, tab)), slot (tabIndex), pillImage (Artwork::filterTabPill(), true),
      tabImage (litTab, true), powerButton (powers, table, tabIndex)
{
    previousArrow.pointsRight = false;
    nextArrow.pointsRight = true;
    // The images lie over the tab, so clicks have to pass through them to reach its own mouse
    // handlers.
    pillImage.setInterceptsMouseClicks (false, false);
    tabImage.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (pillImage);
    addAndMakeVisible (tabImage);
    addAndMakeVisible (powerButton);
    addAndMakeVisible (modIndicator);

    getProperties().set ("filterTabIndex", tabIndex);
    // Keeps a press on the tab from closing the menu; otherwise the release in mouseUp would find
    // it closed and open it again.
    getProperties().set (FilterMenu::menuProperty, true);
    if (auto* t = filterTypeParams[(size_t) slot])
        getProperties().set ("pIndex", t->getParameterIndex());

    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
    outlineRing = filterTabOutlineRing();
    // Replaces the starting values, taken from the slot equal to the tab number, with those of the
    // slot really at this position. A forced call skips the layout, which FilterTabs::resized does
    // once bounds and originX are known.
    update (true);
}

FilterTab::~FilterTab() = default;

// Swaps positions a and b in row o and searches the table for the result: {0,1,2} with a = 0 and b
// = 2 becomes {2,1,0}, and the number of that row is returned. Arguments out of range give -1, so
// callers test the result before writing it as an order.
int FilterTab::exchangedOrder (const FilterOrderTable& table, int o, int a, int b) noexcept
{
    if (o < 0 || o >= FilterOrderTable::numOrders || a < 0 || a > 2 || b < 0 || b > 2)
        return -1;
    int row[3] = { table.slotAt[o][0], table.slotAt[o][1], table.slotAt[o][2] };
    std::swap (row[a], row[b]);
    for (int r = 0; r < FilterOrderTable::numOrders; ++r)
        if (table.slotAt[r][0] == row[0] && table.slotAt[r][1] == row[1] && table.slotAt[r][2] == row[2])
            return r;
    return -1;
}

bool FilterTab::update (bool force)
{
    const int s = orderTable != nullptr ? orderTable->slotAtPosition (tabIndex) : tabIndex;
    const bool on = powerParams[(size_t) s] != nullptr && powerParams[(size_t) s]->get() > 0.5;
    const int type = truncatedIndex (filterTypeParams[(size_t) s]);
    const bool sel = filterui::roundedIndex (selectedTabParam, -1) == tabIndex;

    // The slot counts even when type, power and selection agree, because pIndex has to name the
    // parameter of the slot now under the tab.
    if (! force && on == powerOn && type == typeId && sel == isSelected && s == slot)
        return false;

    slot = s;
    if (auto* t = filterTypeParams[(size_t) s])
        getProperties().set ("pIndex", t->getParameterIndex());
    powerOn = on;
    typeId = type;
    isSelected = sel;
    if (! force)
        layoutContent();
    return true;
}

void FilterTab::resized()
{
    colourSlots.refreshAll();
    layoutContent();
}

// Draws the arrow in a 15 x 15 box, strokes it and centres it in the arrow's area, which must be
// set beforehand. In a 20 x 20 area the margin is 2.5, so the right arrow's tip at 10.125 ends up
// 13.125 from the area's left edge, after the half-pixel nudge in its own direction.
void FilterTab::buildArrowPath (TabArrow& arrow)
{
    constexpr float a = 10.125f, b = 4.875f;
    juce::Path line;
    if (arrow.pointsRight)
    {
        line.startNewSubPath (b, 3.375f);
        line.lineTo (a, 7.5f);
        line.lineTo (b, 11.625f);
    }
    else
    {
        line.startNewSubPath (a, 3.375f);
        line.lineTo (b, 7.5f);
        line.lineTo (a, 11.625f);
    }
    line.applyTransform (juce::AffineTransform::translation ((arrow.area.getWidth() - 15.0f) / 2.0f,
                                                             (arrow.area.getHeight() - 15.0f) / 2.0f));
    arrow.path.clear();
    juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (arrow.path, line);
    arrow.path.applyTransform (juce::AffineTransform::translation (arrow.area.getX() + (arrow.pointsRight ? 0.5f : -0.5f),
                                                                   arrow.area.getY()));
}

// Derives the cached bounds, paths, text and colours from selection, power, type and hover zone.
// Code that changes one of these has to call it, since painting does not work them out again.
void FilterTab::layoutContent()
{
    const float x = (float) originX;
    pillArea = { originX, 6, 199, 25 };
    // An empty rectangle hides an image. The lit image needs power on and the tab not selected, so
    // it never shows together with the pill.
    pillImage.setBounds (isSelected ? pillArea : juce::Rectangle<int>());
    tabImage.setBounds (powerOn && ! isSelected ? juce::Rectangle<int> (0, 0, 220, getHeight()) : juce::Rectangle<int>());

    powerArea = { x - 2.0f, 4.0f, 29.0f, 29.0f };
    powerButton.setBounds (juce::roundToInt (x - 2.0f), 4, 29, 29);

    const auto& record = catalogue->typeForId (typeId);
    textArea = { x + 25.0f, 6.0f, 109.45f, 25.0f };
    textfit::layOutLine (nameGlyphs, juce::Font (12.0f), record.name, textArea, juce::Justification::centred, true);

    modIndicator.setBounds (juce::roundToInt (x + 25.0f), 26, 109, 3);

    // Left edge of both the icon and the previous arrow: with originX = 16 the text ends at 150.45
    // and this is 157.45.
    const float iconX = textArea.getRight() - 2.0f + 9.0f;
    iconPath.clear();
    if (hoverZone == 0)
    {
        iconPath = loadFilterIcon (record);
        iconPath.applyTransform (juce::AffineTransform::translation (iconX, 7.0f));
    }

    previousArrow.area = { iconX, 9.5f, 20.0f, 20.0f };
    // Overlaps the previous arrow's area by one pixel; mouseMove tests that one first, so a point
    // in the shared strip counts as previous.
    nextArrow.area = { iconX + 20.0f - 1.0f, 9.5f, 20.0f, 20.0f };
    buildArrowPath (previousArrow);
    buildArrowPath (nextArrow);

    juce::Colour base, accent;
    if (powerOn)
    {
        textColour = slotColour (colourSlots, hovered ? litBase : litText);
        iconColour = slotColour (colourSlots, litBase);
        base = slotColour (colourSlots, litBase);
        accent = slotColour (colourSlots, litAccent);
    }
    else
    {
        textColour = iconColour = slotColour (colourSlots, hovered ? dimAccent : dimBase);
        base = slotColour (colourSlots, dimBase);
        accent = slotColour (colourSlots, dimAccent);
    }
    previousArrow.colour = hoverZone == 3 ? accent : base;
    nextArrow.colour = hoverZone == 2 ? accent : base;

    // Starts from the untouched ring each time, because scaling the last result again would
    // compound.
    outlinePath = outlineRing;
    const auto ring = outlineRing.getBounds();
    // The ring goes to the origin before it is scaled, so that scaling cannot shift it, and is
    // then placed over the pill. The test avoids dividing by a zero size.
    if (ring.getWidth() > 0.0f && ring.getHeight() > 0.0f)
        outlinePath.applyTransform (juce::AffineTransform::translation (-ring.getX(), -ring.getY())
                                        .scaled (197.0f / ring.getWidth(), 25.0f / ring.getHeight())
                                        .translated (x, 6.0f));
}

void FilterTab::paint (juce::Graphics& g)
{
    if (dragSource || dragHover)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::translation ((float) originX, 6.0f));
        drawImageLayer (g, pillImage.image, 0.5f);
    }
}

// Name, icon and arrows are painted here because the pill and lit images are children and would
// cover anything drawn in paint.
void FilterTab::paintOverChildren (juce::Graphics& g)
{
    if (dragSource || dragHover)
    {
        g.setColour (slotColour (colourSlots, litBase));
        g.fillPath (outlinePath);
    }
    if (isMouseOver (true))
    {
        g.setColour (previousArrow.colour);
        g.fillPath (previousArrow.path);
        g.setColour (nextArrow.colour);
        g.fillPath (nextArrow.path);
    }
    g.setColour (iconColour);
    g.fillPath (iconPath);
    g.setColour (textColour);
    nameGlyphs.draw (g);
}

// Zones are 0 for none, 1 for the tab's body, 2 for the next arrow and 3 for the previous one. An
// unchanged zone returns before the layout is redone, and hover is then ignored, so callers pair
// false with 0 and true with the rest.
void FilterTab::setZone (int zone, bool hover)
{
    if (zone == hoverZone)
        return;
    hoverZone = zone;
    hovered = hover;
    layoutContent();
    repaint();
}

void FilterTab::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    setZone (previousArrow.area.contains (p) ? 3 : (nextArrow.area.contains (p) ? 2 : 1), true);
}

void FilterTab::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    setZone (0, false);
}

// Steps from the type last polled; typeId itself moves on only when update reads the value written
// here.
void FilterTab::stepType (bool forward)
{
    auto* typeParam = filterTypeParams[(size_t) slot];
    if (typeParam == nullptr || catalogue->definedTypes.empty())
        return;
    // The catalogue wraps at both ends and sends an unknown id to the first or last defined type.
    const int next = forward ? catalogue->nextTypeId (typeId) : catalogue->previousTypeId (typeId);
    typeParam->setRealValueWithGesture ((float) next);
}

void FilterTab::mouseUp (const juce::MouseEvent& e)
{
    // A release that ends a drag or belongs to a learn click must not also select a tab or step
    // the type.
    if (dragHandler.dragDetected || clicks::isLearnClick (e))
        return;

    if (hoverZone == 3 || hoverZone == 2)
    {
        stepType (hoverZone == 2);
    }
    else if (hoverZone == 1)
    {
        if (isSelected)
        {
            if (filterMenu != nullptr)
                filterMenu->setOpen (! filterMenu->getIsOpen());
        }
        else
        {
            // The menu edits the slot under the selected tab, so it is closed before the selection
            // moves here.
            if (filterMenu != nullptr)
                filterMenu->setOpen (false);
            if (selectedTabParam != nullptr)
                selectedTabParam->setRealValueWithGesture ((float) tabIndex);
        }
    }

    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void FilterTab::mouseDrag (const juce::MouseEvent&)
{
    if (! dragHandler.dragStartPending)
        return;
    dragHandler.dragStartPending = false;

    // startDragging gets no image and so takes a snapshot of this component. The flag is on just
    // around that call, which puts the half-strength pill and the outline into the dragged picture
    // but not on the tab left behind.
    dragSource = true;
    layoutContent();
    repaint();

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        container->startDragging (tabDragName, this, juce::ScaledImage(), false, nullptr, nullptr);

    dragSource = false;
    layoutContent();
    repaint();
}

void FilterTab::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    // The copy cursor announces what dropTab does with Alt held.
    setMouseCursor (mods.isAltDown() ? juce::MouseCursor::CopyingCursor : juce::MouseCursor::NormalCursor);
}

bool FilterTab::isInterestedInDragSource (const SourceDetails& d)
{
    if (d.description.toString() == tabDragName)
    {
        // The source is null if it was deleted during the drag. The -1 that results passes the
        // test below, and dropTab then refuses it.
        const int src = d.sourceComponent != nullptr ? (int) d.sourceComponent->getProperties().getWithDefault ("filterTabIndex", -1) : -1;
        return src != tabIndex;
    }
    return d.description.toString() == menuDragName;
}

void FilterTab::itemDragEnter (const SourceDetails&)
{
    // Zone 1 gives the tab its hovered look during the drag without lighting either arrow.
    setZone (1, true);
    dragHover = true;
    repaint();
}

void FilterTab::itemDragExit (const SourceDetails&)
{
    setZone (0, false);
    dragHover = false;
    repaint();
}

void FilterTab::dropTab (int src)
{
    if (src < 0 || src > 2 || src == tabIndex || orderTable == nullptr)
        return;

    const int o = filterui::roundedIndex (params.filterOrder, -1);

    // Alt is read at the moment of the drop, so its state when the drag began does not matter.
    if (! juce::ModifierKeys::getCurrentModifiers().isAltDown())
    {
        // A swap writes the order alone; the slots keep their settings. Dropping tab 0 on tab 1
        // turns {0,1,2} into {1,0,2}, and a selection on tab 0 moves to tab 1.
        const int newOrder = exchangedOrder (*orderTable, o, src, tabIndex);
        if (newOrder >= 0 && params.filterOrder != nullptr)
            params.filterOrder->setRealValueWithGesture ((float) newOrder);

        // The selection follows the filter that moved.
        const int sel = truncatedIndex (selectedTabParam);
        if (selectedTabParam != nullptr)
        {
            if (sel == tabIndex)
                selectedTabParam->setRealValueWithGesture ((float) src);
            else if (sel == src)
                selectedTabParam->setRealValueWithGesture ((float) tabIndex);
        }
        return;
    }

    // slotAt is indexed directly below, without the clamping of slotFor, so an order outside the
    // table has to stop here.
    if (o < 0 || o >= FilterOrderTable::numOrders)
        return;
    // Turns tab positions into slots: in row {0,2,1}, dropping tab 0 on tab 1 copies slot 0 to
    // slot 2.
    const int from = orderTable->slotAt[o][src], to = orderTable->slotAt[o][tabIndex];

    // The type goes first, so the target's sliders take the new type's ranges before their values.
    const auto copy = [&] (auto& family) { SlotOperations::moveParameterValue (family[from], family[to]); };
    SlotOperations::moveParameterValue (params.selectedFilter[from], params.selectedFilter[to]);
    copy (params.filterCutoff);
    copy (params.filterResonance);
    copy (params.filterSliderA);
    copy (params.filterSliderB);
    copy (params.filterSliderC);
    copy (params.filterSliderD);
    copy (params.filterPower);
    copy (params.filterIn);
    copy (params.filterOut);
    copy (params.filterMidSide);
    copy (params.filterPan);
    copy (params.filterWet);
    copy (params.filterPhase);
    SlotOperations::copyFilterSlotModulation (params, from, to);
}

void FilterTab::itemDropped (const SourceDetails& d)
{
    const auto description = d.description.toString();
    auto* source = d.sourceComponent.get();

    if (description == menuDragName)
    {
        // Falls back to type 0 without a source or an id. The type goes to this tab's slot,
        // whether or not the tab is selected.
        const int id = source != nullptr ? (int) source->getProperties().getWithDefault ("filterID", 0) : 0;
        if (auto* typeParam = filterTypeParams[(size_t) slot])
            typeParam->setRealValueWithGesture ((float) id);
    }
    else if (description == tabDragName)
    {
        dropTab (source != nullptr ? (int) source->getProperties().getWithDefault ("filterTabIndex", -1) : -1);
    }

    // itemDragExit may not follow a drop, so the highlight is cleared here.
    dragEnded();
}

void FilterTab::dragEnded()
{
    dragHover = false;
    if (dragSource)
    {
        dragSource = false;
        layoutContent();
    }
    repaint();
}

//==============================================================================
FilterTabs::FilterTabs (VelaParam* selectedTab) : selectedTabParam (selectedTab)
{
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);
}

void FilterTabs::build (Params& p, const FilterOrderTable* table, FilterMenu* menu)
{
    for (int i = 0; i < 3; ++i)
        background.addImage (Artwork::filterTabStrip (i));

    // Both arrays are in slot order and each tab gets all three entries, because the slot under a
    // tab changes with the chain order.
    const FilterTab::SlotParams powers { p.filterPower[0], p.filterPower[1], p.filterPower[2] };
    const FilterTab::SlotParams types { p.selectedFilter[0], p.selectedFilter[1], p.selectedFilter[2] };
    for (int i = 0; i < 3; ++i)
    {
        tabs[(size_t) i] = std::make_unique<FilterTab> (selectedTabParam, i, p.filterCatalogue, powers, types, table, menu,
                                                       Artwork::filterTabLit (i), p);
        addAndMakeVisible (*tabs[(size_t) i]);
    }
    // The strip may have received its bounds before it had tabs, and resized skips missing ones,
    // so the layout is run again here.
    update (true);
    resized();

    for (int i = 0; i < 3; ++i)
        tabs[(size_t) i]->modIndicator.registerAll (p, table, i);
}

void FilterTabs::dragOperationEnded()
{
    // A drag can end away from the tabs, where no itemDropped runs, so the flags are cleared on
    // each tab. Before build the pointers are null.
    for (auto& t : tabs)
        if (t != nullptr)
            t->dragEnded();
}

// Leaves the 36 pixels before the first tab and the bottom 16 rows to whatever lies behind: x = 35
// misses and x = 36 hits.
bool FilterTabs::hitTest (int x, int y)
{
    return x >= 36 && x < getWidth() && y >= 0 && y < getHeight() - 16;
}

void FilterTabs::resized()
{
    background.setBounds (getLocalBounds());
    const int h = getHeight();
    // The areas join without gaps, as 36 + 214 = 250 and 250 + 210 = 460; the last takes the
    // remaining width. With the origins below, the pills start at 52, 262 and 474.
    const juce::Rectangle<int> areas[3] = { { 36, 0, 214, h }, { 250, 0, 210, h }, { 460, 0, getWidth() - 460, h } };
    const int origins[3] = { 16, 12, 14 };
    for (int i = 0; i < 3; ++i)
        if (auto* t = tabs[(size_t) i].get())
        {
            t->setBounds (areas[i]);
            t->originX = origins[i];
            // setBounds may have laid the tab out with its old originX, or done nothing if the
            // bounds were unchanged, so the layout is repeated with the new offset.
            t->layoutContent();
            t->repaint();
        }
}

// The strip itself follows only the selection, to choose its background; slot, type and power are
// left to each tab's own update.
bool FilterTabs::update (bool force)
{
    const int sel = filterui::roundedIndex (selectedTabParam, -1);
    if (! force && sel == lastSelectedTab)
        return false;
    lastSelectedTab = sel;
    background.setIndex (sel);
    repaint();
    return true;
}
