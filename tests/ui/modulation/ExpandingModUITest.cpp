#include "core/GlobalTimer.h"
#include "params/ParameterBuilder.h"
#include "ui/controls/SyntheticMouse.h"
#include "ui/modulation/ExpandingModUI.h"

#include <gtest/gtest.h>

namespace
{
struct StripRig : ::testing::Test
{
    StripRig()
    {
        buildParameters ({ params });
        strip = std::make_unique<ExpandingModUI> (params, highlighter, &skin);
        strip->setBounds (0, 0, 958, 214);
    }

    Modulation::ExpandingPillarSlot& slot (int k) { return strip->slot (k); }
    juce::Component* panelOf (int k) { return slot (k).panelHolder.panel.get(); }
    void tick() { timer->tick(); }

    void setParam (VelaParam* p, double v)
    {
        p->setRealValueNotifyingHost ((float) v);
        tick();
    }

    /** A click in the header of slot k at x (hover first, as a real pointer does). */
    void clickHeader (int k, float x)
    {
        auto& header = slot (k).slotHeader;
        SyntheticMouse mouse (header);
        header.mouseMove (mouse.at (x, 10));
        header.mouseDown (mouse.press (x, 10));
        header.mouseUp (mouse.at (x, 10));
    }

    juce::ScopedJuceInitialiser_GUI gui;
    juce::SharedResourcePointer<GlobalTimer> timer;
    Params params;
    ModulationHighlighter highlighter;
    MyModSlotSkin skin;
    std::unique_ptr<ExpandingModUI> strip;
};
} // namespace

TEST_F (StripRig, EightSlotsLaidOutAroundTheExpandedOneWithTheirNamesAndProperties)
{
    ASSERT_EQ (strip->slots.size(), 8u);
    setParam (params.expandedModslot, 2);
    const int xs[] = { 0, 100, 200, 458, 558, 658, 758, 858 };
    for (int k = 0; k < 8; ++k)
    {
        auto& s = slot (k);
        EXPECT_EQ (s.getBounds(), juce::Rectangle<int> (xs[k], 0, k == 2 ? 258 : 100, 214)) << k;
        EXPECT_EQ (s.expanded, k == 2);
        EXPECT_EQ ((int) s.getProperties()["slot"], k);
        EXPECT_EQ ((int) s.slotHeader.getProperties()["slotIndex"], k);
        EXPECT_EQ (s.xModButton.title, "X-Mod" + juce::String (k + 1));
        EXPECT_EQ (s.expandButton.getName(), "Expand modulator " + juce::String (k));
        EXPECT_TRUE (highlighter.isRegistered (&s.xModButton));
        EXPECT_EQ (s.getSkin(), &skin);
        // Default kinds follow the slot number; the names list holds each slot's short id.
        EXPECT_EQ (params.slotNames[(size_t) k], s.configs[(size_t) k]->shortId);
    }
    // Panel areas: 182 high on the expanded slot, 164 above the handle on a collapsed one.
    EXPECT_EQ (slot (2).kindChooser.openArea, juce::Rectangle<int> (1, 27, 256, 182));
    EXPECT_EQ (slot (3).kindChooser.openArea, juce::Rectangle<int> (1, 27, 98, 164));
}

