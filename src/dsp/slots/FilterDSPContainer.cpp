/*
 * Renders one filter slot of a voice: it sums two stereo inputs, runs them through a left and
 * right filter pair at the oversampled rate, and mixes wet, dry, mid/side and pan into the output
 * while gathering peaks and display values. Block work (checkTypeChange) sets smoother targets and
 * starts or collects builds; sample work moves the fades and renders. New pairs come from a
 * low-priority thread, handed over through the atomics buildStage and retiredFull, while
 * typeChangeState walks through fade-out, swap, delay memory and fade-in. A sample in which
 * nothing moves reuses cached factors, so code that alters their sources must clear the matching
 * validity flags.
 */
#include "FilterDSPContainer.h"

#include "catalogue/FilterCatalogue.h"
#include "core/CpuFeatures.h"
#include "core/DisplayStore.h"
#include "core/ModulatorRules.h"
#include "core/OutputStage.h"
#include "core/SimdIntrinsics.h"
#include "core/TransportInfo.h"
#include "dsp/filters/BlankFilter.h"
#include "dsp/filters/FiniteInput.h"

#include <array>
#include <cmath>
#include <cstring>

namespace
{
// At 81.9 entries per octave, 4096 entries span 4095 / 81.9 = 50 octaves, from 2^-25 to 2^25. The
// two constants only fit together, and cutoffLookup relies on the same range.
constexpr int cutoffTableSize = 4096;
constexpr double cutoffTableScale = 81.9;

/** 2^(i / 81.9 - 25): the octave-to-ratio table of the cutoff mapping. */
const std::array<double, cutoffTableSize>& cutoffTable() noexcept
{
    // Being local to the function, the table is built by the first call, and C++ makes other
    // threads wait if they arrive during that call.
    static const auto table = []
    {
        std::array<double, cutoffTableSize> t {};
        for (int i = 0; i < cutoffTableSize; ++i)
            t[(size_t) i] = std::exp2 (i / cutoffTableScale - 25.0);
        // cutoffLookup returns this entry unblended at the top of the range, so rounding in 4095 /
        // 81.9 must not shift it.
        t[cutoffTableSize - 1] = 33554432.0; // exactly 2^25
        return t;
    }();
    return table;
}

/** The catalogue of a slot whose parameters bring neither a published type nor a catalogue. */
const FilterCatalogue& fallbackCatalogue()
{
    static const FilterCatalogue catalogue;
    return catalogue;
}

// Ends a ramp at once: with remaining at 0 and current equal to target, collectActiveAmounts can
// see the smoother as settled.
inline void snapToTarget (LinearSmoother& s) noexcept
{
    s.current = s.target;
    s.remaining = 0;
}

// Indexed by stereo destination, so the rows must keep the order of that enum. Pan has no row: it
// has a single depth per modulation slot and its own smoothers, handled apart in
// retargetParameters.
constexpr FilterSlotParams::Depth depthOfStereo[FilterSlotParams::numStereo] = {
    FilterSlotParams::depthIn,      FilterSlotParams::depthOut,     FilterSlotParams::depthCutoff,
    FilterSlotParams::depthResonance, FilterSlotParams::depthSliderA, FilterSlotParams::depthSliderB,
    FilterSlotParams::depthSliderC, FilterSlotParams::depthSliderD, FilterSlotParams::depthWet,
};
} // namespace

//==============================================================================
FilterDSPContainer::FilterDSPContainer (int index, const FilterSlotParams& p)
    : juce::Thread ("Ruvediv Create"), slotIndex (index), params (p)
{
    // The pointers start on internal buffers, so rendering can read and write through them without
    // null checks even before setBuffers and setModulation are called.
    inputA = silentInput;
    inputB = silentInput;
    outputBuffer = scratchOutput;
    modOutputs = silentMod;
    modTypes = offModTypes;

    cutoffTable(); // build the table here, never on the audio thread

    type = params.type;
    if (type == nullptr)
    {
        // Without a published type from outside, the slot owns one. The raw pointer in type then
        // refers to ownType, which has to live as long as the slot renders.
        ownType = std::make_unique<PublishedFilterType> (params.catalogue != nullptr ? *params.catalogue : fallbackCatalogue());
        type = ownType.get();
    }

    // Meters 0 and 1 show the left and right input, 2 and 3 the left and right output; setupMeters
    // and writeDisplayValues use the same numbering.
    meters[0].setOutputs (params.inputLevel[0], params.inputClip[0]);
    meters[1].setOutputs (params.inputLevel[1], params.inputClip[1]);
    meters[2].setOutputs (params.outputLevel[0], params.outputClip[0]);
    meters[3].setOutputs (params.outputLevel[1], params.outputClip[1]);

    // These defaults equal what readStereoMode writes for a left channel, except that the right
    // channel starts on its own depth (side 1) until its mode has been read.
    for (auto& byMod : amountScale)
        for (auto& byChannel : byMod)
            for (auto& s : byChannel)
                s = 1.0;
    for (auto& byMod : amountSide)
    {
        for (auto& s : byMod[0])
            s = 0;
        for (auto& s : byMod[1])
            s = 1;
    }

    const double sr = params.transport != nullptr ? params.transport->sampleRate : 44100.0;
    // Fade steps per host sample: 33.33 / rate takes 30 ms (1323 samples at 44100 Hz), 20 / rate
    // takes 50 ms (2205 samples).
    typeChangeStep = 33.333333333333336 / sr;
    powerStep = activityStep = midSideStep = 20.0 / sr;

    // A blank pair is installed first because the code that follows dereferences active.left and
    // active.right without testing them.
    active = filterbindings::buildBlank (makeContext());
    noteActivePair();

    prepare (4, 44100.0);

    // Started last, so that the builder thread cannot run while the members it shares with this
    // object are still being set up.
    startThread (juce::Thread::Priority::low);
}

FilterDSPContainer::~FilterDSPContainer()
{
    // The exit flag is raised before the wake-up, so a builder that was sleeping on the semaphore
    // finds the flag set when it continues.
    signalThreadShouldExit();
    wake.post();
    waitForThreadToExit (-1); // a build in progress finishes; the thread is never killed

    // The thread has ended: whatever it left behind is owned here and freed once by the members.
}

// Each buffer holds the left sub-samples from index 0 and the right ones from index maxFactor. A
// null pointer selects silence for an input and a scratch block for the output.
void FilterDSPContainer::setBuffers (const double* a, const double* b, double* out) noexcept
{
    inputA = a != nullptr ? a : silentInput;
    inputB = b != nullptr ? b : silentInput;
    outputBuffer = out != nullptr ? out : scratchOutput;
}

// Both arrays need numModSlots entries: one output value and one type per modulation slot, where
// type -1 means the slot is off. Null selects silent outputs or all slots off.
void FilterDSPContainer::setModulation (const double* outputs, const int* types) noexcept
{
    modOutputs = outputs != nullptr ? outputs : silentMod;
    modTypes = types != nullptr ? types : offModTypes;
}

// The pool is not owned here, and null is accepted: the functions that switch banks, claim lines
// or adopt memory test the pointer first.
void FilterDSPContainer::setDelayPool (DelayMemoryPool* pool) noexcept
{
    delayPool = pool;
}

// Falls back to 128 when there is no transport or its block size is zero or negative, since
// setupMeters divides by the result.
int FilterDSPContainer::hostBlockSize() const noexcept
{
    const int b = params.transport != nullptr ? params.transport->blockSize : 128;
    return b > 0 ? b : 128;
}

//==============================================================================
void FilterDSPContainer::setFilterType (int typeId) noexcept
{
    // Only publishes the id. wantsBuild notices the difference when checkTypeChange or awaitBuild
    // next looks, and the sound changes after the build and the fade.
    type->publish (typeId);
}

int FilterDSPContainer::factorFor (int policy, int voiceFactor) noexcept
{
    return filterbindings::effectiveFactor (policy, voiceFactor);
}

// Sets the rates, the fade steps and the smoother lengths for a voice factor and host rate. The
// factor is limited to 1..maxFactor. If either value is new, the pair is rebuilt on the builder
// thread; if both are unchanged, the active pair is prepared again in place.
void FilterDSPContainer::prepare (int newFactor, double newSampleRate) noexcept
{
    if (newFactor < 1)
        newFactor = 1;
    if (newFactor > maxFactor)
        newFactor = maxFactor;
    // Written as a negated comparison so that a NaN rate is turned away together with zero and
    // negative ones, leaving the old rate in force.
    if (! (newSampleRate > 0.0))
        return;

    // Has to be worked out before the members it compares with are overwritten below.
    const bool changed = newFactor != pendingVoiceFactor || newSampleRate != sampleRate;

    // The sub-samples rendered depend on the policy of the active type as well as on the voice, so
    // factor and voiceFactor can differ; spreadOutput bridges the gap.
    const int f = factorFor (pendingOversamplingPolicy, newFactor);
    pendingFactor = factor = f;
    pendingInverseFactor = inverseFactor = 1.0 / f;
    pendingVoiceFactor = voiceFactor = newFactor;

    sampleRate = newSampleRate;
    inverseSampleRate = 1.0 / newSampleRate;
    typeChangeStep = 33.333333333333336 / newSampleRate;
    powerStep = activityStep = midSideStep = 20.0 / newSampleRate;

    // Ramps last 50 ms, which is 2205 steps at 44100 Hz. The lower limit of 1 covers extremely low
    // rates, where the product would truncate to 0.
    const int length = juce::jmax (1, (int) (0.05 * newSampleRate));
    const auto snapAll = [length] (LinearSmoother& s) { s.setRampLength (length); };
    for (auto& s : paramSmoothers)
        snapAll (s);
    // The cached sample and the settled state belong to the old rate and ramp lengths, so the next
    // sample has to take the full path.
    smoothersSettled = false;
    settled.valid = false;
    for (auto& byStereo : amountSmoothers)
        for (auto& byMod : byStereo)
            for (auto& s : byMod)
                snapAll (s);
    for (auto& s : panAmountSmoothers)
        snapAll (s);

    setupMeters (0, 2);
    setupMeters (2, 4);

    if (changed)
    {
        // Setting rebuildRequested makes wantsBuild true although the type id has not changed.
        updateParameterTargets();
        rebuildRequested = true; // the pair in use keeps its preparation until the rebuilt one replaces it
    }
    else
    {
        const int block = hostBlockSize();
        if (active.left != nullptr)
            active.left->prepare (block, pendingFactor, newSampleRate);
        if (active.right != nullptr)
            active.right->prepare (block, pendingFactor, newSampleRate);
    }
}

