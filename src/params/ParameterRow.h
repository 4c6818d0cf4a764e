#pragma once

#include "ParamGroupInfo.h"
#include "Params.h"

#include <juce_core/juce_core.h>

#include <vector>

/** Which parameter class a table row builds. */
enum class ParamKind
{
    plain,
    onOff,
    panic,
    selector,
    filterAlgorithm,
    midiSource,
    quantize,
    followerInput,
    pitchDetectorRange,
    pitchDetectorInput,
    metaPolarity,
    randomGenQuantize,
    randomGenRhythmType,
    shapeSequencer,
    shapeSeqNSteps,
    modulationRange,
    modFilterSlider,
    modFilterFreq,
    modFilterResonance,
    modSeqRate,
    modHiRes,
    stereoMod,
    filther,
    filtherAmp18,
    filtherRes,
    frequencyWithTuning,
    phaseBiPolar,
    panning,
    polarity,
    percent,
    envTime,
    wheel,
    followerThresh,
    metaKnob,
    oscCoarse,
    oscFine,
    randomGenRange,
    randomGenRhythm,
    seqSwing,
    shapeSeqShape,
    shapeSeqRate,
    shapeSeqStep
};

/** Where a parameter sits: filter slot, modulation slot, source slot, side and step (-1 = none). */
struct ParamIndex
{
    int filter = -1;
    int slot = -1;
    int source = -1;
    int side = -1;
    int step = -1;
};

/** A freshly built parameter, with its typed pointer for the roles Params keeps typed. */
struct BuiltParam
{
    VelaParam* param = nullptr;
    VelaParamFilterAlgorithm* algorithm = nullptr;
    VelaParamPanic* panic = nullptr;
    VelaParamStereoMod* stereo = nullptr;
};

/** Stores a built parameter into its Params field at an index. */
using ParamStore = void (*) (Params&, const ParamIndex&, const BuiltParam&);
/** Reads a (VelaParam-typed) Params field at an index: targets and stereo partners. */
using ParamLoad = VelaParam* (*) (const Params&, const ParamIndex&);

/** One parameter, fully expanded from its family table: everything the builder needs. */
struct ParameterRow
{
    juce::String name;
    juce::String id;    ///< the ID the host and presets store
    bool explicitId = false;
    juce::String label;
    int group = 0;
    ParamKind kind = ParamKind::plain;
    double minimum = 0.0;
    double maximum = 1.0;
    double defaultValue = 0.0;
    double value = 0.0;  ///< initial real value (differs from the default for " Wet")
    int steps = 0;
    bool automatable = true;
    bool locked = false;
    bool meta = false;
    juce::StringArray texts;  ///< choice names, or {on, off} for switches
    double displayScale = 0.0;
    ParamIndex index;
    ParamStore store = nullptr;
    ParamLoad target = nullptr;   ///< slider, resonance, meta knob or tempo switch the class follows
    ParamLoad partner = nullptr;  ///< stereo modes: the depth family (side taken from the index)
};

/** Every parameter of the plug-in in creation order, expanded from the per-family tables. */
struct ParameterTable
{
    static const std::vector<ParameterRow>& creationOrder();
    /** The same parameters in host-index order (group registration order, creation order inside). */
    static std::vector<const ParameterRow*> hostOrder();

    static constexpr int expectedCount = 1931;
};