TEST_F (StripRig, ExpandedSlotFollowsTheParameterAndAPressOnAnotherSlotExpandsIt)
{
    setParam (params.expandedModslot, 0);
    std::vector<juce::Component::SafePointer<juce::Component>> before;
    for (int k = 0; k < 8; ++k)
        before.emplace_back (panelOf (k));

    setParam (params.expandedModslot, 5);
    EXPECT_TRUE (slot (5).expanded);
    EXPECT_FALSE (slot (0).expanded);
    EXPECT_EQ (slot (5).getWidth(), 258);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (before[(size_t) k] == nullptr, k == 0 || k == 5) << "only the two changed slots rebuild: " << k;

    // Header texts: full name on the expanded slot, short id on the others, "OFF" while unpowered.
    for (int k : { 0, 5 })
        setParam (params.modPower[k], 1);
    slot (0).slotHeader.update (true);
    slot (5).slotHeader.update (true);
    EXPECT_EQ (slot (5).slotHeader.shownText(), "Random");
    EXPECT_EQ (slot (0).slotHeader.shownText(), "META");
    EXPECT_EQ (slot (1).slotHeader.shownText(), "OFF");

    // A press on a slot's own area asks for it through the parameter; the strip follows on the next tick.
    SyntheticMouse mouse (slot (3));
    slot (3).mouseDown (mouse.press (50, 100));
    EXPECT_DOUBLE_EQ (params.expandedModslot->get(), 3.0);
    tick();
    EXPECT_TRUE (slot (3).expanded);
    EXPECT_FALSE (slot (5).expanded);

    // So does the expand handle of a collapsed, powered slot.
    EXPECT_TRUE (slot (0).expandButton.getBounds().isEmpty() == false);
    slot (0).buttonClicked (&slot (0).expandButton);
    tick();
    EXPECT_TRUE (slot (0).expanded);
    EXPECT_TRUE (slot (0).expandButton.getBounds().isEmpty());
}

TEST_F (StripRig, PowerZoneTogglesThePowerAndAnUnpoweredSlotShowsOnlyItsHeader)
{
    setParam (params.expandedModslot, 0);
    auto& s = slot (4);
    EXPECT_TRUE (s.panelHolder.getBounds().isEmpty());
    EXPECT_TRUE (s.xModButton.getBounds().isEmpty());

    clickHeader (4, 20.0f); // the zone boundary of a 22-pixel header is x = 20
    EXPECT_DOUBLE_EQ (params.modPower[4]->get(), 1.0);
    EXPECT_FALSE (s.slotHeader.chooserOpen);
    tick();
    EXPECT_EQ (s.panelHolder.getBounds(), juce::Rectangle<int> (1, 27, 98, 164));
    EXPECT_EQ (s.xModButton.getBounds(), juce::Rectangle<int> (65, 4, 32, 24));
    EXPECT_EQ (s.expandButton.getBounds(), juce::Rectangle<int> (1, 191, 98, 22));

    clickHeader (4, 20.0f);
    EXPECT_DOUBLE_EQ (params.modPower[4]->get(), 0.0);
    tick();
    EXPECT_TRUE (s.panelHolder.getBounds().isEmpty());
    EXPECT_TRUE (s.expandButton.getBounds().isEmpty());

    // A popup (learn) click changes nothing.
    auto& header = s.slotHeader;
    SyntheticMouse mouse (header);
    header.mouseMove (mouse.at (10, 10));
    header.mouseUp (mouse.at (10, 10, SyntheticMouse::right));
    EXPECT_DOUBLE_EQ (params.modPower[4]->get(), 0.0);
}

