#pragma once

#include "Params.h"

#include <vector>

/** Hands the 24 groups to the processor in their fixed order, names the meta knobs and fills the
    flat parameter list (host-index order). */
void registerParameters (juce::AudioProcessor& processor, Params& params, std::vector<VelaParam*>& flatList);
