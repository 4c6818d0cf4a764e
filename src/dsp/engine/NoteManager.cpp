/*
 * Turns MIDI key, pedal and controller messages into one sounding note and passes the changes to
 * the registered listeners. noteOn stacks keys and their velocities in two parallel vectors;
 * noteOff takes a key out and goes back to the newest one left. While the pedal is down noteOff
 * only queues the key, and setSustain replays that queue through noteOff when the pedal rises.
 * Handlers that take a channel first drop messages for other channels.
 */
#include "NoteManager.h"

#include <algorithm>

NoteManager::NoteManager()
    : exp2Table (lookup::exp2TableRef())
{
    sustainedKeys.reserve (maxStackedKeys);
    noteStack.reserve (maxStackedKeys);
    velocityStack.reserve (maxStackedKeys);
    listeners.reserve (8);
    setTuning (nullptr, 440.0);
    reset();
}

void NoteManager::reset()
{
    slot = {};
    sustainDown = false;
    sustainedKeys.clear();
    noteStack.clear();
    velocityStack.clear();
    pitchWheelValue = 8192;
    forEachListener ([] (MidiNoteListener& l) { l.allNotesOff(); });
}

void NoteManager::pushBounded (std::vector<int>& v, int key)
{
    // Erasing before the push keeps the size within the capacity reserved in the constructor, so
    // push_back does not reallocate.
    if ((int) v.size() >= maxStackedKeys)
        v.erase (v.begin());
    v.push_back (key);
}

void NoteManager::noteOn (int channel, int note, double velocity)
{
    if (! channelMatches (channel))
        return;

    if ((int) noteStack.size() >= maxStackedKeys)
    {
        // Both stacks lose the same entry, because noteOff uses one index for both.
        noteStack.erase (noteStack.begin());
        velocityStack.erase (velocityStack.begin());
    }
    noteStack.push_back (note);
    velocityStack.push_back (velocity);

    slot.note = note;
    slot.gate = 1.0;
    forEachListener ([&] (MidiNoteListener& l) { l.noteOn (0, note, velocity); });
}

void NoteManager::noteOff (int channel, int note)
{
    if (! channelMatches (channel))
        return;

    if (sustainDown)
    {
        // The key stays in noteStack, so the slot and the listeners see no change until the pedal
        // comes up.
        pushBounded (sustainedKeys, note);
        return;
    }

    const auto it = std::find (noteStack.begin(), noteStack.end(), note);
    if (it == noteStack.end())
        return;
    const auto index = it - noteStack.begin();
    noteStack.erase (it);
    velocityStack.erase (velocityStack.begin() + index);

    if (noteStack.empty())
    {
        slot.gate = 0.0;
        forEachListener ([] (MidiNoteListener& l) { l.noteOff (0); });
        return;
    }

    // With 60, 64 and 67 held, releasing 67 sounds 64 again at 64's own velocity; releasing 60
    // changes nothing, because 67 is still the latest.
    const int latest = noteStack.back();
    if (latest == slot.note)
        return;

    slot.note = latest;
    slot.gate = 1.0;
    const double velocity = velocityStack.back();
    forEachListener ([&] (MidiNoteListener& l) { l.noteOn (0, latest, velocity); });
}

void NoteManager::releaseAll()
{
    sustainDown = false;
    sustainedKeys.clear();
    noteStack.clear();
    velocityStack.clear();
    if (slot.gate == 1.0)
    {
        slot.gate = 0.0;
        forEachListener ([] (MidiNoteListener& l) { l.noteOff (0); });
    }
}

void NoteManager::setSustain (int channel, bool down)
{
    if (! channelMatches (channel) || down == sustainDown)
        return;

    // Set before the replay, or noteOff would queue each key again instead of releasing it.
    sustainDown = down;
    if (! down)
    {
        // Release what the pedal held, in the order the keys came up.
        for (size_t i = 0; i < sustainedKeys.size(); ++i)
            noteOff (midiChannel, sustainedKeys[i]);
    }
    sustainedKeys.clear();
}

void NoteManager::pitchWheel (int channel, int value)
{
    if (! channelMatches (channel))
        return;
    pitchWheelValue = value;
    forEachListener ([value] (MidiNoteListener& l) { l.pitchWheel (value); });
}

void NoteManager::modWheel (int channel, int value)
{
    if (channelMatches (channel))
        forEachListener ([value] (MidiNoteListener& l) { l.modWheel (value); });
}

void NoteManager::keyPressure (int channel, int note, int value)
{
    if (channelMatches (channel) && slot.note == note && slot.gate == 1.0)
        forEachListener ([value] (MidiNoteListener& l) { l.keyPressure (0, value); });
}

void NoteManager::channelPressure (int channel, int value)
{
    if (channelMatches (channel))
        forEachListener ([value] (MidiNoteListener& l) { l.channelPressure (value); });
}

void NoteManager::setTuning (const double* ratios, double rootFrequency)
{
    // Without a table rootFrequency is ignored: note 69 has exponent 0 and gives about 440 Hz,
    // note 81 has exponent 1 and gives about 880 Hz. A table must hold 128 entries.
    for (int n = 0; n < 128; ++n)
        noteFrequency[(size_t) n] = ratios == nullptr ? 440.0 * lookup::exp2Lookup (exp2Table, (n - 69) / 12.0)
                                                      : ratios[n] * rootFrequency;
}

void NoteManager::addListener (MidiNoteListener* l)
{
    if (std::find (listeners.begin(), listeners.end(), l) == listeners.end())
        listeners.push_back (l);
}

void NoteManager::removeListener (MidiNoteListener* l)
{
    // Listeners are not owned, so one has to be removed before it is destroyed.
    listeners.erase (std::remove (listeners.begin(), listeners.end(), l), listeners.end());
}
