#pragma once

#include "Params.h"

#include <vector>

class Microtuning;
class MidiCCManager;
class SynthMessenger;
class VelaParamUndo;

/** What the builder hands to the parameters it makes. */
struct ParameterBuildContext
{
    Params& params;
    Microtuning* tuning = nullptr;
    SynthMessenger* messenger = nullptr;
    MidiCCManager* midiManager = nullptr;
};

/** Creates the 24 groups and every parameter into them, in creation order, storing each pointer
    in Params. The groups stay in Params until registered. */
void buildParameters (ParameterBuildContext context);

/** Builds every parameter of the processor, registers the groups in their fixed order, names the
    meta knobs, fills the flat parameter list and sets up the parameter undo. Called once. */
void createParameters (juce::AudioProcessor& processor, ParameterBuildContext context, std::vector<VelaParam*>& flatList,
                       VelaParamUndo& undo);
