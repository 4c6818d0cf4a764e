/*
 * Checks the random modulator's panel, its step picture and its row of division dashes. The panel
 * tests build it from its descriptor over the rig's parameters, then drag on the picture or
 * compare the layout. The picture and the dashes are also built alone, where a test changes a
 * parameter or a plain int and calls update or timerCallback itself instead of waiting for a
 * timer.
 */
#include "PanelRig.h"
#include "ui/modulation/ModulatorConfig.h"
#include "ui/modulation/RandomPanel.h"

namespace
{
using M = SyntheticMouse;

struct RandomPanelTest : PanelRig
{
    // Zero-based, while titles count from one: slot 5 shows "RATE6". The literal 5 in make is the
    // kind and just happens to equal the slot.
    const int slot = 5;
    std::unique_ptr<Modulator::RandomUI_V2> make (bool compact) { return panelOf<Modulator::RandomUI_V2> (slot, 5, compact); }
};
} // namespace

TEST_F (RandomPanelTest, PictureDragEditsRateAndGlideEachInOneGesture)
{
    auto panel = make (false);
    ASSERT_NE (panel, nullptr);
    panel->setBounds (0, 0, 258, 190);
    auto& rate = *params.randRate[slot];
    auto& glide = *params.randGlide[slot];
    // Starting in the middle leaves room to move either way. The recorders are attached after
    // these writes, so they hold the drag's gestures alone.
    rate.setValueNotifyingHost (0.5f);
    glide.setValueNotifyingHost (0.5f);
    ScopedRecorder rateRec (rate), glideRec (glide);

    auto& display = panel->display;
    SyntheticMouse mouse (display);
    display.mouseDown (mouse.press (40, 20));
    display.mouseDrag (mouse.drag (20, 10)); // left raises the rate, up raises the glide
    display.mouseDrag (mouse.drag (10, 5));
    display.mouseUp (mouse.at (10, 5, M::shift)); // modifiers at the release do not matter
    EXPECT_GT (rate.getValue(), 0.5f);
    EXPECT_GT (glide.getValue(), 0.5f);
    // True marks a gesture's begin and false its end: two drag moves still give one pair per
    // parameter.
    EXPECT_EQ (rateRec.gestures, (std::vector<bool> { true, false }));
    EXPECT_EQ (glideRec.gestures, (std::vector<bool> { true, false }));

    // A learn press changes nothing.
    const auto before = std::make_pair (rate.get(), glide.get());
    display.mouseDown (mouse.press (40, 20, M::right));
    // With the left button this move, left and up, would raise both values.
    display.mouseDrag (mouse.drag (0, 0, M::right));
    display.mouseUp (mouse.at (0, 0));
    EXPECT_EQ (std::make_pair (rate.get(), glide.get()), before);
    EXPECT_EQ (rateRec.gestures.size(), 2u);
}

TEST_F (RandomPanelTest, PictureStepsFollowTheRate)
{
    RandomUIDisplay display (params.randGlide[slot], params.randRate[slot], params.modSlotColours, slot);
    // The picture is inset vertically by 2 px, so 41 of the 45 px carry levels. A level of
    // 0.741079 ends at 0.741079 * 41 + 2, about 32.4.
    display.setBounds (0, 0, 82, 45);
    params.randGlide[slot]->setValueNotifyingHost (0.0f);
    for (float r : { 0.0f, 1.0f })
    {
        params.randRate[slot]->setValueNotifyingHost (r);
        display.update (false);
        // Rate 0: one segment at the first level over the whole width; rate 1: all 27 levels (0 and 1 among them).
        const auto b = display.fill.getBounds();
        EXPECT_NEAR (b.getRight(), 83.0f, 0.01f) << r;
        if (r == 0.0f)
            EXPECT_NEAR (b.getBottom(), 0.741079f * 41.0f + 2.0f, 0.01f);
        else
            EXPECT_NEAR (b.getHeight(), 41.0f, 0.01f);
    }
    // Nothing has changed since the last poll, so no repaint is asked for.
    EXPECT_FALSE (display.update (false));
}

TEST_F (RandomPanelTest, DashesCountTheLiveDivisions)
{
    // The display reads this through its pointer at each timerCallback, so it has to outlive the
    // display.
    int count = 1;
    RandomUIDivisionDisplay dashes (&count, params.modSlotColours, slot);
    dashes.setBounds (0, 0, 82, 4);
    auto width = [&] { return dashes.dashes.getBounds().getWidth(); };
    EXPECT_NEAR (width(), 82.0f, 0.01f) << "a new slot shows one dash across";
    // The number of dashes is held to 0 to 13: 1000 draws 13, and zero or a negative count draws
    // none.
    const std::pair<int, int> cases[] = { { 3, 3 }, { 13, 13 }, { 1000, 13 }, { 0, 0 }, { -5, 0 } };
    for (auto [live, expected] : cases)
    {
        count = live;
        dashes.timerCallback();
        // Sub-paths: count the dash outlines by their left ends.
        int n = 0;
        for (juce::Path::Iterator it (dashes.dashes); it.next();)
            n += it.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;
        EXPECT_EQ (n, expected) << live;
    }
    // The last case left no dashes, so a visible row is drawn first; otherwise "keeps what it had"
    // would compare two empty paths.
    count = 3;
    dashes.timerCallback();
    const auto shown = dashes.dashes.getBounds();
    count = 4;
    dashes.setBounds (0, 0, 2, 4);
    dashes.timerCallback();
    EXPECT_EQ (dashes.dashes.getBounds(), shown) << "too narrow: keeps what it had";
}

TEST_F (RandomPanelTest, Layouts)
{
    auto panel = make (false);
    panel->setBounds (0, 0, 258, 190);
    expectChildrenInside (*panel, "expanded");
    // k = 168, t = 56, s = 28
    EXPECT_EQ (panel->rateKnob.getBounds(), juce::Rectangle<int> (107, 19, 30, 30));
    EXPECT_EQ (panel->divisionSlider.getBounds(), juce::Rectangle<int> (198, 49, 56, 26));
    EXPECT_EQ (panel->quantizeKnob.getBounds(), juce::Rectangle<int> (213, 116, 30, 30));
    EXPECT_EQ (panel->rateModulation.getBounds(), juce::Rectangle<int> (106, 75, 32, 24));
    EXPECT_EQ (panel->rateModulation.popupOffset, juce::Point<int> (0, -331));
    EXPECT_EQ (panel->line1.getBounds(), juce::Rectangle<int> (190, 33, 20, 9));
    EXPECT_EQ (panel->unipolarToggle.getBounds(), juce::Rectangle<int> (16, 141, 74, 32));
    EXPECT_EQ (panel->rateModulation.title, "RATE6");

    auto compact = make (true);
    compact->setBounds (0, 0, 120, 190);
    expectChildrenInside (*compact, "compact");
    EXPECT_FALSE (compact->line1.isVisible());
    EXPECT_EQ (compact->glideSlider.getBounds(), juce::Rectangle<int> (30, 164, 60, 26));
    EXPECT_EQ (compact->rateModulation.popupOffset, juce::Point<int> (0, -347));
    // The compact form gives this knob no place. Empty bounds are what expectChildrenInside skips,
    // so its absence needs a check of its own.
    EXPECT_TRUE (compact->rhythmKnob.getBounds().isEmpty());
}
