/*
 * Drives the meta knob's dial, name label, polarity selector and both panel sizes by hand, then
 * runs the dial against a live audio thread. The component tests share one slot of the rig's
 * parameters: they write a parameter's value directly, call update or timerCallback in place of a
 * timer poll, send synthetic mouse events, and read back the parameter or the component's state. A
 * poll has to come between a polarity write and any check of the knob's range, since the dial
 * carries the one over to the other. The last test builds a whole processor and lets rendering and
 * polling overlap.
 */
#include "PanelRig.h"
#include "harness/ProcessorHarness.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/modulation/MetaKnobUI.h"
#include "ui/modulation/ModulatorConfig.h"

#include <atomic>
#include <thread>

namespace
{
using M = SyntheticMouse;
constexpr float pi = juce::MathConstants<float>::pi;

// The dial is given the addresses of live and rotary, so both sit in the fixture, which outlives
// the components built inside a test body.
struct MetaTest : PanelRig
{
    // Counts from zero, so the panel built for it is titled META3.
    const int slot = 2;
    VelaParam* const knob = params.metaKnob[slot];
    VelaParam* const polarity = params.metaPolarity[slot];
    double live = 0.0;
    bool rotary = true;

    /** The pointer's direction from the dial's centre, clockwise from twelve o'clock. */
    static float pointerAngle (const MetaKnobKnob& dial)
    {
        const auto c = dial.pointer.getBounds().getCentre();
        const float h = (float) dial.getWidth() * 0.5f;
        // Passing x before y, with y flipped, puts zero at the top and makes clockwise positive:
        // with h = 62, a pointer centred on (104, 62) gives atan2 (42, 0), a quarter turn. Half
        // the width serves as the vertical centre too, so the dial must be square.
        return std::atan2 (c.x - h, h - c.y);
    }
};
} // namespace

TEST_F (MetaTest, PolaritySetsTheRangeAtTheNextPollWithoutTouchingTheValue)
{
    MetaKnobKnob dial (knob, &rotary, polarity, &live, params.modSlotColours, slot);
    dial.setBounds (0, 0, 124, 124);

    struct Case
    {
        double polarity, minimum, maximum;
    };
    // Fractions go to the nearest polarity, so 1.4 counts as 1. Values outside 0 to 2 on either
    // side take the bipolar range; -3 is not clamped to 0, which would give a minimum of 0.
    const Case cases[] = { { 0, 0, 1 }, { 1, -1, 0 }, { 2, -1, 1 }, { 1.4, -1, 0 }, { 7, -1, 1 }, { -3, -1, 1 } };
    for (const auto& c : cases)
    {
        polarity->value = c.polarity; // automation or a preset: the dial sees it on its poll
        // 0.4 lies outside the negative range of -1 to 0, so reading it back unchanged shows that
        // a new range does not clamp the stored value.
        knob->value = 0.4;
        dial.update (false);
        EXPECT_EQ (knob->minimum, c.minimum) << c.polarity;
        EXPECT_EQ (knob->maximum, c.maximum) << c.polarity;
        EXPECT_DOUBLE_EQ (knob->get(), 0.4) << c.polarity;
        EXPECT_GE (dial.shownPolarity, 0);
        EXPECT_LE (dial.shownPolarity, 2);
    }
    // NaN fails every ordered comparison, so it needs its own case: the dial must still end on a
    // range that reaches down to -1.
    polarity->value = std::numeric_limits<double>::quiet_NaN();
    dial.update (false);
    EXPECT_EQ (knob->minimum, -1.0);
}

