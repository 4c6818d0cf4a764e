/*
 * Builds a stand-alone set of modulation parameters and colours for tests that need a modulation
 * button's inputs without a processor. The constructor creates the parameters, which the rig owns,
 * and fills parallel arrays of plain pointers to them, indexed by slot. Those pointers are valid
 * only as long as the rig lives.
 */
#pragma once

#include "params/GestureRecorder.h"
#include "params/ModulationSlotColours.h"
#include "params/VelaParamModDepth.h"

#include <array>
#include <memory>
#include <vector>

/** Eight modulation slots' depths on one target (left, right, stereo mode), their power switches,
    live outputs, names and colours, as the editor hands them to a modulation button. */
struct ModRig
{
    static constexpr int slots = 8;

    ModRig()
    {
        for (int s = 0; s < slots; ++s)
        {
            const auto n = juce::String (s + 1);
            left[(size_t) s] = std::make_unique<VelaParamModulationRange> ("M" + n + " Depth Left", "Depth", VelaParam::RangePair { -1.0, 1.0 }, "", 0.0);
            right[(size_t) s] = std::make_unique<VelaParamModulationRange> ("M" + n + " Depth Right", "Depth", VelaParam::RangePair { -1.0, 1.0 }, "", 0.0);
            power[(size_t) s] = std::make_unique<VelaParam> ("M" + n + " Power", "Power", VelaParam::RangePair { 0.0, 1.0 }, "", 0.0);
            /* The stereo mode is given both depths as plain pointers, so they have to be created
               before it. */
            modes[(size_t) s] = std::make_unique<VelaParamStereoMod> ("M" + n + " Stereo Mode", "Mode", left[(size_t) s].get(),
                                                                      right[(size_t) s].get(), "");
            amounts[(size_t) s] = { left[(size_t) s].get(), right[(size_t) s].get() };
            monoAmounts[(size_t) s] = left[(size_t) s].get();
            powers[(size_t) s] = power[(size_t) s].get();
            modePtrs[(size_t) s] = modes[(size_t) s].get();
            /* Points into this rig's own live array, so a rig must stay where it was built; a
               moved one would still point at the old object. */
            livePtrs[(size_t) s] = &live[(size_t) s];
            /* Spreads the hues evenly round the colour wheel: slot 2 gets 2 / 8 = 0.25. */
            const auto c = juce::Colour::fromHSV ((float) s / 8.0f, 0.8f, 0.9f, 1.0f);
            colours.slotSets.emplace_back (c, c.brighter(), c.darker(), c, c.withRotatedHue (0.1f), juce::Colours::white,
                                           c.withRotatedHue (0.2f), juce::Colour (0xff202020), juce::Colour (0xff101010),
                                           juce::Colours::yellow, c, c);
        }
        colours.trackColour = juce::Colour (0xff303030);
        colours.popupGradientColours = { juce::Colour (0xff222233), juce::Colour (0xff1a1a22), juce::Colour (0xff1a1a22) };
        colours.gradientColours = { juce::Colour (0xff111118), juce::Colour (0xff0c0c10) };
        colours.fadeAlpha = 0.25f;
        colours.usePopupGradient = true;
    }

    /* Takes slot indices from 0 to 7, with no range check, and leaves slots that are not listed as
       they were. */
    void powerOn (std::initializer_list<int> on)
    {
        for (auto s : on)
            power[(size_t) s]->value = 1.0;
    }

    /* Members are destroyed in reverse order, so the modes go before the depths they point to. */
    std::array<std::unique_ptr<VelaParamModulationRange>, slots> left, right;
    std::array<std::unique_ptr<VelaParam>, slots> power;
    std::array<std::unique_ptr<VelaParamStereoMod>, slots> modes;
    std::array<std::array<VelaParam*, 2>, slots> amounts {};
    std::array<VelaParam*, slots> monoAmounts {}, powers {};
    std::array<VelaParamStereoMod*, slots> modePtrs {};
    std::array<float, slots> live {};
    std::array<float*, slots> livePtrs {};
    /* One name per slot; keep the count equal to slots. */
    std::vector<juce::String> names { "LFO", "ENV", "SEQ", "RND", "OSC", "MIDI", "META", "PD" };
    ModulationSlotColours colours;
};
