#include "FilterVoice.h"

#include "core/DisplayStore.h"
#include "core/OutputStage.h"
#include "dsp/engine/NoteManager.h"
#include "dsp/engine/SlotRouting.h"
#include "dsp/filters/FiniteInput.h"
#include "params/Params.h"
#include "params/VelaParam.h"
#include "params/VelaParamModDepth.h"
#include "params/VelaParamSelectors.h"

#include <chrono>
#include <cmath>
#include <type_traits>

namespace
{
constexpr double fadeRate = 33.333333333333336; // 30 ms fades
constexpr double powerRate = 20.0;              // 50 ms fades


template <typename Sample>
inline double finiteOrZero (Sample v) noexcept
{
    const double d = v;
    return std::isfinite (d) ? d : 0.0;
}

} // namespace

//==============================================================================
FilterVoice::FilterVoice (Params* p)
    : params (p), modulation (p)
{
    jassert (params != nullptr);

    const double hostRate = params->transport.sampleRate > 0.0 ? params->transport.sampleRate : 44100.0;
    rewireStep = fadeRate / 44100.0;
    resetStep = fadeRate / hostRate;
    powerStep = powerRate / hostRate;

    const double* noteFrequencies = params->noteManager != nullptr ? params->noteManager->noteFrequency.data() : nullptr;

    for (int s = 0; s < numSlots; ++s)
    {
        slotBindings[(size_t) s] = std::make_unique<ParamsSlotBinding> (*params, s);
        FilterSlotParams slotParams = slotBindings[(size_t) s]->get();
        slotParams.noteFrequencies = noteFrequencies;
        slots[(size_t) s] = std::make_unique<FilterDSPContainer> (s, slotParams);
    }

    for (auto& m : meters)
        m.setBlockRate (hostRate / juce::jmax (1, params->transport.blockSize));
    for (int k = 0; k < numModSlots; ++k)
    {
        slotTypes[k] = -1;
        modOutputs[k] = 0.0;
    }

    for (int s = 0; s < numSlots; ++s)
    {
        auto& slot = *slots[(size_t) s];
        slot.setBuffers (inputBuffer, silentBuffer, slotOutput[s]);
        slot.setModulation (modOutputs, slotTypes);
        slot.setDelayPool (&delayPools[s]); // sized for the real rate and factor by prepare

        // The slot follows the record its type parameter publishes (from the parameter's value).
        if (const auto* type = params->selectedFilter[s])
            params->publishedFilterType[s].publishFrom (type->value);
    }

    modulation.wire ({ &inputTaps[0], &inputTaps[1], &inputTaps[2], &inputTaps[3], &inputTaps[4], &inputTaps[5] },
                     modOutputs, &sendLeft, &sendRight, slotTypes, params->noteManager);

    auto& d = params->voiceDisplay;
    for (int i = 0; i < 4; ++i)
        meters[i].setOutputs (&d.meterLevel[i], &d.meterClip[i]);
}

FilterVoice::~FilterVoice()
{
    for (int s = numSlots - 1; s >= 0; --s)
        slots[(size_t) s].reset();
}

double FilterVoice::paramValue (const VelaParam* p, double fallback) const noexcept
{
    return p != nullptr ? p->get() : fallback;
}

//==============================================================================
void FilterVoice::chooseFactor (int quality) noexcept
{
    lastQuality = quality;
    oversampling = oversamplingFactorFor (quality, sampleRate); // clamps the quality into the table

    auto& t = params->transport;
    t.oversamplingFactor = oversampling;
    t.inverseOversamplingFactor = 1.0 / oversampling;
    t.oversampledRate = oversampling * sampleRate;
    t.twoOverSampleRate = 2.0 / sampleRate;
    t.normalisedWholeNoteRate = t.wholeNotesPerSecond * t.twoOverSampleRate;
    t.samplesPerTwoBeats = sampleRate * 120.0 / t.bpm;

    for (auto& slot : slots)
        slot->prepare (oversampling, sampleRate);
}

