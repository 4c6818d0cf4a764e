#pragma once

#include "catalogue/PublishedFilterType.h"
#include "core/AudioMeter.h"
#include "core/CpuFeatures.h"
#include "core/LinearSmoother.h"
#include "dsp/filters/DelayMemoryPool.h"
#include "dsp/slots/FilterBindings.h"
#include "dsp/slots/FilterSlotParams.h"
#include "dsp/slots/WakeSignal.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <cstdint>

/** One filter slot: a left and a right filter of the slot's type with everything around them (smoothed
    and modulated values, gains, mid/side, phase, wet/dry, pan, type-change and power fades, meters,
    display values).

    Threads: the audio thread runs everything but the builder. The builder ("Ruvediv Create") is a
    persistent low-priority thread that sleeps until it is woken (WakeSignal); the audio thread hands it a
    request and later picks up the finished pair through atomics only, and hands retired pairs and delay
    memory back to it for deletion. The audio thread never allocates, frees, starts a thread, waits or
    locks here. The slot builds the type its published type record names (FilterSlotParams::type, which
    the slot's type parameter publishes on whatever thread sets it), read whole at every block end, and
    limits its resonance by the same record. */
class FilterDSPContainer : private juce::Thread
{
public:
    static constexpr int maxFactor = 8;
    static constexpr int numParamSmoothers = 11;
    static constexpr int numChannelInputs = 12;

    FilterDSPContainer (int slotIndex, const FilterSlotParams& params);
    /** Stops the builder (waiting for a build in progress to end) and frees every pair and memory once. */
    ~FilterDSPContainer() override;

    /** Voice wiring: two input buffers (summed) and the output buffer, 16 doubles each (8 left sub-samples,
        then 8 right); the modulation outputs and types (8 each, type -1 = off); the slot's delay pool. */
    void setBuffers (const double* inputA, const double* inputB, double* output) noexcept;
    void setModulation (const double* outputs, const int* types) noexcept;
    void setDelayPool (DelayMemoryPool* pool) noexcept;

    /** Publishes a type for a slot that keeps its own (no FilterSlotParams::type: tests, tools); any
        thread, no allocation, no lock. The build starts at the next checkTypeChange. A slot bound to a type
        parameter follows that parameter instead, which publishes on its own. */
    void setFilterType (int typeId) noexcept;
    /** The type record the slot follows. */
    const PublishedFilterType& getPublishedType() const noexcept { return *type; }

    /** New oversampling factor or host rate: snaps smoothers, sets fade steps and meters, and requests
        a rebuild when either changed. */
    void prepare (int factor, double newSampleRate) noexcept;

    /** Preparing thread, with the audio thread held off (the synthesiser lock), after prepare: sizes the
        delay pool for the most any type takes at the voice factor and rate, so that no type change waits
        for memory, and touches what the requested type and the pair in use take. */
    void reserveDelayMemory();

    /** Offline rendering only (the host is not real time): starts a wanted build at once and waits, until
        the deadline at most, for the builder to finish it, so that the block renders the type change rather
        than the old pair. Returns false when the deadline passed first. */
    bool awaitBuild (std::chrono::steady_clock::time_point deadline);

    /** End of every block: filter block updates, transport start/stop, build hand-over, parameter
        targets, meters' peaks. */
    void checkTypeChange() noexcept;

    /** Once per host sample before processing; false while the slot is fully off. */
    bool processPowerFade (bool powerOn, bool active) noexcept;
    void processSample() noexcept;
    void processSwitchedOff() noexcept;
    void writeDisplayValues() noexcept;
    void updateParameterTargets() noexcept;

    /** The voice's reset: fresh delay memory, parameter targets, filter reset, meters cleared. */
    void restart() noexcept;

    /** Replaces the builder's class table (tests and tools); call before requesting a type. */
    struct BindingTable
    {
        const FilterClassBinding* rows = nullptr;
        int count = 0;
    };
    void setBindingTable (const BindingTable* table) noexcept { bindingTable.store (table); }

