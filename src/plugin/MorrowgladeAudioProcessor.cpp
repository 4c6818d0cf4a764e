/*
 * Connects the host to the synthesiser: it builds the parameters and the voice, loads the default
 * preset and preferences, and then renders blocks. For a block, the transport and channel counts
 * are captured into params first, and the synthesiser then renders audio and MIDI into the same
 * buffer. A bypassed block skips the synthesiser and goes through a delay matching the reported
 * latency. prepareToPlay resets notes and delay and passes on the sample rate. Controller changes,
 * preset requests and retuning enter through the callbacks at the end.
 */
#include "MorrowgladeAudioProcessor.h"

#include "dsp/engine/FilterVoice.h"
#include "params/ParameterBuilder.h"
#include "params/VelaParam.h"

MorrowgladeAudioProcessor::MorrowgladeAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                .withInput ("SideChain", juce::AudioChannelSet::stereo(), true))
{
    // Declared before activation too: some hosts ask for the latency before calling prepareToPlay.
    setLatencySamples (latencySamples);

    VelaPresetManager::undoManager = &undoManager;

    // Has to precede the exclusions below: excludeParameter looks a parameter up in the undo list
    // and ignores one that is not there.
    createParameters (*this, { getParams(), this, &getSynthMessenger(), this }, getFlatParameterList(), getParamUndo());

    synth.addSound (new noSound());
    synth.getNoteManager().reset();
    synth.clearVoices();
    synth.addVoice (new FilterVoice (&params));

    // The pitch-wheel ranges come from the preferences only; their writes are never undoable.
    paramUndo.excludeParameter (params.wheelUp);
    paramUndo.excludeParameter (params.wheelDown);

    bypassDelay.clear();

    VelaPreset builtIn ("default");
    {
        // The lock covers just the copy, so applyPreset runs without holding up other users of the
        // preset list.
        const juce::ScopedLock sl (presetList->presetsLock);
        builtIn = presetList->defaultPreset;
    }
    applyPreset (builtIn, false);
    notifyHostOfChangedParameters();

    // Whatever the preset load put in the history is dropped, so a new instance starts with
    // nothing to undo. The preferences follow the preset, so they win where both set the same
    // value.
    undoManager.clearUndoHistory();
    applyPreferences();

    // A change announced before the listener was attached is applied by this extra delivery.
    preferencesListener.emplace (pluginPreferences.broadcaster, [this] { applyPreferences(); });
    pluginPreferences.broadcaster.sendUpdateAsync();
}

MorrowgladeAudioProcessor::~MorrowgladeAudioProcessor()
{
    // Hosts may destroy instances off the message thread while the timer ticks there.
    stopTimerCallbacks();
}

const juce::String MorrowgladeAudioProcessor::getName() const { return "Morrowglade"; }

bool MorrowgladeAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    // A layout without a second input bus counts as disabled and is refused below; the side chain
    // has to be mono or stereo.
    const auto sideChain = layouts.inputBuses.size() > 1 ? layouts.getChannelSet (true, 1) : juce::AudioChannelSet::disabled();
    if (sideChain != mono && sideChain != stereo)
        return false;

    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    // Stereo into mono is the one mono/stereo combination refused.
    return (in == mono && out == mono) || (in == stereo && out == stereo) || (in == mono && out == stereo);
}

void MorrowgladeAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Set again only if it differs, which avoids announcing an unchanged latency to the host.
    if (getLatencySamples() != latencySamples)
        setLatencySamples (latencySamples);

    bypassDelay.clear();
    params.transport.setSampleRate (sampleRate, maximumExpectedSamplesPerBlock);

    {
        // Keeps a block from rendering while notes are reset and voices are prepared for the new
        // rate.
        const juce::ScopedLock sl (synth.getRenderLock());
        synth.getNoteManager().reset();
        synth.setCurrentPlaybackSampleRate (sampleRate);
        for (int i = 0; i < synth.getNumVoices(); ++i)
            if (auto* voice = dynamic_cast<FilterVoice*> (synth.getVoice (i)))
                voice->prepare (sampleRate);
    }

    // Comes after the block above has released the render lock, so this thread does not hold that
    // lock while retune() waits for changeLock.
    retune();
}

void MorrowgladeAudioProcessor::releaseResources() {}

void MorrowgladeAudioProcessor::captureTransport()
{
    // Without a play head or a position, the transport keeps what it captured last.
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            params.transport.capturePosition (*position);

    params.transport.updateTempoDerived();
    params.transport.nonRealtime = isNonRealtime();

    // A bus that does not exist counts as 0 channels. The counts are read per block, so a layout
    // change is picked up by the next one.
    params.transport.mainInputChannels = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    params.transport.sideChainChannels = getBusCount (true) > 1 ? getChannelCountOfBus (true, 1) : 0;
    params.transport.mainOutputChannels = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;
}

void MorrowgladeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    render (buffer, midi);
}

void MorrowgladeAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    render (buffer, midi);
}

// Shared by the float and double overloads, so both precisions follow the same steps.
template <typename Sample>
void MorrowgladeAudioProcessor::render (juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    captureTransport();

    const int numSamples = buffer.getNumSamples();
    // Outputs beyond the last input carry no input and may hold leftovers. The totals include the
    // side chain: a mono input with a mono side chain makes 2, so a stereo output skips this loop.
    if (numSamples > 0)
        for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
            buffer.clear (ch, 0, numSamples);

    // The synthesiser takes its lock for the whole render, MIDI handling included.
    synth.renderNextBlock (buffer, midi, 0, numSamples);
}

void MorrowgladeAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Takes the smallest of the main bus width, the buffer's channels and 2, so side-chain
    // channels never enter the delay.
    const int mainIn = getBusCount (true) > 0 ? juce::jmin (getChannelCountOfBus (true, 0), buffer.getNumChannels(), 2) : 0;
    bypassDelay.process (buffer, mainIn);

    const int numSamples = buffer.getNumSamples();
    if (numSamples > 0)
        for (int ch = mainIn; ch < getTotalNumOutputChannels() && ch < buffer.getNumChannels(); ++ch)
            buffer.clear (ch, 0, numSamples);
}

// Positions are reset with the samples, so the delay starts with latencySamples samples of
// silence.
void MorrowgladeAudioProcessor::SevenSampleDelay::clear() noexcept
{
    for (auto& ch : samples)
        ch.fill (0.0f);
    position.fill (0);
}

void MorrowgladeAudioProcessor::SevenSampleDelay::process (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    const int numSamples = buffer.getNumSamples();
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* data = buffer.getWritePointer (ch);
        auto& line = samples[(size_t) ch];
        int p = position[(size_t) ch];
        for (int i = 0; i < numSamples; ++i)
        {
            // The slot holds the sample stored latencySamples steps ago. Swapping sends it out and
            // stores the new one in its place, so no second buffer is needed.
            std::swap (data[i], line[(size_t) p]);
            p = p == latencySamples - 1 ? 0 : p + 1;
        }
        // Saved per channel, so the delay carries on across blocks of any length, including ones
        // shorter than the delay.
        position[(size_t) ch] = p;
    }
}

double MorrowgladeAudioProcessor::getTailLengthSeconds() const { return tailSeconds; }
bool MorrowgladeAudioProcessor::acceptsMidi() const { return true; }
bool MorrowgladeAudioProcessor::producesMidi() const { return false; }
bool MorrowgladeAudioProcessor::isMidiEffect() const { return false; }

bool MorrowgladeAudioProcessor::hasEditor() const { return true; }

// One unnamed program is reported instead of none, since some hosts cope badly with zero.
// Selecting or renaming it has no effect.
int MorrowgladeAudioProcessor::getNumPrograms() { return 1; }
int MorrowgladeAudioProcessor::getCurrentProgram() { return 0; }
void MorrowgladeAudioProcessor::setCurrentProgram (int) {}
const juce::String MorrowgladeAudioProcessor::getProgramName (int) { return {}; }
void MorrowgladeAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void MorrowgladeAudioProcessor::setParameterFromMidi (int parameterIndex, float normalisedValue)
{
    // The cast turns a negative index into a huge one, so this check rejects it along with those
    // past the end.
    if ((size_t) (unsigned) parameterIndex >= parameters.size())
        return;

    if (auto* p = parameters[(size_t) parameterIndex])
        p->setValueWithGesture (normalisedValue);
}

// Audio thread: only queued here; the preset is applied on the message thread.
void MorrowgladeAudioProcessor::loadPresetAssignedToCC (int value, int)
{
    handlePresetCC (value);
}

void MorrowgladeAudioProcessor::loadPresetAssignedToNote (int note)
{
    handlePresetNote (note);
}

void MorrowgladeAudioProcessor::resetAllVoices()
{
    synth.resetNotes();
}

void MorrowgladeAudioProcessor::retune()
{
    // Under the tuning's change lock, so a retune from prepareToPlay and one from a change on
    // another thread reach the synthesiser in order.
    const juce::ScopedLock cl (changeLock);
    // Read while the lock is held, so an older table cannot be sent after a newer one.
    const auto table = getSnapshot();
    synth.setTuning (table.ratios.data(), table.rootFrequency);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The caller takes ownership of the new instance and deletes it.
    return new MorrowgladeAudioProcessor();
}
