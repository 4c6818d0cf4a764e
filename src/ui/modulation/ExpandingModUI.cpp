/*
 * Lays the modulation slots out as a strip with one wide slot and the rest narrow, and replaces a
 * slot's panel when its kind or its expanded state changes. The expanded-slot parameter leads: a
 * click in a slot only writes it, the strip's watcher hands the new value to setExpandedSlot, and
 * that flips the flags, rebuilds the affected panels and places the slots from a precomputed
 * table. A slot's configs must be filled before its first rebuild, or no panel appears. A slot
 * dropped on another climbs to the strip, which has the two copied or swapped.
 */
#include "ui/modulation/ExpandingModUI.h"

#include "params/SlotOperations.h"

namespace
{
const juce::Colour magenta (0xffff00ffu);

// Falls back to opaque magenta without a skin, or for a slot the skin has no colour for, so
// callers need no check of their own.
juce::Colour skinColour (const ModSlotSkin* skin, int slot, bool second)
{
    if (skin == nullptr || slot < 0 || slot >= skin->getColourCount())
        return magenta;
    return second ? skin->secondSlotColour (slot) : skin->slotColour (slot);
}

juce::Rectangle<int> rounded (juce::Rectangle<float> r)
{
    return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()), juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
}
} // namespace

namespace Modulation
{
//==============================================================================
void ModUIContainer::resized()
{
    if (panel == nullptr)
        return;
    // Hiding means an empty area, so the panel object survives. panelHidden takes effect only
    // here: code that flips it must also call resized.
    panel->setBounds (panelHidden ? juce::Rectangle<int>() : getLocalBounds());
}

//==============================================================================
SlotExpandButton::SlotExpandButton (const juce::String& name, int slot, VelaParam* expanded)
    : juce::Button (name), VelaSkinElement<ModSlotSkin> (this), slotIndex (slot), expandedSlotParam (expanded)
{
}

void SlotExpandButton::buildGradient()
{
    hoverGradient = juce::ColourGradient (juce::Colour (0x00000000u), 0.0f, 0.0f, handleColour.withAlpha ((juce::uint8) 0x26),
                                          0.0f, (float) getHeight(), false);
}

void SlotExpandButton::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    handlePath.clear();
    handlePath.addRoundedRectangle (0.0f, 0.0f, w, h, 4.0f, 4.0f, false, false, true, true);

    juce::Path icon;
    // The dots follow the button's size, while the triangles below have fixed coordinates. At 98
    // by 22 pixels both are centred on (49, 12).
    for (float dx : { -6.0f, 0.0f, 6.0f })
        icon.addEllipse (w / 2.0f + dx - 1.0f, h - 11.0f, 2.0f, 2.0f);
    icon.addTriangle (38.0f, 9.5f, 34.0f, 12.0f, 38.0f, 14.5f);
    icon.addTriangle (60.0f, 9.5f, 64.0f, 12.0f, 60.0f, 14.5f);
    handleIcon = icon.createPathWithRoundedCorners (1.0f);
    buildGradient();
}

void SlotExpandButton::skinChanged()
{
    const auto c = skinColour (skin, slotIndex, true);
    handleColour = c;
    restingColour = c.withAlpha ((juce::uint8) 0xbf);
    // Keeps 5/7 of a channel's distance to white and truncates: 0 becomes 72, 100 becomes 144 and
    // 255 stays.
    const auto towardWhite = [] (juce::uint8 channel) { return (juce::uint8) (int) (255.0f - (255.0f - (float) channel) * 0.71428573f); };
    pressedColour = juce::Colour (towardWhite (c.getRed()), towardWhite (c.getGreen()), towardWhite (c.getBlue()), c.getAlpha());
    buildGradient();
    repaint();
}

void SlotExpandButton::paintButton (juce::Graphics& g, bool over, bool down)
{
    if (over)
    {
        g.setGradientFill (hoverGradient);
        g.fillPath (handlePath);
    }
    g.setColour (down ? pressedColour : (over ? handleColour : restingColour));
    g.fillPath (handleIcon);
}