    // Read-only views, for the voice and tests (audio thread).
    int getSlotIndex() const noexcept { return slotIndex; }
    int getTypeChangeState() const noexcept { return typeChangeState; }
    double getTypeChangeGain() const noexcept { return typeChangeGain; }
    int getPowerState() const noexcept { return powerState; }
    double getPowerValue() const noexcept { return powerValue; }
    int getCurrentTypeId() const noexcept { return currentTypeId; }
    /** The type id and class name of the pair in use (audio thread; the blank pair until a build is in). */
    int getActiveTypeId() const noexcept { return activeTypeId; }
    const char* getActiveClassName() const noexcept { return activeClassName; }
    /** The id of the published type, which the slot builds when it differs from the current one. */
    int getRequestedTypeId() const noexcept { return type->typeId(); }
    int getFactor() const noexcept { return factor; }
    int getVoiceFactor() const noexcept { return voiceFactor; }
    int getOversamplingPolicy() const noexcept { return oversamplingPolicy; }
    /** Top of the resonance range, from the published type. */
    double getResonanceCeiling() const noexcept { return type->resonanceCeiling(); }
    double getMidSideMix() const noexcept { return midSideMix; }
    FilterBaseClass* getLeftFilter() const noexcept { return active.left.get(); }
    FilterBaseClass* getRightFilter() const noexcept { return active.right.get(); }
    double getCutoffNormalised (int channel) const noexcept { return cutoffNormalised[channel]; }
    double getCutoffKnob (int channel) const noexcept { return cutoffKnob[channel]; }
    double getResonance (int channel) const noexcept { return resonance[channel]; }
    double getSlider (int slider, int channel) const noexcept { return sliderValues[slider][channel]; }
    double getInputGain (int channel) const noexcept { return inputGain[channel]; }
    double getOutputGain (int channel) const noexcept { return outputGain[channel]; }
    double getWet (int channel) const noexcept { return wet[channel]; }
    double getDisplayValue (int which, int channel) const noexcept { return displayValues[which][channel]; }
    const AudioMeter& getMeter (int index) const noexcept { return meters[index]; }
    /** True while the next sample may take the settled slot's short path (its factors held). */
    bool isSettled() const noexcept { return settled.valid; }
    /** True while the builder holds a pair or memory that the slot retired and it has not freed yet. */
    bool hasRetiredWork() const noexcept { return retiredFull.load(); }

private:
    enum BuildStage
    {
        stageIdle,
        stageRequested,
        stageBuilding,
        stageReady,
        stageFailed
    };

    enum ParamSmoother
    {
        smIn,
        smOut,
        smPan,
        smCutoff,
        smResonance,
        smSliderA,
        smSliderB,
        smSliderC,
        smSliderD,
        smPhase,
        smWet
    };

    struct BuildRequest
    {
        int typeId = 63;
        int voiceFactor = 4;
        double sampleRate = 44100.0;
        int blockSize = 128;
    };

    struct BuildResult
    {
        FilterPair pair;
        DelayMemoryPool::Block memory; // set when the pool was too small for the pair
        int policy = 0;
        int factor = 4;
        int voiceFactor = 4;
        int typeId = 63;
        const char* className = "BlankFilter";
    };

    struct Retired
    {
        FilterPair pair;
        DelayMemoryPool::Block memory;
    };

    void run() override;
    void build (const BuildRequest& request);
    /** Builder: makes sure the pool (or a block of the result's own) holds the pair's delay memory, touched. */
    void provideDelayMemory (const FilterClassBinding& binding, const BuildRequest& request, BuildResult& result);
    const FilterClassBinding* findBinding (int typeId) const noexcept;
    int largestDelayMemory (int voiceFactor, double rate) const noexcept;
    bool wantsBuild() const noexcept;
    void startBuildIfWanted() noexcept;
    void collectBuild() noexcept;
    FilterBuildContext makeContext() noexcept;

