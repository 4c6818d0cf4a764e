/*
 * Hosts the plugin inside the test process. Construction sets buses, play head and offline build
 * wait before preparing the plugin. render() cuts a long signal into blocks and sends each through
 * processBlock(), which lays out the channels as a host does and calls the plugin under its
 * callback lock. waitForFilterSlots() drives that same path with silence until the filter slots
 * settle. The free functions at the end make test signals and measure results.
 */
#include "ProcessorHarness.h"

#include "dsp/engine/FilterVoice.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <chrono>
#include <thread>

#include <cmath>
#include <limits>

// JUCE's plugin factory, declared here so the harness creates its instance through the same entry
// point as a plugin wrapper.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
juce::AudioChannelSet setFor (int channels)
{
    // Zero gives a disabled bus, which still takes its place in the layout, so the side chain
    // stays input bus 1. Counts other than 0 and 1 become stereo.
    switch (channels)
    {
        case 0: return juce::AudioChannelSet::disabled();
        case 1: return juce::AudioChannelSet::mono();
        default: return juce::AudioChannelSet::stereo();
    }
}
} // namespace

ProcessorHarness::ProcessorHarness (double sampleRate, int blockSize, Layout layout)
    : plugin (createPluginFilter()), busLayout (layout)
{
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (setFor (layout.mainIn));
    buses.inputBuses.add (setFor (layout.sideChain));
    buses.outputBuses.add (setFor (layout.mainOut));
    // The layout is set before prepare(), so the plugin prepares with its final channel counts.
    const bool accepted = plugin->setBusesLayout (buses);
    jassert (accepted);
    juce::ignoreUnused (accepted);

    plugin->setPlayHead (&head);
    head.setTempo (120.0);
    head.setPpq (0.0);
    head.setPlaying (false);

    // Offline, this host waits for a build as long as it takes: a loaded machine only makes it slower.
    if (auto* voice = dynamic_cast<FilterVoice*> (morrowglade().getSynth().getVoice (0)))
        voice->setOfflineBuildWait (std::numeric_limits<double>::infinity());

    prepare (sampleRate, blockSize);
}

ProcessorHarness::~ProcessorHarness()
{
    plugin->releaseResources();
    // The plugin keeps a plain pointer to head, so it is detached before the harness's members go
    // away.
    plugin->setPlayHead (nullptr);
}

MorrowgladeAudioProcessor& ProcessorHarness::morrowglade()
{
    // A reference cast throws std::bad_cast if the factory made another type, so callers need no
    // null check.
    return dynamic_cast<MorrowgladeAudioProcessor&> (*plugin);
}

void ProcessorHarness::prepare (double sampleRate, int blockSize)
{
    rate = sampleRate;
    block = blockSize;
    // prepareToPlay() does not itself store the rate and block size that getSampleRate() and
    // getBlockSize() report, so they are set first.
    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
}

juce::AudioBuffer<float> ProcessorHarness::processBlock (const juce::AudioBuffer<float>& main,
                                                         const juce::AudioBuffer<float>* sideChain,
                                                         const juce::MidiBuffer& midi,
                                                         bool bypassed)
{
    const int numSamples = main.getNumSamples();
    const int totalIn = plugin->getTotalNumInputChannels();
    const int totalOut = plugin->getTotalNumOutputChannels();
    const int mainIn = plugin->getChannelCountOfBus (true, 0);
    // JUCE processes in place, so one buffer must hold the larger side: 2 main and 2 side-chain
    // inputs with 2 outputs need 4 channels.
    juce::AudioBuffer<float> buffer (juce::jmax (totalIn, totalOut), numSamples);
    buffer.clear();

    // Bus channels that main lacks stay silent and surplus ones are dropped: a mono signal into a
    // stereo bus reaches the left channel only.
    for (int ch = 0; ch < mainIn; ++ch)
        if (ch < main.getNumChannels())
            buffer.copyFrom (ch, 0, main, ch, 0, numSamples);

    // Side-chain channels follow the main input's in the buffer. The side chain must hold at least
    // as many samples as main.
    if (sideChain != nullptr && plugin->getBusCount (true) > 1)
    {
        const int scChannels = plugin->getChannelCountOfBus (true, 1);
        for (int ch = 0; ch < scChannels; ++ch)
            if (ch < sideChain->getNumChannels())
                buffer.copyFrom (mainIn + ch, 0, *sideChain, ch, 0, numSamples);
    }

    // The plugin may rewrite the MIDI buffer, so it gets a copy and the caller's events stay
    // intact.
    juce::MidiBuffer midiCopy (midi);
    {
        const juce::ScopedLock sl (plugin->getCallbackLock());
        if (bypassed)
            plugin->processBlockBypassed (buffer, midiCopy);
        else
            plugin->processBlock (buffer, midiCopy);
    }

    juce::AudioBuffer<float> out (totalOut, numSamples);
    for (int ch = 0; ch < totalOut; ++ch)
        out.copyFrom (ch, 0, buffer, ch, 0, numSamples);
    return out;
}