TEST_F (MetaTest, PointerValueArcAndRotaryDragFollowThePolarity)
{
    MetaKnobKnob dial (knob, &rotary, polarity, &live, params.modSlotColours, slot);
    dial.setBounds (0, 0, 124, 124);

    struct Case
    {
        double polarity, value;
        float pointer; // clockwise from twelve o'clock
        bool arc;
    };
    // The pointer sweeps from -0.75 pi to 0.75 pi, so its angle is (1.5 * position - 0.75) * pi,
    // with position running from 0 to 1 over the range. Bipolar -0.5 has position 0.25 and gives
    // -0.375 pi. The arc spans from the value zero to the pointer, less a 6 degree gap: 0.02 of
    // 270 degrees is 5.4, which leaves nothing to draw.
    const Case cases[] = { { 0, 0.5, 0.0f, true },       { 0, 0.0, -0.75f * pi, false }, { 0, 0.02, -0.72f * pi, false },
                           { 1, -1.0, -0.75f * pi, true }, { 1, 0.0, 0.75f * pi, false },  { 2, 0.0, 0.0f, false },
                           { 2, -0.5, -0.375f * pi, true }, { 2, 1.0, 0.75f * pi, true } };
    for (const auto& c : cases)
    {
        polarity->value = c.polarity;
        knob->value = c.value;
        // With the live value equal to the knob's, the expected angle is the same whichever of the
        // two the dial draws from.
        live = c.value;
        dial.update (true);
        EXPECT_NEAR (pointerAngle (dial), c.pointer, 0.05f) << c.polarity << " " << c.value;
        EXPECT_EQ (! dial.valueArc.isEmpty(), c.arc) << c.polarity << " " << c.value;
    }

    // Positive at 0.5: the arc runs from the lower left to 6 degrees short of the pointer at the top.
    polarity->value = 0.0;
    knob->value = 0.5;
    dial.update (true);
    const auto arc = dial.valueArc.getBounds();
    EXPECT_LT (arc.getX(), 20.0f);
    // The dial's centre is at x = 62. Six degrees at a radius of at most 62 is at most about 6.5
    // pixels sideways, so the arc has to end left of the centre line yet still come past 50.
    EXPECT_LT (arc.getRight(), 62.0f);
    EXPECT_GT (arc.getRight(), 50.0f);

    // The rotary drag maps the pointer's angle onto the polarity's range: twelve o'clock is its middle.
    SyntheticMouse mouse (dial);
    for (double p : { 0.0, 1.0, 2.0 })
    {
        polarity->value = p;
        // The range must follow the new polarity before the press, or the drag would be mapped
        // onto the previous pass's range.
        dial.update (false);
        // Made anew on each pass, so the list holds this drag's gestures alone: one begin (true)
        // and one end (false).
        ScopedRecorder rec (*knob);
        dial.mouseMove (mouse.at (10, 62));
        dial.mouseDown (mouse.press (10, 62));
        // The press is at nine o'clock and the drag ends straight above the centre, halfway
        // through the sweep, which is 0.5, -0.5 or 0 depending on the polarity.
        dial.mouseDrag (mouse.drag (62, 2));
        dial.mouseUp (mouse.at (62, 2));
        EXPECT_NEAR (knob->get(), p == 0 ? 0.5 : p == 1 ? -0.5 : 0.0, 0.01) << p;
        EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false })) << p;
    }
}

TEST_F (MetaTest, TypedNamesKeepOnlyAllowedCharactersAndEditorClosesWithoutChange)
{
    // Outer spaces are trimmed and inner ones kept; underscore, hash and accented letters are
    // dropped. The last input has 40 letters and is cut to 32: the 26 small ones and A to F. The
    // accented letter is written as UTF-8 bytes, hence fromUTF8 below.
    const char* cases[][2] = { { "Mod_1", "Mod1" }, { "  Cutoff sweep  ", "Cutoff sweep" }, { "   ", "" },
                               { "___###", "" }, { "caf\xc3\xa9!", "caf!" },
                               { "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN", "abcdefghijklmnopqrstuvwxyzABCDEF" } };
    for (const auto& c : cases)
        EXPECT_EQ (MetaKnobLabel::cleanName (juce::String::fromUTF8 (c[0])), juce::String (c[1])) << c[0];

    auto& name = params.metaKnobNames[slot];
    name.set ("Sweep");
    MetaKnobLabel label (&name, params.modSlotColours, slot);
    label.setBounds (0, 0, 120, 14);
    SyntheticMouse mouse (label);

    label.mouseDoubleClick (mouse.at (60, 7, M::left, 2));
    ASSERT_TRUE (label.isEditing());
    EXPECT_EQ (label.editor.getText(), "Sweep");
    // This cleans to an empty string, and Return on an empty result closes the editor with the old
    // name kept.
    label.editor.setText ("  _  ");
    label.textEditorReturnKeyPressed (label.editor);
    EXPECT_FALSE (label.isEditing());
    EXPECT_EQ (name.get(), "Sweep"); // nothing allowed was typed

    label.mouseDoubleClick (mouse.at (60, 7, M::left, 2));
    label.editor.setText ("Other");
    // Only Return commits. Escape, and loss of focus further down, close the editor and drop the
    // typed text, so each attempt has to open it again with a double click.
    label.textEditorEscapeKeyPressed (label.editor);
    EXPECT_EQ (name.get(), "Sweep");
    label.mouseDoubleClick (mouse.at (60, 7, M::left, 2));
    label.editor.setText ("Other");
    label.textEditorFocusLost (label.editor);
    EXPECT_EQ (name.get(), "Sweep");

    label.mouseDoubleClick (mouse.at (60, 7, M::left, 2));
    label.editor.setText (" Wah-Wah 2 ");
    label.textEditorReturnKeyPressed (label.editor);
    EXPECT_EQ (name.get(), "Wah-Wah 2");

    // A name changed elsewhere shows on the next poll.
    name.set ("From preset");
    label.timerCallback();
    EXPECT_EQ (label.shownName, "From preset");
}

