/*
 * Tests the envelope follower's curve, threshold slider and panels, first with hand-set values and
 * then with levels produced by the running audio engine. In the fixture tests a plain float stands
 * for the live level, and the slider reads it through a pointer at each update. The other two
 * tests render a sine through a processor harness and expect the level to arrive at the slider by
 * the same route. The last one renders on a second thread while this thread polls four controls,
 * so its setup has to be finished before the thread starts and its results are checked after the
 * join.
 */
#include "PanelRig.h"
#include "harness/ProcessorHarness.h"
#include "dsp/slots/FilterSlotParams.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/controls/FilterParamSlider.h"
#include "ui/modulation/EnvFollowerUI.h"
#include "ui/modulation/MetaKnobKnob.h"
#include "ui/modulation/ModulatorConfig.h"
#include "ui/modulation/SequencerPanel.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
using M = SyntheticMouse;

// slot is declared first because the parameter pointers are initialised from it.
struct FollowerTest : PanelRig
{
    const int slot = 5;
    VelaParam* const attack = params.followerAttack[slot];
    VelaParam* const release = params.followerRelease[slot];
    VelaParam* const threshold = params.followerThresh[slot];
    // Sliders and panels get the address of this float. As a fixture member it outlives the
    // controls, which are locals of the test bodies.
    float level = 0.0f;
};
} // namespace

TEST_F (FollowerTest, CurveHandlesSplitAtTheAttackEndAndDragSideways)
{
    FollowerControl curve (attack, release, params.modSlotColours, slot);
    curve.setBounds (0, 0, 108, 80);
    SyntheticMouse mouse (curve);

    attack->value = 0.0;
    release->value = 0.0;
    curve.update (false);
    EXPECT_FLOAT_EQ (curve.handleBoundary, 14.0f);
    // With both times at 0 the curve still ends at x = 24, so both handles keep some width. With
    // both at 1 it ends at 104, 4 pixels short of the right edge.
    EXPECT_NEAR (curve.outline.getBounds().getRight(), 24.0f, 0.01f);
    attack->value = 1.0;
    release->value = 1.0;
    curve.update (false);
    EXPECT_NEAR (curve.outline.getBounds().getRight(), 104.0f, 0.01f);

    // Exactly on the boundary is the release handle.
    curve.mouseMove (mouse.at (curve.handleBoundary, 40));
    EXPECT_EQ (curve.hoverHandle, 2);
    // Half a pixel to the left is already the attack handle, number 1.
    curve.mouseMove (mouse.at (curve.handleBoundary - 0.5f, 40));
    EXPECT_EQ (curve.hoverHandle, 1);

    struct Case
    {
        float x;
        VelaParam *edited, *untouched;
        float dx, expected;
    };
    // The full width of 108 pixels is worth 1: -54 takes attack from 0.5 to 0, -27 takes release
    // to 0.25, and 200 would give about 2.35 and is clamped to 1. x = 10 is left of 14, the
    // boundary at attack 0, so it lands on the attack handle.
    const Case cases[] = { { 10, attack, release, -54, 0.0f }, { 60, release, attack, -27, 0.25f }, { 60, release, attack, 200, 1.0f } };
    for (const auto& c : cases)
    {
        attack->value = 0.5;
        release->value = 0.5;
        // Moves the handle boundary to where these values put it, before the pointer picks a
        // handle.
        curve.update (false);
        ScopedRecorder rec (*c.edited);
        curve.mouseMove (mouse.at (c.x, 40));
        curve.mouseDown (mouse.press (c.x, 40));
        curve.mouseDrag (mouse.drag (c.x + c.dx, 40));
        curve.mouseUp (mouse.at (c.x + c.dx, 40));
        EXPECT_NEAR (c.edited->get(), c.expected, 1.0e-5) << c.x << " " << c.dx;
        EXPECT_DOUBLE_EQ (c.untouched->get(), 0.5);
        EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));
    }

    // Shift drags 21 times finer; a double-click resets the handle's parameter.
    curve.update (false);
    curve.mouseMove (mouse.at (90, 40));
    curve.mouseDown (mouse.press (90, 40, M::left | M::shift));
    // The last case above left release at 1, and this test builds on that. Dragging a full width
    // to the left ends at x = -18, outside the control, and still counts: 1 - 1/21.
    curve.mouseDrag (mouse.drag (90 - 108, 40, M::left | M::shift));
    curve.mouseUp (mouse.at (90 - 108, 40));
    EXPECT_NEAR (release->get(), 1.0 - 1.0 / 21.0, 1.0e-5);
    curve.mouseDoubleClick (mouse.at (90, 40, M::left, 2));
    EXPECT_DOUBLE_EQ (release->get(), release->defaultValue);
}