// Sets meters first to last - 1. They run once per block, so their rate is blocks per second:
// 44100 / 128 is about 344.5.
void FilterDSPContainer::setupMeters (int first, int last) noexcept
{
    const double blockRate = sampleRate / hostBlockSize();
    for (int i = first; i < last; ++i)
        meters[i].setBlockRate (blockRate);
}

// Starts a new peak search. Rendering raises the values in inputPeaks and outputPeaks, and
// writeDisplayValues copies them into the meters afterwards.
void FilterDSPContainer::clearMeterPeaks() noexcept
{
    for (auto& m : meters)
        m.peak = 0.0;
    inputPeaks[0] = inputPeaks[1] = outputPeaks[0] = outputPeaks[1] = 0.0;
}

//==============================================================================
void FilterDSPContainer::switchPoolBank() noexcept
{
    if (delayPool != nullptr)
        delayPool->switchBank();
}

// Lets the left and then the right filter take its lines at the current factor and rate, and
// claims the used part of the pool once both are served. The bank has to be switched beforehand,
// as both callers do.
void FilterDSPContainer::takeDelayLines() noexcept
{
    active.left->allocateDelayLines (factor, sampleRate);
    active.right->allocateDelayLines (factor, sampleRate);
    if (delayPool != nullptr)
        delayPool->claimUsed();
}

// State 4 of the type change. It needs activeTypeId to name the new pair already, because the
// memory need is looked up from it.
void FilterDSPContainer::installIncomingMemory() noexcept
{
    // A block the builder had to bring replaces the pool's memory only when the pool cannot hold the new
    // pair's lines (it may have been sized again by prepare meanwhile). Either way one block goes back to
    // the builder to be freed.
    if (incomingMemory.capacity > 0 && delayPool != nullptr)
    {
        // Measured with the present voice factor and rate, which may have changed since the
        // builder chose the size of its block.
        const int need = filterbindings::delayMemoryFor (findBinding (activeTypeId), voiceFactor, sampleRate);
        if (need > delayPool->getCapacity())
        {
            // After the swap the lines are not taken here: state 5 does that on the next sample.
            delayPool->adopt (incomingMemory); // the old block is left in incomingMemory
            typeChangeState = 5;
        }
    }
    if (typeChangeState != 5)
    {
        switchPoolBank();
        takeDelayLines();
        typeChangeState = 6;
    }
    // The builder frees this block, whether it is the unused new one or the old one that adopt
    // left behind. The reset after the move avoids relying on what a moved-from block still
    // contains.
    retired.memory = std::move (incomingMemory);
    incomingMemory = {};
    // The release store publishes both retired.pair and retired.memory, so it must follow the last
    // write to them. Until the flag is false again, startBuildIfWanted begins no further build.
    retiredFull.store (true, std::memory_order_release);
    wake.post();
}

// Brings a slot back from fully off: a switched pool bank, fresh targets, reset filters that are
// told playback has started, and empty peaks. processPowerFade calls it before the fade-in takes
// its first step, while powerValue is still 0.
void FilterDSPContainer::restart() noexcept
{
    switchPoolBank();
    updateParameterTargets();
    active.left->reset();
    active.right->reset();
    active.left->playStateChanged (true);
    active.right->playStateChanged (true);
    clearMeterPeaks();
}

// The block-rate half of the slot. It tells the filters about the block and play-state changes,
// starts or collects a build, and sets the smoother targets for the coming samples. States 2 to 6
// are left to advanceTypeChange, which runs per sample.
void FilterDSPContainer::checkTypeChange() noexcept
{
    active.left->perBlockUpdate();
    active.right->perBlockUpdate();

    const bool playing = params.transport != nullptr && params.transport->isPlaying;
    // Acts on changes of the play state only. On a start, targets and pool bank are renewed before
    // the filters hear of it.
    if (playing != lastPlaying)
    {
        if (playing)
        {
            updateParameterTargets();
            switchPoolBank();
        }
        active.left->playStateChanged (playing);
        active.right->playStateChanged (playing);
        lastPlaying = playing;
    }

    if (typeChangeState == 0)
        startBuildIfWanted();
    else if (typeChangeState == 1)
        collectBuild();

    // The order matters: new targets first, then the snap of the off slots to those targets, then
    // the collection. Collecting earlier would list amounts of off slots that are still ramping
    // towards zero.
    retargetParameters(); // the amounts are collected below, after the off slots snap

    for (int k = 0; k < FilterSlotParams::numModSlots; ++k)
    {
        if (modTypes[k] != -1)
            continue;
        // An off slot contributes nothing, so its amounts can jump; when it is switched on later
        // it starts at its set depth instead of gliding from an old one.
        snapToTarget (panAmountSmoothers[k]);
        for (auto& byStereo : amountSmoothers)
        {
            snapToTarget (byStereo[k][0]);
            snapToTarget (byStereo[k][1]);
        }
    }
    collectActiveAmounts();

    clearMeterPeaks();
}

// currentTypeId is the id last requested, not the one being heard. A type whose build failed is
// therefore not requested again until another id or a rebuild is asked for.
bool FilterDSPContainer::wantsBuild() const noexcept
{
    return type->typeId() != currentTypeId || rebuildRequested;
}

// Sends one request to the builder when something is wanted, the builder is idle and the last
// retired pair has been taken away. Otherwise typeChangeState stays 0 and the next call asks
// again, so a wish is delayed but not lost.
void FilterDSPContainer::startBuildIfWanted() noexcept
{
    if (! wantsBuild() || buildStage.load (std::memory_order_acquire) != stageIdle
        || retiredFull.load (std::memory_order_acquire))
        return;

    rebuildRequested = false;
    // The id is stored once and the request copies the stored value, so the two agree even if
    // another id is published meanwhile.
    currentTypeId = type->typeId();
    request.typeId = currentTypeId;
    request.voiceFactor = pendingVoiceFactor;
    request.sampleRate = sampleRate;
    request.blockSize = hostBlockSize();
    typeChangeState = 1;
    // This release store hands the request over. The fields above must be complete before it,
    // since the builder may read them as soon as it sees the stage.
    buildStage.store (stageRequested, std::memory_order_release);
    wake.post();
}

// Polls the builder without waiting. While a build is still running, neither branch applies and
// state 1 remains; the acquire load makes the builder's writes to pending visible once the stage
// says ready.
void FilterDSPContainer::collectBuild() noexcept
{
    const int stage = buildStage.load (std::memory_order_acquire);
    if (stage == stageReady)
    {
        // Everything is moved out of pending before the stage returns to idle, because an idle
        // stage allows the next request and with it new contents for pending.
        incoming = std::move (pending.pair);
        incomingMemory = std::move (pending.memory);
        pending.memory = {};
        incomingPolicy = pending.policy;
        incomingFactor = pending.factor;
        incomingVoiceFactor = pending.voiceFactor;
        incomingTypeId = pending.typeId;
        incomingClassName = pending.className;
        buildStage.store (stageIdle, std::memory_order_release);
        typeChangeState = 2;
    }
    else if (stage == stageFailed)
    {
        // The old pair stays; a later request (or rate change) starts a new build.
        buildStage.store (stageIdle, std::memory_order_release);
        // No fade has begun at this point, so returning to state 0 is enough to carry on with the
        // old pair.
        typeChangeState = 0;
    }
}

// Blocks the caller until a wanted pair has been built or the deadline passes, in which case it
// returns false. A deadline already in the past still allows one attempt. After a failed build the
// next pass finds nothing wanted and returns true with the old pair in place. The swap itself
// still needs rendered samples.
bool FilterDSPContainer::awaitBuild (std::chrono::steady_clock::time_point deadline)
{
    for (;;)
    {
        if (typeChangeState == 0)
        {
            startBuildIfWanted();
            // State 0 with a build still wanted means that startBuildIfWanted was held back by a
            // busy stage or an uncollected retired pair, so the loop goes on waiting.
            if (typeChangeState == 0 && ! wantsBuild())
                return true; // nothing pending
        }
        if (typeChangeState == 1)
            collectBuild();
        if (typeChangeState != 0 && typeChangeState != 1)
            return true; // built: the fades run in the rendered samples

        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Posting on each pass nudges the builder again; the short wait then lets the loop look at
        // the deadline regularly.
        wake.post();
        builderProgress.wait (1);
    }
}

