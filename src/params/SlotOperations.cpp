/*
 * Copies or swaps everything that belongs to a modulation slot, and copies the modulation depths
 * of one filter slot to another. Values travel through the parameters themselves: each is read
 * with getValue and written with setValueWithGesture, while the pointers in Params stay where they
 * are. One walk over the parameter families serves both copy and swap, which pass in their own
 * operations for rows, matrices, names and the sequencer. The swap additionally exchanges the two
 * slots' stereo modes and depths in every filter slot.
 */
#include "SlotOperations.h"

#include "ParameterClasses.h"

namespace SlotOperations
{
namespace
{
    constexpr int numF = Params::numFilterSlots;
    constexpr int numM = Params::numModSlots;

    void move (Params::ModRow& row, int u, int t) { moveParameterValue (row[u], row[t]); }
    void swap (Params::ModRow& row, int a, int b) { pairSwap (row[a], row[b]); }

    // Stereo modes before depths, each in the order in, out, cutoff, res, A-D, wet.
    struct FamilyPair
    {
        // Pointers to members, so one constant table works for whichever Params object is passed
        // in.
        Params::FilterStereoModes Params::*modes;
        Params::FilterDepths Params::*depths;
    };

    // Pan is absent because it has depths but no stereo modes; code that loops over this table
    // handles filterPanMod on its own afterwards.
    constexpr FamilyPair stereoFamilies[] = {
        { &Params::filterInModStereo, &Params::filterInMod },
        { &Params::filterOutModStereo, &Params::filterOutMod },
        { &Params::filterCutoffModStereo, &Params::filterCutoffMod },
        { &Params::filterResonanceModStereo, &Params::filterResonanceMod },
        { &Params::filterSliderAModStereo, &Params::filterSliderAMod },
        { &Params::filterSliderBModStereo, &Params::filterSliderBMod },
        { &Params::filterSliderCModStereo, &Params::filterSliderCMod },
        { &Params::filterSliderDModStereo, &Params::filterSliderDMod },
        { &Params::filterWetModStereo, &Params::filterWetMod },
    };

