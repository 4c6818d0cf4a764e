/*
 * Exercises the frame that shows one filter slot at a time, and the controls on its panel, first
 * on a bare processor and at the end inside an open editor window. A test writes the chain order
 * and the tab, then calls update or pumps messages until the frame's own polling notices. The
 * frame turns the two into a slot and builds a new panel only when that slot differs, so
 * references into a panel are good only until the next slot change. Synthetic mouse events and
 * pixel snapshots then show which parameter a control edits and what it displays.
 */
#include "dsp/slots/FilterSlotParams.h"
#include "harness/ProcessorHarness.h"
#include "params/Params.h"
#include "params/VelaParamSelectors.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/controls/PixelChecks.h"
#include "ui/filters/FiltersUI.h"
#include "ui/modulation/ModulationHighlighter.h"
#include "ui/shell/DesktopWindow.h"
#include "ui/shell/MidiLearnPopup.h"
#include "ui/shell/MorrowgladeAudioProcessorEditor.h"
#include "ui/shell/SettingsTestSupport.h"

#include <limits>

namespace
{
using M = SyntheticMouse;

/** One instance's parameters with the panel frame on them, as the main window builds it. */
struct PanelRig
{
    explicit PanelRig (ModSlotSkin* skin = nullptr)
        : panel ({ params, highlighter, processor, processor.getSynth(), skin }, params.selectedTab, &orderTable)
    {
        // The table needs its order parameter before the forced update below looks up the slot for
        // the tab.
        orderTable.orderParam = params.filterOrder;
        panel.setBounds (0, 0, 960, 222);
        panel.update (true);
    }

    // Dereferences without a check, and the reference dies with its panel, so it has to be fetched
    // again after a slot change.
    FilterContainer& shown() { return *panel.getContainer(); }

    // Writes the parameters only. The panel follows at its next update, whether a test calls it or
    // polling does.
    void select (int order, int tab)
    {
        params.filterOrder->value = order;
        params.selectedTab->value = tab;
    }

    LookAndFeelScope scope;
    MorrowgladeAudioProcessor processor;
    Params& params = processor.getParams();
    ModulationHighlighter highlighter;
    FilterOrderTable orderTable;
    // Last on purpose of lifetime: it holds references to the members above, so it must be built
    // after them and destroyed before them.
    FiltersUI panel;
};

// The filter slot under each tab position, per chain order.
constexpr int orderRows[6][3] = { { 0, 1, 2 }, { 0, 2, 1 }, { 1, 0, 2 }, { 1, 2, 0 }, { 2, 0, 1 }, { 2, 1, 0 } };
} // namespace

TEST (FiltersUI, ShowsTheSlotUnderTheSelectedTabForEveryOrderAndRebuildsOnlyWhenThatSlotChanges)
{
    PanelRig rig;
    ASSERT_NE (rig.panel.getContainer(), nullptr) << "a panel from the start";
    EXPECT_EQ (rig.shown().getBounds(), juce::Rectangle<int> (0, 0, 960, 222));

    for (int order = 0; order < 6; ++order)
        for (int tab = 0; tab < 3; ++tab)
        {
            // Read before the selection changes, to tell whether a rebuild is due. Walking the
            // rows in turn gives both outcomes: order 1 with tab 2 and order 2 with tab 0 both
            // mean slot 1, so the panel is kept there, while two tabs of one row never share a
            // slot.
            const int before = rig.panel.getCurrentSlot();
            // After a rebuild this points at a destroyed panel, so it is compared only when the
            // slot stayed the same.
            auto* old = rig.panel.getContainer();
            rig.select (order, tab);
            // For example, order 3 is the row { 1, 2, 0 }, so tab 1 shows slot 2.
            const int slot = orderRows[order][tab];
            EXPECT_EQ (rig.panel.update (false), slot != before) << order << tab;
            if (slot == before)
                EXPECT_EQ (rig.panel.getContainer(), old) << "same slot, same panel";

            auto& c = rig.shown();
            EXPECT_EQ (c.slot, slot);
            // Comparing parameter addresses proves the binding itself; equal values could also
            // come from another slot at its defaults.
            EXPECT_EQ (c.cutoffKnob.param, rig.params.filterCutoff[slot]);
            EXPECT_EQ (c.sliderD.param, rig.params.filterSliderD[slot]);
            EXPECT_EQ (c.wetKnob.param, rig.params.filterWet[slot]);
            EXPECT_EQ (rig.panel.getNumChildComponents(), 1) << "the old panel is gone";
            pixels::snapshot (c.visuals); // starts a render that the next rebuild may cut short
        }

    // Values from a preset or host can be anything: they are kept inside the table.
    for (double tab : { -3.0, 9.0, std::numeric_limits<double>::quiet_NaN() })
    {
        rig.select (5, 0);
        rig.params.selectedTab->value = tab;
        rig.panel.update (false);
        // Order 5 is the row { 2, 1, 0 }. A tab of -3 or NaN counts as tab 0 and gives slot 2,
        // while 9 is limited to tab 2 and gives slot 0.
        EXPECT_EQ (rig.shown().slot, std::isnan (tab) || tab < 0 ? 2 : 0) << tab;
    }
}