// Moves the type change on by one state or one fade step per sample: 2 fades out, 3 swaps the
// pairs, 4 and 5 install delay memory, 6 fades in. From state 3 until the fade-in starts the gain
// is exactly 0, so the render path does not run the filters while their lines are missing.
void FilterDSPContainer::advanceTypeChange() noexcept
{
    switch (typeChangeState)
    {
        case 2:
            typeChangeGain -= typeChangeStep;
            if (typeChangeGain <= 0.0)
            {
                // Pinned to exactly 0, because the render path tests the gain against 0.0 to
                // decide whether the pair runs.
                typeChangeGain = 0.0;
                typeChangeState = 3;
            }
            break;

        case 3:
            // The old pair goes to the builder for deletion; retiredFull is raised after the memory step.
            retired.pair = std::move (active);
            active = std::move (incoming);
            // The policy is set before the factor, since spreadOutput uses both to fill the
            // voice's sub-samples.
            oversamplingPolicy = pendingOversamplingPolicy = incomingPolicy;
            if (incomingVoiceFactor == voiceFactor)
            {
                factor = pendingFactor = incomingFactor;
            }
            else
            {
                // The voice changed its factor while this pair was built: keep rendering at the voice's
                // factor; the rebuild that change asked for brings a pair prepared for it.
                factor = pendingFactor = factorFor (incomingPolicy, voiceFactor);
                // The request carries the new voice factor, so the pair installed now is replaced
                // by one prepared for it after another fade.
                rebuildRequested = true;
            }
            // Follows the branch above because the factor is only final there; the cutoff scale
            // uses the inverse.
            inverseFactor = pendingInverseFactor = 1.0 / factor;
            activeTypeId = incomingTypeId;
            activeClassName = incomingClassName;
            // The cached pass-through answer describes the old pair and would skip or misroute the
            // new one if it were kept.
            noteActivePair();
            updateParameterTargets();
            typeChangeState = 4;
            break;

        case 4:
            installIncomingMemory();
            break;

        case 5:
            switchPoolBank();
            takeDelayLines();
            typeChangeState = 6;
            break;

        case 6:
            typeChangeGain += typeChangeStep;
            if (typeChangeGain >= 1.0)
            {
                // Exactly 1.0 is needed here: the settled paths compare the gain with 1.0, and a
                // sum of steps could end slightly above it.
                typeChangeGain = 1.0;
                typeChangeState = 0;
            }
            break;

        default:
            break;
    }
}

// Moves the power and activity fades by one sample and returns false only while the slot is fully
// off and stays so. States: 0 on, 1 fading out, 2 off, 3 fading in. Turning back halfway continues
// from the value reached: off at 1.0, on again at 0.4, and the gain climbs from 0.4.
bool FilterDSPContainer::processPowerFade (bool powerOn, bool isActive) noexcept
{
    // The activity gain scales the unfiltered signal that passes when the slot is off. It moves on
    // each call, also in the state that returns false.
    activityValue = clampOrLow (activityValue + (isActive ? activityStep : -activityStep), 0.0, 1.0);

    switch (powerState)
    {
        case 0:
            if (! powerOn)
                powerState = 1;
            break;

        case 1:
            if (powerOn)
            {
                powerState = 3;
            }
            else
            {
                powerValue -= powerStep;
                if (powerValue <= 0.0)
                {
                    powerValue = 0.0;
                    // Only this state leads through restart, so a fade reversed before reaching 0
                    // keeps the filters' contents.
                    powerState = 2;
                }
            }
            break;

        case 2:
            if (! powerOn)
                return false;
            powerState = 3;
            // The filters are reset while powerValue is still 0, so the jump in their state is not
            // heard through the wet path.
            restart();
            break;

        case 3:
            if (! powerOn)
            {
                powerState = 1;
            }
            else
            {
                powerValue += powerStep;
                if (powerValue >= 1.0)
                {
                    powerValue = 1.0;
                    powerState = 0;
                }
            }
            break;

        default:
            break;
    }
    return true;
}

//==============================================================================
int FilterDSPContainer::readStereoMode (int k, int d) noexcept
{
    // The mode only steers the right channel's target: scaled by -1 (mode 1) or following the right depth (mode 2).
    const int mode = (int) readParam (params.stereoMode[d][k], 0.0);
    // The left channel takes its own depth unscaled whatever the mode.
    amountScale[k][0][d] = 1.0;
    amountSide[k][0][d] = 0;
    // With a left depth curve value of 0.4, mode 1 gives the right channel a target of -0.4 and
    // mode 0 gives it 0.4. Mode 2 reads the right side's own depth instead.
    amountScale[k][1][d] = mode == 1 ? -1.0 : 1.0;
    amountSide[k][1][d] = mode == 2 ? 1 : 0;
    return mode;
}

// Reads the modes that listModulators has not read already. The cursor n walks the active list
// beside d, which works because collectActiveAmounts stores destinations in ascending order: with
// 2 and 5 active, those two are passed over and the rest are read. The local name active hides the
// filter pair of that name.
void FilterDSPContainer::readStereoModes (int k, bool forAllDestinations) noexcept
{
    // The modes of the destinations processSample skipped.
    const auto& active = activeAmounts[k];
    int n = 0;
    for (int d = 0; d < FilterSlotParams::numStereo; ++d)
    {
        if (! forAllDestinations && n < active.count && active.destination[n] == d)
        {
            ++n;
            continue;
        }
        readStereoMode (k, d);
    }
}

// takesRight records whether the right channel has an amount of its own (inverted or separate).
// Otherwise the modulation loop gives it the left amount. The result counts until
// collectActiveAmounts rebuilds the list.
void FilterDSPContainer::readActiveStereoModes (int k) noexcept
{
    auto& active = activeAmounts[k];
    for (int n = 0; n < active.count; ++n)
    {
        const int mode = readStereoMode (k, active.destination[n]);
        active.takesRight[n] = mode == 1 || mode == 2;
    }
    active.modesRead = true;
}

// Compares the eight slot types with the listed ones in two registers; a byte mask of 0xffff means
// that all of them match. The caller's array is loaded unaligned, while the listed copy must lie
// on a 16-byte boundary.
bool FilterDSPContainer::modulatorListHolds() const noexcept
{
    static_assert (FilterSlotParams::numModSlots == 8, "two loads of four slot types");
    const auto* types = reinterpret_cast<const __m128i*> (modTypes);
    const auto* listed = reinterpret_cast<const __m128i*> (modulators.types);
    const __m128i same = _mm_and_si128 (_mm_cmpeq_epi32 (_mm_loadu_si128 (types), _mm_load_si128 (listed)),
                                        _mm_cmpeq_epi32 (_mm_loadu_si128 (types + 1), _mm_load_si128 (listed + 1)));
    return _mm_movemask_epi8 (same) == 0xffff;
}

// Gathers the modulation slots that are on and have an amount or pan depth to apply, so the sample
// loop visits just those. It runs when a slot type changes or when the amounts have been collected
// again.
void FilterDSPContainer::listModulators() noexcept
{
    // The stereo modes of every slot that is on are read at the next retarget, which lists again.
    auto& list = modulators;
    list.count = 0;
    list.anyOn = false;
    list.rightTakesLeft = true;
    for (int k = 0; k < FilterSlotParams::numModSlots; ++k)
    {
        list.types[k] = modTypes[k];
        if (modTypes[k] == -1)
            continue;
        list.anyOn = true;
        stereoModesDue[k] = true;
        auto& active = activeAmounts[k];
        // The slot still counts as on, which keeps the settled fast path closed, but it adds
        // nothing to the sums.
        if (active.count == 0 && ! active.pan)
            continue;
        if (! active.modesRead)
            readActiveStereoModes (k);
        // Turns false as soon as one amount treats the right channel differently; while it is
        // true, the right values can be copied from the left ones.
        for (int n = 0; n < active.count; ++n)
            list.rightTakesLeft = list.rightTakesLeft && ! active.takesRight[n];
        list.slot[list.count++] = k;
    }
}

// Lists per modulation slot the destinations whose amounts can be non-zero. A destination drops
// out only when both channels have finished their ramps at zero, so a depth turned down to 0 stays
// listed until its ramp ends.
void FilterDSPContainer::collectActiveAmounts() noexcept
{
    // The marker makes modulatorListHolds fail at the next full sample, which then lists again
    // from the new amounts.
    modulators.types[0] = unlisted; // the lists change: list the modulators again at the next sample
    const auto settledAtZero = [] (const LinearSmoother& s) { return s.remaining == 0 && s.target == 0.0 && s.current == 0.0; };
    for (int k = 0; k < FilterSlotParams::numModSlots; ++k)
    {
        auto& active = activeAmounts[k];
        active.count = 0;
        for (int d = 0; d < FilterSlotParams::numStereo; ++d)
            if (! settledAtZero (amountSmoothers[d][k][0]) || ! settledAtZero (amountSmoothers[d][k][1]))
                active.destination[active.count++] = d;
        active.pan = ! settledAtZero (panAmountSmoothers[k]);
        active.modesRead = false;
    }
}

