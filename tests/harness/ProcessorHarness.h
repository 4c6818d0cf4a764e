#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>

class MorrowgladeAudioProcessor;

/** A play head the test drives directly. */
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! present)
            return {};
        return info;
    }

    void setTempo (double bpm) { info.setBpm (bpm); }
    void setPpq (double ppq) { info.setPpqPosition (ppq); }
    void setPlaying (bool playing) { info.setIsPlaying (playing); }

    PositionInfo info;
    bool present = true;
};

/** Channel counts of the main input, main output and side-chain buses. */
struct HarnessLayout
{
    int mainIn = 2;
    int mainOut = 2;
    int sideChain = 2;
};

/** Builds the processor as a host would (createPluginFilter), prepares it for a chosen layout,
    rate and block size, and renders blocks with side-chain and timed MIDI. */
class ProcessorHarness
{
public:
    using Layout = HarnessLayout;

    explicit ProcessorHarness (double sampleRate = 48000.0, int blockSize = 512, Layout layout = {});
    ~ProcessorHarness();

    juce::AudioProcessor& processor() { return *plugin; }
    MorrowgladeAudioProcessor& morrowglade();
    TestPlayHead& playHead() { return head; }

    /** Re-prepares at another rate or block size (as a host does after a settings change). */
    void prepare (double sampleRate, int blockSize);

    /** Processes one block. main and sideChain are read for as many channels as the layout has; missing channels are silence.
        Returns the output channels of the main bus. */
    juce::AudioBuffer<float> processBlock (const juce::AudioBuffer<float>& main,
                                           const juce::AudioBuffer<float>* sideChain = nullptr,
                                           const juce::MidiBuffer& midi = {},
                                           bool bypassed = false);

    /** Renders a whole signal in blocks of the prepared size; midi timestamps are absolute sample positions. */
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& main,
                                     const juce::AudioBuffer<float>* sideChain = nullptr,
                                     const juce::MidiBuffer& midi = {},
                                     bool bypassed = false);

    /** Renders silent blocks until the voice's filter slots have finished building and switching.
        Returns false on timeout. */
    bool waitForFilterSlots (double maxSeconds = 20.0);

    /** Sets a host parameter by its ID to a normalised value, as host automation does. Returns false when no such ID. */
    bool setParameter (const juce::String& paramID, float normalisedValue);
    juce::AudioProcessorParameter* findParameter (const juce::String& paramID);

    double sampleRate() const { return rate; }
    int blockSize() const { return block; }
    const Layout& layout() const { return busLayout; }

private:
    std::unique_ptr<juce::AudioProcessor> plugin;
    TestPlayHead head;
    Layout busLayout;
    double rate = 48000.0;
    int block = 512;
};

namespace testsignals
{
juce::AudioBuffer<float> silence (int channels, int samples);
juce::AudioBuffer<float> impulse (int channels, int samples, int at = 0, float level = 1.0f);
juce::AudioBuffer<float> sine (int channels, int samples, double frequency, double sampleRate, float level = 0.5f);
juce::AudioBuffer<float> whiteNoise (int channels, int samples, float level = 0.5f, juce::int64 seed = 1);

bool allFinite (const juce::AudioBuffer<float>& buffer);
float peak (const juce::AudioBuffer<float>& buffer, int channel = -1);
float rms (const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int length = -1);
/** Index of the first sample whose magnitude exceeds threshold, or -1. */
int firstAbove (const juce::AudioBuffer<float>& buffer, int channel, float threshold);
} // namespace testsignals
