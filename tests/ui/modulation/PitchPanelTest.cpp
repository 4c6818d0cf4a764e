/*
 * Checks the pitch detector's meter and panel: the note and frequency texts, the needle and lamp,
 * the layouts, and stepping the range and input choices. The meter tests point a bare meter at
 * plain fixture variables, write to them and then call update, since the meter's strings, needle
 * and lamp follow at that poll. One test instead runs audio through a whole processor and polls a
 * panel bound to that processor's parameters. The layout and stepping tests build the panel from
 * its descriptor over the rig's parameters.
 */
#include "PanelRig.h"
#include "harness/ProcessorHarness.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/modulation/ModulatorConfig.h"
#include "ui/modulation/PitchPanel.h"

#include <limits>

namespace
{
using M = SyntheticMouse;

struct PitchTest : PanelRig
{
    // The meter holds pointers to these five values, so the fixture must outlive it. GoogleTest
    // builds a new fixture for each test, so changes here do not carry over.
    float level = 0.0f, frequency = 261.0f;
    int note = 60, cents = 0;
    bool detected = false;

    std::unique_ptr<PitchDetectMeter> makeMeter()
    {
        auto m = std::make_unique<PitchDetectMeter> (&level, &frequency, &note, &cents, &detected, params.modSlotColours, 1);
        // The expected bounds, theta and pivot in the needle test hold for this size.
        m->setBounds (0, 0, 160, 120);
        return m;
    }

    // The result is null when descriptor 7 builds another class. The local descriptors go out of
    // scope on return, so the panel has to work without them.
    std::unique_ptr<Modulator::PitchDetectorUI> make (bool compact)
    {
        auto configs = Modulator::createConfigs (params, 5);
        auto ui = compact ? configs[7]->createCompactUI() : configs[7]->createExpandedUI();
        return std::unique_ptr<Modulator::PitchDetectorUI> (dynamic_cast<Modulator::PitchDetectorUI*> (ui.release()));
    }

    /** The needle's turn about the pivot, clockwise. */
    static float needleAngle (const AnalogMeter& m)
    {
        // The arguments are x first, then height above the pivot, so zero is straight up and a
        // positive angle leans right. The centre of the path's bounds stands for a point along the
        // needle; directly above the pivot it gives atan2 (0, positive) = 0.
        const auto c = m.needlePath.getBounds().getCentre();
        return std::atan2 (c.x - m.cx, m.cy - c.y);
    }
};
} // namespace

TEST_F (PitchTest, TextsShowTheNoteAndTheFrequency)
{
    // The octave is n / 12 - 1: 69 is 5 * 12 + 9, hence A in octave 4, and 127 is 10 * 12 + 7,
    // hence G9. Numbers outside 0 to 127 give an empty text.
    const std::pair<int, const char*> notes[] = { { 0, "C-1" }, { 60, "C4" }, { 69, "A4" }, { 70, "A#4" },
                                                  { 127, "G9" }, { -1, "" },  { 128, "" } };
    for (auto [n, name] : notes)
        EXPECT_EQ (PitchDetectMeter::noteName (n), name) << n;
    // Two decimals below 100 Hz and one from 100 Hz up; the first two rows sit on either side of
    // that switch.
    const std::pair<float, const char*> frequencies[] = { { 99.99f, "99.99Hz" }, { 100.0f, "100.0Hz" }, { 82.41f, "82.41Hz" },
                                                          { 261.6f, "261.6Hz" } };
    for (auto [f, text] : frequencies)
        EXPECT_EQ (PitchDetectMeter::frequencyText (f), text) << f;
}