    /** Every family of a modulation slot in copy and swap order: single parameters through row,
        depth matrices through matrix, the meta-knob names through names, and the sequencer
        (whose order differs between copy and swap) through sequencer, in its place. */
    template <typename RowOp, typename MatrixOp, typename NamesOp, typename SequencerOp>
    void forEachModulationFamily (Params& p, RowOp&& row, MatrixOp&& matrix, NamesOp&& names, SequencerOp&& sequencer)
    {
        row (p.selectedModulator);
        row (p.modPower);
        matrix (p.crossMod);

        row (p.metaKnob);
        row (p.metaPolarity);
        row (p.metaQuantize);
        row (p.metaGlide);
        matrix (p.metaKnobMod);
        names();

        row (p.followerAttack);
        row (p.followerRelease);
        row (p.followerThresh);
        row (p.followerInput);

        row (p.randRetrig);
        row (p.randTempo);
        row (p.randRate);
        matrix (p.randRateMod);
        row (p.randGlide);
        row (p.randRhythm);
        row (p.randDivision);
        row (p.randQuantize);
        row (p.randRange);
        row (p.randUnipolar);

        row (p.envAttack);
        row (p.envDecay);
        row (p.envSustain);
        row (p.envRelease);
        row (p.envVelSens);

        row (p.midiSource);
        row (p.midiGlide);

        // Stands between the MIDI and oscillator families in both operations. It is a separate
        // callback because copying can move values one at a time, whereas swapping has to read
        // pattern, shape and steps of both slots first.
        sequencer();

        row (p.oscCoarse);
        matrix (p.oscCoarseMod);
        row (p.oscFine);
        row (p.oscPartial);
        row (p.oscPhase);
        matrix (p.oscPhaseMod);
        row (p.oscTable);
        row (p.oscShape);
        matrix (p.oscShapeMod);
        row (p.oscFormant);
        matrix (p.oscFormantMod);
        row (p.oscGlide);
        row (p.oscRetrigger);
        row (p.oscMidi);
        row (p.oscSend);
        matrix (p.oscSendMod);
        row (p.oscPanSend);
        matrix (p.oscPanSendMod);
    }
} // namespace

// Despite the name the source keeps its value. A null on either side makes the call do nothing,
// which lets callers pass table entries unchecked.
void moveParameterValue (VelaParam* source, VelaParam* destination)
{
    if (source == nullptr || destination == nullptr)
        return;
    destination->setValueWithGesture (source->getValue());
}

void pairSwap (VelaParam* a, VelaParam* b)
{
    if (a == nullptr || b == nullptr)
        return;
    // Both values are read before the first write, otherwise b would get back its own value. If
    // either pointer is null, neither parameter changes.
    const float va = a->getValue();
    const float vb = b->getValue();
    a->setValueWithGesture (vb);
    b->setValueWithGesture (va);
}

// Copies one quantity's depths, 8 modulation slots by 2 sides, between filter slots; the
// modulation slot and side stay the same.
void copyFilterSlot (Params::FilterDepths& family, int source, int destination)
{
    for (int j = 0; j < numM; ++j)
        for (int side = 0; side < Params::numSides; ++side)
            moveParameterValue (family[source][j][side], family[destination][j][side]);
}

void copyFilterSlotModDepths (Params::FilterStereoModes& family, int source, int destination)
{
    for (int j = 0; j < numM; ++j)
        moveParameterValue (family[source][j], family[destination][j]);
}

void copyFilterSlotModulation (Params& params, int source, int destination)
{
    // Two loops rather than one, so all stereo modes of the destination are written before its
    // first depth.
    for (const auto& f : stereoFamilies)
        copyFilterSlotModDepths (params.*(f.modes), source, destination);
    for (const auto& f : stereoFamilies)
        copyFilterSlot (params.*(f.depths), source, destination);
    copyFilterSlot (params.filterPanMod, source, destination);
}

// Slot u plays two parts in a matrix indexed [modulated][source], and both are copied. Copying
// slot 0 to slot 1 moves m[5][0] to m[5][1], its effect on slot 5, and m[0][5] to m[1][5], slot
// 5's effect on it. Where the diagonal is null, as in crossMod, a move that would read or write it
// is skipped.
void copyModDepthRow (Params::ModMatrix& m, int u, int t)
{
    for (int k = 0; k < numM; ++k)
    {
        if (m[k][u] != nullptr && m[k][t] != nullptr)
            moveParameterValue (m[k][u], m[k][t]);
        if (m[u][k] != nullptr && m[t][k] != nullptr)
            moveParameterValue (m[u][k], m[t][k]);
    }
}

// Overwrites slot t with the values of slot u, including the names, which are no parameters and
// are copied through the shared strings. Depths stored per filter slot are not part of this walk.
void copyModulationSlot (Params& p, int u, int t)
{
    forEachModulationFamily (
        p,
        [u, t] (Params::ModRow& row) { move (row, u, t); },
        [u, t] (Params::ModMatrix& m) { copyModDepthRow (m, u, t); },
        [&p, u, t] { p.metaKnobNames[t].set (p.metaKnobNames[u].get()); },
        [&p, u, t]
        {
            // The pattern first: the shape and steps moved after it replace what the pattern wrote.
            move (p.seqPattern, u, t);
            move (p.seqRate, u, t);
            copyModDepthRow (p.seqRateMod, u, t);
            move (p.seqShape, u, t);
            move (p.seqTempo, u, t);
            move (p.seqRetrig, u, t);
            move (p.seqUnipolar, u, t);
            move (p.seqSwing, u, t);
            move (p.seqLength, u, t);
            for (int i = 0; i < Params::numSeqSteps; ++i)
                moveParameterValue (p.seqStep[u][i], p.seqStep[t][i]);
        });
}

// Exchanges the slots' roles as sources (columns) and then as modulated slots (rows), which
// renumbers a and b throughout the matrix.
void swapParameterRow (Params::ModMatrix& m, int a, int b)
{
    for (int k = 0; k < numM; ++k)
        if (m[k][a] != nullptr && m[k][b] != nullptr)
            pairSwap (m[k][a], m[k][b]);
    // Needs its own loop after all columns are done, because the four cells where a and b meet
    // take part in both passes. With a full diagonal, m[a][a] goes to m[a][b] in the first pass
    // and to m[b][b] in the second. In a single merged loop with a = 0 and b = 1, m[a][a] would
    // end with the old m[b][a] instead of the old m[b][b].
    for (int k = 0; k < numM; ++k)
        if (m[a][k] != nullptr && m[b][k] != nullptr)
            pairSwap (m[a][k], m[b][k]);
}

// Exchanges modulation slots a and b for one quantity, in each filter slot in turn.
void swapParameterVector (Params::FilterStereoModes& modes, Params::FilterDepths& depths, int a, int b)
{
    for (int f = 0; f < numF; ++f)
    {
        // Neighbours form the pairs: stereo modes, left depths, right depths. All six are read
        // before any write, so each value written dates from before the exchange began.
        VelaParam* const targets[6] = { modes[f][a], modes[f][b], depths[f][a][0], depths[f][b][0], depths[f][a][1], depths[f][b][1] };
        float old[6] {};
        for (int i = 0; i < 6; ++i)
            old[i] = targets[i] != nullptr ? targets[i]->getValue() : 0.0f;

        // Each even/odd pair exchanges: a <- old b, b <- old a.
        for (int i = 0; i < 6; i += 2)
        {
            // A missing partner skips only its own pair, so the 0.0 noted for a null target is
            // never written anywhere.
            if (targets[i] == nullptr || targets[i + 1] == nullptr)
                continue;
            targets[i]->setValueWithGesture (old[i + 1]);
            targets[i + 1]->setValueWithGesture (old[i]);
        }
    }
}

void swapModulationSlots (Params& p, int a, int b)
{
    forEachModulationFamily (
        p,
        [a, b] (Params::ModRow& row) { swap (row, a, b); },
        [a, b] (Params::ModMatrix& m) { swapParameterRow (m, a, b); },
        [&p, a, b] { p.metaKnobNames[a].swapWith (p.metaKnobNames[b]); },
        [&p, a, b]
        {
            // Everything read before anything is written, the patterns before shapes and steps,
            // so each slot's hand-edited steps travel with it.
            const float patternA = p.seqPattern[a]->getValue(), patternB = p.seqPattern[b]->getValue();
            // These direct calls have no null check, unlike pairSwap, so pattern, shape and all
            // sixteen steps must exist for both slots.
            const float shapeA = p.seqShape[a]->getValue(), shapeB = p.seqShape[b]->getValue();
            float stepsA[Params::numSeqSteps] {}, stepsB[Params::numSeqSteps] {};
            for (int i = 0; i < Params::numSeqSteps; ++i)
            {
                stepsA[i] = p.seqStep[a][i]->getValue();
                stepsB[i] = p.seqStep[b][i]->getValue();
            }

            p.seqPattern[a]->setValueWithGesture (patternB);
            p.seqPattern[b]->setValueWithGesture (patternA);
            p.seqShape[a]->setValueWithGesture (shapeB);
            p.seqShape[b]->setValueWithGesture (shapeA);
            for (int i = 0; i < Params::numSeqSteps; ++i)
            {
                p.seqStep[a][i]->setValueWithGesture (stepsB[i]);
                p.seqStep[b][i]->setValueWithGesture (stepsA[i]);
            }

            // The remaining values are not among those a pattern writes, so ordinary pair
            // exchanges are enough and each reads its values just before writing.
            swap (p.seqRate, a, b);
            swapParameterRow (p.seqRateMod, a, b);
            swap (p.seqTempo, a, b);
            swap (p.seqRetrig, a, b);
            swap (p.seqUnipolar, a, b);
            swap (p.seqSwing, a, b);
            swap (p.seqLength, a, b);
        });

    // The filter side is indexed by filter slot first, so it lies outside the family walk and is
    // exchanged here for all filter slots.
    for (const auto& f : stereoFamilies)
        swapParameterVector (p.*(f.modes), p.*(f.depths), a, b);

    // Pan has no stereo mode to go with it, so its depths are exchanged directly, left with left
    // and right with right.
    for (int f = 0; f < numF; ++f)
        for (int side = 0; side < Params::numSides; ++side)
            pairSwap (p.filterPanMod[f][a][side], p.filterPanMod[f][b][side]);
}
} // namespace SlotOperations