// For callers that have nothing to do between the two steps; checkTypeChange calls them separately
// because it snaps the off slots in between.
void FilterDSPContainer::updateParameterTargets() noexcept
{
    retargetParameters();
    collectActiveAmounts();
}

// Reads the parameters and sets the targets of the smoothers, without moving any ramp. It must be
// followed by collectActiveAmounts, or a depth that leaves zero would not reach the modulation
// list.
void FilterDSPContainer::retargetParameters() noexcept
{
    for (int k = 0; k < FilterSlotParams::numModSlots; ++k)
        if (stereoModesDue[k])
        {
            // The modes come first, because they decide which side's depth the loop below reads
            // and with which sign.
            readStereoModes (k, false);
            stereoModesDue[k] = false;
        }

    using outputstage::depthCurve;
    // Stays false when no target moves, so a block without parameter changes keeps the settled
    // state and the cached sample.
    bool moved = false;
    const auto target = [this, &moved] (ParamSmoother s, const FilterSlotParams::Value* v)
    {
        // A parameter that is not connected leaves its smoother at the value it has.
        if (v != nullptr && paramSmoothers[s].setTarget (v->load (std::memory_order_relaxed)))
            moved = true;
    };
    target (smIn, params.filterIn);
    target (smOut, params.filterOut);
    target (smPan, params.pan);
    target (smCutoff, params.cutoff);
    target (smResonance, params.resonance);
    target (smSliderA, params.slider[0]);
    target (smSliderB, params.slider[1]);
    target (smSliderC, params.slider[2]);
    target (smSliderD, params.slider[3]);
    target (smPhase, params.phase);
    target (smWet, params.wet);
    if (moved)
    {
        smoothersSettled = false; // found again by the next sample
        settled.valid = false;
    }

    for (int k = 0; k < FilterSlotParams::numModSlots; ++k)
    {
        // Pan uses side 0 only: it is one position for both channels, so it has no left and right
        // depth and no stereo mode.
        panAmountSmoothers[k].setTarget (depthCurve (readParam (params.depth[FilterSlotParams::depthPan][k][0], 0.0)));

        for (int ch = 0; ch < 2; ++ch)
            for (int d = 0; d < FilterSlotParams::numStereo; ++d)
            {
                const int side = amountSide[k][ch][d];
                const double depth = readParam (params.depth[depthOfStereo[d]][k][side], 0.0);
                amountSmoothers[d][k][ch].setTarget (depthCurve (depth) * amountScale[k][ch][d]);
            }
    }
}

// Returns about 2^y by linear interpolation between two table entries. For y = 1 the position is
// 26 * 81.9 = 2129.4, so entry 2129 counts 0.6 and entry 2130 counts 0.4.
double FilterDSPContainer::cutoffLookup (double y) const noexcept
{
    const auto& t = cutoffTable();
    const double p = (clampOrLow (y, -25.0, 25.0) + 25.0) * cutoffTableScale;
    const int i = (int) p;
    // At the top of the range there is no next entry to blend with.
    if (i >= cutoffTableSize - 1)
        return t[cutoffTableSize - 1];
    const double f = p - i;
    return (1.0 - f) * t[(size_t) i] + f * t[(size_t) i + 1];
}

// True only when both filters are blank and each is bound to its own channel's input and output.
// Rendering can then copy the signal instead of calling the pair. The casts happen once per
// installed pair, so this must be called after each change of active.
void FilterDSPContainer::noteActivePair() noexcept
{
    const auto* left = dynamic_cast<const BlankFilter*> (active.left.get());
    const auto* right = dynamic_cast<const BlankFilter*> (active.right.get());
    passThroughPair = left != nullptr && right != nullptr && left->input == &filterInput[0] && left->output == &filterOutput[0]
                      && right->input == &filterInput[1] && right->output == &filterOutput[1];
}

// Turns one channel's inputs and modulation sums into the values the filters are bound to. The
// input array must keep the order in which processSampleInFull fills it: in, out, cutoff,
// resonance, four sliders, wet, rate scale, ceiling, pan.
void FilterDSPContainer::updateChannelValues (int ch, const double* s, const double (&inputs)[numChannelInputs]) noexcept
{
    using P = FilterSlotParams;
    const double smoothIn = inputs[0], smoothOut = inputs[1], smoothCutoff = inputs[2], smoothRes = inputs[3];
    const double smoothWet = inputs[8], scale = inputs[9], ceiling = inputs[10], pan = inputs[11];

    auto& last = channelSums[ch];
    const bool valid = channelSumsValid;
    // Compares bit patterns, so a NaN equals the same NaN and 0.0 differs from -0.0. It stores the
    // new bits on each call, whether or not they differ.
    const auto changed = [valid] (std::uint64_t& bits, double v) noexcept
    {
        std::uint64_t b;
        std::memcpy (&b, &v, sizeof (b));
        const bool differs = ! valid || b != bits;
        bits = b;
        return differs;
    };

    const double sumIn = smoothIn + s[P::stereoIn];
    if (changed (last.in, sumIn))
    {
        const double vIn = clampOrLow (sumIn, 0.0, 1.0);
        inputGain[ch] = outputstage::gainLaw (vIn);
        displayValues[P::displayIn][ch] = vIn;
    }

    const double sumOut = smoothOut + s[P::stereoOut];
    if (changed (last.out, sumOut))
    {
        const double vOut = clampOrLow (sumOut, 0.0, 1.0);
        outputGain[ch] = outputstage::gainLaw (vOut);
        displayValues[P::displayOut][ch] = vOut;
    }

    const double sumCutoff = smoothCutoff + s[P::stereoCutoff];
    // Evaluated on its own line: inside the condition below, a changed cutoff would short-circuit
    // past it and leave an old scale stored.
    const bool newScale = changed (last.scale, scale);
    if (changed (last.cutoff, sumCutoff) || newScale)
    {
        double x = sumCutoff;
        // A sum that is not finite is replaced by the middle of the knob, which gives 0 octaves
        // and a ratio of about 1.
        if (! std::isfinite (x))
            x = 0.5;
        cutoffKnob[ch] = x;
        const double b = (x - 0.5) * 2.0;
        cutoffBipolar[ch] = b;
        // One bipolar unit is five octaves. A knob value of 0.6 gives b = 0.2, which is one octave
        // up, or twice the centre frequency. The limit stays just inside the table's 25 octaves.
        const double octaves = clampOrLow (5.0 * b, -24.95, 24.95);
        // The scale divides by the Nyquist frequency of the oversampled rate, so 1.0 stands for
        // that limit and higher cutoffs are held there.
        cutoffNormalised[ch] = clampOrLow (cutoffLookup (octaves) * scale, 0.0, 1.0);
        displayValues[P::displayCutoff][ch] = clampOrLow (b, -1.0, 1.0);
    }

    // Every value worked out before any is stored: the sums and inputs need no reloading, and the
    // stores no overlap checks.
    const double res = clampOrLow (smoothRes + s[P::stereoResonance] * ceiling, 0.0, ceiling);
    // Sliders A to C run from 0 to 1. Slider D runs from -1 to 1, twice that width, so its
    // modulation counts double; resonance modulation is likewise scaled by the ceiling.
    const double sliderA = clampOrLow (inputs[4] + s[P::stereoSliderA], 0.0, 1.0);
    const double sliderB = clampOrLow (inputs[5] + s[P::stereoSliderB], 0.0, 1.0);
    const double sliderC = clampOrLow (inputs[6] + s[P::stereoSliderC], 0.0, 1.0);
    const double sliderD = clampOrLow (inputs[7] + 2.0 * s[P::stereoSliderD], -1.0, 1.0);
    const double w = clampOrLow (smoothWet + s[P::stereoWet], 0.0, 1.0);

    resonance[ch] = res;
    displayValues[P::displayResonance][ch] = res;
    sliderValues[0][ch] = sliderA;
    sliderValues[1][ch] = sliderB;
    sliderValues[2][ch] = sliderC;
    sliderValues[3][ch] = sliderD;
    displayValues[P::displaySliderA][ch] = sliderA;
    displayValues[P::displaySliderB][ch] = sliderB;
    displayValues[P::displaySliderC][ch] = sliderC;
    displayValues[P::displaySliderD][ch] = sliderD;
    wet[ch] = w;
    displayValues[P::displayWet][ch] = w;
    displayValues[P::displayPan][ch] = pan;
}

// Valid only straight after the left channel was updated and while rightTakesLeft holds. Copying
// the stored sums as well keeps the right channel's next bitwise comparison correct once the sides
// differ.
void FilterDSPContainer::copyLeftChannelValues() noexcept
{
    // The right channel's sums and inputs are the left one's, bit for bit: so are its values (a pure
    // function of them), and so are the sums they were last worked out from.
    channelSums[1] = channelSums[0];
    inputGain[1] = inputGain[0];
    outputGain[1] = outputGain[0];
    cutoffKnob[1] = cutoffKnob[0];
    cutoffBipolar[1] = cutoffBipolar[0];
    cutoffNormalised[1] = cutoffNormalised[0];
    resonance[1] = resonance[0];
    for (auto& slider : sliderValues)
        slider[1] = slider[0];
    wet[1] = wet[0];
    for (auto& display : displayValues)
        display[1] = display[0];
}