//==============================================================================
SlotBase::SlotBase (int slot, VelaParam** powers, VelaParam* selected, VelaParam* const* crossModRow,
                    ModulationSlotColours& col, float** live, std::vector<juce::String>& names, ModulationHighlighter& hl)
    : VelaSkinElement<ModSlotSkin> (this),
      slotNameCount ((int) names.size()), slotIndex (slot), highlighter (hl), powerParams (powers),
      powerParam (powers != nullptr ? powers[slot] : nullptr), selectedModulatorParam (selected),
      kindChooser (selected, powerParam, &configs, col, slot), slotHeader (selected, powerParam, &configs, col, slot),
      xModButton ("X-Mod" + juce::String (slot + 1), crossModRow, (int) names.size(), powers, col, names, slot, live),
      colours (col), liveModValues (live), currentKind (kindFromValue (selected->get())), slotNames (names),
      powerWatcher (ModulationButton::watch (powerParam), [this] { resized(); }),
      kindWatcher (ModulationButton::watch (selected), [this] { rebuildModulatorUI(); })
{
    // configs is still empty here; the chooser and the header were given only its address. The
    // strip fills it after construction and then calls rebuildModulatorUI, which depends on
    // createModulatorUI, pure virtual at this level.
    kindChooser.update (true);
    slotHeader.wheelSteps.setSteps (1, 1, juce::jmax (2, selected->getNumSteps()));
    // A drop target reads this property from the dragged component to learn which slot it came
    // from, see sourceSlot.
    slotHeader.getProperties().set ("slotIndex", slot);
    slotHeader.update (true);

    addAndMakeVisible (slotHeader);
    addAndMakeVisible (panelHolder);
    addAndMakeVisible (xModButton);
    xModButton.setAlwaysOnTop (true);
    highlighter.addComponent (&xModButton);
    addMouseListener (&highlighter, true);
    addAndMakeVisible (kindChooser);
    kindChooser.setAlwaysOnTop (true);
}

SlotBase::~SlotBase()
{
    // The highlighter is only referenced, so it can outlive this slot and must not keep its
    // button.
    highlighter.removeComponent (&xModButton);
    removeMouseListener (&highlighter);
}

// A kind out of range leaves both panel and name as they were. A kind in range updates the shared
// name even if no panel was created and the old one stays.
void SlotBase::rebuildModulatorUI()
{
    const int kind = kindFromValue (selectedModulatorParam->get());
    currentKind = kind;
    if (kind < 0 || kind >= (int) configs.size())
        return;

    if (auto panel = createModulatorUI())
    {
        panelHolder.panel = std::move (panel);
        panelHolder.addAndMakeVisible (*panelHolder.panel);
        // The holder's own size has not changed, so JUCE would not make this call and the new
        // panel would stay at zero size.
        panelHolder.resized();
        // Clicks on the panel's bare area fall through to what lies behind, while its child
        // controls still get theirs.
        panelHolder.panel->setInterceptsMouseClicks (false, true);
    }
    if (slotIndex >= 0 && slotIndex < (int) slotNames.size())
        slotNames[(size_t) slotIndex] = configs[(size_t) kind]->shortId;
}

int SlotBase::sourceSlot (const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (source == nullptr)
        return -1;
    const auto* v = source->getProperties().getVarPointer ("slotIndex");
    return v != nullptr ? (int) *v : -1;
}

bool SlotBase::isInterestedInDragSource (const SourceDetails& details)
{
    const int k = sourceSlot (details);
    return details.description.toString() == "modSlot" && k >= 0 && k != slotIndex;
}

void SlotBase::itemDragEnter (const SourceDetails&)
{
    dragHover = true;
    repaint();
}

void SlotBase::itemDragExit (const SourceDetails&)
{
    dragHover = false;
    repaint();
}

void SlotBase::itemDropped (const SourceDetails& details)
{
    const int k = sourceSlot (details);
    if (k >= 0 && k != slotIndex)
        if (auto* strip = findParentComponentOfClass<ModulationUiBase>())
        {
            // Alt is read at the moment of the drop, so pressing it mid-drag still turns a swap
            // into a copy onto this slot.
            if (juce::ModifierKeys::currentModifiers.isAltDown())
                strip->copySlot (k, slotIndex);
            else
                strip->swapSlots (k, slotIndex);
        }
    // JUCE sends no itemDragExit after a drop, so the highlight has to be cleared here.
    dragHover = false;
    repaint();
}

//==============================================================================
ExpandingPillarSlot::ExpandingPillarSlot (int slot, VelaParam** powers, VelaParam* selected, VelaParam* const* crossModRow,
                                          ModulationSlotColours& col, float** live, std::vector<juce::String>& names,
                                          ModulationHighlighter& hl, VelaParam* expandedParam)
    : SlotBase (slot, powers, selected, crossModRow, col, live, names, hl),
      expandButton ("Expand modulator " + juce::String (slot), slot, expandedParam), expandedSlotParam (expandedParam)
{
    getProperties().set ("slot", slot);
    panelHolder.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (expandButton);
    expandButton.addListener (this);
    xModButton.alignRight = true;
    xModButton.drawBackground = false;
    xModButton.popupOffset = { 0, -233 };
}

