#include "dsp/engine/MetaKnobQuantize.h"
#include "dsp/engine/MidiCvControl.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (MetaKnobQuantize, QuantiserCases)
{
    const auto& t = modulator::scaleTable();
    const struct
    {
        double v, q, expected;
    } cases[] = {
        { 0.1, 25, 0.2 },             // switch 6: int(0.55 * 5 + 0.5) = 3 -> 3/5*2-1
        { 0.3, 29, 1.0 }, { 0.0, 29, 1.0 }, { -0.01, 29, -1.0 }, // switch 2
        { 0.0, 4, 0.0 }, { 0.01, 4, 0.0 }, { 0.02, 4, (2.0 / 12.0 + 10.0) / 10.0 - 1.0 }, // major
        { 0.37, 0, 0.37 },            // off
        { 0.5, 40, 1.0 },             // beyond the last value: still one level apart, no division by zero
    };
    for (const auto& c : cases)
        EXPECT_NEAR (MetaKnobQuantize::quantise (c.v, c.q, t), c.expected, 1e-6) << c.v << " q " << c.q;
}

TEST (MetaKnobQuantize, SmoothedKnobOffsetClampAndGlide)
{
    MetaKnobQuantize m;
    m.prepare (44100.0);
    double knob = 0.9, offset = 0.3, display = 0.0;
    m.knobValue = &knob;
    m.knobOffset = &offset;
    m.displayValue = &display;

    // The knob ramp: a jump to 1 arrives after exactly int(0.05 sr) samples.
    knob = 1.0;
    offset = 0.0;
    double y = 0.0;
    for (int i = 0; i < 2204; ++i)
        y = m.process();
    EXPECT_LT (y, 1.0);
    y = m.process();
    EXPECT_DOUBLE_EQ (y, 1.0);
    EXPECT_DOUBLE_EQ (display, 1.0);

    knob = 0.9;
    offset = 0.3;
    for (int i = 0; i < 3000; ++i)
        y = m.process();
    EXPECT_DOUBLE_EQ (y, 1.0) << "knob plus offset is clamped";

    double glide = 1.0;
    m.glide = &glide;
    knob = -0.9;
    offset = -0.3;
    const double before = m.process();
    EXPECT_GT (before, 0.99) << "a one-second glide barely moves in one sample";
}

TEST (MidiCvControl, SourcesAndBend)
{
    MidiCvControl m;
    m.prepare (48000.0);
    double source = 0.0, pitch = 0.0, wheel = 0.0, inL = 0.25;
    m.source = &source;
    m.notePitch = &pitch;
    m.pitchWheel = &wheel;
    m.inputLeft = &inL;

    EXPECT_DOUBLE_EQ (m.process(), 0.0) << "before any note";
    pitch = 0.1; // note 88: an octave above note 76
    EXPECT_NEAR (m.process(), 1.0, 1e-12);

    // Full wheel up with 200 cents adds 1/6 octave once the wheel smoother has settled.
    m.bendUp = 200.0 / 1200.0;
    wheel = 1.0;
    double y = 0.0;
    for (int i = 0; i < 48000; ++i)
        y = m.process();
    EXPECT_NEAR (y, 1.0 + 1.0 / 6.0, 1e-6);

    source = 7.0;
    EXPECT_DOUBLE_EQ (m.process(), 0.25) << "CV In L passes the input sample";
    source = 99.0;
    EXPECT_TRUE (std::isfinite (m.process())) << "source index is kept inside the table";
}

TEST (ModulatorGlide, FollowsItsTimeAndRateFromOneSampleToTheNext)
{
    // The coefficient is kept between samples: a change of the glide time or of the rate alone, a return
    // to an earlier time, zero and NaN must each take effect on the very next sample.
    struct Step
    {
        double input, glide, rate;
    };
    const Step steps[] = { { 1.0, 0.1, 48000.0 }, { 1.0, 0.1, 48000.0 }, { -0.5, 0.3, 48000.0 }, { -0.5, 0.3, 44100.0 },
                           { 0.25, 0.1, 44100.0 }, { 0.25, 0.0, 44100.0 }, { 0.8, 0.05, 96000.0 },
                           { 0.8, std::nan (""), 96000.0 }, { 0.3, 0.05, 96000.0 } };
    modulator::Glide g;
    double state = 0.0;
    for (const auto& s : steps)
    {
        const double k = 1.0 / (s.glide * s.glide * s.glide * s.rate + 1.0);
        state = k * s.input + (1.0 - k) * state;
        const double got = g.process (s.input, s.glide, s.rate);
        if (std::isnan (state))
        {
            EXPECT_TRUE (std::isnan (got));
            state = g.state = 0.0; // start the rest of the table from a finite state again
            continue;
        }
        EXPECT_EQ (got, state) << "glide " << s.glide << " at " << s.rate;
    }
}
