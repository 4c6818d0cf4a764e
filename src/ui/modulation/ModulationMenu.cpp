/*
 * Implements the header of a modulation slot and the chooser that picks the slot's modulator kind.
 * The left zone of the header switches the power, the rest opens or closes the chooser, and the
 * wheel steps through the kinds. Both components write the same two parameters and draw from
 * copies that update() records. They meet in the enclosing slot: the header opens the chooser
 * there, and a pick or a loss of focus in the chooser calls the header's closeChooser(), which
 * resets the shared flags together.
 */
#include "ui/modulation/ModulationMenu.h"

#include "ui/controls/ClickModifiers.h"
#include "ui/modulation/ExpandingModUI.h"
#include "ui/shell/TextFitting.h"

#include <cmath>

// Rounds to the nearest whole number with halves going up: 2.5 gives 3 and -2.5 gives -2. NaN
// gives 0 and infinities give plus or minus 1000000. Limiting the value before the cast keeps it
// within the range of int.
int kindFromValue (double value) noexcept
{
    if (! std::isfinite (value))
        return value > 0.0 ? 1000000 : (value < 0.0 ? -1000000 : 0);
    return (int) std::floor (juce::jlimit (-1.0e6, 1.0e6, value) + 0.5);
}

namespace
{
juce::Font headerFont() { return juce::Font (13.0f); }

const Modulator::Config* configAt (const ConfigList* configs, int kind)
{
    // Covers the kind -1 that update() records without a parameter, as well as a kind past the end
    // of the list. Callers have to handle the null result.
    if (configs == nullptr || kind < 0 || kind >= (int) configs->size())
        return nullptr;
    return (*configs)[(size_t) kind].get();
}
} // namespace

//==============================================================================
ModulationMenu::ModulationMenu (VelaParam* selected, VelaParam* power, const ConfigList* c, ModulationSlotColours& col, int slot)
    : ParamComponent (60), selectedModulatorParam (selected), powerParam (power), configs (c), colours (col), slotIndex (slot)
{
    // A click here must not take the focus from an open chooser: its focus loss would close it
    // before this click toggles it.
    setMouseClickGrabsKeyboardFocus (false);
}

bool ModulationMenu::update (bool force)
{
    // Returns whether the recorded state changed, or true when forced. A missing kind parameter
    // reads as -1 and a missing power parameter as off.
    const int kind = selectedModulatorParam != nullptr ? kindFromValue (selectedModulatorParam->get()) : -1;
    const bool on = powerParam != nullptr && powerParam->get() > 0.5;
    if (! force && kind == shownKind && on == shownOn)
        return false;
    shownKind = kind;
    shownOn = on;
    return true;
}

void ModulationMenu::resized()
{
    const float h = (float) getHeight();
    if (h < 1.0f)
        return;
    colourSlots.refreshAll();
    // The power zone is nearly square: in a header 24 high it reaches to x 22, and the text starts
    // 4 pixels further on, at 26.
    zoneBoundary = getHeight() - 2;

    powerDotPath.clear();
    powerDotPath.addEllipse (5.0f, (h - 14.0f) / 2.0f, 14.0f, 14.0f);
    powerRingPath.clear();
    juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (powerRingPath, powerDotPath);
    slotNumberText = juce::String (slotIndex + 1);

    const float m = h / 2.0f;
    juce::Path symbol;
    // Angles run clockwise from the top, so the arc goes from 40 to 320 degrees. That leaves an 80
    // degree gap at the top for the stem added next.
    symbol.addCentredArc (12.0f, m, 6.0f, 6.0f, 0.0f, 2.0f * juce::MathConstants<float>::pi / 9.0f,
                          16.0f * juce::MathConstants<float>::pi / 9.0f, true);
    symbol.startNewSubPath (12.0f, m - 6.5f);
    symbol.lineTo (12.0f, m - 2.0f);
    powerIconPath.clear();
    juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (powerIconPath, symbol);

    // Built at the origin because its place depends on the text width; paint() moves it to the end
    // of the text.
    juce::Path triangle;
    triangle.addTriangle (0.0f, 0.0f, 4.0f, 5.0f, 8.0f, 0.0f);
    chevronPath = triangle.createPathWithRoundedCorners (2.0f);

    // The slot colours are copied here, so a change in the colour record shows only after
    // resized() runs again.
    const auto& set = colours.setFor (slotIndex);
    onColours[0] = set.primary[0];
    onColours[1] = set.primary[1];
    offColours[0] = colourSlots.get (10, 2);
    offColours[1] = colourSlots.get (10, 1);
    repaint();
}