    void advanceTypeChange() noexcept;
    void processSampleInFull() noexcept;
    bool settledSampleHolds() const noexcept;
    template <bool midSideOn>
    void processSettledSample() noexcept;
    struct MixFactors;
    template <bool midSideOn>
    struct SettledMix;
    template <bool midSideOn>
    void runSettledMix (const MixFactors& mix) noexcept;
    template <bool midSideOn>
    void runPassThroughMix (const MixFactors& mix) noexcept;
    template <bool midSideOn>
    void runFilteringMix (const MixFactors& mix) noexcept;
    template <bool midSideOn>
    void runFilteringMixAvx (const MixFactors& mix) noexcept;
    void noteSettledSample (const MixFactors& mix, double noteFrequency, double ceiling, bool midSideOn,
                            bool anyModulator) noexcept;
    void spreadOutput() noexcept;
    void updateChannelValues (int channel, const double* sum, const double (&inputs)[numChannelInputs]) noexcept;
    void copyLeftChannelValues() noexcept;
    void noteActivePair() noexcept;
    void collectActiveAmounts() noexcept;
    void retargetParameters() noexcept;
    int readStereoMode (int k, int d) noexcept;
    void readStereoModes (int k, bool forAllDestinations) noexcept;
    void readActiveStereoModes (int k) noexcept;
    static int factorFor (int policy, int voiceFactor) noexcept; // sub-samples a type renders at a voice factor
    void switchPoolBank() noexcept;
    void takeDelayLines() noexcept;
    void installIncomingMemory() noexcept;
    void setupMeters (int first, int last) noexcept;
    void clearMeterPeaks() noexcept;
    double readParam (const FilterSlotParams::Value* v, double fallback) const noexcept
    {
        return v != nullptr ? v->load (std::memory_order_relaxed) : fallback;
    }
    double cutoffLookup (double octaves) const noexcept;
    int hostBlockSize() const noexcept;

    const int slotIndex;
    FilterSlotParams params;

    const bool avx = cpuHasAvx(); // the settled mixes of four sub-samples per channel in AVX registers

    // Voice wiring.
    const double* inputA;
    const double* inputB;
    double* outputBuffer;
    const double* modOutputs;
    const int* modTypes;
    DelayMemoryPool* delayPool = nullptr;
    double silentInput[2 * maxFactor] {};
    double scratchOutput[2 * maxFactor] {};
    double silentMod[FilterSlotParams::numModSlots] {};
    int offModTypes[FilterSlotParams::numModSlots] { -1, -1, -1, -1, -1, -1, -1, -1 };

    // Filter pairs and the hand-over with the builder.
    FilterPair active;
    FilterPair incoming;
    DelayMemoryPool::Block incomingMemory;
    int incomingPolicy = 0, incomingFactor = 4, incomingVoiceFactor = 4;
    int incomingTypeId = 63, activeTypeId = 63;
    const char* incomingClassName = "BlankFilter";
    const char* activeClassName = "BlankFilter";
    BuildRequest request;           // written by the audio thread before stageRequested
    BuildResult pending;            // written by the builder before stageReady
    Retired retired;                // written by the audio thread before retiredFull
    std::atomic<int> buildStage { stageIdle };
    std::atomic<bool> retiredFull { false };
    std::atomic<const BindingTable*> bindingTable { nullptr };
    juce::CriticalSection memoryLock; // the pool's memory between the builder and reserveDelayMemory; never taken on the audio thread
    juce::WaitableEvent builderProgress; // signalled by the builder after each finished build or release
    WakeSignal wake;                     // posted with every build request and retirement

    std::unique_ptr<PublishedFilterType> ownType; // when the parameters bring none
    PublishedFilterType* type = nullptr;        // what the slot builds and limits its resonance by
    int currentTypeId = 63;
    int typeChangeState = 0;
    bool rebuildRequested = false;

    // Rates.
    double sampleRate = 0.0;
    double inverseSampleRate = 1.0 / 44100.0;
    int pendingVoiceFactor = 4, voiceFactor = 4;
    int pendingFactor = 4, factor = 4;
    double pendingInverseFactor = 0.25, inverseFactor = 0.25;
    int pendingOversamplingPolicy = 0, oversamplingPolicy = 0;

    // The unmodulated inputs of the per-channel values at their last computation: while nothing
    // modulates the slot and these stay the same, the values stay the same.
    double channelInputs[numChannelInputs] {};
    bool channelInputsValid = false;
    // The last sample followed the parameters unmodulated, so channelInputs hold its inputs: while the
    // smoothers stay settled and nothing modulates, the next sample's inputs are the same.
    bool channelInputsHeld = false;
    // Per channel, the bits of the sums behind the gains and the cutoff at their last computation (valid
    // while the values they gave stand): a sum that repeats bit for bit gives the same values.
    struct ChannelSums
    {
        std::uint64_t in = 0, out = 0, cutoff = 0, scale = 0;
    };
    ChannelSums channelSums[2];
    bool channelSumsValid = false;
    // The slot ran switched off since the display values were last written from the channel values:
    // the end of the block shows the plain parameter values instead.
    bool switchedOffDisplayDue = false;
    // The pair in use is the pass-through pair bound to filterInput and filterOutput: run it inline.
    bool passThroughPair = false;