TEST_F (MetaTest, PolarityCyclesOnClicksAndLearnClicksLeaveIt)
{
    MetaKnobPolaritySelectorCompact selector (polarity, params.modSlotColours, slot);
    selector.setBounds (0, 0, 96, 28);
    SyntheticMouse mouse (selector);
    // This call takes a normalised value, so 0 is the bottom of the range, the first polarity, and
    // the three clicks read 1, 2 and then 0 again.
    polarity->setValueNotifyingHost (0.0f);

    std::vector<double> seen;
    for (int i = 0; i < 3; ++i)
    {
        selector.mouseDown (mouse.press (48, 14));
        selector.mouseUp (mouse.at (48, 14));
        seen.push_back (polarity->get());
    }
    EXPECT_EQ (seen, (std::vector<double> { 1, 2, 0 }));
    selector.mouseDown (mouse.press (48, 14, M::right));
    selector.mouseUp (mouse.at (48, 14, M::right));
    EXPECT_DOUBLE_EQ (polarity->get(), 0.0);

    // A value that names no polarity draws nothing.
    polarity->value = 9.0;
    selector.update (false);
    // Unlike the dial, which turns an out-of-range value into bipolar, the selector reports -1 for
    // no choice.
    EXPECT_EQ (selector.shownChoice(), -1);
    // The allowed box is 16 by 12 with a margin of 0.6 on each side.
    for (const auto& icon : MetaKnobPolaritySelector::buildIcons())
        EXPECT_TRUE (juce::Rectangle<float> (-0.6f, -0.6f, 17.2f, 13.2f).contains (icon.getBounds()));
}

TEST_F (MetaTest, PanelsLayOutTheirChildrenAndEditTheirParameters)
{
    auto configs = Modulator::createConfigs (params, slot);
    auto expanded = configs[0]->createExpandedUI();
    expanded->setBounds (0, 0, 240, 190);
    // A cast to a reference throws if the first config builds some other panel, so the test stops
    // here instead of reading a wrong type.
    auto& e = dynamic_cast<Modulator::MetaKnobUI&> (*expanded);
    // The selector and the dial share the panel's centre line: 96 + 24 and 58 + 62 are both 120,
    // half of 240.
    EXPECT_EQ (e.polaritySelector.getBounds(), juce::Rectangle<int> (96, 159, 48, 26));
    EXPECT_EQ (e.glideSlider.getBounds(), juce::Rectangle<int> (160, 159, 64, 26));
    EXPECT_EQ (e.quantizeArrows.getBounds(), juce::Rectangle<int> (80, 159, 16, 26));
    EXPECT_EQ (e.dial.getBounds(), juce::Rectangle<int> (58, -4, 124, 124)); // it starts above the panel
    EXPECT_EQ (e.crossModButton.popupOffset, juce::Point<int> (0, -369));
    EXPECT_EQ (e.crossModButton.title, "META3");
    EXPECT_EQ (e.crossModButton.excludedSlot, -1);
    EXPECT_EQ (e.glideSlider.label, "Glide");
    EXPECT_EQ (e.quantizeSlider.label, "Quantize");

    auto compact = configs[0]->createCompactUI();
    compact->setBounds (0, 0, 96, 170);
    expectChildrenInside (*compact, "compact");
    auto& c = dynamic_cast<Modulator::MetaKnobUI&> (*compact);
    // One class serves both sizes; a child that the compact layout does not use stays a member and
    // gets empty bounds.
    EXPECT_TRUE (c.glideSlider.getBounds().isEmpty());
    EXPECT_EQ (c.crossModButton.popupOffset, juce::Point<int> (0, -331));
    EXPECT_FLOAT_EQ (c.dial.gapDegrees, 10.0f);
    EXPECT_FLOAT_EQ (c.dial.strokeWidth, 1.5f);

    // Quantize: a click steps, the arrows step and wrap.
    auto* quantize = params.metaQuantize[slot];
    quantize->value = 0.0;
    SyntheticMouse sliderMouse (c.quantizeSlider);
    c.quantizeSlider.mouseMove (sliderMouse.at (20, 20));
    c.quantizeSlider.mouseDown (sliderMouse.press (20, 20));
    c.quantizeSlider.mouseUp (sliderMouse.at (20, 20));
    EXPECT_DOUBLE_EQ (quantize->get(), 1.0);
    SyntheticMouse arrowMouse (c.quantizeArrows);
    c.quantizeArrows.mouseMove (arrowMouse.at (8, 22));
    c.quantizeArrows.mouseDown (arrowMouse.press (8, 22));
    // Two presses are needed to see the wrap: the first takes the value from 1 to 0, the second
    // from 0 to the maximum.
    c.quantizeArrows.mouseDown (arrowMouse.press (8, 22));
    EXPECT_DOUBLE_EQ (quantize->get(), (double) quantize->maximum);
}