// Fills the voice's sub-samples from the fewer ones that a type at a lower rate has rendered. At
// host rate the single result is repeated over the voice's factor.
inline void FilterDSPContainer::spreadOutput() noexcept
{
    if (oversamplingPolicy == 1)
    {
        for (int j = 1; j < voiceFactor; ++j)
        {
            outputBuffer[j] = outputBuffer[0];
            outputBuffer[maxFactor + j] = outputBuffer[maxFactor];
        }
    }
    else if (oversamplingPolicy == 2)
    {
        // Runs backwards because it works in place. For a voice factor of 4, indices 3 and 2 read
        // result 1, then 1 and 0 read result 0; running forwards, index 1 would be overwritten
        // before index 2 reads it.
        for (int j = juce::jmin (voiceFactor, maxFactor) - 1; j >= 0; --j)
        {
            outputBuffer[j] = outputBuffer[j / 2];
            outputBuffer[maxFactor + j] = outputBuffer[maxFactor + j / 2];
        }
    }
}

// Chooses between replaying the cached factors and working the sample out in full. Mid/side is a
// template argument, so the inner loops carry no test for it.
void FilterDSPContainer::processSample() noexcept
{
    if (! settledSampleHolds())
        processSampleInFull();
    else if (settled.midSideOn)
        processSettledSample<true>();
    else
        processSettledSample<false>();
}

// Advances the smoothers and modulation, updates the channel values and coefficients, and renders
// all sub-samples. At the end it notes whether the next sample may take the short path.
void FilterDSPContainer::processSampleInFull() noexcept
{
    using P = FilterSlotParams;

    // While every smoother sits on its target (bit for bit) its next value is its current one, so a
    // settled slot skips the ramps; with no modulation slot on, the modulation sums are skipped too.
    if (! modulatorListHolds())
        listModulators();
    // anyModulator also counts slots that are on without an amount, whereas modulated below asks
    // whether there is something to add.
    const bool anyModulator = modulators.anyOn;
    const bool settled = smoothersSettled;
    const auto next = [settled] (LinearSmoother& s) noexcept { return settled ? s.current : s.getNextValue(); };

    const double ph = next (paramSmoothers[smPhase]);

    // Cleared only when a modulator adds to it: zeroing it costs more than the rest of an unmodulated sample.
    static constexpr double noModulation[2][P::numStereo] {};
    double sum[2][P::numStereo];
    double panSum = 0.0;
    const bool modulated = modulators.count > 0;
    const bool rightTakesLeft = modulators.rightTakesLeft;
    if (modulated)
        for (auto& side : sum)
            for (auto& v : side)
                v = 0.0;

    for (int i = 0; i < modulators.count; ++i)
    {
        const int k = modulators.slot[i];
        const auto& active = activeAmounts[k];
        const double m = modOutputs[k];
        if (active.pan)
            panSum += m * panAmountSmoothers[k].getNextValue();

        for (int n = 0; n < active.count; ++n)
        {
            const int d = active.destination[n];
            // Both ramps advance even when the right one is not used, so the right amount stays in
            // step and can be taken over without a jump.
            const double left = amountSmoothers[d][k][0].getNextValue();
            const double right = amountSmoothers[d][k][1].getNextValue();
            sum[0][d] += m * left;
            sum[1][d] += m * (active.takesRight[n] ? right : left);
        }
    }

    // Pan spans -1 to 1, so its modulation counts double.
    const double pan = clampOrLow (2.0 * panSum + next (paramSmoothers[smPan]), -1.0, 1.0);
    // A balance law: the side panned away from loses level and the other stays at 1. Pan 0.5 gives
    // 0.5 on the left and 1.0 on the right.
    const double gainL = juce::jmin (1.0 - pan, 1.0);
    const double gainR = juce::jmin (1.0 + pan, 1.0);

    const double smoothIn = next (paramSmoothers[smIn]);
    const double smoothCutoff = next (paramSmoothers[smCutoff]);
    const double smoothRes = next (paramSmoothers[smResonance]);
    double smoothSlider[4];
    // Indexes by offset, so the four slider smoothers have to stay consecutive in their enum.
    for (int s = 0; s < 4; ++s)
        smoothSlider[s] = next (paramSmoothers[smSliderA + s]);
    const double smoothOut = next (paramSmoothers[smOut]);
    const double smoothWet = next (paramSmoothers[smWet]);
    if (! settled)
    {
        // Checked after this sample's steps, so the result applies from the next sample on.
        // remaining at 0 alone is not enough: current must match target bit for bit for the ramps
        // to be skipped.
        bool all = true;
        for (const auto& sm : paramSmoothers)
            all = all && sm.remaining == 0 && std::memcmp (&sm.current, &sm.target, sizeof (double)) == 0;
        smoothersSettled = all;
    }

    const double f76 = params.noteFrequencies != nullptr ? params.noteFrequencies[76] : modulator::note76Frequency;
    // This is f76 divided by the Nyquist frequency of the oversampled rate. With 441 Hz, a rate of
    // 44100 and a factor of 4 it gives 441 / 88200 = 0.005.
    const double scale = 2.0 * inverseSampleRate * inverseFactor * f76;

    if (typeChangeState != 0)
        advanceTypeChange();

    // Evaluated after the state has moved on. In states 1 to 5 the channel values stay as they
    // were; they follow the parameters in state 0 and during the fade-in.
    const bool follow = typeChangeState == 0 || typeChangeState == 6;
    const double ceiling = type->resonanceCeiling();

    // Settled, unmodulated and following like the last sample, only the rate scale and the ceiling can
    // differ from the held inputs; otherwise the inputs are compared (or taken) one by one.
    const bool held = follow && settled && ! modulated && channelInputsHeld && scale == channelInputs[9]
                      && ceiling == channelInputs[10];
    bool update = follow && ! held;
    double inputs[numChannelInputs];
    if (update)
    {
        const double current[numChannelInputs] = { smoothIn,        smoothOut,       smoothCutoff, smoothRes,
                                                   smoothSlider[0], smoothSlider[1], smoothSlider[2], smoothSlider[3],
                                                   smoothWet,       scale,           ceiling,      pan };
        std::memcpy (inputs, current, sizeof (inputs));
        if (channelInputsValid && ! modulated)
        {
            bool same = true;
            // The comparison by value is false for a NaN, so such an input leads to an update
            // rather than being taken as unchanged.
            for (int i = 0; i < numChannelInputs && same; ++i)
                same = inputs[i] == channelInputs[i];
            update = ! same;
        }
    }
    channelInputsHeld = follow && ! modulated;

    FilterBaseClass* filters[2] = { active.left.get(), active.right.get() };
    // The order is left values, left coefficients, right values, right coefficients. A left filter
    // that looks at its partner's channel therefore sees the right values of the previous update,
    // and regrouping the calls would change that.
    if (update)
        updateChannelValues (0, modulated ? sum[0] : noModulation[0], inputs);
    // Coefficients are updated on each full sample, even without new channel values; a
    // pass-through pair has no use for the call.
    if (! passThroughPair)
        filters[0]->updateCoefficients();
    if (update && rightTakesLeft)
        copyLeftChannelValues();
    else if (update)
        updateChannelValues (1, modulated ? sum[1] : noModulation[1], inputs);
    if (! passThroughPair)
        filters[1]->updateCoefficients();
    if (update)
    {
        channelSumsValid = true;
        // Values worked out with modulation are not the inputs' alone: the next unmodulated sample
        // (a modulation slot switched off) works them out again.
        if (! modulated)
            for (int i = 0; i < numChannelInputs; ++i)
                channelInputs[i] = inputs[i];
        channelInputsValid = ! modulated;
        switchedOffDisplayDue = false;
    }

    const bool midSideOn = readParam (params.midSide, 0.0) > 0.5;
    MixFactors mix;
    for (int ch = 0; ch < 2; ++ch)
    {
        mix.inputGain[ch] = inputGain[ch];
        mix.outputGain[ch] = outputGain[ch];
        // The phase value acts as a gain on the filtered part only: at -1 it inverts the wet
        // signal against the dry one.
        mix.wetPhase[ch] = wet[ch] * ph;
        mix.dryPart[ch] = 1.0 - wet[ch];
    }
    mix.panGain[0] = gainL;
    mix.panGain[1] = gainR;

    // With the fades at rest (the mid/side mix stays at its end through the sub-samples) the mixes'
    // factors of exactly 1 can go.
    if (typeChangeGain == 1.0 && powerValue == 1.0 && midSideMix == (midSideOn ? 1.0 : 0.0))
    {
        if (midSideOn)
            runSettledMix<true> (mix);
        else
            runSettledMix<false> (mix);
        noteSettledSample (mix, f76, ceiling, midSideOn, anyModulator);
        spreadOutput();
        return;
    }

    const double g = typeChangeGain;
    const double w = powerValue;
    const double a = activityValue;

    // Inputs of every sub-sample first, then the pair through all of them, then the outputs: the
    // arithmetic of each sub-sample is unchanged, the pair's chain runs without the slot's work between.
    // Left and right in the two lanes of SSE2 registers, each lane with the scalar operations: the
    // mid/side sums as l + r and l + (-r), the meters' peaks as max (|x|, peak), which keeps the peak
    // for a NaN as the comparison does.
    alignas (16) double ms[maxFactor], raw[maxFactor][2];
    double in[2][maxFactor], out[2][maxFactor];
    const __m128d absMask = _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffLL));
    const __m128d flipRight = _mm_set_pd (-0.0, 0.0);
    const __m128d half = _mm_set1_pd (0.5), one = _mm_set1_pd (1.0), gv = _mm_set1_pd (g);
    const __m128d inGain = _mm_load_pd (mix.inputGain);
    __m128d inPeak = _mm_load_pd (inputPeaks);
    for (int j = 0; j < factor; ++j)
    {
        // The step is applied per sub-sample, not per host sample, so at a factor of 4 the
        // mid/side crossfade takes a quarter of the 50 ms of the power fade.
        midSideMix = clampOrLow (midSideMix + (midSideOn ? midSideStep : -midSideStep), 0.0, 1.0);
        ms[j] = midSideMix;

        const __m128d rawj = _mm_add_pd (_mm_set_pd (inputA[maxFactor + j], inputA[j]), _mm_set_pd (inputB[maxFactor + j], inputB[j]));
        _mm_store_pd (raw[j], rawj);

        const __m128d lr = _mm_mul_pd (rawj, inGain);
        inPeak = _mm_max_pd (_mm_and_pd (lr, absMask), inPeak);

        const __m128d msj = _mm_set1_pd (ms[j]);
        // The lanes become (l, l) and (r, -r), so their sum is (l + r, l - r).
        const __m128d ll = _mm_unpacklo_pd (lr, lr), rr = _mm_xor_pd (_mm_unpackhi_pd (lr, lr), flipRight);
        // The factor of one half belongs to this side only; the way back below adds without it.
        // With l = 0.6 and r = 0.2, mid is 0.4 and side 0.2, and their sum and difference return
        // 0.6 and 0.2.
        const __m128d sides = _mm_mul_pd (_mm_mul_pd (msj, _mm_add_pd (ll, rr)), half);
        const __m128d v = _mm_mul_pd (gv, _mm_add_pd (_mm_mul_pd (_mm_sub_pd (one, msj), lr), sides));
        _mm_storel_pd (&in[0][j], v);
        _mm_storeh_pd (&in[1][j], v);
    }
    _mm_store_pd (inputPeaks, inPeak);

    const double* filtered[2] = { out[0], out[1] };
    if (g != 0.0 && passThroughPair)
    {
        // A pass-through pair needs no copy: the output mix reads the input arrays directly.
        filtered[0] = in[0];
        filtered[1] = in[1];
    }
    else if (g != 0.0)
    {
        // One call runs both channels through all sub-samples, passing the bound values as well as
        // the arrays.
        filters[0]->processStereoRun (*filters[1], { { &filterInput[0], &filterInput[1] },
                                                     { &filterOutput[0], &filterOutput[1] },
                                                     { in[0], in[1] },
                                                     { out[0], out[1] },
                                                     factor });
    }
    else
    {
        // Faded out: the pair rests and its last outputs hold.
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < factor; ++j)
                out[ch][j] = filterOutput[ch];
    }
    if (factor > 0)
        for (int ch = 0; ch < 2; ++ch)
        {
            // Leaves the last sub-sample in the bound values, which the faded-out branch above
            // holds on to and which later samples start from.
            filterInput[ch] = in[ch][factor - 1];
            filterOutput[ch] = filtered[ch][factor - 1];
        }

    const __m128d outGain = _mm_load_pd (mix.outputGain);
    const __m128d wetPhase = _mm_load_pd (mix.wetPhase);
    const __m128d dryPart = _mm_load_pd (mix.dryPart);
    const __m128d panGain = _mm_load_pd (mix.panGain);
    // The raw input takes over as the power fades: with w = 0.25 and a = 1, a quarter of the
    // slot's mix is joined by three quarters of the raw sum.
    const __m128d wv = _mm_set1_pd (w), throughPart = _mm_set1_pd ((1.0 - w) * a);
    __m128d outPeak = _mm_load_pd (outputPeaks);
    for (int j = 0; j < factor; ++j)
    {
        const __m128d f = _mm_set_pd (filtered[1][j], filtered[0][j]);
        const __m128d x = _mm_set_pd (in[1][j], in[0][j]);
        const __m128d y = _mm_mul_pd (outGain, _mm_add_pd (_mm_mul_pd (wetPhase, f), _mm_mul_pd (dryPart, x)));

        const __m128d msj = _mm_set1_pd (ms[j]);
        const __m128d yy = _mm_unpacklo_pd (y, y), yr = _mm_xor_pd (_mm_unpackhi_pd (y, y), flipRight);
        const __m128d o = _mm_mul_pd (_mm_add_pd (_mm_mul_pd (_mm_sub_pd (one, msj), y), _mm_mul_pd (msj, _mm_add_pd (yy, yr))), panGain);
        outPeak = _mm_max_pd (_mm_and_pd (o, absMask), outPeak);

        // The type-change gain has already scaled the pair's input and scales the whole result
        // again, so at g = 0.5 and full power the dry part stands at 0.25.
        const __m128d result = _mm_mul_pd (gv, _mm_add_pd (_mm_mul_pd (wv, o), _mm_mul_pd (throughPart, _mm_load_pd (raw[j]))));
        _mm_storel_pd (outputBuffer + j, result);
        _mm_storeh_pd (outputBuffer + maxFactor + j, result);
    }
    _mm_store_pd (outputPeaks, outPeak);

    noteSettledSample (mix, f76, ceiling, midSideOn, anyModulator);
    spreadOutput();
}