TEST (FiltersUI, HiddenFrameCatchesUpWhenShownAgain)
{
    PanelRig rig;
    rig.panel.setVisible (false);
    EXPECT_FALSE (rig.panel.isPolling());
    // The change is made while the frame is hidden and not polling. Nothing in this test calls
    // update afterwards, so slot 2 can appear only through the frame's own doing.
    rig.select (0, 2);
    rig.panel.setVisible (true);
    ASSERT_TRUE (rig.panel.isPolling());
    ASSERT_TRUE (pumpUntil ([&] { return rig.panel.getCurrentSlot() == 2; }));
    EXPECT_EQ (rig.shown().slot, 2);
}

TEST (FiltersUI, PanelSitsWhereTheLayoutPutsIt)
{
    PanelRig rig;
    auto& c = rig.shown();
    using R = juce::Rectangle<int>;
    // Several of these places depend on each other. The picture and the cutoff knob share the
    // centre (221, 105): 177 + 44 and 133 + 88 are both 221. The two cutoff texts meet at that
    // same x. The glow and the resonance knob share (388, 131). Moving one of a pair means moving
    // the other.
    const std::pair<juce::Component*, R> places[] = {
        { &c.cutoffKnob, R (133, 17, 176, 176) },     { &c.visuals, R (177, 61, 88, 88) },
        { &c.cutoffModButton, R (202, 173, 38, 24) }, { &c.resonanceKnob, R (325, 68, 126, 126) },
        { &c.resonanceGlow, R (367, 110, 42, 42) },   { &c.resonanceModButton, R (369, 173, 38, 24) },
        { &c.cutoffCoarseText, R (191, 164, 30, 13) }, { &c.cutoffFineText, R (221, 164, 30, 13) },
        { &c.sliderA, R (471, 23, 74, 174) },         { &c.sliderD, R (693, 23, 74, 174) },
        { &c.wetKnob, R (797, 48, 48, 48) },          { &c.dryWetLabel, R (781, 28, 80, 16) },
        { &c.wetModButton, R (797, 73, 48, 24) },     { &c.panKnob, R (797, 132, 48, 48) },
        { &c.panModButton, R (797, 157, 48, 24) },    { &c.inputModButton, R (54, 156, 38, 20) },
        { &c.outputLegend, R (903, 33, 20, 104) },    { &c.sideChainMeter, R (6, 157, 11, 7) },
    };
    for (auto& [component, bounds] : places)
        EXPECT_EQ (component->getBounds(), bounds) << component->getName();

    EXPECT_EQ (c.wetModButton.popupOffset, juce::Point<int> (0, 52));
    EXPECT_EQ (c.midiIndicator.litColour, juce::Colour (0xff4c8aa8));
    EXPECT_EQ (c.sideChainMeter.dimColour, juce::Colour (0x22cbd1e1));
    // A label without a parent is not painted with the panel, so neither cutoff text shows its
    // unit label.
    EXPECT_EQ (c.cutoffCoarseText.unitLabel.getParentComponent(), nullptr);
    EXPECT_EQ (c.cutoffFineText.unitLabel.getParentComponent(), nullptr);
    EXPECT_TRUE (c.resonanceLegend.isResonance);

    // Stacking: the glow over its knob, the modulation buttons over both knobs.
    EXPECT_GT (c.getIndexOfChildComponent (&c.resonanceGlow), c.getIndexOfChildComponent (&c.resonanceKnob));
    // Child indices grow from back to front, and where components overlap the front one also gets
    // the mouse. The cutoff button starts at y 173 while its knob reaches down to 193, so the
    // order decides which of them a click there hits.
    EXPECT_GT (c.getIndexOfChildComponent (&c.cutoffModButton), c.getIndexOfChildComponent (&c.resonanceLegend));
    EXPECT_GT (c.getIndexOfChildComponent (&c.panLabel), c.getIndexOfChildComponent (&c.sliderD));
}

