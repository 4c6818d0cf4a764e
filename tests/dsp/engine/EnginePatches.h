#pragma once

#include "params/Params.h"
#include "params/VelaParam.h"
#include "params/VelaParamSelectors.h"

/** Settings of the whole processor shared by the engine's reference renders and its benchmarks.
    Modulators are selected but left powered off: callers switch them on when their state should start. */
namespace enginepatches
{
inline void setReal (VelaParam* p, double v)
{
    if (p != nullptr)
        p->setRealValueNotifyingHost ((float) v);
}

inline void setFilter (Params& p, int slot, int type, double cutoff, double resonance)
{
    setReal (p.filterPower[slot], 1.0);
    setReal (p.selectedFilter[slot], type);
    setReal (p.filterCutoff[slot], cutoff);
    setReal (p.filterResonance[slot], resonance);
}

/** Three slots of three types (state-variable, ladder, Butterworth) in an order and a routing. */
inline void threeTypes (Params& p, int order, int routing)
{
    setFilter (p, 0, 0, 0.6, 0.5);
    setFilter (p, 1, 1, 0.45, 0.3);
    setFilter (p, 2, 3, 0.7, 0.2);
    setReal (p.filterIn[1], 0.85);
    setReal (p.filterOrder, order);
    setReal (p.filterRouting, routing);
}

/** Settings that make a modulator kind move within a short render. */
inline void liven (Params& p, int slot, int kind)
{
    switch (kind)
    {
        case 0: setReal (p.metaKnob[slot], 0.8); break;
        case 4: setReal (p.seqRate[slot], 0.9); break;
        case 5:
            setReal (p.randTempo[slot], 0.0);
            setReal (p.randRate[slot], 0.9);
            break;
        case 6:
            setReal (p.oscSend[slot], 0.4);
            setReal (p.oscShape[slot], 0.3);
            break;
        default: break;
    }
}

/** A modulator kind in a modulation slot, modulating filter slot 1's cutoff (left depth, right -half). */
inline void modulatorOnCutoff (Params& p, int slot, int kind, double depth)
{
    setReal (p.selectedModulator[slot], kind);
    setReal (p.modPower[slot], 0.0);
    setReal (p.filterCutoffMod[0][slot][0], depth);
    setReal (p.filterCutoffMod[0][slot][1], -0.5 * depth);
    liven (p, slot, kind);
}

/** State-variable, reverb and amp in three serial slots; the eight kinds in the eight modulation slots,
    each modulating something. */
inline void fullPatch (Params& p)
{
    setFilter (p, 0, 0, 0.45, 0.4);
    setFilter (p, 1, 35, 0.5, 0.3);
    setFilter (p, 2, 36, 0.55, 0.2);
    for (int k = 0; k < Params::numModSlots; ++k)
    {
        setReal (p.selectedModulator[k], k);
        setReal (p.modPower[k], 0.0);
        liven (p, k, k);
    }
    setReal (p.filterCutoffMod[0][0][0], 0.5);
    setReal (p.filterResonanceMod[0][1][0], 0.4);
    setReal (p.filterSliderAMod[1][2][0], 0.3);
    setReal (p.filterCutoffMod[2][3][0], -0.4);
    setReal (p.filterPanMod[0][4][0], 0.3);
    setReal (p.filterOutMod[2][5][0], 0.2);
    setReal (p.filterCutoffMod[1][6][0], 0.35);
    setReal (p.filterSliderAMod[0][7][0], 0.25);
    setReal (p.wetMod[4][0], -0.2);
    setReal (p.mainOutMod[5][0], 0.1);
}

inline void allSlotsOff (Params& p)
{
    for (auto* power : p.filterPower)
        setReal (power, 0.0);
}

inline void modulatorsOn (Params& p, int first, int last)
{
    for (int k = first; k <= last; ++k)
        setReal (p.modPower[k], 1.0);
}
} // namespace enginepatches
