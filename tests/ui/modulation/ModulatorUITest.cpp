/*
 * Checks how a modulator panel gets its skin: it has none when built, takes that of the nearest
 * skinned ancestor when placed in a component tree, and keeps it after removal.
 */
#include "ui/modulation/ModulatorUI.h"

#include <gtest/gtest.h>

namespace
{
struct SkinnedHolder : juce::Component, VelaSkinElement<ModSlotSkin>
{
    SkinnedHolder() : VelaSkinElement<ModSlotSkin> (this) {}
};
} // namespace

TEST (ModulatorUI, AdoptsTheSkinOfTheNearestSkinnedAncestorWhenPlaced)
{
    juce::ScopedJuceInitialiser_GUI gui;
    MyModSlotSkin skin;
    SkinnedHolder strip;
    strip.setSkin (&skin);
    juce::Component slot; // an unskinned level between the strip and the panel

    Modulator::UI panel (5);
    EXPECT_EQ (panel.slotIndex, 5);
    EXPECT_EQ (panel.getModSkin(), nullptr);

    strip.addAndMakeVisible (slot);
    slot.addAndMakeVisible (panel);
    EXPECT_EQ (panel.getModSkin(), &skin);

    // Removing it keeps the skin it adopted.
    slot.removeChildComponent (&panel);
    EXPECT_EQ (panel.getModSkin(), &skin);

    // With no skinned ancestor there is nothing to adopt, so the skin stays null.
    Modulator::UI loose (0);
    juce::Component unskinned;
    unskinned.addAndMakeVisible (loose);
    EXPECT_EQ (loose.getModSkin(), nullptr);
}
