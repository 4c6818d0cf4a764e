#pragma once

#include "core/TypedBroadcaster.h"
#include "ui/controls/BasicKnob.h"

#include <optional>
#include <vector>

class FilterCatalogue;
class Microtuning;

/** The large cutoff or resonance knob of a filter slot: a ring of ticks laid out by the slot's
    filter type, a notched band pointing at the value, a dot, two thin arcs to the left and right
    modulated values the engine reports, and the value text, which follows the tuning. */
class MorrowgladeKnob : public BasicKnob
{
public:
    /** liveA, liveB: the engine's modulated values in the knob's own scale (never null).
        tuning may be null (no tuning-aware text). The resonance form needs a VelaParamFiltherRes. */
    MorrowgladeKnob (VelaParam* param, const FilterCatalogue* catalogue, VelaParam* filterTypeParam,
                     const double* liveA, const double* liveB, const bool* knobRotation, Microtuning* tuning,
                     bool isResonance, bool isCompact);
    ~MorrowgladeKnob() override;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    bool update (bool force) override;
    void updatePaths() override;

    virtual void computeRingGeometry();
    virtual void refreshColours();

    /** n ticks, the last `marked` of them in the alert colour. */
    void setTickLayout (int count, int marked);

    /** Colour of tick i as drawn now (value, hover state and layout included). */
    juce::Colour tickColour (int index) const;

    const double* const liveValueA;
    const double* const liveValueB;
    float lastLiveA = 0.0f, lastLiveB = 0.0f;

    std::vector<juce::Path> ticks;
    juce::Path dotPath, dotOutlinePath, liveArcA, liveArcB;
    juce::Rectangle<int> valueTextBounds;
    juce::Path bodyPath;

    float ringInnerRadius = 0.0f, ringOuterRadius = 0.0f, bandWidth = 0.0f;
    int tickCount = 0;
    float notchHalfAngle = 0.2f;
    float tickOuterRadius = 0.0f, tickInnerRadius = 0.0f;
    float tickTilt = 0.011f; // a fraction of pi
    float centre = 0.0f;
    float tickThickness = 2.0f;
    float notchRadius = 0.0f;

    juce::ColourGradient bodyGradient;
    juce::Colour shadowColour { juce::Colours::black };
    juce::Colour textColour;
    juce::Colour gradientColours[4];
    int lastPlainTick = -1;

    const bool isResonance;
    const bool isCompact;
    juce::Path hitPath;
    float rangeTop = 1.0f;

    const FilterCatalogue* const catalogue;
    VelaParam* const filterTypeParam;
    int currentTypeId = 0;
    Microtuning* const tuning;

private:
    /** The resonance parameter's own upper bound (1 for anything else or a bound that is not usable). */
    float upperBound() const noexcept;

    juce::Font valueFont;
    std::optional<TypedListener<void>> tuningListener;
};