TEST (FiltersUI, TheResonanceKnobIsTheCompactOneWithItsValueAboveItsModulationButton)
{
    PanelRig rig;
    auto& c = rig.shown();
    auto& knob = c.resonanceKnob;
    EXPECT_TRUE (knob.isCompact);
    EXPECT_FALSE (c.cutoffKnob.isCompact);

    // Centre 63: ticks 42 to 40, band 35 to 30, notch to 31.5.
    const float radii[] = { knob.tickOuterRadius, knob.tickInnerRadius, knob.ringOuterRadius, knob.ringInnerRadius,
                            knob.notchRadius, knob.bandWidth };
    const float expected[] = { 42.0f, 40.0f, 35.0f, 30.0f, 31.5f, 5.0f };
    // The two lists are matched by position, so a radius added to one needs its value at the same
    // place in the other, and a larger bound here.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (radii[i], expected[i]) << i;

    // The text bounds are in the knob's own coordinates, and adding the knob's position turns them
    // into panel coordinates. The text spans y 164 to 176 and the button starts at 173, so the two
    // overlap slightly and the check below compares the text's centre, 170, with the button's top.
    const auto text = knob.valueTextBounds + knob.getPosition();
    EXPECT_EQ (text, juce::Rectangle<int> (363, 164, 50, 12));
    EXPECT_LT (text.getCentreY(), c.resonanceModButton.getY()) << "the value reads above its modulation button";
    // The larger knob's value must also end inside the panel, which is 222 high.
    EXPECT_LT ((c.cutoffKnob.valueTextBounds + c.cutoffKnob.getPosition()).getBottom(), 222);
}

