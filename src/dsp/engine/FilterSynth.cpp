/*
 * Turns incoming MIDI into state instead of starting and stopping voices: the note, wheel,
 * pressure and pedal overrides pass their values to the note manager, which the voice reaches
 * through params. Messages enter at handleMidiEvent, which dispatches through juce::Synthesiser
 * back into these overrides and then tells the listeners. Resets, retuning and listener changes
 * take the synthesiser lock that rendering holds; a filter type change is published without it.
 */
#include "FilterSynth.h"

#include "core/MidiCCManager.h"
#include "dsp/engine/FilterVoice.h"
#include "params/Params.h"
#include "params/VelaParam.h"
#include "params/VelaParamSelectors.h"

#include <cmath>

namespace
{
constexpr int modWheelController = 1;
constexpr int allSoundOffController = 120;
} // namespace

FilterSynth::FilterSynth (MidiCCManager* midiManager, Params* p)
    : midiMap (midiManager), params (p)
{
    midiEventListeners.max_load_factor (1.0f);
    // FilterVoice picks up this pointer in its constructor, so the synthesiser must exist before
    // its voice is built.
    if (params != nullptr)
        params->noteManager = &notes;
    notes.reset();
}

FilterSynth::~FilterSynth()
{
    // The voices belong to the base class and would outlive notes, whose frequency table their
    // slots point into, so they go first.
    clearVoices();
    if (params != nullptr && params->noteManager == &notes)
        params->noteManager = nullptr;
}

//==============================================================================
void FilterSynth::noteOn (int channel, int note, float velocity)
{
    notes.noteOn (channel, note, (double) velocity);
    if (midiMap != nullptr)
        midiMap->loadPresetAssignedToNote (note); // every note-on, whatever its channel
}

void FilterSynth::noteOff (int channel, int note, float, bool)
{
    notes.noteOff (channel, note);
}

void FilterSynth::allNotesOff (int channel, bool allowTailOff)
{
    // Channel 0 or below means every channel, so only a positive channel that doesn't match is
    // turned away.
    if (! notes.channelMatches (channel) && channel > 0)
        return;
    if (allowTailOff)
        notes.releaseAll();
    else
        notes.reset();
}

void FilterSynth::handlePitchWheel (int channel, int value)
{
    notes.pitchWheel (channel, value);
}

void FilterSynth::handleController (int channel, int number, int value)
{
    if (number == modWheelController)
    {
        notes.modWheel (channel, value);
        if (midiMap != nullptr)
            midiMap->learnAndApply (number, value);
    }
    else if (midiMap != nullptr)
    {
        midiMap->handleControllerMessage (number, value);
    }

    // The base class turns controller 64 into handleSustainPedal, down from value 64 up, even when
    // the MIDI map has just used it.
    juce::Synthesiser::handleController (channel, number, value); // sustain pedal
}

void FilterSynth::handleAftertouch (int channel, int note, int value)
{
    notes.keyPressure (channel, note, value);
}

void FilterSynth::handleChannelPressure (int channel, int value)
{
    notes.channelPressure (channel, value);
}

void FilterSynth::handleSustainPedal (int channel, bool down)
{
    notes.setSustain (channel, down);
}

void FilterSynth::handleProgramChange (int, int) {}

void FilterSynth::handleMidiEvent (const juce::MidiMessage& message)
{
    // The base class would turn controller 120 into allNotesOff; sent this way it reaches the MIDI
    // map like other controllers and no notes are released.
    if (message.isController() && message.getControllerNumber() == allSoundOffController)
        handleController (message.getChannel(), allSoundOffController, message.getControllerValue());
    else
        juce::Synthesiser::handleMidiEvent (message);

    // A listener must not add or remove listeners from its callback: the lock is recursive, so the
    // set would change under this loop.
    for (auto* l : midiEventListeners)
        l->midiEventReceived (message);
}

//==============================================================================
void FilterSynth::filterTypeChanged (int slot, double)
{
    if (params == nullptr || slot < 0 || slot >= Params::numFilterSlots || params->selectedFilter[slot] == nullptr)
        return;

    // The voices' slots build the type their slot's published record names, read at every block end. The
    // parameter has published it already; publishing again from its value (never from the argument, which
    // another thread may have overtaken) also serves a value that was stored without setValue.
    params->publishedFilterType[slot].publishFrom (params->selectedFilter[slot]->value);
}

void FilterSynth::pitchDetectorRangeChanged (double)
{
    // The modulation engine re-reads the range parameter at every block.
}

void FilterSynth::resetNotes()
{
    const juce::ScopedLock sl (lock);
    notes.reset();
    for (auto* v : voices)
        if (auto* voice = dynamic_cast<FilterVoice*> (v))
            voice->startReset();
}

void FilterSynth::setTuning (const double* ratios, double rootFrequency)
{
    // The voice's slots read the same table while rendering, so it may only be refilled between
    // blocks.
    const juce::ScopedLock sl (lock);
    notes.setTuning (ratios, rootFrequency);
}

void FilterSynth::addMidiEventListener (MidiEventMessenger::Listener* l)
{
    const juce::ScopedLock sl (lock);
    midiEventListeners.insert (l);
}

void FilterSynth::removeMidiEventListener (MidiEventMessenger::Listener* l)
{
    const juce::ScopedLock sl (lock);
    midiEventListeners.erase (l);
}
