#pragma once

#include "TransportInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

/** The plug-in instance the host creates: buses, callbacks, latency and tail. */
class MorrowgladeAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int latencySamples = 7;
    static constexpr double tailSeconds = 36.0;

    MorrowgladeAudioProcessor();
    ~MorrowgladeAudioProcessor() override;

    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    TransportInfo& getTransport() noexcept { return transport; }

private:
    /** A fixed 7-sample delay per channel; positions carry over between blocks. */
    struct SevenSampleDelay
    {
        std::array<std::array<float, latencySamples>, 2> samples {};
        std::array<int, 2> position {};

        void clear() noexcept;
        void process (juce::AudioBuffer<float>& buffer, int numChannels) noexcept;
    };

    void captureTransport();

    TransportInfo transport;
    SevenSampleDelay bypassDelay;
    SevenSampleDelay passThroughDelay; // stand-in for the voice: latency-aligned dry signal

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorrowgladeAudioProcessor)
};