TEST (FiltersUI, ModulationButtonsWatchTheShownSlotsDepthsAndLeaveTheHighlighterWithTheirPanel)
{
    // Declared before the rig, so the shared skin stays alive for as long as any button holds its
    // address.
    juce::SharedResourcePointer<MyModSlotSkin> skin;
    PanelRig rig (&skin.get());
    rig.select (4, 0); // slot 2
    rig.panel.update (false);
    auto& c = rig.shown();
    auto& p = rig.params;
    const int slot = 2;

    // What one button must be bound to. The depths and modes point at whole tables, and the loop
    // below picks the slot from them. A null modes means the button must have no stereo modes at
    // all.
    struct Expected
    {
        ModulationButton* button;
        Params::FilterDepths* depths;
        Params::FilterStereoModes* modes;
        bool midSide;
        const char* title;
    };
    const Expected expected[] = {
        { &c.cutoffModButton, &p.filterCutoffMod, &p.filterCutoffModStereo, true, "Cutoff" },
        { &c.resonanceModButton, &p.filterResonanceMod, &p.filterResonanceModStereo, true, "Resonance" },
        { &c.panModButton, &p.filterPanMod, nullptr, false, "Pan" },
        { &c.inputModButton, &p.filterInMod, &p.filterInModStereo, false, "Filter In" },
        { &c.outputModButton, &p.filterOutMod, &p.filterOutModStereo, true, "Filter Out" },
        { &c.wetModButton, &p.filterWetMod, &p.filterWetModStereo, true, "Filter Wet" },
        { &c.sliderA.modulationButton, &p.filterSliderAMod, &p.filterSliderAModStereo, true, "Type" },
        { &c.sliderB.modulationButton, &p.filterSliderBMod, &p.filterSliderBModStereo, true, "Poles" },
        { &c.sliderC.modulationButton, &p.filterSliderCMod, &p.filterSliderCModStereo, true, "Depth" },
        { &c.sliderD.modulationButton, &p.filterSliderDMod, &p.filterSliderDModStereo, true, "Bipolar" },
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.title);
        if (e.button->getParentComponent() == &c)
            EXPECT_EQ (e.button->title, e.title); // a slider's button takes the name of its type's slider
        EXPECT_TRUE (rig.highlighter.isRegistered (e.button));
        EXPECT_EQ (e.button->getSkin(), &skin.get());
        EXPECT_EQ (e.button->midSideParam, e.midSide ? p.filterMidSide[slot] : nullptr);
        EXPECT_EQ (e.button->stereoModes, e.modes != nullptr ? (*e.modes)[slot] : nullptr);
        // Asserted rather than expected, because the loop below indexes eight entries and would
        // read past the end of a shorter list.
        ASSERT_EQ (e.button->amountParams.size(), 8u);
        for (int m = 0; m < 8; ++m)
        {
            EXPECT_EQ (e.button->amountParams[(size_t) m][0], (*e.depths)[slot][m][0]);
            EXPECT_EQ (e.button->amountParams[(size_t) m][1], (*e.depths)[slot][m][1]);
        }
    }
    // Six buttons sit on the panel itself and four on its sliders. After the rebuild the count
    // must be ten again, not twenty.
    EXPECT_EQ (rig.highlighter.registered.size(), 10u);

    rig.select (0, 0);
    rig.panel.update (false);
    EXPECT_EQ (rig.highlighter.registered.size(), 10u) << "the old panel's buttons left with it";
    // These pointers belong to the destroyed panel. They can be looked up as addresses but no
    // longer dereferenced.
    for (const auto& e : expected)
        EXPECT_FALSE (rig.highlighter.isRegistered (e.button));
}

// The rig passes a null skin unless told otherwise, and that is a valid setup: the buttons exist
// and are visible, only without a background.
TEST (FiltersUI, WithoutASkinTheModulationButtonsAreBuiltUnskinned)
{
    PanelRig rig;
    for (auto* b : rig.shown().modulationButtons())
    {
        EXPECT_EQ (b->getSkin(), nullptr);
        EXPECT_FALSE (b->drawBackground);
        EXPECT_TRUE (b->isVisible());
    }
}

