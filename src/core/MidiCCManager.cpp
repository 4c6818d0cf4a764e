#include "MidiCCManager.h"

MidiCCManager::MidiCCManager()
{
    clearBindings();
}

MidiCCManager::~MidiCCManager() = default;

bool MidiCCManager::isLearnable (int controllerNumber) noexcept
{
    return controllerNumber >= 1 && controllerNumber <= 117 && controllerNumber != 64;
}

int MidiCCManager::getBinding (int controllerNumber) const noexcept
{
    if ((unsigned) controllerNumber >= (unsigned) numControllers)
        return -1;
    return ccTable[(size_t) controllerNumber].load();
}

void MidiCCManager::setBinding (int controllerNumber, int parameterIndex) noexcept
{
    if ((unsigned) controllerNumber < (unsigned) numControllers)
        ccTable[(size_t) controllerNumber].store (parameterIndex < 0 ? -1 : parameterIndex);
}

void MidiCCManager::clearBindings() noexcept
{
    for (auto& e : ccTable)
        e.store (-1);
}

void MidiCCManager::learnAndApply (int controllerNumber, int value)
{
    if ((unsigned) controllerNumber >= (unsigned) numControllers)
        return;

    const int target = learnTarget.load();
    if (target >= 0 && isLearnable (controllerNumber))
    {
        // A parameter is bound to at most one controller through learning.
        for (auto& e : ccTable)
            if (e.load() == target)
                e.store (-1);

        ccTable[(size_t) controllerNumber].store (target);
        notifyMappingChanged (target);
        learnTarget.store (-1);
    }

    const int bound = ccTable[(size_t) controllerNumber].load();
    if (bound != -1)
        setParameterFromMidi (bound, (float) value / 127.0f);
}

void MidiCCManager::handleControllerMessage (int controllerNumber, int value)
{
    learnAndApply (controllerNumber, value);

    switch (controllerNumber)
    {
        case 120:
            resetAllVoices();
            return;
        case 119:
            loadPresetAssignedToCC (value, lastCC118Value.load());
            return;
        case 118:
            lastCC118Value.store (value);
            return;
        default:
            return;
    }
}

void MidiCCManager::notifyMappingChanged (int parameterIndex)
{
    // Runs on the audio thread when a learn completes, so only a try-lock: while the editor is
    // adding or removing a listener the call is dropped (the learn controls also poll the table).
    const juce::ScopedTryLock sl (listenerLock);
    if (! sl.isLocked())
        return;
    for (auto* l : listeners)
        l->midiMappingChanged (parameterIndex);
}

void MidiCCManager::addListener (Listener* l)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.insert (l);
}

void MidiCCManager::removeListener (Listener* l)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.erase (l);
}
