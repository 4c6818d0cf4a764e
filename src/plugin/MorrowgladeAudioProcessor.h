#pragma once

#include "Microtuning.h"
#include "MidiCCManager.h"
#include "TransportInfo.h"
#include "dsp/engine/FilterSynth.h"
#include "params/Params.h"
#include "params/VelaParamUndo.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <vector>

class VelaParam;

/** The plug-in instance the host creates: buses, callbacks, latency and tail, every parameter,
    the undo history, the MIDI-learn table and the tuning. */
class MorrowgladeAudioProcessor : public juce::AudioProcessor,
                                  public MidiCCManager,
                                  public Microtuning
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

    TransportInfo& getTransport() noexcept { return params.transport; }

    //==============================================================================
    Params& getParams() noexcept { return params; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }
    VelaParamUndo& getParamUndo() noexcept { return paramUndo; }
    SynthMessenger& getSynthMessenger() noexcept { return synth; }
    FilterSynth& getSynth() noexcept { return synth; }

    /** Every VelaParam at its host index (1,931 entries); what state, presets and MIDI learn walk. */
    const std::vector<VelaParam*>& getFlatParameterList() const noexcept { return flatParameterList; }
    std::vector<VelaParam*>& getFlatParameterList() noexcept { return flatParameterList; }

    //==============================================================================
    // MidiCCManager
    void setParameterFromMidi (int parameterIndex, float normalisedValue) override;
    void loadPresetAssignedToCC (int value, int cc118Value) override;
    void loadPresetAssignedToNote (int note) override;
    void resetAllVoices() override;

    // Microtuning
    void retune() override;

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

    Params params;
    juce::UndoManager undoManager { 30000, 30 };
    VelaParamUndo paramUndo { &undoManager };
    FilterSynth synth { this, &params };
    std::vector<VelaParam*> flatParameterList;

    SevenSampleDelay bypassDelay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorrowgladeAudioProcessor)
};
