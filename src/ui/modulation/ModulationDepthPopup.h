#pragma once

#include "params/ModulationSlotColours.h"
#include "ui/controls/ParameterButtons.h"
#include "ui/modulation/DepthPopupColumn.h"

#include <memory>
#include <vector>

class ModulationButton;
class PopupDisplay;

/** The floating panel a modulation button opens: one depth column per slot that was powered when
    it opened, a title, a close button, and a drag handle on its background. Shown and owned by the
    window's popup display. */
class ModulationPopup : public juce::Component,
                        public juce::Button::Listener
{
public:
    /** The popup of button, with its columns; columnCount 0 when no slot qualifies. */
    explicit ModulationPopup (ModulationButton& button);
    ~ModulationPopup() override;

    /** Builds the popup of button and launches it below the button through the window's popup
        display. Opens nothing without a column or without a popup display above the button. */
    static void openFor (ModulationButton& button);

    /** count rectangles of width 35: rectangle i is (gap + i (gap + 35), 0, 35, height). */
    static std::vector<juce::Rectangle<float>> makeColumnRects (int count, int gap, float height);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    PopupDisplay* display = nullptr;
    juce::String title;
    CloseButton closeButton;
    bool compact = false;
    juce::Path tabPath, tabOutline, shadowPath;
    int margin = 4;
    juce::Point<int> dragStart;
    std::vector<std::unique_ptr<ModulationSliderStereo>> sliders; // indexed by slot; empty without a column
    juce::Rectangle<float> titleRect, frameRect, panelRect;
    std::vector<juce::Rectangle<float>> columnRects;
    int columnCount = 0;
    std::vector<juce::Path> tickMarks;
    float columnHeight = 196.0f;
    juce::Colour panelColour, frameColour;
    juce::ColourGradient panelGradient, frameGradient;
    bool isMono = false;
    int columnGap = 10;
    float** liveModValues = nullptr;
    ModulationSlotColours colours; // the popup's own drawing; the columns use the shared record

private:
    /** Columns, panel and frame for columnCount columns. */
    void layOutRects();
    int panelWidth() const noexcept { return 45 * columnCount + 20; }
    int panelHeight() const noexcept { return (int) columnHeight + 29; }

    JUCE_DECLARE_NON_COPYABLE (ModulationPopup)
};