namespace
{
/** Every parameter of every filter slot the panel can edit, for checking that an edit touched one only. */
std::vector<VelaParam*> slotParameters (Params& p)
{
    std::vector<VelaParam*> all;
    // Twelve parameters for each of three slots make 36 pointers. The cast on the first entry
    // gives the list one element type, which its deduction needs. A parameter missing here would
    // go unnoticed in the edit test, both when it should change and when it should not.
    for (int s = 0; s < 3; ++s)
        for (auto* q : { (VelaParam*) p.filterCutoff[s], p.filterResonance[s], p.filterSliderA[s], p.filterSliderB[s],
                         p.filterSliderC[s], p.filterSliderD[s], p.filterIn[s], p.filterOut[s], p.filterMidSide[s],
                         p.filterPan[s], p.filterWet[s], p.filterPhase[s] })
            all.push_back (q);
    return all;
}

/** Press inside the control, drag 40 px up and right (or down and left past the middle of the range),
    release: vertical and rotary gestures both move. */
void dragControl (juce::Component& c, juce::Point<float> at, VelaParam& param)
{
    // Screen y grows downwards, so -40 means up, and the x offset below has the opposite sign,
    // which makes it right. A parameter at 1.0 could not rise any further, so from the upper half
    // the drag goes down and left instead, and a change is always possible.
    const float dy = param.getValue() > 0.5f ? 40.0f : -40.0f;
    M mouse (c);
    c.mouseDown (mouse.press (at.x, at.y));
    // Eight moves of 5 px in each direction. The release lands where the last move ended, so it
    // adds no distance of its own.
    for (int i = 1; i <= 8; ++i)
        c.mouseDrag (mouse.drag (at.x - dy * (float) i / 8.0f, at.y + dy * (float) i / 8.0f));
    c.mouseUp (mouse.at (at.x - dy, at.y + dy));
}

void clickAt (juce::Component& c, juce::Point<float> at)
{
    M mouse (c);
    // The move comes before the press, as with a real mouse, so a control that finds its target
    // while hovering has done so by then.
    c.mouseMove (mouse.at (at.x, at.y));
    c.mouseDown (mouse.press (at.x, at.y));
    c.mouseUp (mouse.at (at.x, at.y));
}
} // namespace

TEST (FiltersUI, EveryControlEditsItsOwnSlotsParameter)
{
    PanelRig rig;
    rig.select (3, 1); // slot 2: a slot other than the first catches controls bound to the wrong one
    rig.panel.update (false);
    auto& c = rig.shown();
    ASSERT_EQ (c.slot, 2);

    const auto all = slotParameters (rig.params);
    const auto centreOf = [] (juce::Component& x) { return x.getLocalBounds().toFloat().getCentre(); };

    // The act performs one gesture, and param is the single parameter that gesture may change.
    struct Edit
    {
        const char* name;
        std::function<void()> act;
        VelaParam* param;
    };
    // The gestures below call front and back on these lists, which is undefined on an empty
    // vector, so the test stops here instead.
    ASSERT_FALSE (c.cutoffLegend.labelBoxes.empty() || c.resonanceLegend.labelBoxes.empty());
    ASSERT_FALSE (c.inputLegend.ticks.empty() || c.outputLegend.ticks.empty());
    // The round knobs are pressed away from their centre, for example at (150, 88) on the cutoff
    // knob, whose centre is (88, 88), because a rotary gesture has no angle to start from at the
    // centre itself. A legend click must pick a mark whose value differs from the parameter's
    // default, or the edit would not show.
    const std::vector<Edit> edits = {
        { "cutoff knob", [&] { dragControl (c.cutoffKnob, { 150.0f, 88.0f }, *c.cutoffKnob.param); }, rig.params.filterCutoff[2] },
        { "resonance knob", [&] { dragControl (c.resonanceKnob, { 110.0f, 63.0f }, *c.resonanceKnob.param); }, rig.params.filterResonance[2] },
        { "coarse text", [&] { dragControl (c.cutoffCoarseText, centreOf (c.cutoffCoarseText), *c.cutoffCoarseText.param); }, rig.params.filterCutoff[2] },
        { "fine text", [&] { dragControl (c.cutoffFineText, centreOf (c.cutoffFineText), *c.cutoffFineText.param); }, rig.params.filterCutoff[2] },
        { "input slider", [&] { dragControl (c.inputSlider, centreOf (c.inputSlider), *c.inputSlider.param); }, rig.params.filterIn[2] },
        { "output slider", [&] { dragControl (c.outputSlider, centreOf (c.outputSlider), *c.outputSlider.param); }, rig.params.filterOut[2] },
        { "pan knob", [&] { dragControl (c.panKnob, { 24.0f, 12.0f }, *c.panKnob.param); }, rig.params.filterPan[2] },
        { "wet knob", [&] { dragControl (c.wetKnob, { 24.0f, 12.0f }, *c.wetKnob.param); }, rig.params.filterWet[2] },
        { "slider A", [&] { dragControl (c.sliderA.slider, centreOf (c.sliderA.slider), *c.sliderA.param); }, rig.params.filterSliderA[2] },
        { "slider B", [&] { dragControl (c.sliderB.slider, centreOf (c.sliderB.slider), *c.sliderB.param); }, rig.params.filterSliderB[2] },
        { "slider C", [&] { dragControl (c.sliderC.slider, centreOf (c.sliderC.slider), *c.sliderC.param); }, rig.params.filterSliderC[2] },
        { "cutoff legend", [&] { clickAt (c.cutoffLegend, c.cutoffLegend.labelBoxes.front().getCentre()); }, rig.params.filterCutoff[2] },
        { "resonance legend", [&] { clickAt (c.resonanceLegend, c.resonanceLegend.labelBoxes.back().getCentre()); }, rig.params.filterResonance[2] },
        { "input legend", [&] { clickAt (c.inputLegend, c.inputLegend.ticks.front()->bounds.getCentre()); }, rig.params.filterIn[2] },
        { "output legend", [&] { clickAt (c.outputLegend, c.outputLegend.ticks.back()->bounds.getCentre()); }, rig.params.filterOut[2] },
        { "phase", [&] { M m (c.phaseButton); c.phaseButton.mouseDown (m.press (12, 12)); }, rig.params.filterPhase[2] },
        { "mid/side", [&] { M m (c.midSideButton); c.midSideButton.mouseDown (m.press (13, 13)); }, rig.params.filterMidSide[2] },
    };

    for (const auto& e : edits)
    {
        SCOPED_TRACE (e.name);
        std::vector<double> before;
        for (auto* q : all)
            before.push_back (q->get());
        e.act();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i] == e.param)
                EXPECT_NE (all[i]->get(), before[i]) << "edited";
            else
                EXPECT_EQ (all[i]->get(), before[i]) << all[i]->getParameterID();
        // Every gesture has to start from the defaults: dragControl picks its direction from the
        // current value, and a legend click shows as an edit only if the parameter does not
        // already hold that mark's value.
        for (auto* q : all)
            q->value = q->defaultValue;
    }
}

