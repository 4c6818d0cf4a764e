/*
 * Polls and paints a modulation button over the parameters of a ModRig and checks the bars it
 * builds. Each test writes raw values into the rig, calls updater->checkForChanges() by hand to
 * carry them into the bars, and then reads the button's bars, paths or pixels. The expected
 * coordinates follow from a button 38 wide and 20 high, with tracks 2 wide, 12 high and 4 apart
 * from start to start.
 */
#include "ModRig.h"
#include "ui/controls/PixelChecks.h"
#include "ui/modulation/ModulationButton.h"

#include <gtest/gtest.h>

namespace
{
// The member order matters: gui comes first, so JUCE is running before the rig is built and until
// after it is destroyed. Buttons are locals of the tests, so they are gone before the rig and the
// skin they point to.
struct ButtonFixture : testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    ModRig rig;
    MyModSlotSkin skin;

    // The -1 excludes no slot, so all of the rig's slots can get a bar.
    std::unique_ptr<ModulationButton> stereoButton (int w = 38, int h = 20)
    {
        auto b = std::make_unique<ModulationButton> ("Cutoff", rig.amounts.data(), ModRig::slots, rig.powers.data(), rig.colours,
                                                     rig.names, -1, rig.modePtrs.data(), rig.livePtrs.data(), nullptr);
        b->setSkin (&skin);
        b->setBounds (0, 0, w, h);
        return b;
    }

    std::vector<int> activeSlots (const ModulationButton& b) const
    {
        std::vector<int> slots;
        for (size_t s = 0; s < b.bars.size(); ++s)
            if (b.bars[s].active)
                slots.push_back ((int) s);
        return slots;
    }
};
} // namespace

TEST_F (ButtonFixture, BarsShowEachStereoModesDepthSpan)
{
    // Track 12 long centred on a 20-high button: half length 6, centre at y 10.
    struct Case { double mode, left, right; bool active; juce::Rectangle<float> value; };
    const Case cases[] = {
        { 0, 0.5, 0.0, true, { 18, 7, 2, 3 } },      // up from the centre
        { 0, -0.5, 0.0, true, { 18, 10, 2, 3 } },    // down from the centre
        { 0, 0.05, 0.0, true, { 18, 9, 2, 1 } },     // a 0.3-pixel depth still shows one pixel
        { 1, 0.5, 0.0, true, { 18, 7, 2, 6 } },      // linked: symmetric around the centre
        { 2, 0.5, -1.0, true, { 18, 7, 2, 9 } },     // unlinked: both depths, each upwards when positive
        { 2, 0.5, 0.25, true, { 18, 7, 2, 3 } },
        { 2, 0.0, 0.5, true, { 18, 7, 2, 3 } },      // only the right depth
        { 1, 0.0, 0.5, false, {} },                  // the right depth counts only when unlinked
        { 0, 0.0, 0.5, false, {} },
        { 2, 0.02, 0.0, true, { 18, 9, 2, 2 } },     // both under a pixel: a 2-pixel stub
    };
    auto button = stereoButton();
    rig.powerOn ({ 3 });
    for (const auto& c : cases)
    {
        rig.modes[3]->value = c.mode;
        rig.left[3]->value = c.left;
        rig.right[3]->value = c.right;
        // The half length of 6 scales each depth. In mode 2 with 0.5 and -1.0 the left depth goes
        // up 3 to y 7 and the right one down 6 to y 16, so the value is 9 high. With 0.5 and 0.25
        // both go up and the longer covers the shorter, leaving 3.
        button->updater->checkForChanges();
        const auto& bar = button->bars[3];
        EXPECT_EQ (bar.active, c.active) << c.mode << " " << c.left << " " << c.right;
        if (c.active)
            EXPECT_EQ (bar.valueRect, c.value) << c.mode << " " << c.left << " " << c.right;
    }
}

