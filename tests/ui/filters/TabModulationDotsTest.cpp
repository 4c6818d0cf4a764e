/*
 * Checks the rows of modulation dots, one row per filter tab, where a dot lights when a
 * switched-on modulation slot has a depth set on that tab's filter. Tests write depths, power,
 * stereo mode and chain order into the parameters, then poll a row, which works out its lit dots
 * again and reports a change. Depths are indexed by filter slot, modulation slot and side, but
 * dots are read by tab; the order table links the two.
 */
#include "params/Params.h"
#include "params/VelaParamFilterSlot.h"
#include "params/VelaParamModDepth.h"
#include "params/VelaParamSelectors.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/filters/TabModulationDots.h"
#include "ui/shell/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct DotsRig
{
    DotsRig()
    {
        // The table needs its parameter before registerAll hands the table to the rows.
        orderTable.orderParam = params.filterOrder;
        // Builds an opaque colour from the slot id itself, so different ids give different
        // colours.
        params.modSlotColours.fill ([] (int id) { return juce::Colour ((juce::uint32) (0xff000000u | (juce::uint32) id)); },
                                    [] (juce::Colour c) { return c.brighter(); });
        for (int t = 0; t < 3; ++t)
        {
            dots[t].setBounds (0, 0, 109, 3);
            dots[t].registerAll (params, &orderTable, t);
        }
    }

    bool poll (int tab) { return dots[tab].update (false); }

    /** A defined type whose slider D is used (or not). */
    int typeUsingSliderD (bool used) const
    {
        // Negative steps mark a slider that the type does not use. Type 63 is passed over in both
        // searches.
        for (const auto& r : params.filterCatalogue.definedTypes)
            if ((r.sliders[3].steps >= 0) == used && r.id != 63)
                return r.id;
        // No match gives -1, so callers have to check the result before using it as a type id.
        return -1;
    }

    LookAndFeelScope scope;
    MorrowgladeAudioProcessor processor;
    Params& params = processor.getParams();
    FilterOrderTable orderTable;
    FilterTabModIndicator dots[3];
};
} // namespace

TEST (FilterTabModIndicator, StaysDarkUntilRegisteredThenHasOneDotPerModulationSlot)
{
    LookAndFeelScope scope;
    FilterTabModIndicator empty;
    EXPECT_EQ (empty.getDotCount(), 0);
    EXPECT_FALSE (empty.update (false));

    DotsRig rig;
    // The row is 44 wide: seven steps of 6 plus a last dot of 2. The first dot therefore starts at
    // (109 - 44) / 2 = 32.5.
    EXPECT_EQ (rig.dots[0].getDotCount(), 8);
    for (int m = 0; m < 8; ++m)
        EXPECT_FALSE (rig.dots[0].isLit (m));
    // Centred row: 8 dots 6 px apart in 109 px.
    EXPECT_FLOAT_EQ (rig.dots[0].dots[0].getBounds().getX(), (109.0f - 44.0f) / 2.0f);
}