TEST (FiltersUI, GlowAndPictureFollowTheShownSlotsModulatedValues)
{
    PanelRig rig;
    rig.select (2, 0); // slot 1
    rig.panel.update (false);
    auto& c = rig.shown();
    auto& display = rig.params.displayValues;

    // The picture holds the addresses of the display entries for slot 1, channel 0, so new
    // modulated values reach it without being passed on.
    EXPECT_EQ (c.visuals.getVisualParams().values[0], &display[FilterSlotParams::displayCutoff][1][0]);
    EXPECT_EQ (c.visuals.getVisualParams().values[5], &display[FilterSlotParams::displaySliderD][1][0]);

    // The first write goes to slot 0 and the second to the other channel of slot 1. Both would
    // light the glow if it read the wrong entry.
    display[FilterSlotParams::displayResonance][0][0] = 1.1;
    display[FilterSlotParams::displayResonance][1][1] = 1.1;
    EXPECT_FALSE (c.resonanceGlow.update (false)) << "other slots and the right channel leave it dark";

    // The glow is 42 x 42, so (21, 21) is its centre.
    const auto centre = [&] { return pixels::snapshot (c.resonanceGlow).getPixelAt (21, 21); };
    EXPECT_EQ (centre().getAlpha(), 0);
    display[FilterSlotParams::displayResonance][1][0] = 1.2;
    // The display value is a double and the glow keeps a float, so the comparison has to use 1.2f;
    // the double 1.2 would never match.
    ASSERT_TRUE (pumpUntil ([&] { return c.resonanceGlow.lastValue == 1.2f; })) << "followed by its own poll";
    const auto lit = centre();
    EXPECT_GT (lit.getAlpha(), 200);
    EXPECT_TRUE (pixels::alike (lit, c.resonanceGlow.colourB, 40)) << "past 1 the centre turns to the second colour";
}