juce::AudioBuffer<float> ProcessorHarness::render (const juce::AudioBuffer<float>& main,
                                                   const juce::AudioBuffer<float>* sideChain,
                                                   const juce::MidiBuffer& midi,
                                                   bool bypassed)
{
    const int total = main.getNumSamples();
    juce::AudioBuffer<float> out (plugin->getTotalNumOutputChannels(), total);

    // The last block may be shorter: 300 samples at a block size of 128 run as 128, 128 and 44.
    // The block size must be above zero or start never advances.
    for (int start = 0; start < total; start += block)
    {
        const int n = juce::jmin (block, total - start);
        juce::AudioBuffer<float> mainBlock (main.getNumChannels(), n);
        for (int ch = 0; ch < main.getNumChannels(); ++ch)
            mainBlock.copyFrom (ch, 0, main, ch, start, n);

        std::optional<juce::AudioBuffer<float>> scBlock;
        if (sideChain != nullptr)
        {
            scBlock.emplace (sideChain->getNumChannels(), n);
            for (int ch = 0; ch < sideChain->getNumChannels(); ++ch)
                scBlock->copyFrom (ch, 0, *sideChain, ch, start, n);
        }

        juce::MidiBuffer blockMidi;
        // Event positions become relative to their block: with blocks of 128, an event at 130
        // lands at 2 in the second. Events at or past the end of main are not sent.
        for (const auto m : midi)
            if (m.samplePosition >= start && m.samplePosition < start + n)
                blockMidi.addEvent (m.getMessage(), m.samplePosition - start);

        auto result = processBlock (mainBlock, scBlock ? &*scBlock : nullptr, blockMidi, bypassed);
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.copyFrom (ch, start, result, ch, 0, n);
    }
    return out;
}

bool ProcessorHarness::waitForFilterSlots()
{
    auto* voice = dynamic_cast<FilterVoice*> (morrowglade().getSynth().getVoice (0));
    if (voice == nullptr)
        return false;

    // A slot is idle once no type change is running, its current type is the requested one and no
    // retired work is left.
    auto idle = [voice] {
        for (int s = 0; s < 3; ++s)
        {
            auto& slot = voice->getSlot (s);
            if (slot.getTypeChangeState() != 0 || slot.getCurrentTypeId() != slot.getRequestedTypeId() || slot.hasRetiredWork())
                return false;
        }
        return true;
    };

    // No time limit: a slow machine only takes longer (a slot that never settles meets the test's timeout).
    const auto silent = testsignals::silence (juce::jmax (1, busLayout.mainIn), block);
    for (;;)
    {
        processBlock (silent);
        if (idle())
        {
            processBlock (silent); // a request seen at this block end is caught by the next
            if (idle())
                return true;
        }
        // Sleeping between blocks leaves processor time for other threads to finish their work.
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

juce::AudioProcessorParameter* ProcessorHarness::findParameter (const juce::String& paramID)
{
    for (auto* p : plugin->getParameters())
        if (auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            if (withID->paramID == paramID)
                return p;
    return nullptr;
}

bool ProcessorHarness::setParameter (const juce::String& paramID, float normalisedValue)
{
    auto* p = findParameter (paramID);
    if (p == nullptr)
        return false;
    // Takes a value from 0 to 1 and, unlike setValue(), also tells the parameter's listeners.
    p->setValueNotifyingHost (normalisedValue);
    return true;
}

namespace testsignals
{
juce::AudioBuffer<float> silence (int channels, int samples)
{
    juce::AudioBuffer<float> b (channels, samples);
    b.clear();
    return b;
}

juce::AudioBuffer<float> impulse (int channels, int samples, int at, float level)
{
    auto b = silence (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        b.setSample (ch, at, level);
    return b;
}

juce::AudioBuffer<float> sine (int channels, int samples, double frequency, double sampleRate, float level)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int i = 0; i < samples; ++i)
    {
        // The phase is computed afresh from i, so rounding errors do not build up. At 1000 Hz and
        // 48000 samples per second, the first peak is at i = 12.
        const auto v = level * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
        for (int ch = 0; ch < channels; ++ch)
            b.setSample (ch, i, v);
    }
    return b;
}

juce::AudioBuffer<float> whiteNoise (int channels, int samples, float level, juce::int64 seed)
{
    // A fixed seed repeats the same noise. Channels draw in turn from one generator, so they
    // differ from each other, and the second channel's content depends on the length.
    juce::Random random (seed);
    juce::AudioBuffer<float> b (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            b.setSample (ch, i, level * (random.nextFloat() * 2.0f - 1.0f));
    return b;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}

float peak (const juce::AudioBuffer<float>& buffer, int channel)
{
    // A negative channel means all of them. A NaN loses the comparison in jmax and leaves the peak
    // unchanged, so allFinite() is the check for those.
    float m = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        if (channel < 0 || ch == channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                m = juce::jmax (m, std::abs (buffer.getSample (ch, i)));
    return m;
}

float rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
{
    // A negative length means up to the end: start 200 of 1000 samples measures 800. A start at or
    // past the end then gives 0.
    if (length < 0)
        length = buffer.getNumSamples() - start;
    return length > 0 ? buffer.getRMSLevel (channel, start, length) : 0.0f;
}

int firstAbove (const juce::AudioBuffer<float>& buffer, int channel, float threshold)
{
    // The comparison is strict and ignores sign: with threshold 0.5, a sample of -0.6 counts but
    // 0.5 does not.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (channel, i)) > threshold)
            return i;
    return -1;
}
} // namespace testsignals
