#include "params/VelaParamModDepth.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/modulation/ModulationButton.h"
#include "ui/modulation/ModulationHighlighter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace
{
constexpr int numSlots = 8;

/** One modulation target: a stereo button over eight {left, right} depths and stereo modes. */
struct Target
{
    Target (VelaParam** powers, ModulationSlotColours& colours, std::vector<juce::String>& names)
    {
        for (int s = 0; s < numSlots; ++s)
        {
            left[s] = std::make_unique<VelaParam> ("L" + juce::String (s), "", VelaParam::RangePair { -1.0, 1.0 }, "", 0.0);
            right[s] = std::make_unique<VelaParam> ("R" + juce::String (s), "", VelaParam::RangePair { -1.0, 1.0 }, "", 0.0);
            modes[s] = std::make_unique<VelaParamStereoMod> ("S" + juce::String (s), "", left[s].get(), right[s].get(), "");
            amounts[s] = { left[s].get(), right[s].get() };
            modePtrs[s] = modes[s].get();
        }
        button = std::make_unique<ModulationButton> ("Cutoff", amounts.data(), numSlots, powers, colours, names, -1,
                                                     modePtrs.data(), nullptr, nullptr);
    }

    void set (int slot, double l, double r, double mode)
    {
        left[slot]->value = l;
        right[slot]->value = r;
        modes[slot]->value = mode;
        button->rebuildModulationBars();
    }

    std::array<std::unique_ptr<VelaParam>, numSlots> left, right;
    std::array<std::unique_ptr<VelaParamStereoMod>, numSlots> modes;
    std::array<ModulationButton::StereoAmounts, numSlots> amounts;
    std::array<VelaParamStereoMod*, numSlots> modePtrs;
    std::unique_ptr<ModulationButton> button;
};

/** A strip of eight slots carrying "slot", each with a panel inside, plus a component outside every slot. */
struct HighlighterRig : ::testing::Test
{
    HighlighterRig()
    {
        for (int s = 0; s < numSlots; ++s)
        {
            power[s] = std::make_unique<VelaParam> ("P" + juce::String (s), "", "", 1.0);
            powerPtrs[s] = power[s].get();
            slots[s].getProperties().set ("slot", s);
            slots[s].addAndMakeVisible (panels[s]);
            strip.addAndMakeVisible (slots[s]);
            slots[s].addMouseListener (&highlighter, true);
        }
        strip.addAndMakeVisible (outside);
    }

    std::unique_ptr<Target> makeTarget()
    {
        auto t = std::make_unique<Target> (powerPtrs.data(), colours, names);
        highlighter.addComponent (t->button.get());
        return t;
    }

    void enter (juce::Component& c) { highlighter.mouseEnter (SyntheticMouse (c).at (1, 1)); }
    void exit (juce::Component& c) { highlighter.mouseExit (SyntheticMouse (c).at (1, 1)); }

    ModulationHighlighter highlighter; // outlives the components it listens to
    std::array<std::unique_ptr<VelaParam>, numSlots> power;
    std::array<VelaParam*, numSlots> powerPtrs {};
    ModulationSlotColours colours;
    std::vector<juce::String> names = std::vector<juce::String> (numSlots, "LFO");
    juce::Component strip, outside;
    std::array<juce::Component, numSlots> slots, panels;
};
} // namespace

TEST_F (HighlighterRig, FindsTheSlotOfAComponentOrOfItsNearestAncestor)
{
    EXPECT_EQ (ModulationHighlighter::findSlotIndex (&panels[3]), 3);
    EXPECT_EQ (ModulationHighlighter::findSlotIndex (&slots[6]), 6);
    EXPECT_EQ (ModulationHighlighter::findSlotIndex (&outside), -1);
    EXPECT_EQ (ModulationHighlighter::findSlotIndex (nullptr), -1);
}

TEST_F (HighlighterRig, HoveringASlotLightsExactlyTheButtonsItReaches)
{
    auto reached = makeTarget(), zeroDepth = makeTarget(), unpowered = makeTarget(), other = makeTarget();
    reached->set (3, 0.5, 0.0, 0.0);
    zeroDepth->set (3, 0.0, 0.0, 0.0);
    other->set (5, -0.25, 0.0, 0.0);
    unpowered->set (3, 0.5, 0.0, 0.0);
    power[3]->value = 0.0;
    unpowered->button->rebuildModulationBars();
    power[3]->value = 1.0; // the others keep the bars they were built with

    const auto lit = [&]
    {
        return std::array<int, 4> { reached->button->highlighted, zeroDepth->button->highlighted,
                                    unpowered->button->highlighted, other->button->highlighted };
    };

    enter (panels[3]);
    EXPECT_EQ (lit(), (std::array<int, 4> { 1, 0, 0, 0 }));

    // Slot to slot: the exit clears, the entry lights the new slot's set.
    exit (panels[3]);
    EXPECT_EQ (lit(), (std::array<int, 4> { 0, 0, 0, 0 }));
    enter (slots[5]);
    EXPECT_EQ (lit(), (std::array<int, 4> { 0, 0, 0, 1 }));

    // Pointer events outside every slot change nothing, either way.
    enter (outside);
    exit (outside);
    EXPECT_EQ (lit(), (std::array<int, 4> { 0, 0, 0, 1 }));

    exit (slots[5]);
    EXPECT_EQ (lit(), (std::array<int, 4> { 0, 0, 0, 0 }));

    // A "slot" value with no bar lights nothing; a removed button is left alone.
    outside.getProperties().set ("slot", 42);
    enter (outside);
    EXPECT_EQ (lit(), (std::array<int, 4> { 0, 0, 0, 0 }));
    highlighter.removeComponent (other->button.get());
    highlighter.removeComponent (other->button.get());
    enter (panels[5]);
    EXPECT_EQ (other->button->highlighted, 0);
}

TEST_F (HighlighterRig, RightDepthCountsOnlyInUnlinkedStereoMode)
{
    struct Case
    {
        double left, right, mode;
        int lit;
    };
    const Case cases[] = {
        { 0.0, 0.5, 0.0, 0 },          { 0.0, 0.5, 1.0, 0 }, { 0.0, 0.5, 2.0, 1 }, { 0.0, 0.0, 2.0, 0 },
        { -0.5, 0.0, 1.0, 1 },         { 0.5, 0.5, 0.0, 1 },
        { std::nan (""), 0.0, 0.0, 0 }, // a NaN depth reads as 0: no bar, nothing lit
    };

    auto target = makeTarget();
    for (const auto& c : cases)
    {
        target->set (2, c.left, c.right, c.mode);
        enter (panels[2]);
        EXPECT_EQ (target->button->highlighted, c.lit) << c.left << " " << c.right << " mode " << c.mode;
        exit (panels[2]);
        EXPECT_EQ (target->button->highlighted, 0);
    }

    // The rule reads the bar as it stands: a right depth left over from an earlier mode 2 does not count.
    auto& bar = target->button->bars[2];
    const double linked = 1.0;
    bar.active = true;
    bar.depthLeft = 0.0f;
    bar.depthRight = 0.5f;
    bar.stereoMode = &linked;
    enter (panels[2]);
    EXPECT_EQ (target->button->highlighted, 0);
}