TEST (FiltersUI, AFilterTypeChangeRelabelsTheShownPanelWithoutRebuildingIt)
{
    PanelRig rig;
    rig.select (0, 1);
    rig.panel.update (false);
    auto* panel = rig.panel.getContainer();
    auto& c = *panel;
    auto& type = *rig.params.selectedFilter[1];
    const auto& catalogue = rig.params.filterCatalogue;

    // A type whose resonance knob has a scale of its own, unlike the blank record.
    int target = 1;
    // If none of the ids 1 to 62 qualifies, the search ends at 63 and the assertion stops the
    // test. A type with the blank record's ticks could not show whether the legend was relabelled.
    while (target < 63 && catalogue.typeForId (target).secondKnobTicks == catalogue.blankType.secondKnobTicks)
        ++target;
    ASSERT_LT (target, 63);

    // Real types, ids without a type, and values no preset should hold; quickly, as automation does.
    for (double id : { 3.0, 12.0, 63.0, 70.0, -4.0, 1.0e12, std::numeric_limits<double>::quiet_NaN(), (double) target })
    {
        // The target comes last, so whatever the odd ids before it did, the panel has to settle on
        // this one.
        type.value = id;
        pumpMessages (5);
        pixels::snapshot (c.visuals); // renders on the picture's worker while the next change replaces it
    }
    // The picture and the label each keep their own record of the type, so both are waited for.
    ASSERT_TRUE (pumpUntil ([&] { return c.visuals.getCurrentType() == target && c.frequencyLabel.cachedTypeId == target; }));
    EXPECT_EQ (rig.panel.getContainer(), panel);
    EXPECT_FALSE (rig.panel.update (false));
    EXPECT_EQ (c.frequencyLabel.caption, catalogue.typeForId (target).firstKnobLabel);
    EXPECT_EQ (c.resonanceLabel.caption, catalogue.typeForId (target).secondKnobLabel);
    // The wait above does not cover the legend, so it is updated by hand before its labels are
    // read.
    c.resonanceLegend.update (false);
    EXPECT_EQ (c.resonanceLegend.labels, catalogue.typeForId (target).secondKnobTicks);

    type.value = 70.0;
    // The label remembers the id 70 as it came, although the text it shows is taken from the blank
    // record.
    ASSERT_TRUE (pumpUntil ([&] { return c.resonanceLabel.cachedTypeId == 70; }));
    EXPECT_EQ (c.resonanceLabel.caption, catalogue.blankType.secondKnobLabel) << "ids above 63 read the blank record";
    c.resonanceLegend.update (false);
    EXPECT_EQ (c.resonanceLegend.labels, catalogue.blankType.secondKnobTicks);
}

TEST (FiltersUI, AClickOnEitherMeterClearsEveryClipLampButTheSideChains)
{
    PanelRig rig;
    rig.select (4, 0); // slot 2
    rig.panel.update (false);
    auto& p = rig.params;
    // Two voice flags plus two input and two output flags for each of three slots make 14.
    // Clearing covers all the slots, not just the shown one.
    std::vector<bool*> cleared { &p.voiceDisplay.meterClip[0], &p.voiceDisplay.meterClip[1] };
    for (int s = 0; s < 3; ++s)
        for (int side = 0; side < 2; ++side)
        {
            cleared.push_back (&p.filterInputClip[s][side]);
            cleared.push_back (&p.filterOutputClip[s][side]);
        }

    for (auto* meter : { &rig.shown().inputMeter, &rig.shown().outputMeter })
    {
        for (auto* f : cleared)
            *f = true;
        // All flags are set again for each meter, so the second meter has to clear them by its own
        // click.
        p.voiceDisplay.meterClip[2] = p.voiceDisplay.meterClip[3] = true;
        M mouse (*meter);
        meter->mouseDown (mouse.press (5, 30));
        for (auto* f : cleared)
            EXPECT_FALSE (*f);
        EXPECT_TRUE (p.voiceDisplay.meterClip[2] && p.voiceDisplay.meterClip[3]) << "the side-chain's stay";
    }
    EXPECT_EQ (rig.shown().inputMeter.levelLeft, &p.filterInputLevel[2][0]);
    EXPECT_EQ (rig.shown().sideChainMeter.levelC, &p.voiceDisplay.meterLevel[2]);
}