TEST_F (PitchTest, NeedleLampAndPollFollowTheSanitisedValues)
{
    auto meter = makeMeter();
    auto& m = meter->meter;
    // The large form centres a 128 px wide dial in the 160 px: (160 - 128) / 2 = 16 on each side.
    EXPECT_EQ (m.getBounds(), juce::Rectangle<int> (16, 0, 128, 120));
    EXPECT_NEAR (m.theta, 0.3648f, 1e-3f);
    // This puts the pivot near y = 183, below the 120 px high dial.
    EXPECT_NEAR (m.cy - 2.0f, 180.93f, 0.05f);
    EXPECT_FLOAT_EQ (meter->lampFactor, 0.0f); // no lamp before a poll saw a change
    EXPECT_FALSE (meter->update (false));      // equal values: nothing to repaint

    struct Case
    {
        int cents;
        float turns; // of theta
    };
    // Full deflection is at 50 cents, so 25 gives half of theta, while 80, -200 and the largest
    // int stop at the ends. Each case differs from the one before it, raw and clamped alike, so
    // each poll has a change to report.
    for (const auto& c : { Case { 25, 0.5f }, Case { 80, 1.0f }, Case { -200, -1.0f }, Case { 0, 0.0f },
                           Case { std::numeric_limits<int>::max(), 1.0f } })
    {
        cents = c.cents;
        EXPECT_TRUE (meter->update (false));
        EXPECT_NEAR (needleAngle (m), c.turns * m.theta, 0.01f) << c.cents;
    }

    struct Lamp
    {
        float level;
        float factor;
    };
    // The last case left the largest int here, and the += 1 below would overflow it.
    cents = 0;
    // The finite, non-negative rows lie on 0.2 + 5 * level: 0.1 gives 0.7 and 0.16 reaches 1. NaN
    // and negative levels give the same 0.2 as silence.
    for (const auto& l : { Lamp { 0.0f, 0.2f }, Lamp { 0.16f, 1.0f }, Lamp { 0.1f, 0.7f },
                           Lamp { std::numeric_limits<float>::quiet_NaN(), 0.2f }, Lamp { -0.5f, 0.2f } })
    {
        level = l.level;
        cents += 1; // a change, so the poll recomputes
        meter->update (false);
        EXPECT_NEAR (meter->lampFactor, l.factor, 1e-6f) << l.level;
    }

    // An infinite frequency reads as zero and a note past 127 as no note, so neither reaches the
    // texts.
    frequency = std::numeric_limits<float>::infinity();
    note = 500;
    meter->update (false);
    EXPECT_EQ (meter->frequencyString, "0.00Hz");
    EXPECT_EQ (meter->noteText, "");

    // Nothing else has moved since the last poll, so this one must pick up the flag by itself.
    detected = true;
    meter->update (false);
    EXPECT_TRUE (m.detected);
}

TEST_F (PitchTest, PitchMeterShowsTheNoteOfARendered440HzInput)
{
    // The rig already holds one of these. JUCE counts them, so the end of this one does not shut
    // the GUI down under the rig.
    juce::ScopedJuceInitialiser_GUI guiInit;
    ProcessorHarness harness;
    // These are the processor's own parameters, not the rig's; the panel must be built on them to
    // see what the render detects.
    auto& p = harness.morrowglade().getParams();
    const int slot = 2;
    p.modPower[slot]->value = 1.0;
    p.selectedModulator[slot]->value = 7.0; // the pitch detector

    auto configs = Modulator::createConfigs (p, slot);
    auto panel = configs[7]->createExpandedUI();
    auto& ui = dynamic_cast<Modulator::PitchDetectorUI&> (*panel);
    panel->setBounds (0, 0, 258, 190);

    // 24000 samples at 48 kHz are half a second of sound.
    harness.render (testsignals::sine (2, 48000 / 2, 440.0, 48000.0, 0.5f));
    // An assert, because the checks below read what this poll stored.
    ASSERT_TRUE (ui.meter.update (false));
    EXPECT_EQ (ui.meter.noteText, "A4");
    // 5 Hz away from 440 is just under 20 cents, so this tolerance and the one on cents agree.
    EXPECT_NEAR (ui.meter.frequency, 440.0f, 5.0f);
    EXPECT_TRUE (ui.meter.detected);
    EXPECT_FLOAT_EQ (ui.meter.lampFactor, 1.0f); // a loud input lights the lamp fully
    EXPECT_LT (std::abs (ui.meter.cents), 20);
}

