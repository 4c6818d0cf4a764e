#pragma once

#include "Params.h"

/** Copy and swap of whole slots on the parameter side. Every value moves through the parameter's
    own setValue inside its own change gesture, so the host, the editor and the parameter undo see
    ordinary edits. Message thread only. */
namespace SlotOperations
{
/** destination = source's normalised value, as one gesture on the destination. */
void moveParameterValue (VelaParam* source, VelaParam* destination);
/** Exchanges two values: b into a, then a into b, each its own gesture. */
void pairSwap (VelaParam* a, VelaParam* b);

/** One depth family: [source][j][side] into [destination][j][side], j ascending, left then right. */
void copyFilterSlot (Params::FilterDepths& family, int source, int destination);
/** One stereo-mode family: [source][j] into [destination][j]. */
void copyFilterSlotModDepths (Params::FilterStereoModes& family, int source, int destination);
/** Every stereo mode (in, out, cutoff, res, A-D, wet) then every depth family (the same, then pan)
    of a filter slot onto another: what a filter-tab copy does after the slot's own parameters. */
void copyFilterSlotModulation (Params& params, int source, int destination);

/** Slot u's column and row of a matrix onto slot t's; entries that do not exist are skipped. */
void copyModDepthRow (Params::ModMatrix& m, int u, int t);
/** Every parameter of modulation slot u onto slot t, and the meta-knob name. */
void copyModulationSlot (Params& params, int u, int t);

/** Exchanges slots a and b as sources (columns) and then as modulated slots (rows). */
void swapParameterRow (Params::ModMatrix& m, int a, int b);
/** In each filter slot, exchanges a's and b's stereo mode and depth pair (all read first). */
void swapParameterVector (Params::FilterStereoModes& modes, Params::FilterDepths& depths, int a, int b);
/** Exchanges every parameter of modulation slots a and b, their depths in the filter slots and the
    meta-knob names. Global output depths stay. */
void swapModulationSlots (Params& params, int a, int b);
} // namespace SlotOperations