TEST_F (ButtonFixture, OnlyPoweredSlotsWithDepthGetBarsPlacedSideBySide)
{
    auto button = stereoButton();
    rig.powerOn ({ 1, 4, 6 });
    for (int s : { 1, 2, 4, 6 })
        rig.left[(size_t) s]->value = 0.5; // slot 2 is switched off
    button->updater->checkForChanges();
    EXPECT_EQ (activeSlots (*button), (std::vector<int> { 1, 4, 6 }));
    // Places go by the order of the active bars, not by slot number. Three bars take 3 * 2 + 2 * 2
    // = 10 pixels, so centring them in 38 starts them at 14, 18 and 22.
    EXPECT_EQ (button->bars[1].trackRect, juce::Rectangle<float> (14, 4, 2, 12));
    EXPECT_EQ (button->bars[4].trackRect.getX(), 18.0f);
    EXPECT_EQ (button->bars[6].trackRect.getX(), 22.0f);
    EXPECT_EQ (button->clipPath.getBounds(), juce::Rectangle<float> (14, 4, 10, 12));

    button->alignRight = true;
    // Setting the field moves nothing by itself, so the layout is run again. The bars then cover x
    // 25 to 35, and the background adds 3 pixels on each side, reaching from 22 to the right edge
    // at 38.
    button->resized();
    EXPECT_EQ (button->bars[1].trackRect.getX(), 25.0f);
    EXPECT_EQ (button->bars[6].trackRect.getX(), 33.0f);
    EXPECT_EQ (button->backgroundPath.getBounds(), juce::Rectangle<float> (22, 0, 16, 20));

    // Switching a slot off removes its bar on the next poll though its depth is unchanged.
    rig.power[4]->value = 0.0;
    button->updater->checkForChanges();
    EXPECT_EQ (activeSlots (*button), (std::vector<int> { 1, 6 }));

    // Values from elsewhere are made safe before they are drawn.
    rig.left[1]->value = std::numeric_limits<double>::quiet_NaN();
    rig.left[6]->value = 40.0;
    rig.modes[6]->value = std::numeric_limits<double>::infinity();
    button->updater->checkForChanges();
    // NaN counts as no depth, so slot 1 loses its bar. The depth of 40 is limited to full scale, 6
    // pixels up from y 10, and the infinite mode falls back to 0.
    EXPECT_EQ (activeSlots (*button), (std::vector<int> { 6 }));
    EXPECT_EQ (button->bars[6].mode, 0);
    EXPECT_EQ (button->bars[6].valueRect, juce::Rectangle<float> (33, 4, 2, 6));
}

TEST_F (ButtonFixture, DrawsBarsTheIdleIconOrNothing)
{
    auto button = stereoButton();
    EXPECT_FALSE (button->anyPowered);
    int faint = 0; // no slot powered: nothing at all
    {
        const auto image = pixels::snapshot (*button);
        // Column 19 runs through the middle of the button, where both a lone bar and the idle icon
        // would show.
        for (int y = 0; y < 20; ++y)
            faint += image.getPixelAt (19, y).getAlpha();
    }
    EXPECT_EQ (faint, 0);

    rig.powerOn ({ 0 });
    button->updater->checkForChanges();
    EXPECT_TRUE (button->anyPowered);
    const auto idle = pixels::snapshot (*button);
    EXPECT_EQ (idle.getPixelAt (19, 10).getAlpha(), 0x22) << "the idle icon's middle line, faint";
    EXPECT_TRUE (pixels::alike (idle.getPixelAt (19, 10), juce::Colour (0xffcbd1e1)));
    EXPECT_EQ (idle.getPixelAt (19, 3).getAlpha(), 0) << "the idle icon is shorter than the button";

    rig.left[0]->value = 1.0;
    button->updater->checkForChanges();
    const auto bar = pixels::snapshot (*button);
    // Full depth in mode 0 fills y 4 to 10 of the lone bar at x 18, so this pixel lies inside the
    // value.
    EXPECT_TRUE (pixels::alike (bar.getPixelAt (18, 6), skin.slotColour (0))) << "the value in the slot's colour";
    button->highlighted = 1;
    // No poll is needed here: painting picks up the highlight without the bars being rebuilt.
    EXPECT_TRUE (pixels::alike (pixels::snapshot (*button).getPixelAt (18, 6), juce::Colours::white));
}

TEST_F (ButtonFixture, MonoButtonNeverShowsItsExcludedSlot)
{
    ModulationButton button ("X-Mod 3", rig.monoAmounts.data(), ModRig::slots, rig.powers.data(), rig.colours, rig.names, 2,
                             rig.livePtrs.data());
    button.setBounds (0, 0, 38, 20);
    rig.powerOn ({ 0, 1, 2, 3, 4, 5, 6, 7 });
    for (auto& p : rig.left)
        p->value = -0.5;
    rig.right[5]->value = 0.8; // a mono button reads one depth per slot
    button.updater->checkForChanges();
    EXPECT_TRUE (button.isMono);
    EXPECT_EQ (activeSlots (button), (std::vector<int> { 0, 1, 3, 4, 5, 6, 7 }));
    EXPECT_EQ (button.amountParams[2][0], nullptr);
    // A mono slot has its one depth in the second entry of the pair too, so code that reads a
    // right depth still finds a valid parameter.
    EXPECT_EQ (button.amountParams[5][1], rig.left[5].get());
    // Depth -0.5 gives 3 pixels down from the centre at y 10; the 0.8 in the right parameter
    // leaves no trace.
    EXPECT_EQ (button.bars[5].valueRect, juce::Rectangle<float> (button.bars[5].trackRect.getX(), 10, 2, 3));
    EXPECT_EQ (button.getTooltip(), "Modulation");

    // Unskinned: magenta bars rather than a missing colour.
    EXPECT_EQ (button.bars[0].valueGradient.getColour (0), juce::Colour (0xffff00ff));
}