    // Per-channel values bound into the filters.
    double filterInput[2] {};
    double filterOutput[2] {};
    double cutoffKnob[2] { 0.2, 0.2 };
    double cutoffBipolar[2] { 0.2, 0.2 };
    double cutoffNormalised[2] { 0.2, 0.2 };
    double resonance[2] {};
    double sliderValues[4][2] {};
    double wet[2] {};
    double inputGain[2] {};
    double outputGain[2] {};
    const double reverbQuarter = 0.25;
    const double reverbMinusOne = -1.0;

    // Smoothing and modulation.
    LinearSmoother paramSmoothers[numParamSmoothers];
    bool smoothersSettled = false; // every parameter smoother on its target, bit for bit
    LinearSmoother amountSmoothers[FilterSlotParams::numStereo][FilterSlotParams::numModSlots][2];
    LinearSmoother panAmountSmoothers[FilterSlotParams::numModSlots];
    double amountScale[FilterSlotParams::numModSlots][2][FilterSlotParams::numStereo];
    int amountSide[FilterSlotParams::numModSlots][2][FilterSlotParams::numStereo];
    /** Per modulation slot, the destinations whose amounts can be non-zero until the next retarget
        (ramping, or settled away from zero), and whether its pan amount can; an amount settled at
        zero adds nothing. */
    struct ActiveDestinations
    {
        int count = FilterSlotParams::numStereo;
        int destination[FilterSlotParams::numStereo] { 0, 1, 2, 3, 4, 5, 6, 7, 8 };
        bool pan = true;
        // Per listed destination, the right channel takes the right amount (stereo modes 1 and 2); read
        // once per block, at the slot's first modulated sample after the list was made.
        bool takesRight[FilterSlotParams::numStereo] {};
        bool modesRead = false;
    };
    ActiveDestinations activeAmounts[FilterSlotParams::numModSlots];
    bool stereoModesDue[FilterSlotParams::numModSlots] {};
    /** The modulation slots' types when last listed, and of the slots that were on, the ones with a listed
        destination or pan amount, in slot order. Listed again when a type moves or the lists are
        collected again (each block). */
    static constexpr int unlisted = -2; // no slot's type
    struct Modulators
    {
        alignas (16) int types[FilterSlotParams::numModSlots] { unlisted, unlisted, unlisted, unlisted,
                                                                 unlisted, unlisted, unlisted, unlisted };
        int slot[FilterSlotParams::numModSlots] {};
        int count = 0;
        bool anyOn = false;
        bool rightTakesLeft = true; // no listed destination takes the right amount
    } modulators;
    bool modulatorListHolds() const noexcept;
    void listModulators() noexcept;

    // The per-channel factors of a sample's sub-sample mixes (left, right).
    struct MixFactors
    {
        alignas (16) double inputGain[2] {};
        alignas (16) double outputGain[2] {};
        alignas (16) double wetPhase[2] {};
        alignas (16) double dryPart[2] {};
        alignas (16) double panGain[2] {};
    };

    // A settled slot (smoothers on target, no modulation slot on, no type change or power fade under way,
    // the mid/side mix at 0 or 1, the channel values held) repeats the factors of its last sample; they
    // are kept here so that its samples skip the bookkeeping.
    struct SettledSample
    {
        MixFactors mix;
        double noteFrequency = 0.0, ceiling = 0.0;
        bool midSideOn = false;
        bool valid = false;
    };
    SettledSample settled;

    // Fades.
    double typeChangeGain = 1.0, typeChangeStep = 33.333333333333336 / 44100.0;
    int powerState = 2;
    double powerValue = 0.0, powerStep = 20.0 / 44100.0;
    double activityValue = 1.0, activityStep = 20.0 / 44100.0;
    double midSideMix = 0.0, midSideStep = 20.0 / 44100.0;
    bool lastPlaying = false;

    // Display and meters.
    double displayValues[FilterSlotParams::numDisplayValues][2] {};
    AudioMeter meters[4]; // input left, input right, output left, output right
    // The block's peaks so far (left, right), handed to the meters at the block's end.
    alignas (16) double inputPeaks[2] {};
    alignas (16) double outputPeaks[2] {};

    JUCE_DECLARE_NON_COPYABLE (FilterDSPContainer)
};
