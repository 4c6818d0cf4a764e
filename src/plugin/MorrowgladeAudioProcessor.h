#pragma once

#include "core/Microtuning.h"
#include "core/MidiCCManager.h"
#include "core/TransportInfo.h"
#include "dsp/engine/FilterSynth.h"
#include "params/Params.h"
#include "params/VelaParamUndo.h"
#include "presets/PluginPreferences.h"
#include "presets/PresetBrowserState.h"
#include "presets/VelaPresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <optional>
#include <vector>

class VelaParam;

/** The plug-in instance the host creates: buses, callbacks, latency and tail, every parameter,
    the undo history, the preferences, and through its bases the preset manager, the MIDI-learn
    table and the tuning. */
class MorrowgladeAudioProcessor : public juce::AudioProcessor,
                                  public VelaPresetManager,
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
    /** The same render into double samples; not offered to hosts (tests compare the engine's own precision). */
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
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

    PluginPreferences& getPluginPreferences() noexcept { return pluginPreferences; }
    PresetBrowserState& getPresetBrowserState() noexcept { return presetBrowserState; }

    /** Every VelaParam at its host index (1,931 entries); what state, presets and MIDI learn walk. */
    const std::vector<VelaParam*>& getFlatParameterList() const noexcept { return parameters; }
    std::vector<VelaParam*>& getFlatParameterList() noexcept { return parameters; }

    /** Reads the quality, knob, author and pitch-wheel preferences into the instance. */
    void applyPreferences();

    //==============================================================================
    // VelaPresetManager
    std::unique_ptr<VelaPreset> captureCurrentPreset (const std::string& name) override;
    void applyPreset (const VelaPreset& preset, bool ignoreLocks) override;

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
    template <typename Sample>
    void render (juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midi);

    /** Holds the process-wide default preferences while pluginPreferences exists. */
    struct DefaultPreferencesUser
    {
        DefaultPreferencesUser() : defaults (DefaultPluginPreferences::acquire()) {}
        ~DefaultPreferencesUser() { DefaultPluginPreferences::release(); }
        DefaultPluginPreferences* const defaults;
        JUCE_DECLARE_NON_COPYABLE (DefaultPreferencesUser)
    };

    Params params;
    juce::UndoManager undoManager { 30000, 30 };
    VelaParamUndo paramUndo { &undoManager };
    DefaultPreferencesUser defaultPreferencesUser;
    PluginPreferences pluginPreferences { defaultPreferencesUser.defaults };
    PresetBrowserState presetBrowserState { pluginPreferences, presetFilter };
    const PreferenceEntry<int> cpuQualityPreference { "cpu-quality", 1 };
    const PreferenceEntry<int> pitchWheelUpPreference { "pitch-wheel-Up", 200 };
    const PreferenceEntry<int> pitchWheelDownPreference { "pitch-wheel-Down", 1200 };
    const PreferenceEntry<bool> knobRotationPreference { "knobRotation", true };
    FilterSynth synth { this, &params };

    SevenSampleDelay bypassDelay;

    // Attached at the end of the constructor: a host may build the instance off the message thread,
    // and the message thread must never apply preferences to a half-built one.
    std::optional<TypedListener<void>> preferencesListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorrowgladeAudioProcessor)
};
