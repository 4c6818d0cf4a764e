#pragma once

#include "Params.h"

#include <vector>

/** The 24 parameter groups, numbered in creation order: 0..14 fixed, then per filter slot f the
    groups 15 + 3f (slot parameters), 16 + 3f (stereo modes), 17 + 3f (depths). */
struct ParamGroupInfo
{
    static constexpr int numGroups = 24;

    enum Key
    {
        global,
        modAmountGlobal,
        modAmountGlobalStereo,
        gui,
        metaKnob,
        follower,
        adsr,
        midiCv,
        sequencer,
        sequencerSteps,
        random,
        oscillator,
        pitchDetect,
        modulators,
        crossMod,
        firstFilterGroup
    };

    static int filterSlotGroup (int filter) noexcept { return firstFilterGroup + 3 * filter; }
    static int stereoModeGroup (int filter) noexcept { return firstFilterGroup + 3 * filter + 1; }
    static int destinationGroup (int filter) noexcept { return firstFilterGroup + 3 * filter + 2; }

    static juce::String groupId (int group);
    static juce::String groupName (int group);
    /** Group numbers in the order they are added to the processor. */
    static const std::vector<int>& registrationOrder();
    static Params::Group& member (Params& params, int group);
};
