/*
 * Translates a group number into its id, its display name and the member of Params that holds it.
 * The fixed groups are looked up by position; the filter groups are computed from the distance to
 * firstFilterGroup, divided by three for the filter and with the remainder for the kind. All three
 * functions must agree on that layout, and none of them checks that the number lies in 0..23.
 */
#include "ParamGroupInfo.h"

juce::String ParamGroupInfo::groupId (int group)
{
    // The entries stand in the order of the Key enum, so a new fixed group needs its entry at the
    // same position here and in the names below.
    static const char* ids[] = { "Global", "Mod-Amount-Global", "Mod-Amount-Global-Stereo", "gui", "Meta-Knob", "Follower",
                                 "ADSR", "MIDI-CV", "Sequencer", "Sequencer-Steps", "Random", "Oscillator", "Pitch-Detect",
                                 "Modulators", "Cross Mod" };
    if (group < firstFilterGroup)
        return ids[group];

    // For group 19 the distance is 4: 4 / 3 = 1 selects F2 and 4 % 3 = 1 selects the stereo modes,
    // giving "g_modStereoMode[F2]".
    const int f = (group - firstFilterGroup) / 3;
    const juce::String p = "F" + juce::String (f + 1);
    switch ((group - firstFilterGroup) % 3)
    {
        case 0: return "g_filters[" + p + "]";
        case 1: return "g_modStereoMode[" + p + "]";
        default: return "g_modDestinations[" + p + "]";
    }
}

juce::String ParamGroupInfo::groupName (int group)
{
    static const char* names[] = { "Global", "Mod Amount Global", "Mod Amount Global Stereo", "GUI", "Meta Knob", "Follower",
                                   "ADSR", "MIDI-CV", "Sequencer", "Sequencer Steps", "Random", "Oscillator", "Pitch Detect",
                                   "Modulators", "Cross Mod" };
    if (group < firstFilterGroup)
        return names[group];

    // Group 23 has distance 8, so filter 2 and remainder 2 give "Mod Amount F3".
    const int f = (group - firstFilterGroup) / 3;
    const juce::String p = "F" + juce::String (f + 1);
    switch ((group - firstFilterGroup) % 3)
    {
        case 0: return "Filter " + p;
        case 1: return "Mod Amount " + p + " Stereo";
        default: return "Mod Amount " + p;
    }
}

const std::vector<int>& ParamGroupInfo::registrationOrder()
{
    // Lists each of the 24 groups once. JUCE numbers parameters in the order they are added, so
    // moving an entry shifts the parameter indexes a host sees.
    static const std::vector<int> order {
        global,
        filterSlotGroup (0), filterSlotGroup (1), filterSlotGroup (2),
        stereoModeGroup (0), stereoModeGroup (1), stereoModeGroup (2),
        destinationGroup (0), destinationGroup (1), destinationGroup (2),
        metaKnob, follower, adsr, midiCv, sequencer, sequencerSteps, random, pitchDetect, crossMod, modulators,
        modAmountGlobalStereo, modAmountGlobal, gui, oscillator
    };
    return order;
}

// Returns the owning pointer by reference, so createGroups can assign a new group through it and
// buildParameters can add children to it.
Params::Group& ParamGroupInfo::member (Params& p, int group)
{
    switch (group)
    {
        case global: return p.globalGroup;
        case modAmountGlobal: return p.modAmountGlobalGroup;
        case modAmountGlobalStereo: return p.modAmountGlobalStereoGroup;
        case gui: return p.guiGroup;
        case metaKnob: return p.metaKnobGroup;
        case follower: return p.followerGroup;
        case adsr: return p.adsrGroup;
        case midiCv: return p.midiCvGroup;
        case sequencer: return p.sequencerGroup;
        case sequencerSteps: return p.sequencerStepsGroup;
        case random: return p.randomGroup;
        case oscillator: return p.oscillatorGroup;
        case pitchDetect: return p.pitchDetectGroup;
        case modulators: return p.modulatorsGroup;
        case crossMod: return p.crossModGroup;
        default: break;
    }

    const int f = (group - firstFilterGroup) / 3;
    switch ((group - firstFilterGroup) % 3)
    {
        case 0: return p.filterGroups[f];
        case 1: return p.modStereoModeGroups[f];
        default: return p.modDestinationGroups[f];
    }
}
