#pragma once

#include "params/Params.h"
#include "ui/filters/ParamUpdater.h"
#include "ui/modulation/ModSlotSkin.h"
#include "ui/modulation/ModulationButton.h"
#include "ui/modulation/ModulationHighlighter.h"
#include "ui/modulation/ModulationMenu.h"
#include "ui/shell/VelaSkinElement.h"

#include <memory>
#include <vector>

/** What a slot asks of the strip it sits in (found by walking up its parents). */
class ModulationUiBase
{
public:
    virtual ~ModulationUiBase() = default;
    virtual void selectSlot (int slot) = 0;
    virtual void copySlot (int source, int destination) = 0;
    virtual void swapSlots (int a, int b) = 0;
};

namespace Modulation
{
/** Holds a slot's current modulator panel, full size or hidden (zero size) while the chooser is open. */
class ModUIContainer : public juce::Component
{
public:
    void resized() override;

    bool hidePanelWhileChoosing = true;
    std::unique_ptr<juce::Component> panel;
    bool panelHidden = false;
};

/** The handle at the foot of a collapsed slot that expands it. */
class SlotExpandButton : public juce::Button, public VelaSkinElement<ModSlotSkin>
{
public:
    SlotExpandButton (const juce::String& name, int slotIndex, VelaParam* expandedSlotParam);

    void resized() override;
    void paintButton (juce::Graphics&, bool over, bool down) override;
    void skinChanged() override;

    juce::ColourGradient hoverGradient;
    juce::Path handlePath, handleIcon;
    const int slotIndex;
    juce::Colour pressedColour, handleColour, restingColour;
    VelaParam* const expandedSlotParam;

private:
    void buildGradient();
};

/** One modulation slot: header, kind chooser, panel holder and cross-modulation button; a drop
    target for other slots' headers. */
class SlotBase : public juce::Component, public VelaSkinElement<ModSlotSkin>, public juce::DragAndDropTarget
{
public:
    SlotBase (int slotIndex, VelaParam** powerParams, VelaParam* selectedModulator, VelaParam* const* crossModRow,
              ModulationSlotColours& colours, float** liveModValues, std::vector<juce::String>& slotNames,
              ModulationHighlighter& highlighter);
    ~SlotBase() override;

    virtual std::unique_ptr<juce::Component> createModulatorUI() = 0;

    void itemDropped (const SourceDetails&) override;
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;

    /** Builds the panel of the current kind and records the kind's short id in the slot names. */
    void rebuildModulatorUI();

    const int slotNameCount;
    const int slotIndex;
    ModulationHighlighter& highlighter;
    VelaParam** const powerParams;
    VelaParam* const powerParam;
    VelaParam* const selectedModulatorParam;
    ModulationMenuPopup kindChooser;
    ModulationMenu slotHeader;
    ModUIContainer panelHolder;
    ModulationButton xModButton;
    ModulationSlotColours& colours;
    float** const liveModValues;
    bool dragHover = false;
    int currentKind = 0;
    std::vector<juce::String>& slotNames;
    ConfigList configs;
    ParamUpdater<double> powerWatcher;
    ParamUpdater<double> kindWatcher;

private:
    static int sourceSlot (const SourceDetails&);

    JUCE_DECLARE_NON_COPYABLE (SlotBase)
};

class ExpandingPillarSlot : public SlotBase, public juce::Button::Listener
{
public:
    ExpandingPillarSlot (int slotIndex, VelaParam** powerParams, VelaParam* selectedModulator,
                         VelaParam* const* crossModRow, ModulationSlotColours& colours, float** liveModValues,
                         std::vector<juce::String>& slotNames, ModulationHighlighter& highlighter,
                         VelaParam* expandedSlotParam);
    ~ExpandingPillarSlot() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    std::unique_ptr<juce::Component> createModulatorUI() override;
    void skinChanged() override;
    void buttonClicked (juce::Button*) override;

    bool expanded = false;
    SlotExpandButton expandButton;
    juce::Colour dragHoverFill, dragHoverOutline;
    juce::Rectangle<float> innerArea, headerArea, panelArea, footerArea;
    juce::Path selectedFillPath, dragOutlinePath, framePath;
    juce::ColourGradient selectedGradient;

private:
    VelaParam* const expandedSlotParam;
};
} // namespace Modulation

/** The modulation strip: eight slots side by side, the one named by "Expanded Modslot" 258 pixels
    wide with its full panel, the others sharing the rest with their compact panels. */
class ExpandingModUI : public juce::Component, public VelaSkinElement<ModSlotSkin>, public ModulationUiBase
{
public:
    /** A null skin leaves the strip to adopt one from its ancestors. */
    ExpandingModUI (Params&, ModulationHighlighter&, ModSlotSkin* skin);
    ~ExpandingModUI() override;

    void resized() override;
    void setExpandedSlot (int slot);
    void copySlot (int source, int destination) override;
    void swapSlots (int a, int b) override;
    void selectSlot (int slot) override;

    Modulation::ExpandingPillarSlot& slot (int k) { return static_cast<Modulation::ExpandingPillarSlot&> (*slots[(size_t) k]); }

    Params& paramRecord;
    VelaParam* const expandedSlotParam;
    ParamUpdater<double> expandedSlotWatcher;
    std::vector<std::unique_ptr<Modulation::SlotBase>> slots;
    std::vector<std::vector<juce::Rectangle<float>>> layoutTable;
    int expandedIndex = 0;
    juce::Rectangle<float> stripArea;
    float expandedWidth = 258.0f;
    float collapsedWidth = 1.0f;

private:
    void placeSlots();

    JUCE_DECLARE_NON_COPYABLE (ExpandingModUI)
};
