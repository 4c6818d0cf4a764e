#pragma once

#include "ModulationSlotColours.h"
#include "catalogue/FilterCatalogue.h"
#include "catalogue/PublishedFilterType.h"
#include "core/SharedString.h"
#include "core/TransportInfo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class VelaParam;
class VelaParamFilterAlgorithm;
class VelaParamPanic;
class VelaParamStereoMod;
class NoteManager;

/** Every host parameter by role, plus the values the engine and the editor share outside the
    parameters. Filled once by createParameters; holds non-owning pointers only.
    Indices: filter slot 0..2, modulation slot 0..7, source slot 0..7, side 0 = left, 1 = right. */
struct Params
{
    static constexpr int numFilterSlots = 3;
    static constexpr int numModSlots = 8;
    static constexpr int numSides = 2;
    static constexpr int numSeqSteps = 16;
    static constexpr int numDisplayValues = 10;

    using Group = std::unique_ptr<juce::AudioProcessorParameterGroup>;

    Params();
    ~Params();

    // Parameter groups; empty once registered with the processor.
    Group guiGroup;
    Group globalGroup;
    Group modAmountGlobalGroup;
    Group modAmountGlobalStereoGroup;
    Group filterGroups[numFilterSlots];
    Group modStereoModeGroups[numFilterSlots];
    Group modDestinationGroups[numFilterSlots];
    Group metaKnobGroup, followerGroup, adsrGroup, midiCvGroup, sequencerGroup, sequencerStepsGroup,
        randomGroup, oscillatorGroup, pitchDetectGroup, crossModGroup, modulatorsGroup;

    // Filter slots.
    VelaParam* filterPower[numFilterSlots] {};
    VelaParamPanic* panic = nullptr;
    VelaParamFilterAlgorithm* selectedFilter[numFilterSlots] {};
    VelaParam* filterCutoff[numFilterSlots] {};
    VelaParam* filterResonance[numFilterSlots] {};
    VelaParam* filterSliderA[numFilterSlots] {};
    VelaParam* filterSliderB[numFilterSlots] {};
    VelaParam* filterSliderC[numFilterSlots] {};
    VelaParam* filterSliderD[numFilterSlots] {};
    VelaParam* filterIn[numFilterSlots] {};
    VelaParam* filterOut[numFilterSlots] {};
    VelaParam* filterMidSide[numFilterSlots] {};
    VelaParam* filterPan[numFilterSlots] {};
    VelaParam* filterWet[numFilterSlots] {};
    VelaParam* filterPhase[numFilterSlots] {};

    /** Modulated values per quantity (in, cutoff, res, A, B, C, D, pan, wet, out), filter slot and channel;
        written whole by the filter slots at the end of every block (FilterSlotParams::DisplayValue). */
    double displayValues[numDisplayValues][numFilterSlots][numSides] {};
    /** Filter slot meters [slot][channel]: levels and sticky clip flags, written once per block. */
    float filterInputLevel[numFilterSlots][numSides] {};
    float filterOutputLevel[numFilterSlots][numSides] {};
    bool filterInputClip[numFilterSlots][numSides] {};
    bool filterOutputClip[numFilterSlots][numSides] {};

    // Depths [filter slot][modulation slot][side].
    using FilterDepths = VelaParam* [numFilterSlots][numModSlots][numSides];
    FilterDepths filterInMod {}, filterCutoffMod {}, filterResonanceMod {}, filterSliderAMod {}, filterSliderBMod {},
        filterSliderCMod {}, filterSliderDMod {}, filterOutMod {}, filterPanMod {}, filterWetMod {};

    // Global depths [modulation slot][side].
    VelaParam* mainOutMod[numModSlots][numSides] {};
    VelaParam* wetMod[numModSlots][numSides] {};

    // Stereo modes [filter slot][modulation slot].
    using FilterStereoModes = VelaParamStereoMod* [numFilterSlots][numModSlots];
    FilterStereoModes filterInModStereo {}, filterOutModStereo {}, filterCutoffModStereo {}, filterResonanceModStereo {},
        filterSliderAModStereo {}, filterSliderBModStereo {}, filterSliderCModStereo {}, filterSliderDModStereo {},
        filterWetModStereo {};

    VelaParamStereoMod* mainOutModStereo[numModSlots] {};
    VelaParamStereoMod* wetModStereo[numModSlots] {};

    // Globals.
    VelaParam* filterRouting = nullptr;
    VelaParam* filterOrder = nullptr;
    VelaParam* selectedTab = nullptr;
    VelaParam* globalWet = nullptr;
    VelaParam* mainOut = nullptr;
    VelaParam* clippingStyle = nullptr;
    VelaParam* power = nullptr;
    VelaParam* voiceRetrig = nullptr;
    VelaParam* voiceGlide = nullptr;
    VelaParam* wheelUp = nullptr;
    VelaParam* wheelDown = nullptr;
    VelaParam* expandedModslot = nullptr;

    ModulationSlotColours modSlotColours;
    float modSlotHighlight = 0.2f;     // set by the main window
    bool modSlotHighlightSet = false;  // set by the main window

