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
        Params::FilterStereoModes Params::*modes;
        Params::FilterDepths Params::*depths;
    };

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
} // namespace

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
    const float va = a->getValue();
    const float vb = b->getValue();
    a->setValueWithGesture (vb);
    b->setValueWithGesture (va);
}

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
    for (const auto& f : stereoFamilies)
        copyFilterSlotModDepths (params.*(f.modes), source, destination);
    for (const auto& f : stereoFamilies)
        copyFilterSlot (params.*(f.depths), source, destination);
    copyFilterSlot (params.filterPanMod, source, destination);
}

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

void copyModulationSlot (Params& p, int u, int t)
{
    move (p.selectedModulator, u, t);
    move (p.modPower, u, t);
    copyModDepthRow (p.crossMod, u, t);

    move (p.metaKnob, u, t);
    move (p.metaPolarity, u, t);
    move (p.metaQuantize, u, t);
    move (p.metaGlide, u, t);
    copyModDepthRow (p.metaKnobMod, u, t);
    p.metaKnobNames[t] = p.metaKnobNames[u];

    move (p.followerAttack, u, t);
    move (p.followerRelease, u, t);
    move (p.followerThresh, u, t);
    move (p.followerInput, u, t);

    move (p.randRetrig, u, t);
    move (p.randTempo, u, t);
    move (p.randRate, u, t);
    copyModDepthRow (p.randRateMod, u, t);
    move (p.randGlide, u, t);
    move (p.randRhythm, u, t);
    move (p.randDivision, u, t);
    move (p.randQuantize, u, t);
    move (p.randRange, u, t);
    move (p.randUnipolar, u, t);

    move (p.envAttack, u, t);
    move (p.envDecay, u, t);
    move (p.envSustain, u, t);
    move (p.envRelease, u, t);
    move (p.envVelSens, u, t);

    move (p.midiSource, u, t);
    move (p.midiGlide, u, t);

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

    move (p.oscCoarse, u, t);
    copyModDepthRow (p.oscCoarseMod, u, t);
    move (p.oscFine, u, t);
    move (p.oscPartial, u, t);
    move (p.oscPhase, u, t);
    copyModDepthRow (p.oscPhaseMod, u, t);
    move (p.oscTable, u, t);
    move (p.oscShape, u, t);
    copyModDepthRow (p.oscShapeMod, u, t);
    move (p.oscFormant, u, t);
    copyModDepthRow (p.oscFormantMod, u, t);
    move (p.oscGlide, u, t);
    move (p.oscRetrigger, u, t);
    move (p.oscMidi, u, t);
    move (p.oscSend, u, t);
    copyModDepthRow (p.oscSendMod, u, t);
    move (p.oscPanSend, u, t);
    copyModDepthRow (p.oscPanSendMod, u, t);
}

void swapParameterRow (Params::ModMatrix& m, int a, int b)
{
    for (int k = 0; k < numM; ++k)
        if (m[k][a] != nullptr && m[k][b] != nullptr)
            pairSwap (m[k][a], m[k][b]);
    for (int k = 0; k < numM; ++k)
        if (m[a][k] != nullptr && m[b][k] != nullptr)
            pairSwap (m[a][k], m[b][k]);
}

void swapParameterVector (Params::FilterStereoModes& modes, Params::FilterDepths& depths, int a, int b)
{
    for (int f = 0; f < numF; ++f)
    {
        VelaParam* const targets[6] = { modes[f][a], modes[f][b], depths[f][a][0], depths[f][b][0], depths[f][a][1], depths[f][b][1] };
        float old[6] {};
        for (int i = 0; i < 6; ++i)
            old[i] = targets[i] != nullptr ? targets[i]->getValue() : 0.0f;

        // Each even/odd pair exchanges: a <- old b, b <- old a.
        for (int i = 0; i < 6; i += 2)
        {
            if (targets[i] == nullptr || targets[i + 1] == nullptr)
                continue;
            targets[i]->setValueWithGesture (old[i + 1]);
            targets[i + 1]->setValueWithGesture (old[i]);
        }
    }
}

void swapModulationSlots (Params& p, int a, int b)
{
    swap (p.selectedModulator, a, b);
    swap (p.modPower, a, b);
    swapParameterRow (p.crossMod, a, b);

    swap (p.metaKnob, a, b);
    swap (p.metaPolarity, a, b);
    swap (p.metaQuantize, a, b);
    swap (p.metaGlide, a, b);
    swapParameterRow (p.metaKnobMod, a, b);
    std::swap (p.metaKnobNames[a], p.metaKnobNames[b]);

    swap (p.followerAttack, a, b);
    swap (p.followerRelease, a, b);
    swap (p.followerThresh, a, b);
    swap (p.followerInput, a, b);

    swap (p.randRetrig, a, b);
    swap (p.randTempo, a, b);
    swap (p.randRate, a, b);
    swapParameterRow (p.randRateMod, a, b);
    swap (p.randGlide, a, b);
    swap (p.randRhythm, a, b);
    swap (p.randDivision, a, b);
    swap (p.randQuantize, a, b);
    swap (p.randRange, a, b);
    swap (p.randUnipolar, a, b);

    swap (p.envAttack, a, b);
    swap (p.envDecay, a, b);
    swap (p.envSustain, a, b);
    swap (p.envRelease, a, b);
    swap (p.envVelSens, a, b);

    swap (p.midiSource, a, b);
    swap (p.midiGlide, a, b);

    // Sequencer: everything read before anything is written, the patterns before shapes and steps,
    // so each slot's hand-edited steps travel with it.
    {
        const float patternA = p.seqPattern[a]->getValue(), patternB = p.seqPattern[b]->getValue();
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
    }
    swap (p.seqRate, a, b);
    swapParameterRow (p.seqRateMod, a, b);
    swap (p.seqTempo, a, b);
    swap (p.seqRetrig, a, b);
    swap (p.seqUnipolar, a, b);
    swap (p.seqSwing, a, b);
    swap (p.seqLength, a, b);

    swap (p.oscCoarse, a, b);
    swapParameterRow (p.oscCoarseMod, a, b);
    swap (p.oscFine, a, b);
    swap (p.oscPartial, a, b);
    swap (p.oscPhase, a, b);
    swapParameterRow (p.oscPhaseMod, a, b);
    swap (p.oscTable, a, b);
    swap (p.oscShape, a, b);
    swapParameterRow (p.oscShapeMod, a, b);
    swap (p.oscFormant, a, b);
    swapParameterRow (p.oscFormantMod, a, b);
    swap (p.oscGlide, a, b);
    swap (p.oscRetrigger, a, b);
    swap (p.oscMidi, a, b);
    swap (p.oscSend, a, b);
    swapParameterRow (p.oscSendMod, a, b);
    swap (p.oscPanSend, a, b);
    swapParameterRow (p.oscPanSendMod, a, b);

    for (const auto& f : stereoFamilies)
        swapParameterVector (p.*(f.modes), p.*(f.depths), a, b);

    for (int f = 0; f < numF; ++f)
        for (int side = 0; side < Params::numSides; ++side)
            pairSwap (p.filterPanMod[f][a][side], p.filterPanMod[f][b][side]);
}
} // namespace SlotOperations