TEST (FilterTabModIndicator, FollowsDepthsPowerStereoModeAndChainOrder)
{
    DotsRig rig;
    auto& p = rig.params;
    // With the power on everywhere, a dot that stays dark below is due to its depth, the stereo
    // mode or the order, unless the test switches a slot off.
    for (int m = 0; m < 8; ++m)
        p.modPower[m]->value = 1.0;

    // A cutoff depth of modulation slot 2 on filter slot 0 lights dot 2 of tab 0 only.
    p.filterCutoffMod[0][2][0]->value = 0.5;
    EXPECT_TRUE (rig.poll (0));
    EXPECT_TRUE (rig.dots[0].isLit (2));
    EXPECT_FALSE (rig.dots[0].isLit (1));
    EXPECT_FALSE (rig.poll (1));
    EXPECT_FALSE (rig.dots[1].isLit (2));

    // A switched-off modulation slot never lights.
    p.modPower[2]->value = 0.0;
    EXPECT_TRUE (rig.poll (0));
    EXPECT_FALSE (rig.dots[0].isLit (2));
    // Power comes back while the depth goes to 0, so the dot now stays dark for lack of a depth
    // and not for lack of power.
    p.modPower[2]->value = 1.0;
    p.filterCutoffMod[0][2][0]->value = 0.0;
    rig.poll (0);
    EXPECT_FALSE (rig.dots[0].isLit (2));

    // A right depth counts only in the unlinked stereo mode; a NaN depth counts as set.
    p.filterResonanceMod[0][4][1]->value = 0.3;
    rig.poll (0);
    EXPECT_FALSE (rig.dots[0].isLit (4));
    p.filterResonanceModStereo[0][4]->value = 2.0;
    rig.poll (0);
    EXPECT_TRUE (rig.dots[0].isLit (4));
    p.filterInMod[0][5][0]->value = std::numeric_limits<double>::quiet_NaN();
    rig.poll (0);
    EXPECT_TRUE (rig.dots[0].isLit (5));

    // Pan counts through its left depth only.
    p.filterPanMod[1][6][1]->value = 0.7;
    rig.poll (1);
    EXPECT_FALSE (rig.dots[1].isLit (6));
    p.filterPanMod[1][6][0]->value = 0.7;
    rig.poll (1);
    EXPECT_TRUE (rig.dots[1].isLit (6));

    // Order 5 ("321") puts slot 2 under tab 0 and slot 0 under tab 2: the dots follow on the next poll.
    p.filterWetMod[2][7][0]->value = 0.2;
    p.filterOrder->value = 5.0;
    // Each row keeps its own state, so both are polled. Dot 4, set on slot 0, moves from tab 0 to
    // tab 2, and slot 2 brings dot 7 to tab 0.
    rig.poll (0);
    rig.poll (2);
    EXPECT_TRUE (rig.dots[0].isLit (7));
    EXPECT_FALSE (rig.dots[0].isLit (4));
    EXPECT_TRUE (rig.dots[2].isLit (4));
}

TEST (FilterTabModIndicator, SliderDepthCountsOnlyWhileTheTypeUsesTheSlider)
{
    DotsRig rig;
    auto& p = rig.params;
    const int uses = rig.typeUsingSliderD (true), unused = rig.typeUsingSliderD (false);
    ASSERT_GE (uses, 0);
    ASSERT_GE (unused, 0);

    p.modPower[1]->value = 1.0;
    p.filterSliderDMod[0][1][0]->value = 0.4;
    // The slot hands each slider the definition of its current type.
    auto* sliderD = dynamic_cast<VelaParamFilther*> (p.filterSliderD[0]);
    ASSERT_NE (sliderD, nullptr);
    // The depth stays at 0.4 throughout; swapping the slider's definition alone turns the dot off
    // and on.
    sliderD->setDefinition (p.filterCatalogue.typeForId (unused).sliders[3]);
    rig.poll (0);
    EXPECT_FALSE (rig.dots[0].isLit (1));
    sliderD->setDefinition (p.filterCatalogue.typeForId (uses).sliders[3]);
    rig.poll (0);
    EXPECT_TRUE (rig.dots[0].isLit (1));
}

TEST (FilterTabModIndicator, PaintsLitDotsInTheSlotColourAndOthersInTheOffColour)
{
    DotsRig rig;
    rig.params.modPower[0]->value = 1.0;
    rig.params.filterOutMod[0][0][0]->value = 1.0;
    rig.poll (0);
    // An even width puts the dots on whole pixels: the row starts at (110 - 44) / 2 = 33, so dot 0
    // is centred on 34 and dot 1 on 40. The snapshot is scaled by 4, hence the factor in the pixel
    // positions.
    rig.dots[0].setBounds (0, 0, 110, 4);
    const auto img = rig.dots[0].createComponentSnapshot ({ 0, 0, 110, 4 }, true, 4.0f);
    const auto& colours = rig.params.modSlotColours;
    EXPECT_EQ (img.getPixelAt (34 * 4, 4).getARGB(), colours.setFor (0).primary[0].getARGB());
    EXPECT_EQ (img.getPixelAt (40 * 4, 4).getARGB(), colours.backgroundColour.getARGB());
}