TEST_F (StripRig, ChoosingAKindSetsTheParameterSwitchesTheSlotOnAndRebuildsItsPanel)
{
    setParam (params.expandedModslot, 0);
    auto& s = slot (4);
    juce::Component::SafePointer<juce::Component> oldPanel (panelOf (4));

    // The name zone of a collapsed slot expands it at once, hides its panel and opens the chooser over it.
    clickHeader (4, 21.0f);
    EXPECT_TRUE (s.slotHeader.chooserOpen);
    EXPECT_TRUE (s.expanded);
    EXPECT_DOUBLE_EQ (params.expandedModslot->get(), 4.0);
    EXPECT_EQ (s.kindChooser.getBounds(), juce::Rectangle<int> (1, 27, 256, 182));
    EXPECT_TRUE (s.panelHolder.panelHidden);

    // Rows of 120.5 x 39.25; kind 5 ("Random") is the right-hand row of the third line.
    ASSERT_EQ (s.kindChooser.rowAreas.size(), 8u);
    EXPECT_EQ (s.kindChooser.rowAreas[5], juce::Rectangle<float> (130.5f, 93.5f, 120.5f, 39.25f));

    auto& chooser = s.kindChooser;
    SyntheticMouse mouse (chooser);
    chooser.mouseDown (mouse.press (60, 150)); // left column, fourth line: kind 6
    EXPECT_DOUBLE_EQ (params.selectedModulator[4]->get(), 6.0);
    EXPECT_DOUBLE_EQ (params.modPower[4]->get(), 1.0);
    EXPECT_FALSE (s.slotHeader.chooserOpen);
    EXPECT_TRUE (chooser.getBounds().isEmpty());
    EXPECT_FALSE (s.panelHolder.panelHidden);

    tick();
    EXPECT_EQ (oldPanel, nullptr);
    ASSERT_NE (panelOf (4), nullptr);
    EXPECT_EQ (params.slotNames[4], "OSC");
    EXPECT_EQ (s.currentKind, 6);
    s.slotHeader.update (false);
    EXPECT_EQ (s.slotHeader.shownText(), "Oscillator");
    EXPECT_EQ (panelOf (4)->getBounds(), juce::Rectangle<int> (0, 0, 256, 182));

    // A second click on the name zone closes an open chooser; collapsing the slot closes it too.
    clickHeader (4, 40.0f);
    EXPECT_TRUE (s.slotHeader.chooserOpen);
    clickHeader (4, 40.0f);
    EXPECT_FALSE (s.slotHeader.chooserOpen);
    clickHeader (4, 40.0f);
    setParam (params.expandedModslot, 1);
    EXPECT_FALSE (s.slotHeader.chooserOpen);
    EXPECT_TRUE (chooser.getBounds().isEmpty());
    EXPECT_EQ (panelOf (4)->getBounds(), juce::Rectangle<int> (0, 0, 98, 164));
}

TEST_F (StripRig, WheelStepsOneKindPerEventOnlyOverThePoweredNameZone)
{
    auto& header = slot (1).slotHeader;
    auto* kind = params.selectedModulator[1];
    SyntheticMouse mouse (header);
    juce::int64 time = 1000;
    const auto wheel = [&] (float x, float dy, juce::int64 t) {
        header.mouseMove (mouse.at (x, 10));
        header.mouseWheelMove (mouse.wheelEvent (x, 10, 0, t), SyntheticMouse::wheel (dy));
    };

    wheel (40, 1.0f, ++time); // unpowered: nothing
    EXPECT_DOUBLE_EQ (kind->get(), 1.0);
    setParam (params.modPower[1], 1);
    header.update (false);

    struct Case
    {
        float x, dy;
        bool newTime;
        double expected;
    };
    const Case cases[] = {
        { 40, 1.0f, true, 2.0 },   { 40, 1.0f, false, 2.0 }, // same time stamp: ignored
        { 10, 1.0f, true, 2.0 },                             // power zone
        { 40, 0.0f, true, 2.0 },                             // no vertical movement
        { 40, -1.0f, true, 1.0 },  { 40, -1.0f, true, 0.0 }, { 40, -1.0f, true, 0.0 }, // stops at Meta Knob
    };
    for (const auto& c : cases)
    {
        wheel (c.x, c.dy, c.newTime ? ++time : time);
        EXPECT_DOUBLE_EQ (kind->get(), c.expected) << c.x << " " << c.dy;
    }
    kind->setRealValueNotifyingHost (6.0f);
    for (int i = 0; i < 3; ++i)
        wheel (40, 1.0f, ++time);
    EXPECT_DOUBLE_EQ (kind->get(), 7.0);
}

