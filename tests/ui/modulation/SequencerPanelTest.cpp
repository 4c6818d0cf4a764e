/*
 * Checks the step sequencer's panel: layouts, step commands from keys and buttons, pattern choice,
 * the modifier grid and the playhead. Most tests drive a panel built over the rig's parameters and
 * read the results back from those parameters, running the message loop where a change arrives
 * asynchronously. The playhead is tested twice: alone on a plain float, then in a panel bound to a
 * real processor that plays along a host transport. Timers are not waited for; the tests call
 * timerCallback or update themselves.
 */
#include "PanelRig.h"
#include "harness/ProcessorHarness.h"
#include "params/VelaParamModulators.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/modulation/ModulatorConfig.h"
#include "ui/modulation/SequencerPanel.h"

namespace
{
using M = SyntheticMouse;

struct SequencerPanelTest : PanelRig
{
    const int slot = 1;
    std::unique_ptr<Modulator::SequencerUI_V2> make (bool compact) { return panelOf<Modulator::SequencerUI_V2> (slot, 4, compact); }
    VelaParam& step (int i) { return *params.seqStep[slot][i]; }
    // Gives each step a value of its own, so a rotation shows where a step went: step 3 holds
    // 0.1875. Sixteenths are exact in binary, which lets the tests compare without a tolerance.
    void numberSteps()
    {
        for (int i = 0; i < 16; ++i)
            step (i).value = (double) i / 16.0;
    }
};
} // namespace

TEST_F (SequencerPanelTest, LayoutsPlaceEveryControl)
{
    auto panel = make (false);
    ASSERT_NE (panel, nullptr);
    panel->setBounds (0, 0, 258, 190);
    expectChildrenInside (*panel, "expanded");
    EXPECT_EQ (panel->stepEditor.getBounds(), juce::Rectangle<int> (15, 7, 228, 111));
    // Playhead and grid both lie over the editor, so their rectangles must follow it.
    EXPECT_EQ (panel->playhead.getBounds(), panel->stepEditor.getBounds());
    EXPECT_EQ (panel->gridOverlay.editorRect, panel->stepEditor.getBounds());
    // k = 50, x0 = 1
    EXPECT_EQ (panel->tempoToggle.getBounds(), juce::Rectangle<int> (1, 125, 50, 26));
    EXPECT_EQ (panel->patternSelector.getBounds(), juce::Rectangle<int> (201, 125, 50, 26));
    EXPECT_EQ (panel->rateModulation.getBounds(), juce::Rectangle<int> (60, 148, 32, 32));
    EXPECT_EQ (panel->rateModulation.popupOffset, juce::Point<int> (0, -412));
    EXPECT_EQ (panel->swingSlider.getBounds(), juce::Rectangle<int> (151, 151, 50, 26));
    EXPECT_EQ (panel->phaseButton.getBounds(), juce::Rectangle<int> (218, 151, 16, 26));
    // The phase button spans 218 to 234 and the two shift buttons touch it on either side.
    EXPECT_EQ (panel->shiftLeftButton.getRight(), 218);
    EXPECT_EQ (panel->shiftRightButton.getX(), 234);
    EXPECT_EQ (panel->rateModulation.title, "RATE2");

    auto compact = make (true);
    compact->setBounds (0, 0, 120, 190);
    expectChildrenInside (*compact, "compact");
    EXPECT_TRUE (compact->stepEditor.isCompact());
    EXPECT_FALSE (compact->gridOverlay.isVisible());
    EXPECT_EQ (compact->stepEditor.getBounds(), juce::Rectangle<int> (8, 7, 104, 59));
    EXPECT_EQ (compact->rateModulation.popupOffset, juce::Point<int> (0, -347));
    EXPECT_EQ (compact->shapeSlider.getBounds(), juce::Rectangle<int> (0, 164, 60, 26));
    EXPECT_EQ (compact->patternSelector.getBounds(), juce::Rectangle<int> (60, 164, 60, 26));
    // Swing and phase have no place in the compact form and keep empty bounds.
    EXPECT_TRUE (compact->swingSlider.getBounds().isEmpty());
    EXPECT_TRUE (compact->phaseButton.getBounds().isEmpty());
}

