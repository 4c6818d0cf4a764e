#pragma once

#include "ui/controls/BasicControl.h"
#include "ui/controls/SliderLegend.h"
#include "ui/modulation/ModulationButton.h"
#include "ui/shell/ImageLayers.h"

/** A vertical slider on a filter slot parameter: a 6 px track, the value as a bar (from the bottom, or
    from the centre when bipolar), a thumb picture, thin lines to the two channels' modulated values and
    the value text below. With choices it draws a column of dots and a press on the track selects. */
class MorrowgladeSlider : public BasicControl
{
public:
    /** liveA, liveB: the left and right modulated positions (0..1) the engine writes; never null. */
    MorrowgladeSlider (VelaParam* param, const double* liveA, const double* liveB);

    bool update (bool force) override;
    void updatePaths() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The y of a position 0..1 on the track. */
    float yFor (float position) const noexcept { return trackBottom - trackLength * position; }
    /** Whether a press selects a choice directly instead of dragging. */
    bool selectsOnPress() const noexcept { return choices > 0 && hoverState == 0; }

    const double* liveValueA;
    const double* liveValueB;
    float lastLiveA = 0.0f, lastLiveB = 0.0f;
    juce::Path valuePath, trackPath;
    juce::Rectangle<float> dragArea, trackRect;
    juce::Rectangle<int> hitArea;
    juce::Image thumbPicture;
    juce::Point<float> thumbPosition;
    float thumbFill = 1.0f;
    float lastThumbValue = 0.0f;
    bool thumbCentred = false, thumbStepped = false;
    juce::Path thumbBarPath, thumbOutlinePath;
    juce::Colour accentColour, outlineColour { juce::Colours::black };
    juce::PathStrokeType barStroke { 6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    int choices = 0; // 0: continuous
    bool isBipolar = false;
    CtrlGestFilterVertSelect selector;
    ScrollHandler wheelSteps;

private:
    int lastThumbMode = -1;
    bool pressSelects = false; // what the last press did, so its drags continue it
    float trackTop = 0.0f, trackBottom = 0.0f, trackLength = 0.0f, centreLine = 0.0f;
};

/** One of a filter slot's four type-specific sliders: slider, legend, modulation button, name and
    picture layers, shown according to how the slot's filter type uses the parameter. */
class MorrowgladeFilterParameterSlider : public ParamComponent
{
public:
    MorrowgladeFilterParameterSlider (VelaParam* param, VelaParam* filterTypeParam, const double* liveA, const double* liveB,
                                      const juce::String& name, const ModulationButton::StereoAmounts* amounts,
                                      VelaParam** powerParams, ModulationSlotColours& colours,
                                      VelaParamStereoMod** stereoModes, std::vector<juce::String>& slotNames,
                                      float** liveModValues, ModulationHighlighter* highlighter, VelaParam* midSideParam,
                                      ModSlotSkin* skin);
    ~MorrowgladeFilterParameterSlider() override;

    /** The pictures behind an active and an inactive slider (the panel gives all four the same). */
    void setSliderImages (const juce::Image& activePicture, juce::Image inactivePicture);
    void rebuildName();

    bool update (bool force) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    VelaParam* const param;
    VelaParam* const filterTypeParam;
    int currentTypeId = -1, currentOwnerId = -2;
    /** The definition the children were last set up from. Every new definition is a new object, so
        comparing it catches one that lands after the type id changed (the slot copies them later). */
    std::shared_ptr<const FilterParamDefinition> shownDefinition;
    MorrowgladeSlider slider;
    MorrowgladeSliderLegend legend;
    ModulationButton modulationButton;
    juce::Rectangle<float> nameArea;
    float nameFontHeight = 13.0f;
    juce::GlyphArrangement nameGlyphs;
    bool isActive = false, isBipolar = false, imagesSet = false;
    ImageBinary inactiveLayer { {}, true };
    ImageBinary activeLayer { {}, false };
    ImageBinary bipolarLayer;
    ModulationHighlighter* highlighter;
};
