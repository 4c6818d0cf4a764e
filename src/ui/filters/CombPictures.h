#pragma once

#include "ui/filters/FilterVisualBase.h"

#include <array>

/** A comb's impulse response: teeth on a centre line, spaced by the cutoff and decaying with the
    resonance, over a glow tracing their heights. Slider A lifts every second tooth below the line. */
class CombVisual : public FilterVisualBase
{
public:
    void updatePaths() override;
    void draw (juce::Graphics& g) override;

    /** Tooth spacing and count (n + 2 teeth) of the current snapshot; spacing 0 when nothing is drawn. */
    float toothSpacing() const noexcept { return spacing; }
    int toothCount() const noexcept { return teeth; }

protected:
    /** Adds tooth i at x with height h to the teeth path. */
    virtual void addTooth (int i, float x, float h);

    float spacing = 0.0f;
    int teeth = 0;
    juce::ColourGradient toothGradient;
};

/** The comb with alternating teeth: odd teeth hang below the line, and Slider A adds half, quarter and
    eighth teeth between them in thirds of its travel. */
class HiCombVisual : public CombVisual
{
protected:
    void addTooth (int i, float x, float h) override;
};

/** A small machine: a turning gear hub with one to six combs on linkages and a leg on a stand. Slider A
    picks the topology, the cutoff turns and tilts it, the resonance lengthens the teeth. */
class RobocombVisual : public FilterVisualBase
{
public:
    static constexpr int numTopologies = 20;
    static constexpr std::array<int, numTopologies> topologyCombs { 1, 1, 1, 1, 1, 2, 2, 2, 2, 2,
                                                                    3, 3, 3, 3, 4, 4, 4, 5, 5, 6 };
    static constexpr std::array<int, numTopologies> topologyTeeth { 2, 3, 4, 5, 6, 2, 3, 4, 5, 6,
                                                                    3, 4, 5, 6, 4, 5, 6, 5, 6, 6 };

    void updatePaths() override;
    void draw (juce::Graphics& g) override;

    int getTopology() const noexcept { return topology; }
    const juce::Path& getBlades() const noexcept { return bladePath; }

private:
    int topology = 0;
    juce::Path bladePath, bladeOutline;
    juce::ColourGradient bladeGradient;
};

/** Three vibrating strings with their envelopes and two markers at the plucking position. */
class StringsVisual : public FilterVisualBase
{
public:
    void updatePaths() override;
    void draw (juce::Graphics& g) override;

private:
    juce::ColourGradient stringGradient;
};