TEST_F (SequencerPanelTest, StepCommandsFromKeysAndButtons)
{
    auto panel = make (false);
    panel->setBounds (0, 0, 258, 190);
    params.seqLength[slot]->value = 4.0; // commands act on all sixteen anyway
    numberSteps();

    // Step 7 stands for the sixteen: one command must wrap its write in a single begin and end, so
    // a host sees one edit.
    ScopedRecorder rec (step (7));
    // Each step takes the value of its right neighbour and step 0 wraps round to step 15. The
    // fifteen key presses below complete the sixteen rotations.
    panel->rotateStepsLeft();
    EXPECT_DOUBLE_EQ (step (0).get(), 1.0 / 16.0);
    EXPECT_DOUBLE_EQ (step (15).get(), 0.0);
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));
    for (int i = 0; i < 15; ++i)
        panel->keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ (step (i).get(), (double) i / 16.0) << "sixteen rotations return every step";

    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    // Rotating right moves the last value, 15/16, to the front; the button click then undoes it.
    EXPECT_DOUBLE_EQ (step (0).get(), 15.0 / 16.0);
    panel->shiftLeftButton.triggerClick();
    // triggerClick posts a message rather than clicking at once, so the loop has to run before the
    // result can be read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_DOUBLE_EQ (step (0).get(), 0.0);
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    // The two rotations cancelled out, so step 8 held 8/16 = 0.5 before this key.
    EXPECT_DOUBLE_EQ (step (8).get(), -0.5);

    // A to E choose the shape quarters; with a modifier they are left to others.
    struct Key
    {
        int code;
        int mods;
        bool used;
        double shape;
    };
    // The rows run in order on one parameter. After 'E' sets 1.0, the unused keys must leave that
    // value alone, so they expect 1.0 too. The lower-case 'c' shows that case does not matter.
    const Key keys[] = { { 'A', 0, true, -1.0 },
                         { 'c', 0, true, 0.0 },
                         { 'E', 0, true, 1.0 },
                         { 'B', juce::ModifierKeys::shiftModifier, false, 1.0 },
                         { 'D', juce::ModifierKeys::ctrlModifier, false, 1.0 },
                         { 'D', juce::ModifierKeys::altModifier, false, 1.0 },
                         { 'F', 0, false, 1.0 } };
    for (const auto& k : keys)
    {
        // An unused key must return false, so that JUCE offers it to the parent components.
        EXPECT_EQ (panel->keyPressed (juce::KeyPress (k.code, juce::ModifierKeys (k.mods), (juce::juce_wchar) k.code)), k.used)
            << (char) k.code;
        EXPECT_DOUBLE_EQ (params.seqShape[slot]->get(), k.shape) << (char) k.code;
    }
}

TEST_F (SequencerPanelTest, PatternChoiceWritesThePatternRow)
{
    auto panel = make (false);
    panel->setBounds (0, 0, 258, 190);
    auto& pattern = *params.seqPattern[slot];
    pattern.setRealValueWithGesture (7.0f);
    // Lets messages posted by this first choice arrive before the drag starts.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    // Drag the selector upward until it lands on another pattern.
    auto& sel = panel->patternSelector;
    SyntheticMouse mouse (sel);
    sel.mouseDown (mouse.press (20, 13));
    sel.mouseDrag (mouse.drag (20, 3));
    sel.mouseUp (mouse.at (20, 3));
    const int chosen = (int) pattern.get();
    // These two are asserts because chosen indexes the pattern table next; the upper bound keeps
    // it below the random entry.
    ASSERT_GT (chosen, 7);
    ASSERT_LT (chosen, VelaParamShapeSequencer::randomPattern);
    // A row holds seventeen normalised values: sixteen steps, then the shape at index 16. They are
    // therefore compared with getValue, not with the real value.
    const auto& row = shapeSequencerPatterns()[(size_t) chosen];
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR (step (i).getValue(), row[(size_t) i], 1e-6) << i;
    EXPECT_NEAR (params.seqShape[slot]->getValue(), row[16], 1e-6);

    // The editor shows the new steps at its next poll.
    EXPECT_TRUE (panel->stepEditor.update (false));
    // The editor stores positions from the top down, so a row value of 1 becomes 0.
    EXPECT_FLOAT_EQ (panel->stepEditor.positions[3], (float) (1.0 - row[3]));
}