    // Modulation slots [slot] and matrices [modulated slot][source slot].
    using ModRow = VelaParam* [numModSlots];
    using ModMatrix = VelaParam* [numModSlots][numModSlots];

    ModRow selectedModulator {}, modPower {};
    ModMatrix crossMod {}; // diagonal entries stay null

    ModRow metaKnob {}, metaPolarity {}, metaQuantize {}, metaGlide {};
    ModMatrix metaKnobMod {};
    /** Written by preset loads and state restores (any thread), read by the editor. */
    SharedString metaKnobNames[numModSlots];

    ModRow followerAttack {}, followerRelease {}, followerThresh {}, followerInput {};
    float followerShared = 0.5f;

    ModRow randRetrig {}, randTempo {}, randRate {};
    ModMatrix randRateMod {};
    ModRow randGlide {}, randRhythm {}, randDivision {}, randQuantize {}, randRange {}, randUnipolar {};
    int randCurrentDivision[numModSlots] {};

    ModRow envAttack {}, envDecay {}, envSustain {}, envRelease {}, envVelSens {};

    ModRow midiSource {}, midiGlide {};

    ModRow seqRate {};
    ModMatrix seqRateMod {};
    ModRow seqShape {}, seqTempo {}, seqRetrig {}, seqUnipolar {}, seqPattern {}, seqSwing {}, seqLength {};
    VelaParam* seqStep[numModSlots][numSeqSteps] {};
    double seqStepValues[numModSlots][numSeqSteps] {};

    ModRow oscCoarse {};
    ModMatrix oscCoarseMod {};
    ModRow oscFine {}, oscPartial {}, oscPhase {};
    ModMatrix oscPhaseMod {};
    ModRow oscTable {}, oscShape {};
    ModMatrix oscShapeMod {};
    ModRow oscFormant {};
    ModMatrix oscFormantMod {};
    ModRow oscGlide {}, oscRetrigger {}, oscMidi {}, oscSend {};
    ModMatrix oscSendMod {};
    ModRow oscPanSend {};
    ModMatrix oscPanSendMod {};

    VelaParam* pitchDetectorGlide = nullptr;
    VelaParam* pitchDetectorInput = nullptr;
    VelaParam* pitchDetectorRange = nullptr;
    VelaParam* pitchDetectorBoost = nullptr;

    /** Shared by the pitch detector and the modulation panel. */
    struct PitchDetectorDisplay
    {
        float value = -0.5f;
        float frequency = 261.0f;
        int note = 60;
        bool active = false;
    } pitchDetectorDisplay;

    /** Values the modulation engine writes for the modulation panels (audio thread, no lock). */
    struct ModulationDisplay
    {
        double metaKnob[numModSlots] {};
        float sequencerPhase[numModSlots] {};
        float followerLevel[numModSlots] {};
        bool followerClip[numModSlots] {};
        float pitchLevel = 0.0f;
        bool pitchClip = false;
        int pitchCents = 0;
    } modulationDisplay;

    /** Values the voice writes once per block for the bottom bar and the modulation strip (audio thread, no lock).
        Meters: output left, output right, side-chain left, side-chain right. */
    struct VoiceDisplay
    {
        float meterLevel[4] {};
        bool meterClip[4] {};
        float modulationOutputs[numModSlots] {};
        double mainOut[numSides] {};
        double wet[numSides] {};
    } voiceDisplay;

    /** Each modulation slot's live output (the voice display's), by pointer for the depth popups' meters. */
    float* liveModValues[numModSlots] = { &voiceDisplay.modulationOutputs[0], &voiceDisplay.modulationOutputs[1],
                                          &voiceDisplay.modulationOutputs[2], &voiceDisplay.modulationOutputs[3],
                                          &voiceDisplay.modulationOutputs[4], &voiceDisplay.modulationOutputs[5],
                                          &voiceDisplay.modulationOutputs[6], &voiceDisplay.modulationOutputs[7] };
    /** Short name of each modulation slot's current kind (written by the modulation strip). */
    std::vector<juce::String> slotNames = std::vector<juce::String> (numModSlots);

    /** Eight engine values shown by the editor, with a stable pointer to each. */
    int slotDisplayInts[numModSlots] {};
    int* const slotDisplayIntPointers[numModSlots] = { &slotDisplayInts[0], &slotDisplayInts[1], &slotDisplayInts[2],
                                                       &slotDisplayInts[3], &slotDisplayInts[4], &slotDisplayInts[5],
                                                       &slotDisplayInts[6], &slotDisplayInts[7] };
    juce::String slotDisplayTexts[numModSlots];

    TransportInfo transport;
    bool knobRotationFlag = true;
    int cpuQuality = 1;

    FilterCatalogue filterCatalogue;
    /** Each filter slot's type as one published record: its "Selected Filter" parameter publishes it;
        the slot's sliders, resonance, filter slot and editor read it. */
    PublishedFilterType publishedFilterType[numFilterSlots] { PublishedFilterType { filterCatalogue },
                                                              PublishedFilterType { filterCatalogue },
                                                              PublishedFilterType { filterCatalogue } };

    NoteManager* noteManager = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Params)
    JUCE_DECLARE_NON_MOVEABLE (Params)
};