void FilterVoice::prepare (double newSampleRate)
{
    if (! (newSampleRate > 0.0) || ! std::isfinite (newSampleRate))
        return;

    sampleRate = newSampleRate;
    rewireStep = resetStep = fadeRate / sampleRate;
    powerStep = powerRate / sampleRate;

    const int blockSize = juce::jmax (1, params->transport.blockSize);
    modulation.prepare (sampleRate, blockSize);

    // The factor follows the rate as well as the quality, so it is chosen again here.
    chooseFactor (params->cpuQuality);
    for (auto& slot : slots)
        slot->reserveDelayMemory();

    const int length = juce::jmax (1, (int) (0.05 * sampleRate));
    wetRamp.setRampLength (length);
    mainOutRamp.setRampLength (length);
    for (auto& row : depthRamp)
        for (auto& r : row)
            r.setRampLength (length);

    for (auto& m : meters)
        m.setBlockRate (sampleRate / blockSize);

    for (auto& line : dryDelay)
        for (auto& v : line)
            v = 0.0;
    dryIndex[0] = dryIndex[1] = 0;
}

//==============================================================================
void FilterVoice::blockStep() noexcept
{
    // Offline the host waits for us, so a pending build is finished before the block renders: an export
    // never holds the old type (or the start-up silence) for as long as a build takes. Bounded; never in
    // real time.
    if (params->transport.nonRealtime)
    {
        // Beyond a day (or NaN) the wait has no limit; that also keeps the sum below from overflowing.
        const double wait = offlineBuildWait.load (std::memory_order_relaxed);
        const auto deadline = wait >= 0.0 && wait < 86400.0
                                  ? std::chrono::steady_clock::now()
                                        + std::chrono::duration_cast<std::chrono::steady_clock::duration> (
                                            std::chrono::duration<double> (wait))
                                  : std::chrono::steady_clock::time_point::max();
        for (auto& slot : slots)
            slot->awaitBuild (deadline);
    }

    const bool panic = paramValue (params->panic, 0.0) > 0.5;
    if (panic && ! lastPanic)
        resetState = 1;
    lastPanic = panic;

    for (auto& slot : slots)
        slot->checkTypeChange();

    modulation.updateBlock();

    wetRamp.setTarget (clampOrLow (paramValue (params->globalWet, 0.0), 0.0, 1.0));
    mainOutRamp.setTarget (clampOrLow (paramValue (params->mainOut, 0.75), 0.0, 1.0));
    clippingStyle = outputstage::clippingStyleIndex (paramValue (params->clippingStyle, 0.0));

    for (auto& m : meters)
        m.peak = 0.0;

    using outputstage::depthCurve;
    const auto depth = [] (const VelaParam* p) { return p != nullptr ? clampOrLow (p->get(), -1.0, 1.0) : 0.0; };
    for (int k = 0; k < numModSlots; ++k)
    {
        const auto& mo = mainOutRightSource[k];
        const auto& we = wetRightSource[k];
        depthRamp[k][0].setTarget (depthCurve (depth (params->mainOutMod[k][0])));
        depthRamp[k][1].setTarget (depthCurve (depth (params->mainOutMod[k][mo.side])) * mo.multiplier);
        depthRamp[k][2].setTarget (depthCurve (depth (params->wetMod[k][0])));
        depthRamp[k][3].setTarget (depthCurve (depth (params->wetMod[k][we.side])) * we.multiplier);
    }

    // A slot whose four depths sit at zero adds only zeros to the sums (its output is finite): it is
    // left out of them until the next block.
    const auto atZero = [] (const LinearSmoother& r) { return r.remaining == 0 && r.target == 0.0 && r.current == 0.0; };
    outputModulators.count = 0;
    for (int k = 0; k < numModSlots; ++k)
    {
        const auto* ramps = depthRamp[k];
        if (slotTypes[k] >= 0 && ! (atZero (ramps[0]) && atZero (ramps[1]) && atZero (ramps[2]) && atZero (ramps[3])))
            outputModulators.slot[outputModulators.count++] = k;
    }
}

void FilterVoice::readOutputStereoModes() noexcept
{
    // Mode 2 takes the right channel's own depth, mode 1 the left one's inverted, any other the left one's.
    const auto setSource = [] (RightSource& source, const VelaParam* mode)
    {
        const int m = mode != nullptr ? (int) mode->get() : 0;
        source.multiplier = m == 1 ? -1.0 : 1.0;
        source.side = m == 2 ? 1 : 0;
    };
    for (int k = 0; k < numModSlots; ++k)
    {
        if (slotTypes[k] < 0)
            continue;
        setSource (mainOutRightSource[k], params->mainOutModStereo[k]);
        setSource (wetRightSource[k], params->wetModStereo[k]);
    }
}

