#pragma once

#include "params/ModulationSlotColours.h"
#include "params/VelaParam.h"
#include "ui/controls/DragHandler.h"
#include "ui/controls/ParamComponent.h"
#include "ui/controls/ScrollHandler.h"
#include "ui/modulation/ModulatorConfig.h"

#include <memory>
#include <vector>

namespace Modulation
{
class SlotBase;
}

using ConfigList = std::vector<std::unique_ptr<Modulator::Config>>;

/** A modulation slot's header: the power zone at the left (power symbol or numbered dot) toggles the
    slot; the name zone opens the kind chooser, and its wheel steps through the kinds; dragging it
    starts a "modSlot" drag that other slots take as a swap (or a copy with alt). */
class ModulationMenu : public ParamComponent
{
public:
    ModulationMenu (VelaParam* selectedModulator, VelaParam* power, const ConfigList* configs,
                    ModulationSlotColours& colours, int slotIndex);
    ~ModulationMenu() override = default;

    bool update (bool force) override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;

    /** Closes the kind chooser if it is open and shows the slot's panel again. */
    void closeChooser();

    /** The text the header shows now: "OFF", or the kind's full name when expanded, else its short id. */
    juce::String shownText() const;

    VelaParam* const selectedModulatorParam;
    int shownKind = -1;
    VelaParam* const powerParam;
    bool shownOn = false;
    const ConfigList* configs;
    ModulationSlotColours& colours;
    const int slotIndex;
    juce::Path powerIconPath, chevronPath, powerDotPath, powerRingPath;
    juce::String slotNumberText;
    int zoneBoundary = 0;
    juce::Colour onColours[2], offColours[2];
    bool chooserOpen = false;
    int hoverZone = -1;
    ScrollHandler wheelSteps;
    juce::int64 lastWheelTime = -1;
    DragHandler dragDetector { *this, 8 };
    bool paintingDragImage = false;
    bool expanded = false;

private:
    Modulation::SlotBase* findSlot() const;
    void setZone (const juce::MouseEvent&);

    JUCE_DECLARE_NON_COPYABLE (ModulationMenu)
};

/** The kind chooser: the slot's eight kinds in two columns with icon and name; a click picks one
    and switches the slot on. Zero-sized while closed. */
class ModulationMenuPopup : public ParamComponent
{
public:
    ModulationMenuPopup (VelaParam* selectedModulator, VelaParam* power, const ConfigList* configs,
                         ModulationSlotColours& colours, int slotIndex);
    ~ModulationMenuPopup() override = default;

    bool update (bool force) override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void focusLost (FocusChangeType) override;
    virtual void rebuildSelectionOutline();

    /** The row under an integer position (rows grown by 5 on every side), -1 for none. */
    int rowAt (juce::Point<int> p) const;

    VelaParam* const selectedModulatorParam;
    int shownKind = -1;
    VelaParam* const powerParam;
    const ConfigList* configs;
    ModulationSlotColours& colours;
    const int slotIndex;
    std::vector<juce::Rectangle<float>> rowAreas;
    std::vector<std::vector<juce::Path>> rowIcons;
    juce::Path selectionOutline;
    juce::ColourGradient textNormalFill, textHighlightFill, outlineFill, rowHighlightFill, rowBackgroundFill, iconOutlineFill;
    int hoverRow = -1;
    bool chooserShown = false;
    juce::Rectangle<int> openArea;
    int rowsFirstColumn = 4, rowsSecondColumn = 4;

private:
    JUCE_DECLARE_NON_COPYABLE (ModulationMenuPopup)
};

/** The kind a selected-modulator value names: the value rounded half up (NaN reads as 0). */
int kindFromValue (double value) noexcept;

/** Sets a parameter's real value inside its own change gesture; a null parameter is skipped. */
inline void setWithGesture (VelaParam* p, double value)
{
    if (p != nullptr)
        p->setRealValueWithGesture ((float) value);
}