ExpandingPillarSlot::~ExpandingPillarSlot() { expandButton.removeListener (this); }

std::unique_ptr<juce::Component> ExpandingPillarSlot::createModulatorUI()
{
    if (currentKind < 0 || currentKind >= (int) configs.size())
        return {};
    auto& config = *configs[(size_t) currentKind];
    return expanded ? config.createExpandedUI() : config.createCompactUI();
}

void ExpandingPillarSlot::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    innerArea = { 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) };

    framePath.clear();
    // Even-odd filling of the two rectangles leaves a frame 1 pixel wide. Its outer corners are
    // round only at the left of the first slot and the right of the last, so neighbours meet along
    // straight edges.
    const bool first = slotIndex == 0, last = slotIndex == slotNameCount - 1;
    framePath.addRoundedRectangle (0.0f, 0.0f, w, h, 4.0f, 4.0f, first, last, first, last);
    framePath.addRoundedRectangle (innerArea, 4.0f);
    framePath.setUsingNonZeroWinding (false);

    selectedFillPath.clear();
    selectedFillPath.addRoundedRectangle (innerArea, 4.0f);
    juce::Path outline;
    outline.addRoundedRectangle (1.5f, 1.5f, juce::jmax (w - 3.0f, 0.0f), juce::jmax (h - 3.0f, 0.0f), 4.0f);
    dragOutlinePath.clear();
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (dragOutlinePath, outline);

    headerArea = { 1.0f, 5.0f, w - 2.0f, 22.0f };
    slotHeader.setBounds (rounded (headerArea));
    footerArea = { 1.0f, h - 23.0f, w - 2.0f, 22.0f };
    // At h = 300 the panel starts at 27 and ends at 295 when expanded, or at 277 when collapsed,
    // which is where the footer with the expand button begins.
    panelArea = { 1.0f, 27.0f, w - 2.0f, juce::jmax (h - (expanded ? 32.0f : 50.0f), 0.0f) };

    // While the power is off, the panel and both buttons get empty bounds and the header stays.
    // powerWatcher calls resized, so this is where switching the power takes effect.
    const bool on = powerParam->get() > 0.5;
    panelHolder.setBounds (on ? rounded (panelArea) : juce::Rectangle<int>());
    xModButton.setBounds (on ? juce::Rectangle<int> (getWidth() - 35, 4, 32, 24) : juce::Rectangle<int>());
    expandButton.setBounds (on && ! expanded ? rounded (footerArea) : juce::Rectangle<int>());

    selectedGradient = juce::ColourGradient (juce::Colour (0x40010101u), 0.0f, 1.0f, juce::Colour (0x12282d39u), 0.0f, h - 1.0f, false);

    kindChooser.openArea = rounded (panelArea);
    kindChooser.rowsFirstColumn = ((int) configs.size() + 1) / 2;
    kindChooser.rowsSecondColumn = (int) configs.size() / 2;
    if (kindChooser.chooserShown)
        kindChooser.setBounds (kindChooser.openArea);
    repaint();
}

void ExpandingPillarSlot::paint (juce::Graphics& g)
{
    if (expanded)
    {
        g.setGradientFill (selectedGradient);
        g.fillPath (selectedFillPath);
    }
    if (dragHover)
    {
        g.setColour (dragHoverFill);
        g.fillPath (selectedFillPath);
        g.setColour (dragHoverOutline);
        g.fillPath (dragOutlinePath);
    }
    g.setColour (juce::Colour (0x80020203u));
    g.fillPath (framePath);
}

void ExpandingPillarSlot::mouseDown (const juce::MouseEvent&)
{
    // Writes only on a change, which spares the host a needless gesture. The strip's watcher does
    // the actual expanding.
    if (expandedSlotParam != nullptr && kindFromValue (expandedSlotParam->get()) != slotIndex)
        setWithGesture (expandedSlotParam, slotIndex);
}

void ExpandingPillarSlot::buttonClicked (juce::Button* b)
{
    if (b == &expandButton && expandedSlotParam != nullptr && kindFromValue (expandedSlotParam->get()) != slotIndex)
        setWithGesture (expandedSlotParam, slotIndex);
}

void ExpandingPillarSlot::skinChanged()
{
    const auto c = skinColour (skin, slotIndex, false);
    xModButton.idleColour = c;
    xModButton.useIdleColour = true;
    xModButton.resized();
    xModButton.repaint();
    dragHoverFill = c.withAlpha ((juce::uint8) 0x0a);
    dragHoverOutline = c.withAlpha ((juce::uint8) 0xbf);
    repaint();
}
} // namespace Modulation