void FilterVoice::modulateOutputStage() noexcept
{
    // The sums run in locals (the ramps' stores would otherwise reload them every slot), in slot order.
    double mainLeft = 0.0, mainRight = 0.0, wetLeft = 0.0, wetRight = 0.0;
    for (int n = 0; n < outputModulators.count; ++n)
    {
        const int k = outputModulators.slot[n];
        if (slotTypes[k] < 0)
            continue;
        const double m = modOutputs[k];
        auto* ramps = depthRamp[k];
        mainLeft += m * ramps[0].getNextValue();
        mainRight += m * ramps[1].getNextValue();
        wetLeft += m * ramps[2].getNextValue();
        wetRight += m * ramps[3].getNextValue();
    }
    mainOutSum[0] = mainLeft;
    mainOutSum[1] = mainRight;
    wetSum2[0] = wetLeft;
    wetSum2[1] = wetRight;

    const double w = wetRamp.getNextValue();
    wetValue[0] = clampOrLow (w + wetSum2[0], 0.0, 1.0);
    wetValue[1] = clampOrLow (w + wetSum2[1], 0.0, 1.0);
}

void FilterVoice::upsampleInput (double mainL, double mainR, double sendL, double sendR, bool stereo, double* dry,
                                 const Pending* alongside) noexcept
{
    // The factor as a constant: the sub-sample loops need no memset calls or overlap checks.
    switch (oversampling)
    {
        case 8: upsampleInputAt<8> (aaX8, mainL, mainR, sendL, sendR, stereo, dry, alongside); break;
        case 4: upsampleInputAt<4> (aaX4, mainL, mainR, sendL, sendR, stereo, dry, alongside); break;
        case 2: upsampleInputAt<2> (aaX2, mainL, mainR, sendL, sendR, stereo, dry, alongside); break;
        default: upsampleInputAt<1> (aaX2, mainL, mainR, sendL, sendR, stereo, dry, alongside); break;
    }
}

template <int n, typename Set>
void FilterVoice::upsampleInputAt (Set& set, double mainL, double mainR, double sendL, double sendR, bool stereo, double* dry,
                                   const Pending* alongside) noexcept
{
    double* dryR = dry + maxFactor;
    double* sendBufR = upsampledSend + maxFactor;

    // Zero-stuffing: the first sub-sample carries n x the input, the others are zero.
    dry[0] = n * mainL;
    dryR[0] = n * mainR;
    upsampledSend[0] = n * sendL;
    sendBufR[0] = n * sendR;
    for (int j = 1; j < n; ++j)
        dry[j] = dryR[j] = upsampledSend[j] = sendBufR[j] = 0.0;

    // A pending earlier sample is down-sampled in the same pass (same cascade, the other register half).
    if (alongside != nullptr)
        fillMixAt<n> (*alongside);

    if constexpr (n > 1)
    {
        using Pair = std::remove_reference_t<decltype (set.in)>;
        if (stereo)
        {
            if (alongside != nullptr)
                Pair::processTogether (set.in, dry, dryR, set.out, mix, mix + maxFactor, n);
            else
                set.in.process (dry, dryR, n);
            set.send.processUnlessSilent (upsampledSend, sendBufR, n);
        }
        else
        {
            set.in.processLeft (dry, n);
            set.send.processLeft (upsampledSend, n);
        }
    }

    if (! stereo)
    {
        for (int j = 0; j < n; ++j)
        {
            dryR[j] = dry[j];
            sendBufR[j] = upsampledSend[j];
        }
    }

    for (int j = 0; j < n; ++j)
    {
        inputBuffer[j] = dry[j] + upsampledSend[j];
        inputBuffer[maxFactor + j] = dryR[j] + sendBufR[j];
    }
}

void FilterVoice::runSlots (double* sum) noexcept
{
    switch (oversampling)
    {
        case 8: runSlotsAt<8> (sum); break;
        case 4: runSlotsAt<4> (sum); break;
        case 2: runSlotsAt<2> (sum); break;
        default: runSlotsAt<1> (sum); break;
    }
}

