#pragma once

#include "ui/controls/ModulatorKnobs.h"
#include "ui/controls/ParamComponent.h"
#include "ui/modulation/EnvelopeCurveStyle.h"
#include "ui/modulation/ModulatorUI.h"

#include <array>

/** The ADSR envelope drawn as a curve and shaped by dragging it: attack, decay and release
    sideways, sustain up and down (shift, even pressed mid-drag, drags 21 times finer). */
class AdsrControl : public ParamComponent, public juce::TooltipClient
{
public:
    AdsrControl (VelaParam* attack, VelaParam* decay, VelaParam* sustain, VelaParam* release,
                 ModulationSlotColours& colours, int slotIndex);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;
    juce::String getTooltip() override { return getName(); }

    /** Rebuilds the four segment paths, the outline and the zone ends from the cached values. */
    void updatePaths();

    /** The parameter of hover zone 1..4 (attack, decay, sustain, release); null for any other zone. */
    VelaParam* zoneParam (int zone) const noexcept;

    std::array<VelaParam*, 4> params; // attack, decay, sustain, release
    ModulationSlotColours& colours;
    int slotIndex;
    std::array<float, 4> cachedValues {};
    std::array<float, 4> dragStartValues { 0.1f, 0.1f, 0.1f, 0.1f };
    std::array<juce::Path, 4> segmentPaths;
    juce::Path outline;
    juce::Point<float> mouseDownPosition;
    bool fineDrag = false;
    int hoverZone = 0; // 0 none, 1 attack, 2 decay, 3 sustain, 4 release
    std::array<int, 3> zoneEnds {};
    EnvelopeCurveStyle style;
    float lineThickness = 2.5f;
};

namespace Modulator
{
/** The ADSR panel: the curve editor over five text sliders (attack, decay, sustain, release, velocity
    sensitivity). Used for the full-size slot. */
class AdsrUI_V1 : public UI
{
public:
    AdsrUI_V1 (VelaParam* attack, VelaParam* decay, VelaParam* sustain, VelaParam* release, VelaParam* velocitySensitivity,
               ModulationSlotColours& colours, int slotIndex);

    void resized() override;

    AdsrControl curve;
    ModTextSlider attackSlider, decaySlider, sustainSlider, releaseSlider, velocitySlider;
};

/** The ADSR panel of a collapsed slot: a short curve, one-letter captions, the sliders in pairs. */
class AdsrUICompact_V1 : public AdsrUI_V1
{
public:
    using AdsrUI_V1::AdsrUI_V1;

    void resized() override;
};
} // namespace Modulator