TEST_F (FollowerTest, ThresholdSliderShowsTheLiveLevelOnACubeLaw)
{
    ThresholdSlider slider (threshold, &level, params.modSlotColours, slot);
    slider.setBounds (0, 0, 40, 108); // track from 4, 100 long
    EXPECT_EQ (slider.trackArea, juce::Rectangle<float> (17, 4, 6, 100));
    EXPECT_TRUE (slider.editor.getBounds().isEmpty());

    // Each row is a level and the y expected for the top of its bar. The height is 1 - (1 -
    // level)^3 of the 100-pixel track: 0.5 gives 0.875, so y = 104 - 87.5 = 16.5. A level of 7 is
    // clamped to 1. Neighbouring rows differ even after clamping, so every update has a change to
    // report.
    const float cases[][2] = { { 1.0f, 4.0f }, { 0.5f, 16.5f }, { 0.0f, 104.0f }, { 7.0f, 4.0f } };
    for (const auto& c : cases)
    {
        level = c[0];
        threshold->value = 0.0;
        EXPECT_TRUE (slider.update (false)) << c[0];
        // The level bar is the upper sub-path's neighbour: its top is the handle path's top when the threshold is 0.
        EXPECT_NEAR (slider.handlePath.getBounds().getY(), c[1], 0.01f) << c[0];
    }
    level = std::numeric_limits<float>::quiet_NaN();
    slider.update (false);
    // The level before was clamped to 1, so a 0 here shows that NaN was replaced and the old level
    // was not simply kept.
    EXPECT_FLOAT_EQ (slider.cachedLevel, 0.0f);

    // The marker points at the threshold.
    threshold->value = 0.5;
    slider.update (false);
    // Compares the marker with the slider's own mapping, so this checks that the two agree and not
    // the curve of the mapping.
    EXPECT_NEAR (slider.markerPath.getBounds().getCentreY(), slider.yFor (0.5f), 0.5f);

    // A vertical drag edits the threshold in one gesture.
    ScopedRecorder rec (*threshold);
    SyntheticMouse mouse (slider);
    slider.mouseMove (mouse.at (20, 50));
    slider.mouseDown (mouse.press (20, 50));
    slider.mouseDrag (mouse.drag (20, 30));
    slider.mouseUp (mouse.at (20, 30));
    // Only the direction is checked: 20 pixels up must raise the threshold.
    EXPECT_GT (threshold->get(), 0.5);
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));
}

