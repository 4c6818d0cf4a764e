#pragma once

#include "ui/controls/ModulatorKnobs.h"
#include "ui/modulation/EnvelopeCurveStyle.h"
#include "ui/modulation/ModulatorUI.h"
#include "ui/modulation/SidechainSelector.h"

#include <array>

/** The follower's attack and release drawn as a rise and a fall, each dragged sideways (shift, even
    pressed mid-drag, drags 21 times finer). */
class FollowerControl : public ParamComponent
{
public:
    FollowerControl (VelaParam* attack, VelaParam* release, ModulationSlotColours& colours, int slotIndex);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    /** The wheel changes nothing here and does not scroll what lies around. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;

    void updatePaths();

    /** The parameter of handle 1 (attack) or 2 (release); null for any other. */
    VelaParam* handleParam (int handle) const noexcept;

    std::array<VelaParam*, 2> params; // attack, release
    int slotIndex;
    std::array<float, 2> cachedValues {};
    std::array<float, 2> dragStartValues { 0.1f, 0.1f };
    std::array<juce::Path, 2> segmentPaths;
    juce::Path outline;
    float handleBoundary = 0.0f;
    int hoverHandle = -1; // 0 none, 1 attack, 2 release
    int mouseDownX = 0;
    bool fineDrag = false;
    EnvelopeCurveStyle style;
    ModulationSlotColours& colours;
    float lineThickness = 2.5f;
};

/** The follower's threshold as a vertical slider (cube law: fine near the bottom) that also shows the
    live input level as a bar, with a triangular marker at the threshold. */
class ThresholdSlider : public BasicControl
{
public:
    ThresholdSlider (VelaParam* threshold, const float* liveLevel, ModulationSlotColours& colours, int slotIndex);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;
    void updatePaths() override;

    /** The height of value v (0..1) on the track: the top of the track at 1, its bottom at 0. */
    float yFor (float v) const noexcept;

    int slotIndex;
    juce::Colour trackFill;
    std::array<juce::ColourGradient, 2> handleFills; // normal, hovered
    ModulationSlotColours& colours;
    juce::Rectangle<float> trackArea;
    juce::Path handlePath, markerPath;
    float trackLength = 0.0f;
    float trackMargin = 4.0f;
    const float* liveLevel;
    float cachedLevel = 0.0f;
};

namespace Modulator
{
/** The envelope follower panel: input selector, threshold slider with the live level, the attack and
    release curve and three text sliders. Used for the full-size slot. */
class EnvFollowerUI_V1 : public UI
{
public:
    EnvFollowerUI_V1 (VelaParam* inputSource, VelaParam* threshold, VelaParam* attack, VelaParam* release,
                      const float* liveLevel, ModulationSlotColours& colours, int slotIndex, bool withOutputChannels);

    void resized() override;

    SidechainSelector sourceSelector;
    ThresholdSlider thresholdSlider;
    FollowerControl curve;
    ModTextSlider attackSlider, releaseSlider, thresholdTextSlider;
    const bool withOutputChannels;
};

/** The follower panel of a collapsed slot: no input selector, short captions, one decimal for the threshold. */
class EnvFollowerUICompact_V1 : public EnvFollowerUI_V1
{
public:
    using EnvFollowerUI_V1::EnvFollowerUI_V1;

    void resized() override;
};
} // namespace Modulator