template <int n>
void FilterVoice::runSlotsAt (double* sum) noexcept
{
    for (int j = 0; j < n; ++j)
        sum[j] = sum[maxFactor + j] = 0.0;

    for (int p = 0; p < numSlots; ++p)
    {
        const int s = position[(size_t) p];
        auto& slot = *slots[(size_t) s];
        const bool on = paramValue (params->filterPower[s], 0.0) > 0.5;

        if (slot.processPowerFade (on, passThrough[s]))
            slot.processSample();
        else
            slot.processSwitchedOff();

        if (isOutput[s])
        {
            const double* out = slotOutput[s];
            for (int j = 0; j < n; ++j)
            {
                sum[j] += out[j];
                sum[maxFactor + j] += out[maxFactor + j];
            }
        }
    }
}

void FilterVoice::fillMix (const Pending& p) noexcept
{
    switch (oversampling)
    {
        case 8: fillMixAt<8> (p); break;
        case 4: fillMixAt<4> (p); break;
        case 2: fillMixAt<2> (p); break;
        default: fillMixAt<1> (p); break;
    }
}

template <int n>
void FilterVoice::fillMixAt (const Pending& p) noexcept
{
    const double wL = p.wet[0], wR = p.wet[1];
    const double* dry = dryBuffer[p.buffer];
    const double* sum = wetSum[p.buffer];
    for (int j = 0; j < n; ++j)
    {
        mix[j] = dry[j] * (1.0 - wL) + sum[j] * wL;
        mix[maxFactor + j] = dry[maxFactor + j] * (1.0 - wR) + sum[maxFactor + j] * wR;
    }
}

void FilterVoice::mixAndDownsample (double& yL, double& yR, bool stereo, const Pending& p) noexcept
{
    const int n = oversampling;
    double* mixR = mix + maxFactor;
    if (! p.downsampled)
    {
        fillMix (p);
        auto run = [&] (auto& set) {
            if (stereo)
                set.out.process (mix, mixR, n);
            else
                set.out.processLeft (mix, n);
        };

        switch (n)
        {
            case 8: run (aaX8); break;
            case 4: run (aaX4); break;
            case 2: run (aaX2); break;
            default: break;
        }
    }
    yL = mix[0];
    yR = stereo || n == 1 ? mixR[0] : yL;
}

//==============================================================================
double* FilterVoice::sourceBuffer (int source) noexcept
{
    if (source == routing::voiceInput)
        return inputBuffer;
    if (source >= 0 && source < numSlots)
        return slotOutput[position[(size_t) source]];
    return silentBuffer;
}

bool FilterVoice::passThroughCurrent (int routingIndex) const noexcept
{
    std::array<bool, 3> off {};
    for (int p = 0; p < numSlots; ++p)
        off[(size_t) p] = ! (paramValue (params->filterPower[position[(size_t) p]], 0.0) > 0.5);

    // The same routing, positions and switches give the same map as last time.
    return routingIndex == passThroughKey.routing && off == passThroughKey.off && position == passThroughKey.position;
}

void FilterVoice::updatePassThrough (int routingIndex) noexcept
{
    if (passThroughCurrent (routingIndex))
        return;

    std::array<bool, 3> off {};
    for (int p = 0; p < numSlots; ++p)
        off[(size_t) p] = ! (paramValue (params->filterPower[position[(size_t) p]], 0.0) > 0.5);
    passThroughKey = { routingIndex, off, position };

    const auto map = routing::passThroughMap (routingIndex, off);
    for (int p = 0; p < numSlots; ++p)
        passThrough[position[(size_t) p]] = map[(size_t) p];
}

