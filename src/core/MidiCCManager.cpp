#include "MidiCCManager.h"

#include "core/ChangeMark.h"

MidiCCManager::MidiCCManager() = default;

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

bool MidiCCManager::writeEntry (int controllerNumber, int parameterIndex) noexcept
{
    const int value = parameterIndex < 0 ? -1 : parameterIndex;
    return ccTable[(size_t) controllerNumber].exchange (value) != value;
}

void MidiCCManager::setBinding (int controllerNumber, int parameterIndex) noexcept
{
    if ((unsigned) controllerNumber < (unsigned) numControllers && writeEntry (controllerNumber, parameterIndex))
        ChangeMark::set();
}

void MidiCCManager::clearBindings() noexcept
{
    bool changed = false;
    for (int cc = 0; cc < numControllers; ++cc)
        changed = writeEntry (cc, -1) || changed;
    if (changed)
        ChangeMark::set();
}

void MidiCCManager::learnAndApply (int controllerNumber, int value)
{
    if ((unsigned) controllerNumber >= (unsigned) numControllers)
        return;

    const int target = learnTarget.load();
    if (target >= 0 && isLearnable (controllerNumber))
    {
        // A parameter is bound to at most one controller through learning.
        bool changed = false;
        for (int cc = 0; cc < numControllers; ++cc)
            if (cc != controllerNumber && ccTable[(size_t) cc].load() == target)
                changed = writeEntry (cc, -1) || changed;
        changed = writeEntry (controllerNumber, target) || changed;
        if (changed)
            ChangeMark::set(); // the learn buttons poll the table at the next frame, whatever the notice below meets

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