TEST_F (FollowerTest, PanelsLayOutAndCompactShowsOneThresholdDecimal)
{
    auto* input = params.followerInput[slot];
    Modulator::EnvFollowerUI_V1 full (input, threshold, attack, release, &level, params.modSlotColours, slot, true);
    full.setBounds (0, 0, 258, 190);
    expectChildrenInside (full, "full");
    // The three columns meet without gaps: 4 to 42, 42 to 112 and 112 to 254, which leaves 4
    // pixels free at each side of the 258.
    EXPECT_EQ (full.sourceSelector.getBounds(), juce::Rectangle<int> (4, 0, 38, 190));
    EXPECT_EQ (full.thresholdSlider.getBounds(), juce::Rectangle<int> (42, 5, 70, 145));
    EXPECT_EQ (full.curve.getBounds(), juce::Rectangle<int> (112, 6, 142, 143));
    EXPECT_EQ (full.releaseSlider.getBounds(), juce::Rectangle<int> (182, 159, 70, 26));
    EXPECT_EQ (full.thresholdTextSlider.label + full.attackSlider.label + full.releaseSlider.label, "ThresholdAttackRelease");
    EXPECT_EQ (full.sourceSelector.numSegments(), 9);

    threshold->value = 0.25;
    // Has to be read before the compact panel is built, because that panel changes how the
    // parameter formats its text.
    const auto before = threshold->getCurrentValueAsText();
    Modulator::EnvFollowerUICompact_V1 compact (input, threshold, attack, release, &level, params.modSlotColours, slot, true);
    compact.setBounds (0, 0, 90, 170);
    expectChildrenInside (compact, "compact");
    EXPECT_TRUE (compact.sourceSelector.getBounds().isEmpty());
    EXPECT_EQ (compact.thresholdTextSlider.label + compact.attackSlider.label + compact.releaseSlider.label, "ThreshAR");
    EXPECT_FLOAT_EQ (compact.curve.lineThickness, 1.5f);
    // The decimals are set on the parameter itself, so anything else that shows this parameter's
    // text changes too.
    EXPECT_EQ (threshold->textDecimals, 1);
    EXPECT_NE (threshold->getCurrentValueAsText(), before);
    EXPECT_EQ (compact.thresholdTextSlider.getValueText(), threshold->getCurrentValueAsText());

    // The wheel over the curve editor changes nothing.
    SyntheticMouse mouse (compact.curve);
    attack->value = 0.3;
    compact.curve.mouseWheelMove (mouse.wheelEvent (10, 10), M::wheel (1.0f));
    EXPECT_DOUBLE_EQ (attack->get(), 0.3);
}

TEST (FollowerPanel, LiveLevelOfARenderedSignalAppearsOnTheThresholdSlider)
{
    // Declared first and so destroyed last, which keeps JUCE's GUI and message system alive for as
    // long as the components exist.
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness;
    auto& params = harness.morrowglade().getParams();
    const int slot = 0;
    params.modPower[slot]->value = 1.0;
    params.selectedModulator[slot]->value = 1.0; // the envelope follower
    params.followerInput[slot]->value = 4.0;     // In L+R

    auto configs = Modulator::createConfigs (params, slot);
    // The configs are indexed by kind, so index 1 matches the selectedModulator value set above.
    auto panel = configs[1]->createExpandedUI();
    // A cast to a reference throws if the config made another type of panel, so the test cannot go
    // on with a wrong one. panel keeps the ownership.
    auto& follower = dynamic_cast<Modulator::EnvFollowerUI_V1&> (*panel);
    panel->setBounds (0, 0, 258, 190);
    // Forces a first read before any audio, giving a baseline of 0 for the rise checked below.
    follower.thresholdSlider.update (true);
    EXPECT_FLOAT_EQ (follower.thresholdSlider.cachedLevel, 0.0f);

    // 12000 samples are a quarter of a second at 48 kHz.
    harness.render (testsignals::sine (2, 48000 / 4, 220.0, 48000.0, 0.5f));
    EXPECT_TRUE (follower.thresholdSlider.update (false));
    EXPECT_GT (follower.thresholdSlider.cachedLevel, 0.2f);
    // The bar rises from the bottom of the track to the level's height.
    EXPECT_LT (follower.thresholdSlider.handlePath.getBounds().getY(), follower.thresholdSlider.trackArea.getBottom() - 10.0f);
}

