#pragma once

#include "params/ModulationSlotColours.h"
#include "ui/controls/BasicControl.h"
#include "ui/modulation/ModulationMeter.h"

#include <vector>

class VelaParamStereoMod;

/** One column of the depth popup: one modulation slot's depth (or left and right depths) on a
    target, dragged, wheeled, reset by double-click or typed, with the slot's live meter and, on a
    stereo target, the stereo-mode switch. Bound to the left depth; polls both depths and the mode. */
class ModulationSliderStereo : public BasicControl
{
public:
    /** Hovered parts of the column. */
    enum Zone
    {
        outside = -1,
        leftDepth = 0,
        rightDepth = 1,
        upperText = 2,
        lowerText = 3,
        modeSwitch = 4,
        noZoneYet = 5
    };

    ModulationSliderStereo (VelaParam* leftParam, int slotIndex, ModulationSlotColours& colours,
                            VelaParamStereoMod* stereoModeParam, VelaParam* midSideParam, float* liveValue,
                            VelaParam* rightParam, std::vector<juce::String>* slotNames);
    ~ModulationSliderStereo() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void updatePaths() override;

    /** "-" and text made the text of the negated value, without doubling a sign. */
    static juce::String negatedText (const juce::String& text);

    int slotIndex;
    ModulationSlotColours* colours;
    juce::Path areaPath, trackPath;
    juce::Path leftBarPath, rightBarPath;
    juce::Path leftLanePath, rightLanePath;
    juce::Path leftHalfPath, rightHalfPath;
    VelaParamStereoMod* stereoModeParam;
    VelaParam* midSideParam;
    juce::Rectangle<float> areaRect { 0.0f, 20.0f, 35.0f, 128.0f };
    juce::Rectangle<int> headerRect { 0, 0, 35, 20 };
    juce::Rectangle<int> textRect, toggleRect;
    juce::Rectangle<float> trackRect;
    juce::Rectangle<int> letterRect, upperLetterRect, lowerLetterRect;
    bool noStereoMode;
    bool stereo = false, midSide = false, linked = false, separate = false, twoValues = false;
    bool hasMeter;
    bool allZero = true;
    std::vector<juce::String>* slotNames;
    juce::String slotName, label;
    juce::Path modeIcon, zeroLine;
    juce::Colour barTopColour, barBottomColour;
    ModulationMeter meter;
    float rightValue = 0.0f, rightNormalised = 0.0f, rightRemembered = 0.0f;
    VelaParam* rightParam;
    juce::String rightText;
    VelaTextEditor rightEditor;
    int hoveredZone = noZoneYet;

private:
    int currentMode() const noexcept;
    /** The parameter a press, drag or wheel in the zone edits, and whether in the opposite direction. */
    VelaParam& depthParamFor (int zone, bool& inverted) const noexcept;
    void closeField (juce::TextEditor& field);

    float lastRightRaw = 0.0f;
    int pressZone = noZoneYet;

    JUCE_DECLARE_NON_COPYABLE (ModulationSliderStereo)
};
