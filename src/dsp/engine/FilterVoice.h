#pragma once

#include "core/AudioMeter.h"
#include "core/LinearSmoother.h"
#include "dsp/engine/ModulationSlotsX4.h"
#include "dsp/engine/OversamplingFilters.h"
#include "dsp/filters/DelayMemoryPool.h"
#include "dsp/slots/FilterDSPContainer.h"
#include "dsp/slots/ParamsSlotBinding.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>

struct Params;

/** The synthesiser's one voice and the audio engine: per host sample it reads the main and side-chain
    inputs, runs the modulation engine, up-samples, runs the three filter slots in the current order and
    routing, mixes wet and dry, down-samples and applies the output stage (Main Out, clipping, rewiring and
    reset fades, power cross-fade against the input delayed by the reported latency, meters).
    Audio thread only, apart from construction and prepare (under the synthesiser lock). */
class FilterVoice : public juce::SynthesiserVoice
{
public:
    static constexpr int maxFactor = 8;
    static constexpr int pairSize = 2 * maxFactor; // 8 left sub-samples, then 8 right
    static constexpr int numSlots = 3;
    static constexpr int numModSlots = 8;
    static constexpr int dryDelayLength = 7;
    static constexpr double offlineBuildWaitSeconds = 2.0;

    explicit FilterVoice (Params* params);
    ~FilterVoice() override;

    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool) override {}
    bool isVoiceActive() const override { return false; }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void aftertouchChanged (int) override {}

    void renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override;
    /** The same engine writing double samples (no rounding of the output to float). */
    void renderNextBlock (juce::AudioBuffer<double>& buffer, int startSample, int numSamples) override;

    /** New host rate: fade steps, ramps, modulation, meters, dry delay; the oversampling factor is chosen
        again from the quality and the new rate, and the slots are prepared with it and get the delay
        memory every type needs at that factor and rate. */
    void prepare (double sampleRate);

    /** Starts the reset sequence: 30 ms fade-out, clear every filter and delay, 30 ms fade-in. */
    void startReset() noexcept { resetState = 1; }

    /** Longest run of host samples rendered as a pipeline (see render); 1 renders every sample in the
        plain order. Tests compare the two. */
    void setMaxRunLength (int samples) noexcept { maxRunLength = juce::jlimit (1, maxRun, samples); }
    static constexpr int maxRun = 64;

    /** How long an offline block waits for a pending build, in seconds (offlineBuildWaitSeconds unless
        set); infinity or a negative value waits until it is built, for a host (or a test) that waits for
        the render as long as it takes. Any thread. */
    void setOfflineBuildWait (double seconds) noexcept { offlineBuildWait = seconds; }

    // Read-only views for tests.
    int getOversampling() const noexcept { return oversampling; }
    int getRewireState() const noexcept { return rewireState; }
    double getRewireGain() const noexcept { return rewireGain; }
    int getResetState() const noexcept { return resetState; }
    double getResetGain() const noexcept { return resetGain; }
    double getPowerGain() const noexcept { return powerGain; }
    int getCurrentOrder() const noexcept { return currentOrder; }
    int getCurrentRouting() const noexcept { return currentRouting; }
    int getClippingStyle() const noexcept { return clippingStyle; }
    double getMainOutValue (int side) const noexcept { return mainOutValue[side]; }
    double getWetValue (int side) const noexcept { return wetValue[side]; }
    bool isPassThrough (int slot) const noexcept { return passThrough[slot]; }
    bool isOutputSlot (int slot) const noexcept { return isOutput[slot]; }
    FilterDSPContainer& getSlot (int slot) noexcept { return *slots[(size_t) slot]; }
    const DelayMemoryPool& getDelayPool (int slot) const noexcept { return delayPools[slot]; }
    ModulationSlotsX4& getModulation() noexcept { return modulation; }