TEST_F (SequencerPanelTest, GridFollowsShiftAndAltOverTheEditor)
{
    auto panel = make (false);
    panel->setBounds (0, 0, 258, 190);
    auto& grid = panel->gridOverlay;
    SyntheticMouse mouse (panel->stepEditor);

    // Takes a new snapshot on each call, so the colour reflects the grid's state at that moment.
    auto pixelAt = [&] (int x, int y)
    {
        return panel->createComponentSnapshot (panel->getLocalBounds(), false).getPixelAt (x, y);
    };
    // The editor starts at x = 15, so a pixel at x = 5 is not covered by the steps.
    const auto idle = pixelAt (5, 30); // left of the editor: the key strip's place
    grid.mouseEnter (mouse.at (10, 10, juce::ModifierKeys::altModifier)); // as the editor forwards it
    EXPECT_TRUE (grid.altHeld);
    EXPECT_NE (pixelAt (5, 30), idle) << "alt shows the key strip";

    // Here the keys change while the mouse rests over the editor, so the panel itself has to pass
    // the new state to the grid.
    panel->modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (grid.shiftHeld);
    EXPECT_EQ (pixelAt (5, 30), idle) << "shift wins: eighths, no key strip";

    // Leaving the editor clears both flags although no key release was reported.
    grid.mouseExit (mouse.at (300, 10));
    EXPECT_FALSE (grid.shiftHeld || grid.altHeld);
}

TEST_F (SequencerPanelTest, PlayheadReadsSanitisedPositions)
{
    float live = 0.0f;
    juce::Path curve;
    ShapeSeqPosition head (&live, curve);
    head.setBounds (0, 0, 200, 100);
    // A live value from -1 to 1 maps to (value + 1) / 2, so 0.5 becomes 0.75. 7 is clamped to the
    // right end, while NaN and infinity fall back to the middle.
    const std::pair<float, float> cases[] = { { -1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.5f, 0.75f },
                                              { std::numeric_limits<float>::quiet_NaN(), 0.5f },
                                              { 7.0f, 1.0f }, { -std::numeric_limits<float>::infinity(), 0.5f } };
    for (const auto& [value, expected] : cases)
    {
        live = value;
        head.timerCallback();
        EXPECT_FLOAT_EQ (head.cachedPosition, expected) << value;
    }
    // The last case left the head at 0.5 of 200 px, so x = 100. The strip is 12 px wide and begins
    // 8 px before the head; at 0.75 that is 150 - 8 = 142.
    EXPECT_EQ (head.lastStrip, juce::Rectangle<int> (92, 0, 12, 100));
    live = 0.5f;
    head.timerCallback();
    EXPECT_EQ (head.lastStrip, juce::Rectangle<int> (142, 0, 12, 100));
    // Emptied as a probe: a callback that did any work would fill it again.
    head.lastStrip = {};
    head.timerCallback();
    EXPECT_TRUE (head.lastStrip.isEmpty()) << "an unchanged position does nothing";
}

// A plain TEST without the rig, as the processor brings its own parameters. gui is declared first
// so that it is destroyed last, after the panel and the harness.
TEST (SequencerPlayhead, FollowsARenderedHostTransport)
{
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness (48000.0, 480);
    auto& params = harness.morrowglade().getParams();
    params.modPower[0]->setValueNotifyingHost (1.0f);
    params.selectedModulator[0]->setRealValueNotifyingHost (4.0f);

    auto panel = panelFrom<Modulator::SequencerUI_V2> (params, 0, 4, false);
    panel->setBounds (0, 0, 258, 190);
    auto& head = panel->playhead;

    auto& transport = harness.playHead();
    transport.setTempo (120.0);
    const auto silence = testsignals::silence (2, 480);
    harness.processBlock (silence); // stopped: the slot settles

    // Play from the start of a bar; 480 samples at 120 bpm are 0.02 beats. One cycle per bar.
    transport.setPlaying (true);
    int checks = 0;
    for (int block = 0; block < 300; ++block)
    {
        // 480 samples at 48 kHz are 0.01 s, and 120 bpm is 2 beats a second. The 300 blocks cover
        // 6 beats, or one and a half bars, so the head wraps once.
        const double ppq = 0.02 * block;
        transport.setPpq (ppq);
        harness.processBlock (silence);
        // Checks blocks 12, 37 and so on up to 287, twelve in all.
        if (block % 25 != 12)
            continue;
        head.timerCallback();
        // The head shows the end of the block just rendered, hence the added 0.02. For block 12
        // that is 0.26 / 4 = 0.065 of a bar.
        const double bars = (ppq + 0.02) / 4.0;
        const double expected = bars - std::floor (bars);
        const double error = std::abs (head.cachedPosition - expected);
        // Measures the distance round the cycle: a head at 0.99 against an expected 0.01 is 0.02
        // away, not 0.98.
        EXPECT_LT (juce::jmin (error, 1.0 - error), 0.02) << "beat " << ppq;
        ++checks;
    }
    // Guards against a loop that passes because it checked nothing.
    EXPECT_EQ (checks, 12);
}
