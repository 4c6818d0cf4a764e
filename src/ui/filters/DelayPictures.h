#pragma once

#include "ui/filters/FilterVisualBase.h"

#include <array>

/** The note symbols of the delay pictures in their 56 x 112 design box, note heads near y 90. */
namespace NoteSymbols
{
constexpr int numSymbols = 9;

/** Breve, whole, half, quarter, eighth ... sixty-fourth note, then the hundred-twenty-eighth note (or,
    with fermata set, a fermata) at index 8. Built once per process. */
const std::array<juce::Path, numSymbols>& symbols (bool fermata);
const juce::Path& tripletMark(); // a "3" below the note
const juce::Path& dot();         // right of the note head
} // namespace NoteSymbols

/** Base of the four tempo-synced delay pictures: the delay time shown as a note symbol in the middle,
    with a dot or a triplet mark for the division (the cutoff knob is the time, Slider D the division). */
class TempoDelayVisual : public FilterVisualBase
{
public:
    int getSymbolIndex() const noexcept { return symbolIndex; }
    /** The transform that placed the symbols, from design units to the drawing area. */
    const juce::AffineTransform& getPlacement() const noexcept { return placement; }

protected:
    explicit TempoDelayVisual (bool fermata);

    /** First step of every update: places the symbols for the current area when it changed, and says
        whether there is anything to draw at all. */
    bool beginUpdate();
    juce::Colour symbolColour() const noexcept { return resonance > 1.0f ? secondColour : mainColour; }

    std::array<juce::Path, NoteSymbols::numSymbols> symbols;
    juce::Path tripletMark, dot;
    float placedWidth = 0.0f, placedHeight = 0.0f;
    int symbolIndex = 0;
    bool drawable = false;

private:
    const std::array<juce::Path, NoteSymbols::numSymbols>& designSymbols;
    juce::AffineTransform placement;
};

/** Delay pictures whose symbol cross-fades from one note value to the next as the time moves. */
class CrossFadingDelayVisual : public TempoDelayVisual
{
public:
    struct Opacities
    {
        float current = 0.0f, next = 0.0f, triplet = 0.0f, dot = 0.0f;
    };
    const Opacities& getOpacities() const noexcept { return opacities; }

protected:
    CrossFadingDelayVisual() : TempoDelayVisual (false) {}

    void selectSymbols();
    /** Symbols with their opacities; the origin already at the drawing area. */
    void drawSymbols (juce::Graphics& g);

    Opacities opacities;
};

/** Zozezidi: the symbol switches between note values (a fermata at the top) inside grain rings that show
    only through the points of two turning stars. */
class GranularTempoDelayVisual : public TempoDelayVisual
{
public:
    GranularTempoDelayVisual() : TempoDelayVisual (true) {}

    void updatePaths() override;
    void draw (juce::Graphics& g) override;

    bool showsTriplet() const noexcept { return showTriplet; }
    bool showsDot() const noexcept { return showDot; }

private:
    juce::Path starPath, ringPath;
    bool showTriplet = false, showDot = false;
};

/** Rizarov: echo bars alternating between left and right in rows, in one of eight patterns. */
class PingPongVisual : public CrossFadingDelayVisual
{
public:
    static constexpr int numRows = 16;
    static constexpr int numPatterns = 8;

    void updatePaths() override;
    void draw (juce::Graphics& g) override;

    int getPattern() const noexcept { return pattern; }
    float getPatternFraction() const noexcept { return patternFraction; }
    /** Start x and width of the left and right bars (painter coordinates). */
    float getLeftStart() const noexcept { return leftStart; }
    float getRightStart() const noexcept { return rightStart; }
    float getBarWidth() const noexcept { return barWidth; }

private:
    void drawBars (juce::Graphics& g, int patternRow, float opacity);

    std::array<float, numRows> rowTops {};
    float rowHeight = 0.0f;
    int pattern = 0;
    float patternFraction = 0.0f;
    float leftStart = 0.0f, rightStart = 0.0f, barWidth = 0.0f;
    juce::Colour echoColour;
    std::array<juce::ColourGradient, 3> leftGradients, rightGradients; // index 0 unused: no bar
};

/** RurOrire: a spiral winding in or out with Slider A. */
class PitchDelayVisual : public CrossFadingDelayVisual
{
public:
    void updatePaths() override;
    void draw (juce::Graphics& g) override;
};

/** "yaleD opmeT": two rings of chevrons pointing against each other; Slider C turns the inner one. */
class ReverseDelayVisual : public CrossFadingDelayVisual
{
public:
    void updatePaths() override;
    void draw (juce::Graphics& g) override;

private:
    juce::Path turningRing, fixedRing;
};