TEST_F (StripRig, HeaderDropsSwapSlotsOrCopyWithAlt)
{
    setParam (params.selectedModulator[1], 4);
    setParam (params.modPower[1], 1);
    setParam (params.selectedModulator[4], 2);

    auto& target = slot (4);
    const juce::DragAndDropTarget::SourceDetails fromSlot1 ("modSlot", &slot (1).slotHeader, {});
    const juce::DragAndDropTarget::SourceDetails fromItself ("modSlot", &target.slotHeader, {});
    juce::Component stranger;
    const juce::DragAndDropTarget::SourceDetails noIndex ("modSlot", &stranger, {});
    const juce::DragAndDropTarget::SourceDetails otherKind ("filterTab", &slot (1).slotHeader, {});

    EXPECT_TRUE (target.isInterestedInDragSource (fromSlot1));
    EXPECT_FALSE (target.isInterestedInDragSource (fromItself));
    EXPECT_FALSE (target.isInterestedInDragSource (noIndex));
    EXPECT_FALSE (target.isInterestedInDragSource (otherKind));

    target.itemDragEnter (fromSlot1);
    EXPECT_TRUE (target.dragHover);
    target.itemDropped (fromSlot1);
    EXPECT_FALSE (target.dragHover);
    EXPECT_DOUBLE_EQ (params.selectedModulator[4]->get(), 4.0);
    EXPECT_DOUBLE_EQ (params.modPower[4]->get(), 1.0);
    EXPECT_DOUBLE_EQ (params.selectedModulator[1]->get(), 2.0);
    EXPECT_DOUBLE_EQ (params.modPower[1]->get(), 0.0);
    tick();
    EXPECT_EQ (params.slotNames[4], "SEQ");
    EXPECT_EQ (params.slotNames[1], "ADSR");

    // Alt held at the drop: slot 4 becomes a copy of slot 1, which stays as it is.
    const auto saved = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    target.itemDropped (fromSlot1);
    juce::ModifierKeys::currentModifiers = saved;
    EXPECT_DOUBLE_EQ (params.selectedModulator[4]->get(), 2.0);
    EXPECT_DOUBLE_EQ (params.modPower[4]->get(), 0.0);
    EXPECT_DOUBLE_EQ (params.selectedModulator[1]->get(), 2.0);

    // A drop of the slot's own header changes nothing.
    target.itemDropped (fromItself);
    EXPECT_DOUBLE_EQ (params.selectedModulator[4]->get(), 2.0);
}

TEST_F (StripRig, SkinColoursTheDragHoverAndTheHandle)
{
    EXPECT_EQ (slot (2).dragHoverOutline.getARGB(), 0xbfdbfa73u);
    EXPECT_EQ (slot (2).dragHoverFill.getARGB(), 0x0adbfa73u);
    EXPECT_EQ (slot (2).expandButton.handleColour.getARGB(), 0xffdbfa73u);
    EXPECT_TRUE (slot (2).xModButton.useIdleColour);
    EXPECT_EQ (slot (2).xModButton.idleColour.getARGB(), 0xffdbfa73u);
    EXPECT_EQ (slot (2).expandButton.restingColour.getARGB(), 0xbfdbfa73u);
    // Two sevenths of the way to white: 0xdb -> 0xe5, 0xfa -> 0xfb, 0x73 -> 0x9b.
    EXPECT_EQ (slot (2).expandButton.pressedColour.getARGB(), 0xffe5fb9bu);
}

TEST_F (StripRig, AHeaderPressThatMovedMoreThanEightPixelsIsADragNotAClick)
{
    auto& header = slot (6).slotHeader;
    SyntheticMouse mouse (header);
    for (const auto& [distance, toggles] : { std::pair { 9.0f, false }, std::pair { 8.0f, true } })
    {
        const double before = params.modPower[6]->get();
        header.mouseMove (mouse.at (10, 10));
        const auto down = mouse.press (10, 10);
        header.mouseDown (down);
        header.dragDetector.mouseDown (down);
        const auto moved = mouse.drag (10 + distance, 10);
        header.mouseDrag (moved);
        header.dragDetector.mouseDrag (moved);
        header.mouseDrag (moved); // no drag container above the strip: nothing starts, nothing breaks
        header.mouseUp (mouse.at (10 + distance, 10));
        EXPECT_EQ (params.modPower[6]->get() != before, toggles) << distance;
        EXPECT_FALSE (header.paintingDragImage);
    }
}