juce::String ModulationMenu::shownText() const
{
    if (! shownOn)
        return "OFF";
    const auto* config = configAt (configs, shownKind);
    if (config == nullptr)
        return {};
    return expanded ? config->displayName : config->shortId;
}

void ModulationMenu::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto font = headerFont();
    g.setFont (font);
    const auto text = shownText();
    // Leaves 4 pixels between text and chevron: with the boundary at 22, a text 40 wide spans 26
    // to 66 and the chevron starts at 70. The drag background ends at 82, 4 pixels past the 8-wide
    // chevron.
    const float textRight = font.getStringWidthFloat (text) + (float) zoneBoundary + 8.0f;

    if (paintingDragImage)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xbf));
        g.fillRoundedRectangle (0.0f, 0.0f, juce::jmax (0.0f, textRight + 12.0f), h, h / 2.0f);
        g.setColour (onColours[0]);
        g.drawRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, textRight + 10.0f), juce::jmax (0.0f, h - 2.0f), h / 2.0f, 1.0f);
    }

    const juce::Rectangle<int> textArea (zoneBoundary + 4, 1, (int) w, juce::jmax (0, (int) h - 1));
    if (shownOn)
    {
        g.setColour (onColours[0].withAlpha ((juce::uint8) 0x1f));
        g.fillPath (powerDotPath);
        g.setColour (hoverZone == 0 ? onColours[1] : onColours[0]);
        g.fillPath (powerRingPath);
        textfit::drawLine (g, slotNumberText, powerDotPath.getBounds(), juce::Justification::centred, true);
        // This colour stays set for the text and the chevron drawn after the branches, as does the
        // one set last in the other branch.
        g.setColour (hoverZone == 1 ? onColours[1] : onColours[0]);
    }
    else
    {
        g.setColour (hoverZone == 0 ? offColours[1] : offColours[0]);
        g.fillPath (powerIconPath);
        g.setColour (hoverZone == 1 ? offColours[1] : offColours[0]);
    }
    textfit::drawLine (g, text, textArea, juce::Justification::left, true);
    g.fillPath (chevronPath, juce::AffineTransform::translation (textRight, 9.0f));
}

void ModulationMenu::setZone (const juce::MouseEvent& e)
{
    // mouseUp() acts on this zone. JUCE sends drags rather than moves while a button is held, so a
    // release counts for the zone last hovered before the press, wherever the pointer ends up.
    hoverZone = e.getPosition().x > zoneBoundary ? 1 : 0;
    repaint();
}

void ModulationMenu::mouseMove (const juce::MouseEvent& e) { setZone (e); }
void ModulationMenu::mouseEnter (const juce::MouseEvent& e) { setZone (e); }

void ModulationMenu::mouseExit (const juce::MouseEvent&)
{
    hoverZone = -1;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void ModulationMenu::mouseDown (const juce::MouseEvent&) { repaint(); }

void ModulationMenu::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    setMouseCursor (mods.isAltDown() ? juce::MouseCursor::CopyingCursor : juce::MouseCursor::NormalCursor);
}

Modulation::SlotBase* ModulationMenu::findSlot() const
{
    return findParentComponentOfClass<Modulation::SlotBase>();
}