// Decides whether this sample may be repeated and keeps what that takes. When it may not, the old
// factors stay in place but are not used, since valid is false.
void FilterDSPContainer::noteSettledSample (const MixFactors& mix, double f76, double ceiling, bool midSideOn,
                                            bool anyModulator) noexcept
{
    // The next sample repeats this one's factors while nothing below moves (see settledSampleHolds):
    // the smoothers settled, nothing modulating, the channel values held, the fades at rest.
    auto& s = settled;
    // State 1 is excluded as well, so samples rendered during a build go through the full path.
    s.valid = smoothersSettled && ! anyModulator && channelInputsHeld && typeChangeState == 0 && typeChangeGain == 1.0
              && powerValue == 1.0 && midSideMix == (midSideOn ? 1.0 : 0.0);
    if (! s.valid)
        return;

    s.mix = mix;
    s.noteFrequency = f76;
    s.ceiling = ceiling;
    s.midSideOn = midSideOn;
}

// Tests the things that can change between two samples without clearing the cache: fades,
// modulation slots, note frequency, resonance ceiling and the mid/side switch. Moved parameters
// need no test, because retargetParameters clears settled.valid for them.
bool FilterDSPContainer::settledSampleHolds() const noexcept
{
    if (! settled.valid || typeChangeState != 0 || powerValue != 1.0)
        return false;

    static_assert (FilterSlotParams::numModSlots == 8, "two loads of four slot types");
    const __m128i off = _mm_set1_epi32 (-1);
    const auto* types = reinterpret_cast<const __m128i*> (modTypes);
    const __m128i allOff = _mm_and_si128 (_mm_cmpeq_epi32 (_mm_loadu_si128 (types), off),
                                          _mm_cmpeq_epi32 (_mm_loadu_si128 (types + 1), off));
    // One slot that is on is enough to leave the short path.
    if (_mm_movemask_epi8 (allOff) != 0xffff)
        return false;

    const double f76 = params.noteFrequencies != nullptr ? params.noteFrequencies[76] : modulator::note76Frequency;
    return f76 == settled.noteFrequency && type->resonanceCeiling() == settled.ceiling
           && (readParam (params.midSide, 0.0) > 0.5) == settled.midSideOn;
}

// Renders with the cached factors, without touching smoothers or channel values. The coefficient
// calls remain, left before right, so the filters see the same sequence as in a full sample.
template <bool midSideOn>
void FilterDSPContainer::processSettledSample() noexcept
{
    if (passThroughPair)
    {
        runPassThroughMix<midSideOn> (settled.mix);
    }
    else
    {
        active.left->updateCoefficients();
        active.right->updateCoefficients();
        runFilteringMix<midSideOn> (settled.mix);
    }
    spreadOutput();
}

// Used by the full path once its fades are at rest, with factors that were just worked out rather
// than cached.
template <bool midSideOn>
void FilterDSPContainer::runSettledMix (const MixFactors& mix) noexcept
{
    if (passThroughPair)
        runPassThroughMix<midSideOn> (mix);
    else
        runFilteringMix<midSideOn> (mix);
}

/** The general sample's sub-sample mixes, left and right in the lanes, with the type-change and power
    gains, and 1 - mix or the mix, at exactly 1: their products are left out. The mix's exact-0 terms stay,
    since they decide the sign of a zero and turn an infinite input into NaN as the general sample does. */
template <bool midSideOn>
struct FilterDSPContainer::SettledMix
{
    // The aligned loads require each pair in MixFactors to lie on a 16-byte boundary.
    explicit SettledMix (const MixFactors& mix) noexcept
        : inGain (_mm_load_pd (mix.inputGain)),
          outGain (_mm_load_pd (mix.outputGain)),
          wetPhase (_mm_load_pd (mix.wetPhase)),
          dryPart (_mm_load_pd (mix.dryPart)),
          panGain (_mm_load_pd (mix.panGain))
    {
    }

