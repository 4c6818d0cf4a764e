#pragma once

#include "dsp/engine/FilterSynth.h"
#include "ui/controls/ParamComponent.h"

#include <unordered_set>

/** Meter values the audio thread writes, read once per poll without tearing; a value that is not
    finite reads as 0 so that it can neither index nor draw anything. */
namespace meterinput
{
float readLevel (const float* level) noexcept;
bool readFlag (const bool* flag) noexcept;
void clearFlag (bool* flag) noexcept;
} // namespace meterinput

/** A two-channel level meter with a latched clip indicator per channel. Polls two levels and two clip
    flags at 30 Hz while visible; a click clears every clip flag registered with it. */
class StereoMeter : public TimerComponent
{
public:
    static constexpr float changeFloor = 0.0025f;
    static constexpr float scaleFloor = 0.0039125f;

    StereoMeter (const float* levelLeft, const float* levelRight, bool* clipLeft, bool* clipRight);

    /** Registers a further flag for a click to clear (one click clears several indicators). */
    void addClipFlag (bool* flag);

    void timerCallback() override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Bar position for a level: 0 at full scale, 0.125 further per halving, about 1 at -48 dB. */
    static float barPositionFor (float level) noexcept;

    float displayedLevels[2] {};
    float barPositions[2] {};
    bool clipStates[2] {};
    const float* const levelLeft;
    const float* const levelRight;
    bool* const clipLeft;
    bool* const clipRight;
    std::unordered_set<bool*> clipFlags;
};

/** Two tiny glyphs spelling "CV", each lit in proportion to one watched level. */
class MiniCVMeter : public TimerComponent
{
public:
    MiniCVMeter (const float* levelC, const float* levelV);

    void timerCallback() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    float displayedLevels[2] {};
    juce::Path cGlyph, vGlyph;
    juce::Colour dimColour, litColour;
    const float* const levelC;
    const float* const levelV;
};

/** A tiny keyboard glyph that flashes on every MIDI message the synthesiser handles and fades out
    over about a third of a second. Its timer runs only while it fades. */
class MidiIndicator : public BaseColoredComponent,
                      private juce::Timer,
                      public MidiEventMessenger::Listener,
                      private juce::AsyncUpdater
{
public:
    explicit MidiIndicator (FilterSynth& synth);
    ~MidiIndicator() override;

    /** Audio thread: only schedules a flash. */
    void midiEventReceived (const juce::MidiMessage&) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    float getBrightness() const noexcept { return brightness; }
    bool isFading() const noexcept { return isTimerRunning(); }

    void handleAsyncUpdate() override;
    void timerCallback() override;

    juce::Path keyboardGlyph;
    juce::Colour dimColour, litColour;

private:
    FilterSynth& synth;
    float brightness = 0.0f;
};

/** Scale labels in fitted text, side by side (columns) or one above the other (rows). */
class BasicMeterLegend : public BaseColoredComponent
{
public:
    BasicMeterLegend (juce::StringArray labels, bool horizontal, bool alignRight, bool lighterText, float fontHeight);

    void paint (juce::Graphics&) override;
    void resized() override;

    std::vector<juce::GlyphArrangement> glyphs;
    juce::StringArray labels;
    bool horizontal, alignRight, lighterText;
    float fontHeight;
};