TEST (FiltersUIInWindow, ALearnClickOnAKnobOfARebuiltPanelOpensTheLearnPopup)
{
    // Declared before the editor, so the processor is still there when the editor is destroyed.
    ProcessorHarness harness;
    auto& processor = harness.morrowglade();
    auto& params = processor.getParams();
    std::unique_ptr<MorrowgladeAudioProcessorEditor> editor (
        dynamic_cast<MorrowgladeAudioProcessorEditor*> (processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    showOnDesktop (*editor);
    auto& window = editor->mainWindow;
    auto& frame = window.filtersUI;

    EXPECT_EQ (frame.getParentComponent(), &window.mainContent);
    EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (0, 28, 960, 222));
    ASSERT_NE (frame.getContainer(), nullptr) << "built with the window";
    EXPECT_EQ (frame.getCurrentSlot(), 0);
    EXPECT_EQ (frame.getContainer()->resonanceGlow.colourA, window.getLookAndFeel().findColour (0x09901001));

    // The panel under another tab is built long after the window started listening.
    params.filterOrder->value = 3; // 2, 3, 1
    params.selectedTab->value = 2;
    ASSERT_TRUE (pumpUntil ([&] { return frame.getCurrentSlot() == 0 && frame.getContainer()->slot == 0; }));
    // Order 3 is the row { 1, 2, 0 }. Tab 2 meant slot 0, the one shown from the start, while tab
    // 1 means slot 2, so this change brings the new panel whose knob is clicked below.
    params.selectedTab->value = 1;
    ASSERT_TRUE (pumpUntil ([&] { return frame.getCurrentSlot() == 2; }));
    auto& knob = frame.getContainer()->resonanceKnob;
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    // The point lies on the knob's vertical centre line, 43 px above its centre, and is converted
    // because the peer expects positions relative to the editor.
    const auto pos = editor->getLocalPoint (&knob, juce::Point<int> (63, 20)).toFloat();
    // If something covered the knob, the click would land elsewhere and the wait for the popup
    // would fail with no hint of the cause.
    ASSERT_EQ (editor->getComponentAt (pos.roundToInt()), &knob);
    const auto t = juce::Time::getMillisecondCounter();
    // The events go in through the peer instead of the knob's own mouseDown, so they are
    // dispatched as real ones and reach listeners too. The second event has no button set at the
    // same place 30 ms later, which is how a release is reported.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos,
                            juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                            juce::MouseInputSource::defaultPressure, 0.0f, t);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, 0.0f, t + 30);
    ASSERT_TRUE (pumpUntil ([&] { return window.popupDisplay.isShowing(); }));
    EXPECT_NE (dynamic_cast<MIDIccPopup*> (window.popupDisplay.getCurrentPopup()), nullptr);
    // The name ends in the parameter's index, so this also proves that the popup belongs to slot
    // 2's resonance and not to another slot's.
    EXPECT_EQ (window.popupDisplay.getLastPopupName(), "MidiCC" + juce::String (params.filterResonance[2]->getParameterIndex()));
    EXPECT_DOUBLE_EQ (params.filterResonance[2]->get(), params.filterResonance[2]->defaultValue) << "a learn click edits nothing";

    editor->removeFromDesktop();
}
