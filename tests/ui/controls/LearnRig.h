/*
 * Supplies a processor that is its own MIDI learn table, so a controller message reaches a
 * parameter without further wiring.
 */
#pragma once

#include "core/MidiCCManager.h"
#include "harness/StubProcessor.h"
#include "params/VelaParam.h"

/** Two parameters at host indices 0 and 1 with a learn table that applies controllers directly. */
struct LearnRig : StubProcessor, MidiCCManager
{
    LearnRig()
    {
        addParameter (first = new VelaParam ("Cutoff", "Cutoff", "cut", 0.0));
        addParameter (second = new VelaParam ("Resonance", "Res", "res", 0.0));
    }

    void setParameterFromMidi (int index, float value) override
    {
        /* An index outside the parameter list yields null here, so the message is ignored. */
        if (auto* p = dynamic_cast<VelaParam*> (getParameters()[index]))
            p->setValueWithGesture (value);
    }
    void loadPresetAssignedToCC (int, int) override {}
    void loadPresetAssignedToNote (int) override {}

    VelaParam* first = nullptr;
    VelaParam* second = nullptr;
};