void FilterVoice::rewire (int order, int routingIndex) noexcept
{
    currentOrder = order;
    currentRouting = routingIndex;

    for (auto& buffer : slotOutput)
        for (auto& v : buffer)
            v = 0.0;
    for (auto& v : silentBuffer)
        v = 0.0;

    position = routing::slotsForOrder (order);
    const auto& wiring = routing::wiringFor (routingIndex);
    for (int s = 0; s < numSlots; ++s)
        isOutput[s] = false;

    for (int p = 0; p < numSlots; ++p)
    {
        const int s = position[(size_t) p];
        slots[(size_t) s]->setBuffers (sourceBuffer (wiring.inputA[(size_t) p]), sourceBuffer (wiring.inputB[(size_t) p]),
                                       slotOutput[s]);
        slots[(size_t) s]->setModulation (modOutputs, slotTypes);
        isOutput[s] = wiring.isOutput[(size_t) p];
    }

    updatePassThrough (routingIndex);
}

void FilterVoice::stepRewiring() noexcept
{
    const int routingIndex = routing::routingIndex (paramValue (params->filterRouting, 0.0));
    const int order = routing::orderIndex (paramValue (params->filterOrder, 0.0));

    switch (rewireState)
    {
        case 4:
            rewireGain -= rewireStep;
            if (rewireGain <= 0.0)
            {
                rewireGain = 0.0;
                rewireState = 5;
            }
            break;

        case 5:
            rewireGain = 0.0;
            rewire (order, routingIndex);
            rewireState = 6;
            break;

        case 6:
        {
            bool idle = true;
            for (auto& slot : slots)
                idle = idle && slot->getTypeChangeState() == 0;
            if (idle)
                rewireState = 7;
            break;
        }

        case 7:
            rewireGain += rewireStep;
            if (rewireGain >= 1.0)
            {
                rewireGain = 1.0;
                rewireState = 0;
            }
            break;

        case 8:
            rewireGain += 0.3 * rewireStep;
            if (rewireGain >= 1.0)
            {
                rewireGain = 1.0;
                rewireState = 0;
            }
            break;

        default:
            rewireState = 0;
            updatePassThrough (currentRouting);
            if (order != currentOrder || routingIndex != currentRouting)
                rewireState = 4;
            break;
    }
}

void FilterVoice::stepReset() noexcept
{
    switch (resetState)
    {
        case 1:
            resetGain -= resetStep;
            if (resetGain <= 0.0)
            {
                resetGain = 0.0;
                resetState = 2;
            }
            break;

        case 2:
            for (auto& slot : slots)
                slot->restart();
            for (auto& m : meters)
                m.peak = 0.0;
            for (auto& line : dryDelay)
                for (auto& v : line)
                    v = 0.0;
            dryIndex[0] = dryIndex[1] = 0;
            aaX8.reset();
            aaX4.reset();
            aaX2.reset();
            resetState = 3;
            break;

        case 3:
            resetGain += resetStep;
            if (resetGain >= 1.0)
            {
                resetGain = 1.0;
                resetState = 0;
            }
            break;

        default:
            break;
    }
}

//==============================================================================
void FilterVoice::endOfBlock() noexcept
{
    for (auto& slot : slots)
        slot->writeDisplayValues();
    modulation.updateMeters();
    for (auto& m : meters)
        m.process();

    auto& d = params->voiceDisplay;
    // A modulator that decays (a follower's release, a glide) nears its rest value for ever; what the
    // editor shows of it is held at the resolution drawn, so the display stops changing with the picture.
    // The modulation meters draw an output within silentLevel of 0 as 0.
    for (int k = 0; k < numModSlots; ++k)
        display::storeDrawn (&d.modulationOutputs[k],
                             std::abs (modOutputs[k]) > (double) AudioMeter::silentLevel ? modOutputs[k] : 0.0);
    for (int side = 0; side < 2; ++side)
    {
        display::storeDrawn (&d.mainOut[side], mainOutValue[side]);
        display::storeDrawn (&d.wet[side], wetValue[side]);
    }
}

void FilterVoice::renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    render (buffer, startSample, numSamples);
}

void FilterVoice::renderNextBlock (juce::AudioBuffer<double>& buffer, int startSample, int numSamples)
{
    render (buffer, startSample, numSamples);
}