void ModulationMenu::mouseUp (const juce::MouseEvent& e)
{
    const bool ignored = dragDetector.dragDetected || clicks::isLearnClick (e);
    if (! ignored)
    {
        auto* slot = findSlot();
        if (hoverZone == 0)
        {
            // Toggles from the state that update() last recorded, which is the one on screen, not
            // from a fresh read of the parameter.
            setWithGesture (powerParam, shownOn ? 0.0 : 1.0);
            closeChooser();
        }
        else if (! chooserOpen)
        {
            chooserOpen = true;
            if (slot != nullptr)
            {
                if (auto* strip = slot->findParentComponentOfClass<ModulationUiBase>())
                    strip->selectSlot (slot->slotIndex);
                auto& holder = slot->panelHolder;
                // The holder is laid out again only if its state differs. With
                // hidePanelWhileChoosing false and the panel visible, nothing happens here.
                if (holder.panelHidden != holder.hidePanelWhileChoosing)
                {
                    holder.panelHidden = holder.hidePanelWhileChoosing;
                    holder.resized();
                }
                auto& chooser = slot->kindChooser;
                if (! chooser.chooserShown)
                {
                    chooser.chooserShown = true;
                    // The chooser needs the focus for its focusLost() to close it later. Taking it
                    // also closes another slot's chooser that held the focus, through that
                    // chooser's own focusLost().
                    chooser.grabKeyboardFocus();
                    chooser.setBounds (chooser.openArea);
                }
            }
        }
        else
        {
            closeChooser();
        }
    }
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void ModulationMenu::closeChooser()
{
    if (! chooserOpen)
        return;
    // Cleared before anything else, so a further call, such as one from focusLost() after a pick,
    // returns at once.
    chooserOpen = false;
    auto* slot = findSlot();
    if (slot == nullptr)
        return;
    if (slot->panelHolder.panelHidden)
    {
        slot->panelHolder.panelHidden = false;
        slot->panelHolder.resized();
    }
    if (slot->kindChooser.chooserShown)
    {
        slot->kindChooser.chooserShown = false;
        slot->kindChooser.setBounds (0, 0, 0, 0);
    }
}

void ModulationMenu::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! shownOn)
        return;
    // Comes before the checks below, so scrolling over the power zone of a powered slot also
    // closes the chooser.
    closeChooser();
    const auto time = e.eventTime.toMilliseconds();
    // An event with the same time as the last one accepted is dropped, so a wheel event delivered
    // twice moves the kind once.
    if (hoverZone == 0 || time == lastWheelTime || clicks::isLearnClick (e) || selectedModulatorParam == nullptr)
        return;
    lastWheelTime = time;

    // A sideways scroll (no vertical movement) changes nothing.
    const float step = wheelSteps.wheelDelta (wheel, e.mods.isShiftDown());
    if (step == 0.0f)
        return;
    auto* p = selectedModulatorParam;
    double next = juce::jlimit<double> (p->minimum, p->maximum, (double) (float) p->get() + (double) step * p->range);
    // Land exactly on a kind, not a rounding error beside it.
    if (p->getNumSteps() > 1)
    {
        // With a range of 0 to 12 and 13 steps, stepSize is 1: a wheel step of 0.1 from kind 3
        // gives 4.2, which lands on 4. The check for more than one step avoids dividing by zero.
        const double stepSize = p->range / (p->getNumSteps() - 1);
        next = p->minimum + std::round ((next - p->minimum) / stepSize) * stepSize;
    }
    // A movement that rounds back to the current value writes nothing and starts no gesture.
    if (next != p->get())
        setWithGesture (p, next);
}