    // Sums the two inputs for sub-sample j, with the left channel in the low lane and the right
    // one in the high lane.
    static __m128d raw (const double* a, const double* b, int j) noexcept
    {
        return _mm_add_pd (_mm_set_pd (a[maxFactor + j], a[j]), _mm_set_pd (b[maxFactor + j], b[j]));
    }

    __m128d input (__m128d lr) const noexcept
    {
        const __m128d ll = _mm_unpacklo_pd (lr, lr), rr = _mm_xor_pd (_mm_unpackhi_pd (lr, lr), flipRight);
        // The branches correspond to a mix of exactly 1 and exactly 0. The zero product stands for
        // the part that has been faded out completely.
        if constexpr (midSideOn)
            return _mm_add_pd (_mm_mul_pd (zero, lr), _mm_mul_pd (_mm_add_pd (ll, rr), half));
        else
            return _mm_add_pd (lr, _mm_mul_pd (zero, _mm_add_pd (ll, rr)));
    }

    // Mixes the filtered and dry signals, applies the output gain, decodes mid/side if it is on,
    // and pans last. Pan therefore acts on left and right, not on mid and side.
    __m128d output (__m128d f, __m128d x) const noexcept
    {
        const __m128d y = _mm_mul_pd (outGain, _mm_add_pd (_mm_mul_pd (wetPhase, f), _mm_mul_pd (dryPart, x)));
        const __m128d yy = _mm_unpacklo_pd (y, y), yr = _mm_xor_pd (_mm_unpackhi_pd (y, y), flipRight);
        if constexpr (midSideOn)
            return _mm_mul_pd (_mm_add_pd (_mm_mul_pd (zero, y), _mm_add_pd (yy, yr)), panGain);
        else
            return _mm_mul_pd (_mm_add_pd (y, _mm_mul_pd (zero, _mm_add_pd (yy, yr))), panGain);
    }

    void write (double* out, int j, __m128d o, __m128d raw) const noexcept
    {
        const __m128d result = _mm_add_pd (o, _mm_mul_pd (zero, raw)); // the pass-through part is exactly 0
        _mm_storel_pd (out + j, result);
        _mm_storeh_pd (out + maxFactor + j, result);
    }

    // The running peak must remain the second operand: the SSE maximum returns that one when the
    // new value is NaN.
    __m128d peak (__m128d x, __m128d peakSoFar) const noexcept { return _mm_max_pd (_mm_and_pd (x, absMask), peakSoFar); }

    const __m128d absMask = _mm_castsi128_pd (_mm_set1_epi64x (0x7fffffffffffffffLL));
    // Only the high lane holds a sign bit, so the exclusive-or negates the right value and leaves
    // the left one alone.
    const __m128d flipRight = _mm_set_pd (-0.0, 0.0);
    const __m128d zero = _mm_setzero_pd(), half = _mm_set1_pd (0.5);
    const __m128d inGain, outGain, wetPhase, dryPart, panGain;
};

// Without a filter call between input and output, one loop does both halves, and the same value
// serves as the filtered and the dry signal.
template <bool midSideOn>
void FilterDSPContainer::runPassThroughMix (const MixFactors& factors) noexcept
{
    const SettledMix<midSideOn> mix (factors);
    const double* a = inputA;
    const double* b = inputB;
    double* out = outputBuffer;
    const int n = factor;
    __m128d inPeak = _mm_load_pd (inputPeaks);
    __m128d outPeak = _mm_load_pd (outputPeaks);
    __m128d v = _mm_setzero_pd();
    for (int j = 0; j < n; ++j)
    {
        const __m128d raw = mix.raw (a, b, j);
        const __m128d lr = _mm_mul_pd (raw, mix.inGain);
        inPeak = mix.peak (lr, inPeak);
        v = mix.input (lr);
        const __m128d o = mix.output (v, v);
        outPeak = mix.peak (o, outPeak);
        mix.write (out, j, o, raw);
    }
    // Keeps the bound values as a filtering run would leave them, at the last sub-sample, so a
    // later fade-out has the right output to hold.
    _mm_storeu_pd (filterInput, v);
    _mm_storeu_pd (filterOutput, v);
    _mm_store_pd (inputPeaks, inPeak);
    _mm_store_pd (outputPeaks, outPeak);
}

namespace
{
/** The settled mixes of four sub-samples of each channel in AVX registers (left, right): every lane with
    the operations SettledMix gives a lane (see there). */
template <bool midSideOn>
struct SettledMixAvx
{
    // Here each register holds four sub-samples of one channel, so sum and difference come from
    // whole registers instead of lane shuffles. The difference is formed as l + (-r), as in the
    // SSE version.
    MORROWGLADE_TARGET_AVX MORROWGLADE_FORCE_INLINE static void input (__m256d l, __m256d r, __m256d& vl, __m256d& vr) noexcept
    {
        const __m256d zero = _mm256_setzero_pd();
        const __m256d sum = _mm256_add_pd (l, r), difference = _mm256_add_pd (l, _mm256_xor_pd (r, _mm256_set1_pd (-0.0)));
        if constexpr (midSideOn)
        {
            const __m256d half = _mm256_set1_pd (0.5);
            vl = _mm256_add_pd (_mm256_mul_pd (zero, l), _mm256_mul_pd (sum, half));
            vr = _mm256_add_pd (_mm256_mul_pd (zero, r), _mm256_mul_pd (difference, half));
        }
        else
        {
            vl = _mm256_add_pd (l, _mm256_mul_pd (zero, sum));
            vr = _mm256_add_pd (r, _mm256_mul_pd (zero, difference));
        }
    }

    // The right result is named orr because or is an operator token in C++.
    MORROWGLADE_TARGET_AVX MORROWGLADE_FORCE_INLINE static void output (__m256d yl, __m256d yr, __m256d panL, __m256d panR,
                                                                        __m256d& ol, __m256d& orr) noexcept
    {
        const __m256d zero = _mm256_setzero_pd();
        const __m256d sum = _mm256_add_pd (yl, yr), difference = _mm256_add_pd (yl, _mm256_xor_pd (yr, _mm256_set1_pd (-0.0)));
        if constexpr (midSideOn)
        {
            ol = _mm256_mul_pd (_mm256_add_pd (_mm256_mul_pd (zero, yl), sum), panL);
            orr = _mm256_mul_pd (_mm256_add_pd (_mm256_mul_pd (zero, yr), difference), panR);
        }
        else
        {
            ol = _mm256_mul_pd (_mm256_add_pd (yl, _mm256_mul_pd (zero, sum)), panL);
            orr = _mm256_mul_pd (_mm256_add_pd (yr, _mm256_mul_pd (zero, difference)), panR);
        }
    }

    MORROWGLADE_TARGET_AVX MORROWGLADE_FORCE_INLINE static __m256d peak (__m256d x, __m256d peakSoFar) noexcept
    {
        return _mm256_max_pd (_mm256_and_pd (x, _mm256_castsi256_pd (_mm256_set1_epi64x (0x7fffffffffffffffLL))), peakSoFar);
    }

    /** The left and right lanes' peaks into the block's peaks (never NaN, so the order of the lanes does
        not matter). */
    MORROWGLADE_TARGET_AVX MORROWGLADE_FORCE_INLINE static void storePeaks (double* peaks, __m256d left, __m256d right) noexcept
    {
        // Reduces four lanes per channel to one. The unpacking puts l0, r0, l2, r2 beside l1, r1,
        // l3, r3; their maximum leaves two (left, right) pairs, and the maximum of the two halves
        // is the final pair.
        const __m256d pairs = _mm256_max_pd (_mm256_unpacklo_pd (left, right), _mm256_unpackhi_pd (left, right));
        _mm_storeu_pd (peaks, _mm_max_pd (_mm256_castpd256_pd128 (pairs), _mm256_extractf128_pd (pairs, 1)));
    }
};
} // namespace

