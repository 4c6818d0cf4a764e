#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <memory>

/** What a picture is drawn from: the slot's six modulated display values (cutoff, resonance, Slider A..D,
    written by the audio thread once per block) and the two picture colours. Pointers are not owned. */
struct FilterVisualParams
{
    static constexpr int numValues = 6;

    std::array<const double*, numValues> values {};
    juce::Colour mainColour { 0x00000000 };
    juce::Colour secondColour { 0x00000000 };
};

/** One render's input, copied on the message thread and made safe to draw from: every value finite and
    inside its range, sizes non-negative, scale positive. */
struct FilterVisualSnapshot
{
    std::array<float, FilterVisualParams::numValues> values {}; // cutoff 0..1, resonance 0..1.2, A..D 0..1
    float width = 0.0f, height = 0.0f;                          // logical pixels
    float scale = 1.0f;                                         // physical pixels per logical pixel
    juce::Colour mainColour, secondColour;

    /** Non-finite values become 0 (scale 1), then everything is clamped to its range. */
    void sanitise() noexcept;

    /** Size of the image this snapshot renders into, in physical pixels (0 when nothing can be drawn). */
    int imageWidth() const noexcept;
    int imageHeight() const noexcept;

    static constexpr float maxResonance = 1.2f;
    static constexpr float maxScale = 8.0f;
    static constexpr float maxSize = 4096.0f;   // logical pixels
    static constexpr float maxPixels = 4096.0f; // longest image side; the scale gives way beyond it
};

/** Base of every filter picture. The painter writes the snapshot fields, then calls updatePaths and draw,
    always on its own worker thread and never two renders at once. */
class FilterVisualBase
{
public:
    FilterVisualBase();
    virtual ~FilterVisualBase() = default;

    /** Writes the snapshot fields, the glow ellipse and the base gradient. */
    void applySnapshot (const FilterVisualSnapshot& s);

    virtual void draw (juce::Graphics& g);
    virtual void updatePaths() {}

    float cutoff = 0.0f;
    float resonanceNorm = 0.0f; // resonance * 5/6, so 1.2 maps to 1
    float paramA = 0.0f, paramB = 0.0f, paramC = 0.0f, paramD = 0.0f;
    float bipolarD = 0.0f; // paramD back in -1..1
    float resonance = 0.0f;
    float areaWidth = 0.0f, areaHeight = 0.0f;
    float halfWidth = 0.0f, halfHeight = 0.0f;

    juce::Path fillPath, outlinePath, extraPath, glowEllipse;
    juce::PathStrokeType stroke { 1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };

    juce::Colour mainColour { 0x00000000 }, secondColour { 0x00000000 };
    juce::ColourGradient gradient;

    bool secondColourOutline = false; // outline in secondColour while resonance is above 1
    bool blendFillByC = false;        // fill glow blended from mainColour towards secondColour by paramC

protected:
    /** Steps of the base draw, for pictures that put something between fill and outline. */
    void beginDraw (juce::Graphics& g);
    void fillGlow (juce::Graphics& g);
    void fillOutline (juce::Graphics& g);
    void endDraw (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE (FilterVisualBase)
};

/** The picture object for a filter type id; EmptyVisualizer for ids without a picture. */
std::unique_ptr<FilterVisualBase> makeFilterVisual (int typeId);