template <typename Sample>
void FilterVoice::render (juce::AudioBuffer<Sample>& buffer, int startSample, int numSamples) noexcept
{
    if (startSample == 0)
    {
        blockStep();
        pipelined = ! modulation.readsVoiceOutput();
    }
    modulation.announceSamples (numSamples); // every sample of the range runs the modulation once

    const auto& t = params->transport;
    const int numChannels = buffer.getNumChannels();
    const int mainIn = juce::jlimit (0, 2, t.mainInputChannels);
    const int sideIn = juce::jlimit (0, 2, t.sideChainChannels);
    const int outChannels = juce::jlimit (0, 2, juce::jmin (t.mainOutputChannels, numChannels));
    const bool stereo = outChannels == 2;

    // Channel indices; a channel that the buffer does not have reads as silence.
    const auto readable = [numChannels] (int ch) { return ch >= 0 && ch < numChannels ? ch : -1; };
    const int mainLeftCh = mainIn > 0 ? readable (0) : -1;
    const int mainRightCh = mainIn > 1 ? readable (1) : mainLeftCh;
    const int sideLeftCh = sideIn > 0 ? readable (mainIn) : -1;
    const int sideRightCh = sideIn > 1 ? readable (mainIn + 1) : sideLeftCh;

    const auto reader = [&buffer] (int ch) { return ch >= 0 ? buffer.getReadPointer (ch) : nullptr; };
    const Channels<Sample> io { reader (mainLeftCh),
                                reader (mainRightCh),
                                reader (sideLeftCh),
                                reader (sideRightCh),
                                outChannels > 0 ? buffer.getWritePointer (0) : nullptr,
                                stereo ? buffer.getWritePointer (1) : nullptr,
                                stereo };

    const int end = startSample + numSamples;
    for (int i = startSample; i < end;)
    {
        const int length = runLength (end - i);
        if (length <= 1)
        {
            Pending p;
            frontStages (io, i, p, nullptr);
            backStages (io, i, p, false);
            ++i;
            continue;
        }

        // A run: the stages after the slots (down-sampling, output stage) of each sample follow the
        // slots of the next one, so the anti-alias cascades of one sample overlap the slots' chains of
        // the next. Every stage still sees its samples in order; nothing the later stages change is
        // read by the earlier ones inside a run (see runLength).
        Pending pending[2];
        frontStages (io, i, pending[0], nullptr);
        for (int k = 1; k < length; ++k)
        {
            auto& next = pending[k & 1];
            auto& last = pending[(k - 1) & 1];
            next = {};
            next.buffer = k & 1;
            last.downsampled = io.stereo && oversampling > 1;
            frontStages (io, i + k, next, last.downsampled ? &last : nullptr);
            backStages (io, i + k - 1, last, true);
        }
        backStages (io, i + length - 1, pending[(length - 1) & 1], true);
        i += length;
    }

    // The stereo modes of the slots that were on steer the next block's targets.
    if (numSamples > 0)
        readOutputStereoModes();

    if (startSample + numSamples == buffer.getNumSamples())
        endOfBlock();
}

int FilterVoice::runLength (int remaining) const noexcept
{
    // The later stages of a sample run after the next sample's modulation, up-sampling and slots, so a
    // run needs: no modulator reading the output taps; no rewiring or reset sequence and no quality
    // change under way (their steps change the input gain, the wiring or the factor for the next
    // sample); the pass-through map up to date; and no reset that a blow-up could start inside the run
    // reaching its clearing step (a fade of 1 / resetStep samples).
    if (! pipelined || maxRunLength <= 1 || remaining <= 1)
        return 1;
    if (rewireState != 0 || resetState != 0 || params->cpuQuality != lastQuality)
        return 1;
    const int routingIndex = routing::routingIndex (paramValue (params->filterRouting, 0.0));
    const int order = routing::orderIndex (paramValue (params->filterOrder, 0.0));
    if (order != currentOrder || routingIndex != currentRouting || ! passThroughCurrent (currentRouting))
        return 1;
    const int fadeSamples = (int) std::floor (1.0 / resetStep);
    return juce::jmin (remaining, maxRunLength, fadeSamples - 1);
}

