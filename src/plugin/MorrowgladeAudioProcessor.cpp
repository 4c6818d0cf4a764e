#include "MorrowgladeAudioProcessor.h"

#include "params/ParameterBuilder.h"
#include "params/VelaParam.h"

MorrowgladeAudioProcessor::MorrowgladeAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                .withInput ("SideChain", juce::AudioChannelSet::stereo(), true))
{
    VelaPresetManager::undoManager = &undoManager;

    createParameters (*this, *this);

    // The pitch-wheel ranges come from the preferences only; their writes are never undoable.
    paramUndo.excludeParameter (params.wheelUp);
    paramUndo.excludeParameter (params.wheelDown);

    bypassDelay.clear();
    passThroughDelay.clear();

    VelaPreset builtIn ("default");
    {
        const juce::ScopedLock sl (presetList->presetsLock);
        builtIn = presetList->defaultPreset;
    }
    applyPreset (builtIn, false);
    notifyHostOfChangedParameters();

    undoManager.clearUndoHistory();
    applyPreferences();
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

    const auto sideChain = layouts.inputBuses.size() > 1 ? layouts.getChannelSet (true, 1) : juce::AudioChannelSet::disabled();
    if (sideChain != mono && sideChain != stereo)
        return false;

    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    return (in == mono && out == mono) || (in == stereo && out == stereo) || (in == mono && out == stereo);
}

void MorrowgladeAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    if (getLatencySamples() != latencySamples)
        setLatencySamples (latencySamples);

    bypassDelay.clear();
    passThroughDelay.clear();
    params.transport.setSampleRate (sampleRate, maximumExpectedSamplesPerBlock);
}

void MorrowgladeAudioProcessor::releaseResources() {}

void MorrowgladeAudioProcessor::captureTransport()
{
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            params.transport.capturePosition (*position);

    params.transport.updateTempoDerived();

    params.transport.mainInputChannels = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    params.transport.sideChainChannels = getBusCount (true) > 1 ? getChannelCountOfBus (true, 1) : 0;
    params.transport.mainOutputChannels = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;
}

void MorrowgladeAudioProcessor::handleMidi (const juce::MidiBuffer& midi)
{
    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();
        if (message.isController())
        {
            const int cc = message.getControllerNumber();
            if (cc == 1)
                learnAndApply (cc, message.getControllerValue());
            else if (cc != 123) // all notes off: the synthesiser's own business
                handleControllerMessage (cc, message.getControllerValue());
        }
        else if (message.isNoteOn())
        {
            loadPresetAssignedToNote (message.getNoteNumber());
        }
    }
}

void MorrowgladeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    captureTransport();
    handleMidi (midi);

    const int numSamples = buffer.getNumSamples();
    if (numSamples > 0)
        for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
            buffer.clear (ch, 0, numSamples);

    // Until the voice renders, the main input passes through aligned with the reported latency.
    const int mainIn = juce::jmin (params.transport.mainInputChannels, buffer.getNumChannels(), 2);
    passThroughDelay.process (buffer, mainIn);
    if (mainIn == 1 && params.transport.mainOutputChannels == 2 && buffer.getNumChannels() > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
}

void MorrowgladeAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int mainIn = getBusCount (true) > 0 ? juce::jmin (getChannelCountOfBus (true, 0), buffer.getNumChannels(), 2) : 0;
    bypassDelay.process (buffer, mainIn);

    const int numSamples = buffer.getNumSamples();
    if (numSamples > 0)
        for (int ch = mainIn; ch < getTotalNumOutputChannels() && ch < buffer.getNumChannels(); ++ch)
            buffer.clear (ch, 0, numSamples);
}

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
            std::swap (data[i], line[(size_t) p]);
            p = p == latencySamples - 1 ? 0 : p + 1;
        }
        position[(size_t) ch] = p;
    }
}

double MorrowgladeAudioProcessor::getTailLengthSeconds() const { return tailSeconds; }
bool MorrowgladeAudioProcessor::acceptsMidi() const { return true; }
bool MorrowgladeAudioProcessor::producesMidi() const { return false; }
bool MorrowgladeAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* MorrowgladeAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool MorrowgladeAudioProcessor::hasEditor() const { return true; }

int MorrowgladeAudioProcessor::getNumPrograms() { return 1; }
int MorrowgladeAudioProcessor::getCurrentProgram() { return 0; }
void MorrowgladeAudioProcessor::setCurrentProgram (int) {}
const juce::String MorrowgladeAudioProcessor::getProgramName (int) { return {}; }
void MorrowgladeAudioProcessor::changeProgramName (int, const juce::String&) {}

//==============================================================================
void MorrowgladeAudioProcessor::setParameterFromMidi (int parameterIndex, float normalisedValue)
{
    if ((size_t) (unsigned) parameterIndex >= parameters.size())
        return;

    auto* p = parameters[(size_t) parameterIndex];
    if (p == nullptr)
        return;

    p->beginChangeGesture();
    p->setValue (normalisedValue);
    p->sendValueChangedMessageToListeners (normalisedValue);
    p->endChangeGesture();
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

void MorrowgladeAudioProcessor::retune() {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MorrowgladeAudioProcessor();
}