private:
    struct RightSource
    {
        double multiplier = 1.0;
        int side = 1;
    };

    /** The anti-alias filters of one factor as stereo pairs: output, oscillator send, input. */
    template <typename Filter>
    struct FilterSet
    {
        OversamplingPair<Filter> out, send, in;
        void reset() noexcept
        {
            out.reset();
            send.reset();
            in.reset();
        }
    };

    /** One host sample on its way through the engine: what the stages after the slots need of it. */
    struct Pending
    {
        double inL = 0.0, inR = 0.0;
        double wet[2] {}, mainOutSum[2] {};
        int buffer = 0; // which of the two dry and wet-sum buffers holds its sub-samples
        bool downsampled = false; // its mix went through the output cascade with the next sample's input
    };

    template <typename Sample>
    struct Channels
    {
        const Sample* mainL;
        const Sample* mainR;
        const Sample* sideL;
        const Sample* sideR;
        Sample* outL;
        Sample* outR;
        bool stereo;
    };

    template <typename Sample>
    void render (juce::AudioBuffer<Sample>& buffer, int startSample, int numSamples) noexcept;
    template <typename Sample>
    void frontStages (const Channels<Sample>& io, int i, Pending& p, const Pending* downsampleAlongside) noexcept;
    template <typename Sample>
    void backStages (const Channels<Sample>& io, int i, const Pending& p, bool inRun) noexcept;
    int runLength (int remaining) const noexcept;
    bool passThroughCurrent (int routing) const noexcept;
    void blockStep() noexcept;
    void endOfBlock() noexcept;
    void modulateOutputStage() noexcept;
    void readOutputStereoModes() noexcept;
    void upsampleInput (double mainL, double mainR, double sendL, double sendR, bool stereo, double* dry,
                        const Pending* alongside) noexcept;
    template <int n, typename Set>
    void upsampleInputAt (Set& set, double mainL, double mainR, double sendL, double sendR, bool stereo, double* dry,
                          const Pending* alongside) noexcept;
    void fillMix (const Pending& p) noexcept;
    template <int n>
    void fillMixAt (const Pending& p) noexcept;
    void runSlots (double* sum) noexcept;
    template <int n>
    void runSlotsAt (double* sum) noexcept;
    void mixAndDownsample (double& yL, double& yR, bool stereo, const Pending& p) noexcept;
    void chooseFactor (int quality) noexcept;
    void stepRewiring() noexcept;
    void rewire (int order, int routing) noexcept;
    void updatePassThrough (int routing) noexcept;
    void stepReset() noexcept;
    double* sourceBuffer (int source) noexcept;
    double paramValue (const VelaParam* p, double fallback) const noexcept;

    Params* params;
    DelayMemoryPool delayPools[numSlots];
    std::array<std::unique_ptr<ParamsSlotBinding>, numSlots> slotBindings;
    std::array<std::unique_ptr<FilterDSPContainer>, numSlots> slots;

    double sampleRate = 44100.0;
    int oversampling = 4;
    FilterSet<OversamplingFilterX8> aaX8;
    FilterSet<OversamplingFilterX4> aaX4;
    FilterSet<OversamplingFilterX2> aaX2;

    int slotTypes[numModSlots] {};
    double modOutputs[numModSlots] {};
    double inputTaps[6] {};
    double sendLeft = 0.0, sendRight = 0.0;
    ModulationSlotsX4 modulation;

    double mainOutValue[2] {}, wetValue[2] {};
    double dryDelay[2][dryDelayLength] {};
    int dryIndex[2] {};
    double powerStep = 20.0 / 44100.0, powerGain = 1.0;

    int rewireState = 8;
    double rewireGain = 0.0;
    double rewireStep = 33.333333333333336 / 44100.0;
    int currentRouting = -1, currentOrder = -1;
    std::array<int, 3> position { 0, 1, 2 };

    int resetState = 0;
    double resetGain = 1.0;
    double resetStep = 33.333333333333336 / 44100.0;
    int lastQuality = -1;

    LinearSmoother depthRamp[numModSlots][4]; // Main Out L, Main Out R, Wet L, Wet R
    RightSource mainOutRightSource[numModSlots], wetRightSource[numModSlots];
    /** The modulation slots that add to the output stage's sums this block, in slot order (the others
        are off or have all four depths settled at zero). */
    struct OutputModulators
    {
        int count = numModSlots;
        int slot[numModSlots] { 0, 1, 2, 3, 4, 5, 6, 7 };
    } outputModulators;
    double mainOutSum[2] {}, wetSum2[2] {};

    int maxRunLength = maxRun;
    std::atomic<double> offlineBuildWait { offlineBuildWaitSeconds };
    bool pipelined = false; // decided per block: no modulator reads the voice's output

    double inputBuffer[pairSize] {};
    double dryBuffer[2][pairSize] {};
    double slotOutput[numSlots][pairSize] {};
    double silentBuffer[pairSize] {};
    bool passThrough[numSlots] {};
    struct PassThroughKey
    {
        int routing = -1;
        std::array<bool, 3> off {};
        std::array<int, 3> position {};
    } passThroughKey;
    bool isOutput[numSlots] {};
    double wetSum[2][pairSize] {};
    double mix[pairSize] {};
    double upsampledSend[pairSize] {};
    LinearSmoother wetRamp, mainOutRamp;
    int clippingStyle = 0;
    AudioMeter meters[4]; // output L, output R, side-chain L, side-chain R
    bool lastPanic = false;

    JUCE_DECLARE_NON_COPYABLE (FilterVoice)
};