template <typename Sample>
void FilterVoice::frontStages (const Channels<Sample>& io, int i, Pending& p, const Pending* downsampleAlongside) noexcept
{
    // 1. Inputs; non-finite samples become 0 before anything reads them.
    const double inL = io.mainL != nullptr ? finiteOrZero (io.mainL[i]) : 0.0;
    const double inR = io.mainR != nullptr ? finiteOrZero (io.mainR[i]) : 0.0;
    const double scL = io.sideL != nullptr ? finiteOrZero (io.sideL[i]) : 0.0;
    const double scR = io.sideR != nullptr ? finiteOrZero (io.sideR[i]) : 0.0;
    inputTaps[0] = inL;
    inputTaps[1] = inR;
    inputTaps[2] = scL;
    inputTaps[3] = scR;
    meters[2].addSample (std::abs (scL));
    meters[3].addSample (std::abs (scR));

    // 2.-3. Modulation.
    modulation.process();
    modulateOutputStage();
    p.inL = inL;
    p.inR = inR;
    for (int side = 0; side < 2; ++side)
    {
        p.wet[side] = wetValue[side];
        p.mainOutSum[side] = mainOutSum[side];
    }

    // 4.-5. Up-sample, filter slots.
    upsampleInput (inL * rewireGain, inR * rewireGain, sendLeft * 0.5, sendRight * 0.5, io.stereo, dryBuffer[p.buffer],
                   downsampleAlongside);
    runSlots (wetSum[p.buffer]);
}

template <typename Sample>
void FilterVoice::backStages (const Channels<Sample>& io, int i, const Pending& p, bool inRun) noexcept
{
    // 6. Wet/dry and down-sample.
    const bool stereo = io.stereo;
    double yL = 0.0, yR = 0.0;
    mixAndDownsample (yL, yR, stereo, p);

    // A filter that blew up must not stay broken: silence it and clear everything behind a fade.
    if (! std::isfinite (yL) || ! std::isfinite (yR))
    {
        yL = yR = 0.0;
        if (resetState == 0)
            resetState = 1;
    }

    // 7. Main Out positions.
    const double m = mainOutRamp.getNextValue();
    mainOutValue[0] = clampOrLow (m + p.mainOutSum[0], 0.0, 1.0);
    mainOutValue[1] = clampOrLow (m + p.mainOutSum[1], 0.0, 1.0);
    inputTaps[4] = yL;
    inputTaps[5] = yR;

    // 8. Global power.
    const bool powerOn = paramValue (params->power, 1.0) > 0.5;
    powerGain = clampOrLow (powerGain + (powerOn ? powerStep : -powerStep), 0.0, 1.0);

    // 9. Quality. 10. Fades. A run starts only with the quality, order, routing and switches as the
    // engine has them and no rewiring under way (runLength), so inside it these steps find nothing to do;
    // a change is taken up after the run.
    if (! inRun)
    {
        if (params->cpuQuality != lastQuality)
            chooseFactor (params->cpuQuality);
        stepRewiring();
    }
    stepReset();

    // 11. Output stage.
    const double fade = rewireGain * resetGain;
    const double dL = dryDelay[0][dryIndex[0]];
    dryDelay[0][dryIndex[0]] = p.inL;
    dryIndex[0] = dryIndex[0] == dryDelayLength - 1 ? 0 : dryIndex[0] + 1;
    const double dR = dryDelay[1][dryIndex[1]];
    dryDelay[1][dryIndex[1]] = p.inR;
    dryIndex[1] = dryIndex[1] == dryDelayLength - 1 ? 0 : dryIndex[1] + 1;

    if (stereo)
    {
        const double gL = outputstage::clip (yL * outputstage::gainLaw (mainOutValue[0]), clippingStyle);
        const double gR = outputstage::clip (yR * outputstage::gainLaw (mainOutValue[1]), clippingStyle);
        const double oL = powerGain * fade * gL + (1.0 - powerGain) * dL;
        const double oR = powerGain * fade * gR + (1.0 - powerGain) * dR;
        meters[0].addSample (std::abs (oL));
        meters[1].addSample (std::abs (oR));
        io.outL[i] = (Sample) oL;
        io.outR[i] = (Sample) oR;
    }
    else
    {
        const double y = outputstage::clip ((yL + yR) * outputstage::gainLaw (mainOutValue[0]) * 0.5, clippingStyle);
        const double o = fade * y * powerGain + (1.0 - powerGain) * (dL + dR) * 0.5;
        meters[0].addSample (std::abs (o));
        meters[1].addSample (std::abs (o));
        if (io.outL != nullptr)
            io.outL[i] = (Sample) o;
    }
}
