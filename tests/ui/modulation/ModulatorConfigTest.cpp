/*
 * Builds the list of modulator configs for a slot from a full parameter set and checks its order,
 * its parameter bindings and its icons. createConfigs() copies no values for the bindings tested
 * here: a config points at the slot's own parameters, or at the shared ones for the pitch
 * detector. The list position is also the kind index, which selects the icon, and each config can
 * build its own panel.
 */
#include "params/ParameterBuilder.h"
#include "ui/modulation/ModulatorConfig.h"

#include <gtest/gtest.h>

TEST (ModulatorConfig, EachSlotListsTheEightKindsInOrderBoundToItsOwnParameters)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Params params;
    buildParameters ({ params });

    const char* names[][2] = { { "Meta Knob", "META" }, { "Env. Follower", "ENVF" }, { "ADSR", "ADSR" },
                               { "MIDI / CV", "MIDI" }, { "Sequencer", "SEQ" },      { "Random", "RAND" },
                               { "Oscillator", "OSC" }, { "Pitch Detect", "PTCH" } };
    // The first and the last slot are enough to show an index that is ignored or off by one.
    for (int slot : { 0, 7 })
    {
        const auto list = Modulator::createConfigs (params, slot);
        ASSERT_EQ (list.size(), 8u);
        for (int k = 0; k < 8; ++k)
        {
            EXPECT_EQ (list[(size_t) k]->kindIndex, k);
            EXPECT_EQ (list[(size_t) k]->displayName, names[k][0]);
            EXPECT_EQ (list[(size_t) k]->shortId, names[k][1]);
            auto panel = list[(size_t) k]->createCompactUI();
            ASSERT_NE (panel, nullptr);
            EXPECT_EQ (panel->slotIndex, slot);
        }
        // The static casts check nothing themselves; they rest on the order tested in the loop
        // above, where index 2 is the ADSR.
        const auto& adsr = static_cast<const Modulator::Adsr_V1&> (*list[2]);
        EXPECT_EQ (adsr.attack, params.envAttack[slot]);
        EXPECT_EQ (static_cast<const Modulator::EnvFollower_V1&> (*list[1]).attack, params.followerAttack[slot]);
        // The addresses are compared, so the config has to refer to the stored name itself; an
        // equal copy would fail.
        EXPECT_EQ (static_cast<const Modulator::MetaKnob&> (*list[0]).knobName, &params.metaKnobNames[slot]);
        // The pitch detector's parameters are global: every slot points at the same three.
        const auto& pitch = static_cast<const Modulator::PitchDetector&> (*list[7]);
        EXPECT_EQ (pitch.glide, params.pitchDetectorGlide);
        EXPECT_EQ (pitch.input, params.pitchDetectorInput);
        EXPECT_EQ (pitch.range, params.pitchDetectorRange);
    }
}

TEST (ModulatorConfig, IconsFitTheAskedSquareKeepingProportionsAndStayRawForAnEmptyArea)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Params params;
    buildParameters ({ params });
    const auto list = Modulator::createConfigs (params, 0);

    for (const auto& config : list)
    {
        const auto raw = Modulator::kindIcon (config->kindIndex).getBounds();
        ASSERT_FALSE (raw.isEmpty()) << config->kindIndex;
        EXPECT_TRUE (juce::Rectangle<float> (0, 0, 50, 50).contains (raw)) << config->kindIndex;

        // An area with no size and one with a negative width both count as empty, and the path
        // comes back unscaled and unmoved.
        for (auto area : { juce::Rectangle<float>(), juce::Rectangle<float> (10, 10, -5, 16) })
        {
            const auto icon = config->getIcon (area);
            ASSERT_EQ (icon.size(), 1u);
            EXPECT_EQ (icon[0].getBounds(), raw) << config->kindIndex;
        }

        // The longer side is scaled to 16 and the shorter one by the same factor, so a 40 by 20
        // icon would become 16 by 8. Either way it is centred in the area, at (8 + 8, 20 + 8) =
        // (16, 28).
        const auto fitted = config->getIcon ({ 8, 20, 16, 16 })[0].getBounds();
        const float scale = 16.0f / juce::jmax (raw.getWidth(), raw.getHeight());
        EXPECT_NEAR (fitted.getWidth(), raw.getWidth() * scale, 0.01f) << config->kindIndex;
        EXPECT_NEAR (fitted.getHeight(), raw.getHeight() * scale, 0.01f) << config->kindIndex;
        EXPECT_NEAR (fitted.getCentreX(), 16.0f, 0.01f) << config->kindIndex;
        EXPECT_NEAR (fitted.getCentreY(), 28.0f, 0.01f) << config->kindIndex;
    }
}
