#pragma once

#include "Params.h"

#include <vector>

class VelaParamUndo;

/** Hands the 24 groups to the processor in their fixed order, names the meta knobs, fills the flat
    parameter list (host-index order) and sets up the parameter undo: every parameter at its host
    index, panic excluded, each sequencer pattern leading its shape and sixteen steps. */
void registerParameters (juce::AudioProcessor& processor, Params& params, std::vector<VelaParam*>& flatList,
                         VelaParamUndo& undo);