// The editor's readers of live engine values (the follower's level on the threshold slider, the meta knob's
// dial, a filter slider's live lines, the sequencer's playhead) poll while the audio thread writes them:
// each read is whole (the thread-sanitizer run covers this test).
TEST (LiveReadersWhileRendering, PanelsReadTheEnginesValuesWhole)
{
    juce::ScopedJuceInitialiser_GUI gui;
    // Holds a reference to the shared look-and-feel, so it exists throughout the test.
    juce::SharedResourcePointer<MyLnF> lnf;
    ProcessorHarness harness;
    auto& params = harness.morrowglade().getParams();
    const int follower = 0, meta = 1, sequencer = 2;
    params.modPower[follower]->value = 1.0;
    params.selectedModulator[follower]->value = 1.0;
    params.followerInput[follower]->value = 4.0; // In L+R
    params.modPower[meta]->value = 1.0;
    params.selectedModulator[meta]->value = 0.0;
    params.metaGlide[meta]->value = 0.5;
    params.modPower[sequencer]->value = 1.0;
    params.selectedModulator[sequencer]->value = 4.0;
    // These asserts return from the test on failure, so they must stay above the thread: leaving
    // while a std::thread is still joinable ends the whole program.
    ASSERT_TRUE (harness.setParameter ("F1  Type Mod1 Left", 1.0f));
    ASSERT_TRUE (harness.waitForFilterSlots());

    // Each control gets the address of the value the engine writes, so the polling below reads the
    // engine's own memory and not a copy.
    ThresholdSlider threshold (params.followerThresh[follower], &params.modulationDisplay.followerLevel[follower],
                               params.modSlotColours, follower);
    // The dial gets this flag's address, so the flag is declared before it and outlives it.
    bool rotary = true;
    MetaKnobKnob dial (params.metaKnob[meta], &rotary, params.metaPolarity[meta], &params.modulationDisplay.metaKnob[meta],
                       params.modSlotColours, meta);
    const int sliderA = FilterSlotParams::displaySliderA;
    MorrowgladeSlider slider (params.filterSliderA[0], &params.displayValues[sliderA][0][0], &params.displayValues[sliderA][0][1]);
    juce::Path curve;
    ShapeSeqPosition playhead (&params.modulationDisplay.sequencerPhase[sequencer], curve);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &threshold, &dial, &slider, &playhead })
        c->setBounds (0, 0, 60, 160);

    std::atomic<bool> done { false };
    // The lambda captures by reference, so the harness, the parameters and done must stay alive
    // until the join.
    std::thread audio ([&]
    {
        const auto tone = testsignals::sine (2, harness.blockSize(), 220.0, harness.sampleRate(), 0.5f);
        for (int b = 0; b < 200; ++b)
        {
            // Flips the meta knob at blocks 0, 20, 40 and so on, between 1 and 0, ten times in the
            // 200 blocks, so the dial has a changing value to read.
            if (b % 20 == 0)
                params.metaKnob[meta]->value = (b / 20) % 2 == 0 ? 1.0 : 0.0;
            harness.processBlock (tone);
        }
        done = true;
    });

    // The maxima are kept because the level at any single poll depends on how the threads happen
    // to interleave.
    float highestLevel = 0.0f, highestLive = 0.0f;
    while (! done)
    {
        threshold.update (false);
        dial.update (false);
        slider.update (false);
        // Called directly, so the playhead reads its phase on this thread without waiting for a
        // timer.
        playhead.timerCallback();
        // cachedLevel and lastLiveA are the controls' own copies from the update calls on this
        // thread, so reading them here does not touch the engine's values.
        highestLevel = std::max (highestLevel, threshold.cachedLevel);
        highestLive = std::max (highestLive, slider.lastLiveA);
        std::this_thread::yield();
    }
    // Joined before the checks, so the thread has ended whatever they report.
    audio.join();

    EXPECT_GT (highestLevel, 0.2f) << "the follower's level reached the panel";
    EXPECT_GT (highestLive, 0.0f) << "the follower moved slider A's live line";
}