//==============================================================================
ExpandingModUI::ExpandingModUI (Params& p, ModulationHighlighter& highlighter, ModSlotSkin* skinToUse)
    : VelaSkinElement<ModSlotSkin> (this), paramRecord (p), expandedSlotParam (p.expandedModslot),
      expandedSlotWatcher (ModulationButton::watch (p.expandedModslot),
                           [this] { setExpandedSlot (kindFromValue (expandedSlotParam->get())); })
{
    setSkin (skinToUse);
    const int count = Params::numModSlots;
    for (int w = 0; w < count; ++w)
    {
        auto slot = std::make_unique<Modulation::ExpandingPillarSlot> (w, p.modPower, p.selectedModulator[w], p.crossMod[w],
                                                                      p.modSlotColours, p.liveModValues, p.slotNames,
                                                                      highlighter, p.expandedModslot);
        auto& s = *slot;
        slots.push_back (std::move (slot));
        addAndMakeVisible (s);
        // Kept square as slots are added, with one row for each choice of expanded slot and one
        // column per slot, so placeSlots finds an entry for each of them. The rectangles stay
        // empty until resized.
        layoutTable.assign ((size_t) slots.size(), std::vector<juce::Rectangle<float>> ((size_t) slots.size()));
        s.configs = Modulator::createConfigs (p, w);
        s.rebuildModulatorUI();
    }
}

ExpandingModUI::~ExpandingModUI()
{
    // With no rows left, placeSlots returns early if anything still calls it while the slots are
    // removed from last to first.
    layoutTable.clear();
    while (! slots.empty())
        slots.pop_back();
}

void ExpandingModUI::resized()
{
    if (getWidth() < 1)
        return;
    // Brings the flags in line with the parameter first. This call still places the slots from the
    // old table; the one at the end uses the new one.
    setExpandedSlot (kindFromValue (expandedSlotParam->get()));

    stripArea = getLocalBounds().toFloat();
    const int n = (int) slots.size();
    // A strip 1000 wide with 8 slots leaves (1000 - 258) / 7 = 106 for each collapsed one, so with
    // slot 2 expanded the x positions start 0, 106, 212, 470. The test on n avoids dividing by
    // zero for a single slot.
    collapsedWidth = n > 1 ? (stripArea.getWidth() - expandedWidth) / (float) (n - 1) : stripArea.getWidth();
    for (int e = 0; e < n; ++e)
    {
        float x = 0.0f;
        for (int j = 0; j < n; ++j)
        {
            const float width = j == e ? expandedWidth : collapsedWidth;
            layoutTable[(size_t) e][(size_t) j] = { x, 0.0f, width, stripArea.getHeight() };
            x += width;
        }
    }
    placeSlots();
}

void ExpandingModUI::placeSlots()
{
    if (expandedIndex < 0 || expandedIndex >= (int) layoutTable.size())
        return;
    const auto& row = layoutTable[(size_t) expandedIndex];
    for (size_t j = 0; j < slots.size(); ++j)
        slots[j]->setBounds (rounded (row[j]));
}

void ExpandingModUI::setExpandedSlot (int e)
{
    // Presets and hosts can hold anything: an index outside the strip changes nothing.
    if (e < 0 || e >= (int) slots.size())
        return;
    expandedIndex = e;
    for (int j = 0; j < (int) slots.size(); ++j)
    {
        auto& s = slot (j);
        const bool shouldExpand = j == e;
        // Slots already in the right state keep their panels, so a change rebuilds just the slot
        // that closes and the one that opens.
        if (s.expanded == shouldExpand)
            continue;
        // Set before the rebuild, since createModulatorUI picks the full or compact panel by this
        // flag, and before placeSlots, whose setBounds can trigger the slot's resized, which reads
        // it too.
        s.expanded = shouldExpand;
        s.slotHeader.expanded = shouldExpand;
        s.slotHeader.resized();
        if (! shouldExpand)
            s.slotHeader.closeChooser();
        s.rebuildModulatorUI();
        s.repaint();
    }
    placeSlots();
}

void ExpandingModUI::copySlot (int source, int destination) { SlotOperations::copyModulationSlot (paramRecord, source, destination); }

void ExpandingModUI::swapSlots (int a, int b) { SlotOperations::swapModulationSlots (paramRecord, a, b); }

void ExpandingModUI::selectSlot (int s)
{
    // Opens the slot at once. When the watcher later reports the written parameter, the same index
    // finds no flag left to change.
    setExpandedSlot (s);
    if (kindFromValue (expandedSlotParam->get()) != s)
        setWithGesture (expandedSlotParam, s);
}