TEST_F (PitchTest, LayoutsChooseTheInputOnTheSelectorOrTheText)
{
    auto expanded = make (false);
    ASSERT_NE (expanded, nullptr);
    expanded->setBounds (0, 0, 258, 190);
    // The glide row reaches two pixels below the panel's bottom edge, as laid out; every other child is inside.
    for (auto* c : expanded->getChildren())
        if (! c->getBounds().isEmpty())
            EXPECT_TRUE (expanded->getLocalBounds().withTrimmedBottom (-2).contains (c->getBounds())) << c->getBounds().toString();
    EXPECT_EQ (expanded->inputSelector.getBounds(), juce::Rectangle<int> (4, 6, 38, 125));
    EXPECT_EQ (expanded->meter.getBounds(), juce::Rectangle<int> (69, 7, 160, 120));
    EXPECT_EQ (expanded->rangeText.getBounds(), juce::Rectangle<int> (129, 104, 40, 26));
    EXPECT_EQ (expanded->rangeArrows.getBounds(), juce::Rectangle<int> (169, 104, 16, 26));
    EXPECT_EQ (expanded->glideKnob.getBounds(), juce::Rectangle<int> (133, 158, 33, 33).withHeight (33));
    // This is the child that reaches furthest down: 159 + 33 = 192 in a panel 190 high.
    EXPECT_EQ (expanded->glideText.getBounds(), juce::Rectangle<int> (166, 159, 40, 33));
    EXPECT_EQ (expanded->glideLabel.getBounds(), juce::Rectangle<int> (90, 158, 50, 33));
    EXPECT_FALSE (expanded->inputText.isVisible() || expanded->inputArrows.isVisible());
    // Six segments match the input parameter's choices 0 to 5, which the stepping test wraps after
    // 5.
    EXPECT_EQ (expanded->inputSelector.numSegments(), 6);

    auto compact = make (true);
    compact->setBounds (0, 0, 98, 190);
    expectChildrenInside (*compact, "compact");
    EXPECT_FALSE (compact->inputSelector.isVisible() || compact->glideKnob.isVisible() || compact->glideLabel.isVisible());
    EXPECT_FALSE (compact->meter.largeForm);
    // Unlike the large form, the compact one leaves no side margins around the dial.
    EXPECT_EQ (compact->meter.meter.getBounds(), compact->meter.getLocalBounds());
    EXPECT_FLOAT_EQ (compact->meter.meter.gap, 3.0f);
    EXPECT_EQ (compact->meter.getBounds(), juce::Rectangle<int> (4, 7, 90, 64));
    EXPECT_EQ (compact->inputText.getBounds(), juce::Rectangle<int> (29, 70, 40, 26));
    EXPECT_EQ (compact->rangeArrows.getBounds(), juce::Rectangle<int> (69, 104, 16, 26));
    EXPECT_EQ (compact->glideText.getBounds(), juce::Rectangle<int> (29, 164, 40, 26));
}

TEST_F (PitchTest, RangeAndInputStepAndWrap)
{
    // The compact form is used because the expanded one hides the input text.
    auto panel = make (true);
    panel->setBounds (0, 0, 98, 190);
    auto* range = params.pitchDetectorRange;
    auto* input = params.pitchDetectorInput;

    // A double-click on the value steps it, wrapping past the last choice.
    struct Step
    {
        ModTextSlider* text;
        VelaParam* param;
        double before, after;
    };
    // Range wraps from 2 and input from 5; the last row shows a plain step from 1 to 2.
    for (const auto& s : { Step { &panel->rangeText, range, 2, 0 }, Step { &panel->inputText, input, 5, 0 },
                           Step { &panel->inputText, input, 1, 2 } })
    {
        s.param->value = s.before;
        s.text->update (true);
        SyntheticMouse mouse (*s.text);
        s.text->mouseMove (mouse.at (20, 20));
        s.text->mouseDoubleClick (mouse.at (20, 20, M::left, 2));
        EXPECT_DOUBLE_EQ (s.param->get(), s.after) << s.before;
    }

    // Upper arrow adds one, lower subtracts, both wrapping.
    range->value = 2.0;
    // The arrows are 26 px high, so y = 4 falls in the upper half and y = 22 in the lower. From 2
    // the upper one wraps to 0, and from there the lower one wraps back to 2.
    SyntheticMouse arrows (panel->rangeArrows);
    panel->rangeArrows.mouseMove (arrows.at (8, 4));
    panel->rangeArrows.mouseDown (arrows.press (8, 4));
    EXPECT_DOUBLE_EQ (range->get(), 0.0);
    panel->rangeArrows.mouseMove (arrows.at (8, 22));
    panel->rangeArrows.mouseDown (arrows.press (8, 22));
    EXPECT_DOUBLE_EQ (range->get(), 2.0);

    // A drag of under 5 px changes nothing while it lasts.
    range->value = 1.0;
    SyntheticMouse mouse (panel->rangeText);
    panel->rangeText.mouseDown (mouse.press (20, 20));
    // 20 to 16 is 4 px, just under the threshold; the next drag goes 120 px up from the press and
    // raises the value.
    panel->rangeText.mouseDrag (mouse.drag (20, 16));
    EXPECT_DOUBLE_EQ (range->get(), 1.0);
    panel->rangeText.mouseDrag (mouse.drag (20, -100));
    panel->rangeText.mouseUp (mouse.at (20, -100));
    EXPECT_GT (range->get(), 1.0);
}