void ModulationMenu::mouseDrag (const juce::MouseEvent&)
{
    if (! dragDetector.dragStartPending)
        return;
    // Consumed here, so the many drag events of one gesture start a single drag.
    dragDetector.dragStartPending = false;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    if (container == nullptr)
        return;
    // Given an empty image, startDragging() takes a snapshot of this component during the call.
    // The flag makes paint() add the rounded background to that snapshot but not to the header on
    // screen.
    paintingDragImage = true;
    container->startDragging ("modSlot", this, juce::ScaledImage(), false, nullptr, nullptr);
    paintingDragImage = false;
}

//==============================================================================
ModulationMenuPopup::ModulationMenuPopup (VelaParam* selected, VelaParam* power, const ConfigList* c,
                                          ModulationSlotColours& col, int slot)
    : ParamComponent (60), selectedModulatorParam (selected), powerParam (power), configs (c), colours (col), slotIndex (slot)
{
    setWantsKeyboardFocus (true);
    // mouseExit() relies on this for its repaint. Plain moves are not covered, so mouseMove() asks
    // for its own.
    setRepaintsOnMouseActivity (true);
}

bool ModulationMenuPopup::update (bool force)
{
    const int kind = selectedModulatorParam != nullptr ? kindFromValue (selectedModulatorParam->get()) : -1;
    if (force)
    {
        // A forced call only records the kind; the outline is built from it in resized(), where
        // the row areas are made.
        shownKind = kind;
        return true;
    }
    if (kind == shownKind)
        return false;
    shownKind = kind;
    rebuildSelectionOutline();
    return true;
}

void ModulationMenuPopup::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    if (H < 1.0f)
        return;

    const auto& set = colours.setFor (slotIndex);
    const auto p = set.primary[0], q = set.secondary[0], r = set.secondary[1];
    // The gradients span the whole component, not one row, so a row's colours depend on its height
    // in the list.
    const auto vertical = [H] (juce::Colour top, juce::Colour bottom) { return juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, H, false); };
    // The cast selects the 0 to 255 form of withAlpha(), which also has a float form: 0x80 is
    // about half opaque.
    const auto alpha = [] (juce::Colour c, int a) { return c.withAlpha ((juce::uint8) a); };
    outlineFill = vertical (p, q);
    iconOutlineFill = vertical (alpha (p, 0x80), alpha (q, 0x80));
    textNormalFill = vertical (alpha (r, 0x99), alpha (r, 0x99));
    textHighlightFill = vertical (p, q);
    rowBackgroundFill = vertical (alpha (p, 0x09), alpha (q, 0x09));
    rowHighlightFill = vertical (alpha (p, 0x12), alpha (q, 0x12));

    // Areas are stored in kind order, left then right, with one full-width row last when the
    // column counts differ. For 7 and 6 rows in 215 by 215, rows are 25 high and 100 wide at x 5
    // and 110, and the 13th is 205 wide at y 185. At least one first-column row is assumed, which
    // avoids dividing by zero.
    const int r1 = juce::jmax (1, rowsFirstColumn), r2 = juce::jmax (0, rowsSecondColumn);
    const float rowHeight = (H - 5.0f - 5.0f * (float) r1) / (float) r1;
    const float columnWidth = (W - 15.0f) / 2.0f;
    rowAreas.clear();
    for (int i = 0; i < r2; ++i)
    {
        const float y = 5.0f + (float) i * (rowHeight + 5.0f);
        rowAreas.emplace_back (5.0f, y, columnWidth, rowHeight);
        rowAreas.emplace_back (columnWidth + 10.0f, y, columnWidth, rowHeight);
    }
    if (r1 != r2)
        rowAreas.emplace_back (5.0f, 5.0f + (float) r2 * (rowHeight + 5.0f), 2.0f * columnWidth + 5.0f, rowHeight);

    // Icons share the index of their row, but the list can be shorter than rowAreas when there are
    // fewer configs, so paint() checks its size.
    rowIcons.clear();
    if (configs != nullptr)
        for (size_t k = 0; k < configs->size() && k < rowAreas.size(); ++k)
        {
            const auto& row = rowAreas[k];
            rowIcons.push_back ((*configs)[k]->getIcon ({ row.getX() + 8.0f, row.getY() + row.getHeight() / 2.0f - 8.0f, 16.0f, 16.0f }));
        }
    // Must follow the row areas, since the outline is traced around one of them.
    rebuildSelectionOutline();
}