//==============================================================================
// The dial rewrites the meta knob's range on the message thread while the audio thread converts
// values with it (a learned controller on the knob, another on the polarity). Run under
// ThreadSanitizer by make test-tsan.
TEST (MetaKnobDialWhileRendering, RangeChangesAndConversionsDoNotRace)
{
    // There is no rig here, so JUCE is started by hand. It is declared first so that it is shut
    // down last, after the processor and the dial.
    juce::ScopedJuceInitialiser_GUI gui;
    ProcessorHarness harness (48000.0, 128);
    auto& proc = harness.morrowglade();
    auto& params = proc.getParams();
    const int slot = 0;
    VelaParam* const knob = params.metaKnob[slot];
    VelaParam* const polarity = params.metaPolarity[slot];
    const auto& all = proc.getFlatParameterList();
    // Bindings address a parameter by its place in the flat list. A parameter that is not in the
    // list would give the list's size, one past the last valid index.
    const auto indexOf = [&] (VelaParam* p) { return (int) (std::find (all.begin(), all.end(), p) - all.begin()); };
    proc.setBinding (20, indexOf (knob));
    proc.setBinding (21, indexOf (polarity));

    double live = 0.0;
    bool rotary = true;
    MetaKnobKnob dial (knob, &rotary, polarity, &live, params.modSlotColours, slot);

    std::atomic<bool> done { false };
    // Counted on the audio thread and checked after the join, which keeps the test's assertions on
    // the main thread.
    std::atomic<int> outOfRange { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (4, harness.blockSize());
        juce::MidiBuffer midi;
        for (int b = 0; b < 400; ++b)
        {
            buffer.clear();
            midi.clear();
            for (int i = 0; i < 8; ++i)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, (b * 8 + i) * 37 % 128), i * 16);
            if (b % 3 == 0) // positive, negative, bipolar
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 21, std::array { 0, 64, 127 }[(size_t) (b / 3) % 3]), 100);
            {
                // The polling loop below does not take this lock, so the dial's range writes can
                // land in the middle of a block.
                const juce::ScopedLock sl (harness.processor().getCallbackLock());
                harness.processor().processBlock (buffer, midi);
            }
            const double v = knob->get();
            // Written as a negated test so that NaN is counted as well.
            if (! (v >= -1.0 && v <= 1.0))
                ++outOfRange;
        }
        // Set after the last block; until then the main thread keeps polling.
        done = true;
    });

    // Polarity values written without their side effect (as a test or a raw restore would), so the
    // dial is the one that sets the range at its polls.
    for (int i = 0; ! done; ++i)
    {
        polarity->value.store ((double) (i % 3));
        dial.update (false);
        knob->setValue (0.25f); // the message thread converts too
        juce::ignoreUnused (knob->getText (knob->getValue(), 0));
        std::this_thread::yield();
    }
    audio.join();

    EXPECT_EQ (outOfRange.load(), 0);
    // Either thread may have written the polarity last, so one more poll after the join brings the
    // range in line before it is compared.
    dial.update (true);
    const int p = MetaKnobKnob::polarityIndex (polarity->get());
    EXPECT_EQ (knob->minimum, p == 0 ? 0.0 : -1.0);
    EXPECT_EQ (knob->maximum, p == 1 ? 0.0 : 1.0);
    // Checks the conversion as well as the limits: the top of whichever range is left must map to
    // exactly 1.
    EXPECT_FLOAT_EQ (knob->normalise (knob->maximum), 1.0f);
}