// The caller has to make sure that AVX is available and that the factor is a positive multiple of
// four; runFilteringMix tests both.
template <bool midSideOn>
MORROWGLADE_TARGET_AVX void FilterDSPContainer::runFilteringMixAvx (const MixFactors& mix) noexcept
{
    // Whole registers of four sub-samples per channel: the factor is a multiple of four.
    using Mix = SettledMixAvx<midSideOn>;
    // The raw array is indexed by channel first, unlike in the SSE versions, so that four
    // sub-samples of a channel can be loaded at once.
    alignas (16) double raw[2][maxFactor], in[2][maxFactor], out[2][maxFactor];
    const int n = factor;
    const double* a = inputA;
    const double* b = inputB;
    {
        const __m256d gainL = _mm256_broadcast_sd (&mix.inputGain[0]), gainR = _mm256_broadcast_sd (&mix.inputGain[1]);
        // The peaks so far are spread over all four lanes, so the final reduction includes them.
        __m256d peakL = _mm256_broadcast_sd (&inputPeaks[0]), peakR = _mm256_broadcast_sd (&inputPeaks[1]);
        for (int j = 0; j < n; j += 4)
        {
            const __m256d rawL = _mm256_add_pd (_mm256_loadu_pd (a + j), _mm256_loadu_pd (b + j));
            const __m256d rawR = _mm256_add_pd (_mm256_loadu_pd (a + maxFactor + j), _mm256_loadu_pd (b + maxFactor + j));
            _mm256_storeu_pd (raw[0] + j, rawL);
            _mm256_storeu_pd (raw[1] + j, rawR);
            const __m256d l = _mm256_mul_pd (rawL, gainL), r = _mm256_mul_pd (rawR, gainR);
            peakL = Mix::peak (l, peakL);
            peakR = Mix::peak (r, peakR);
            __m256d vl, vr;
            Mix::input (l, r, vl, vr);
            _mm256_storeu_pd (in[0] + j, vl);
            _mm256_storeu_pd (in[1] + j, vr);
        }
        Mix::storePeaks (inputPeaks, peakL, peakR);
    }

    active.left->processStereoRun (*active.right, { { &filterInput[0], &filterInput[1] },
                                                    { &filterOutput[0], &filterOutput[1] },
                                                    { in[0], in[1] },
                                                    { out[0], out[1] },
                                                    n });
    for (int ch = 0; ch < 2; ++ch)
    {
        // With at least four sub-samples, index n - 1 is valid and needs no test.
        filterInput[ch] = in[ch][n - 1];
        filterOutput[ch] = out[ch][n - 1];
    }

    const __m256d zero = _mm256_setzero_pd();
    const __m256d outGainL = _mm256_broadcast_sd (&mix.outputGain[0]), outGainR = _mm256_broadcast_sd (&mix.outputGain[1]);
    const __m256d wetL = _mm256_broadcast_sd (&mix.wetPhase[0]), wetR = _mm256_broadcast_sd (&mix.wetPhase[1]);
    const __m256d dryL = _mm256_broadcast_sd (&mix.dryPart[0]), dryR = _mm256_broadcast_sd (&mix.dryPart[1]);
    const __m256d panL = _mm256_broadcast_sd (&mix.panGain[0]), panR = _mm256_broadcast_sd (&mix.panGain[1]);
    __m256d peakL = _mm256_broadcast_sd (&outputPeaks[0]), peakR = _mm256_broadcast_sd (&outputPeaks[1]);
    double* output = outputBuffer;
    for (int j = 0; j < n; j += 4)
    {
        const __m256d yl = _mm256_mul_pd (outGainL, _mm256_add_pd (_mm256_mul_pd (wetL, _mm256_loadu_pd (out[0] + j)),
                                                                   _mm256_mul_pd (dryL, _mm256_loadu_pd (in[0] + j))));
        const __m256d yr = _mm256_mul_pd (outGainR, _mm256_add_pd (_mm256_mul_pd (wetR, _mm256_loadu_pd (out[1] + j)),
                                                                   _mm256_mul_pd (dryR, _mm256_loadu_pd (in[1] + j))));
        __m256d ol, orr;
        Mix::output (yl, yr, panL, panR, ol, orr);
        peakL = Mix::peak (ol, peakL);
        peakR = Mix::peak (orr, peakR);
        // The pass-through part is exactly 0.
        _mm256_storeu_pd (output + j, _mm256_add_pd (ol, _mm256_mul_pd (zero, _mm256_loadu_pd (raw[0] + j))));
        _mm256_storeu_pd (output + maxFactor + j, _mm256_add_pd (orr, _mm256_mul_pd (zero, _mm256_loadu_pd (raw[1] + j))));
    }
    Mix::storePeaks (outputPeaks, peakL, peakR);
}

// Works in three passes: all inputs are mixed into arrays, the pair runs through them in one call,
// and then the outputs are mixed.
template <bool midSideOn>
void FilterDSPContainer::runFilteringMix (const MixFactors& factors) noexcept
{
    // Factors 4 and 8 pass this test, while 1 and 2 do not fill a register and take the SSE loops
    // below.
    if (avx && factor > 0 && (factor & 3) == 0)
    {
        runFilteringMixAvx<midSideOn> (factors);
        return;
    }

    const SettledMix<midSideOn> mix (factors);
    alignas (16) double raw[maxFactor][2];
    double in[2][maxFactor], out[2][maxFactor];
    __m128d inPeak = _mm_load_pd (inputPeaks);
    for (int j = 0; j < factor; ++j)
    {
        const __m128d rawj = mix.raw (inputA, inputB, j);
        _mm_store_pd (raw[j], rawj);
        const __m128d lr = _mm_mul_pd (rawj, mix.inGain);
        inPeak = mix.peak (lr, inPeak);
        const __m128d v = mix.input (lr);
        _mm_storel_pd (&in[0][j], v);
        _mm_storeh_pd (&in[1][j], v);
    }
    _mm_store_pd (inputPeaks, inPeak);

    active.left->processStereoRun (*active.right, { { &filterInput[0], &filterInput[1] },
                                                    { &filterOutput[0], &filterOutput[1] },
                                                    { in[0], in[1] },
                                                    { out[0], out[1] },
                                                    factor });
    // With no sub-samples the index would be -1, so the bound values are left alone.
    if (factor > 0)
        for (int ch = 0; ch < 2; ++ch)
        {
            filterInput[ch] = in[ch][factor - 1];
            filterOutput[ch] = out[ch][factor - 1];
        }

    __m128d outPeak = _mm_load_pd (outputPeaks);
    for (int j = 0; j < factor; ++j)
    {
        const __m128d o = mix.output (_mm_set_pd (out[1][j], out[0][j]), _mm_set_pd (in[1][j], in[0][j]));
        outPeak = mix.peak (o, outPeak);
        mix.write (outputBuffer, j, o, _mm_load_pd (raw[j]));
    }
    _mm_store_pd (outputPeaks, outPeak);
}

// Renders a slot that is off: the summed inputs pass at the activity gain and the filters do not
// run. The other smoothers stand still, and the cleared flags make the first sample after
// switching on work out its values anew.
void FilterDSPContainer::processSwitchedOff() noexcept
{
    paramSmoothers[smCutoff].getNextValue(); // the knob keeps gliding while the slot is off
    settled.valid = false;
    switchedOffDisplayDue = true;
    channelInputsValid = false; // the display values are not the channel values any more
    channelInputsHeld = false;
    channelSumsValid = false;

    // A type change carries on while the slot is off, so a pair chosen in the meantime can be in
    // place before it is heard.
    if (typeChangeState != 0)
        advanceTypeChange();

    // Two sub-samples at a time, each with the scalar (a + b) * activity.
    const double* a = inputA;
    const double* b = inputB;
    double* out = outputBuffer;
    // Counts in the voice's sub-samples, not the type's, so the result is complete without
    // spreadOutput.
    const int n = voiceFactor;
    const double gain = activityValue;
    const __m128d activity = _mm_set1_pd (gain);
    int j = 0;
    for (; j + 2 <= n; j += 2)
    {
        _mm_storeu_pd (out + j, _mm_mul_pd (_mm_add_pd (_mm_loadu_pd (a + j), _mm_loadu_pd (b + j)), activity));
        _mm_storeu_pd (out + maxFactor + j,
                       _mm_mul_pd (_mm_add_pd (_mm_loadu_pd (a + maxFactor + j), _mm_loadu_pd (b + maxFactor + j)), activity));
    }
    // Takes the remaining sub-sample when the voice factor is odd, such as 1.
    for (; j < n; ++j)
    {
        out[j] = (a[j] + b[j]) * gain;
        out[maxFactor + j] = (a[maxFactor + j] + b[maxFactor + j]) * gain;
    }
}

// Runs the meters on the peaks gathered since they were last cleared and stores the values to
// draw.
void FilterDSPContainer::writeDisplayValues() noexcept
{
    using P = FilterSlotParams;

    if (switchedOffDisplayDue)
    {
        // The cutoff comes from its smoother, which keeps gliding while the slot is off. It is
        // stored in bipolar form, as updateChannelValues does, because the loop below converts it
        // back.
        const double c = paramSmoothers[smCutoff].current;
        displayValues[P::displayCutoff][0] = displayValues[P::displayCutoff][1] = 2.0 * c - 1.0;

        // The remaining values are taken straight from the parameters, equal for both channels and
        // without modulation, since an off slot works out no channel values.
        const auto plain = [this] (P::DisplayValue which, const P::Value* v)
        {
            displayValues[which][0] = displayValues[which][1] = readParam (v, 0.0);
        };
        plain (P::displayIn, params.filterIn);
        plain (P::displayResonance, params.resonance);
        plain (P::displaySliderA, params.slider[0]);
        plain (P::displaySliderB, params.slider[1]);
        plain (P::displaySliderC, params.slider[2]);
        plain (P::displaySliderD, params.slider[3]);
        plain (P::displayOut, params.filterOut);
        plain (P::displayPan, params.pan);
        plain (P::displayWet, params.wet);
        switchedOffDisplayDue = false;
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        meters[ch].peak = inputPeaks[ch];
        meters[2 + ch].peak = outputPeaks[ch];
        meters[ch].process();
        meters[2 + ch].process();

        for (int d = 0; d < P::numDisplayValues; ++d)
        {
            double v = displayValues[d][ch];
            // These two are held as -1 to 1 and drawn as 0 to 1, so a bipolar cutoff of 0.4 is
            // drawn at 0.7. The other values, pan included, are passed on as they are.
            if (d == P::displayCutoff || d == P::displaySliderD)
                v = (v + 1.0) * 0.5;
            if (params.display[d][ch] != nullptr)
                display::storeDrawn (params.display[d][ch], v);
        }
    }
}