void ModulationMenuPopup::rebuildSelectionOutline()
{
    // The outline stays empty for a kind without a row, such as -1, and paint() then draws no
    // selection.
    selectionOutline.clear();
    if (shownKind < 0 || getHeight() < 1 || shownKind >= (int) rowAreas.size())
        return;
    juce::Path row;
    row.addRoundedRectangle (rowAreas[(size_t) shownKind], 5.0f);
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (selectionOutline, row);
}

void ModulationMenuPopup::paint (juce::Graphics& g)
{
    g.setFont (headerFont());
    for (size_t k = 0; k < rowAreas.size(); ++k)
    {
        const auto row = rowAreas[k];
        g.setGradientFill (rowBackgroundFill);
        g.fillRoundedRectangle (row, 5.0f);

        const bool highlighted = (int) k == shownKind || (int) k == hoverRow;
        const auto& textFill = highlighted ? textHighlightFill : textNormalFill;
        if (const auto* config = configAt (configs, (int) k))
        {
            g.setGradientFill (textFill);
            textfit::drawLine (g, config->displayName, juce::Rectangle<float> (row.getX() + 30.0f, row.getY(), juce::jmax (row.getWidth() - 30.0f, 0.0f), row.getHeight()),
                        juce::Justification::centredLeft, true);
        }
        if (k < rowIcons.size() && ! rowIcons[k].empty())
        {
            // The first path of an icon is filled; a second one, if present, is stroked beneath
            // it.
            if (rowIcons[k].size() > 1)
            {
                g.setGradientFill (iconOutlineFill);
                g.strokePath (rowIcons[k][1], juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
            }
            g.setGradientFill (textFill);
            g.fillPath (rowIcons[k][0]);
        }
        // Drawn last, so the faint tint lies over the text and icon as well as the background.
        if (highlighted)
        {
            g.setGradientFill (rowHighlightFill);
            g.fillRoundedRectangle (row, 5.0f);
        }
    }
    g.setGradientFill (outlineFill);
    g.fillPath (selectionOutline);
}

int ModulationMenuPopup::rowAt (juce::Point<int> p) const
{
    // Growing each row by 5 closes the 5-pixel gaps, so the pointer stays on a row while crossing
    // them. Where grown rows overlap the lower index wins: between columns ending at 105 and
    // starting at 110, x 107 belongs to the left one.
    for (size_t k = 0; k < rowAreas.size(); ++k)
        if (rowAreas[k].expanded (5.0f).contains (p.toFloat()))
            return (int) k;
    return -1;
}

void ModulationMenuPopup::mouseMove (const juce::MouseEvent& e)
{
    hoverRow = rowAt (e.getPosition());
    repaint();
}

void ModulationMenuPopup::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }
void ModulationMenuPopup::mouseExit (const juce::MouseEvent&) { hoverRow = -1; }

void ModulationMenuPopup::mouseDown (const juce::MouseEvent& e)
{
    hoverRow = rowAt (e.getPosition());
    if (hoverRow >= 0)
    {
        // The row index is the kind itself. Picking also powers the slot, so choosing a kind in a
        // slot that is off turns it on; a press beside the rows only closes the chooser.
        setWithGesture (selectedModulatorParam, hoverRow);
        setWithGesture (powerParam, 1.0);
    }
    if (auto* slot = findParentComponentOfClass<Modulation::SlotBase>())
        slot->slotHeader.closeChooser();
}

void ModulationMenuPopup::focusLost (FocusChangeType)
{
    if (auto* slot = findParentComponentOfClass<Modulation::SlotBase>())
        slot->slotHeader.closeChooser();
}
