#pragma once

#include "params/ModulationSlotColours.h"
#include "ui/controls/BasicControl.h"

#include <array>
#include <vector>

/** The column of input channels a modulator listens to: "In L" over "In R", "SC L" over "SC R" and,
    with the outputs, "Out L" over "Out R", with a "+" between the two of each pair for their sum.
    A press or drag selects the box under the pointer; the boxes the value uses are lit. */
class SidechainSelector : public BasicControl
{
public:
    SidechainSelector (VelaParam* inputSource, ModulationSlotColours& colours, int slotIndex, bool withOutputChannels);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;

    int numSegments() const noexcept { return showOutputs ? 9 : 6; }
    /** Whether segment i is lit for the shown value (a "+" when both channels of its pair are). */
    bool isLit (int segment) const noexcept;

    const bool showOutputs;
    const int slotIndex;
    int hoveredSegment = -1;
    std::array<bool, 6> sourceOn { true, false, false, false, false, false }; // In L, In R, SC L, SC R, Out L, Out R
    juce::ColourGradient outlineGradient, textGradient, highlightGradient;
    juce::Colour idleFill;
    ModulationSlotColours& colours;
    int shownValue = 0;
    juce::StringArray segmentTexts;
    std::vector<juce::Path> segmentPaths;
    std::vector<juce::Rectangle<float>> segmentAreas;
    static constexpr std::array<float, 9> segmentValues { 0, 4, 1, 2, 5, 3, 6, 8, 7 };

private:
    /** Marks the segment whose area holds the pointer and stores its value (only a segment that exists). */
    void selectAt (const juce::MouseEvent&);
};
